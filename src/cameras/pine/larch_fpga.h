// The steps that Larch, Laurel and Maple share. Their sensors differ, but they have one FPGA, whose
// control registers are written whole rather than bit by bit. Those of Aspen and Linden take
// some of the same steps.
#pragma once

#include "cameras/common/capture_loop.h"

namespace oru::larch_fpga {

constexpr CaptureProfile kCapture{
    .waits = {.afterFailureMs = 0},
    .longWaits = {.logsErrorCode = false},
    .reloads = false,
    .resetsAfterLostSingle = false,
};

// Clears the control register for 20 ms.
void Reset(CCameraBase& camera);
// After a reset: the FPGA times the sensor, and holds back 8-bit output of 12-bit samples.
void TakeOverTiming(CCameraBase& camera);
void WriteFormat(CCameraBase& camera, bool fullDepthInput);
// The stored white balance, to the first and the last channel gain alone.
bool WriteRedAndBlueGains(CCameraBase& camera);
// Lets frames out, in the mode that bLongExpMode names. Whoever changes that flag holds the bus
// from then until this write, so that the capture thread cannot write the old mode back.
void Run(CCameraBase& camera);
// Fits iPkg to the bandwidth. `percent` is only logged.
void ProgramLineLength(CCameraBase& camera, int bandwidthConst, int frameLines, int minLineClocks,
                       int percent);

void StartSensor(CCameraBase& camera);
void StopSensor(CCameraBase& camera);
// Starts a long exposure and returns when it is time to end it.
LongExposure::Outcome Expose(CCameraBase& camera, LongExposure& exposure);
void EndExposure(CCameraBase& camera);

}  // namespace oru::larch_fpga

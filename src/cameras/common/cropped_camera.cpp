/*
 * Programs the offset, the shutter and the start and stop of sensors that share one register map.
 * The FPGA is given the frame length and the sensor the line at which its shutter starts, both
 * from one ShutterFor result, so they have to change together.
 */
#include "cameras/common/cropped_camera.h"

namespace oru {

using namespace cropped;

CroppedCamera::CroppedCamera(const ModelInfo& info, int usb3Const, const CaptureProfile& profile)
    : FpgaCamera(info, {.usb3Const = usb3Const, .logsUnlimitedLine = true, .logsPerMillion = true},
                 profile) {}

// The high byte and then the low byte, which stays, go to one register.
bool CroppedCamera::SetOffset(int offset) {
    iOffset = offset;
    // Held over both writes, so that no other bus user comes between the two bytes.
    const auto bus = LockBus();
    WriteSensorReg8(kRegOffset, offset >> 8);
    return WriteSensorReg8(kRegOffset, offset);
}

bool CroppedCamera::ProgramShutter(int64_t exposureUs, int overheadClocks) {
    const Shutter shutter =
        ShutterFor(exposureUs, iFrameTimeUs, FrameLines(), iPkg, iCMOSClk, overheadClocks);
    iExpReg = shutter.frameLines - shutter.startLine - 2;
    Log("SetExp", "VMAX:0x%x SHR:0X%x SVR:0X%x SPL:0X%x\n", shutter.frameLines, shutter.startLine,
        0, 0);
    Log("SetExp", "1h:%2.2fus 1f:%d mode:%d time:%d(us) \n", LineTime(), iFrameTimeUs, bLongExpMode,
        lExposure);

    SetFPGAVMAX(shutter.frameLines);
    WriteSensorField(kRegShutterStart, shutter.startLine);
    WriteSensorField(kRegSVR, 0);
    return WriteSensorField(kRegSPL, 0);
}

void CroppedCamera::StartSensor() {
    WriteSensorReg8(kRegRunControl, kRunning);
    SleepMs(20);
    WriteSensorReg8(kRegStart, kStarted);
    // Released last and held first in StopSensor, so output passes only while the sensor runs.
    HoldOutput(false);
}

void CroppedCamera::StopSensor() {
    HoldOutput(true);
    WriteSensorReg8(kRegRunControl, kStopped);
}

}  // namespace oru

// What the Juniper and Linden sensors have in common: one register map, a fixed clock, a shutter
// counted in clocks, and whole lines from which the FPGA crops the window.
#pragma once

#include <algorithm>

#include "cameras/common/fpga_camera.h"
#include "cameras/common/gain_curve.h"

namespace oru {

namespace cropped {

constexpr uint16_t kRegRunControl = 0x00;
constexpr uint8_t kRunning = 0x00;
constexpr uint8_t kStopped = 0x01;
constexpr uint16_t kRegStart = 0x01;
constexpr uint8_t kStarted = 0x11;  // follows every change from stopped to running
constexpr RegField kRegAnalogueGain{0x09, 2};
constexpr RegField kRegShutterStart{0x0B, 2};
constexpr RegField kRegSVR{0x0D, 2};  // these two stay 0: the FPGA stretches the frame
constexpr RegField kRegSPL{0x0F, 2};
constexpr uint16_t kRegDigitalGain = 0x11;  // in steps of 6 dB
constexpr uint16_t kRegOffset = 0x45;

struct Gain {
    int analogueCode;
    int digitalSteps;
};

inline Gain GainCodes(int gain) {
    constexpr int kAnalogueLimit = 270;
    const int steps = DigitalGainSteps(gain, kAnalogueLimit);
    return {AnalogueGainCode(gain - steps * kDigitalGainStep, 2048), steps};
}

// `overheadClocks` is what the sensor exposes beyond the shutter's whole lines.
constexpr Shutter ShutterFor(int64_t exposureUs, int frameTimeUs, int frameLines, int lineClocks,
                             int clockKHz, int overheadClocks) {
    constexpr int kFirstStart = 8;
    if (exposureUs > frameTimeUs) {
        const int lines = Trunc(Single(exposureUs) / LineTimeUs(lineClocks, clockKHz));
        return {std::min(lines, kMaxFrameLines - kFirstStart) + kFirstStart, kFirstStart};
    }
    const float clocks = Single(exposureUs) / (1000.0F / Single(clockKHz));
    const int lines = Trunc((clocks - Single(overheadClocks)) / Single(lineClocks));
    return {frameLines, frameLines - std::clamp(lines, 4, frameLines - kFirstStart)};
}

}  // namespace cropped

class CroppedCamera : public FpgaCamera {
public:
    bool SetOffset(int offset) override;

protected:
    CroppedCamera(const ModelInfo& info, int usb3Const, const CaptureProfile& profile);

    // Frame length and shutter for an exposure of the sensor. The result is the last write's.
    bool ProgramShutter(int64_t exposureUs, int overheadClocks);

    virtual void HoldOutput(bool held) { SetFPGABits(fpga::kOutputHeld, held); }

private:
    void StartSensor() final;
    void StopSensor() final;
};

}  // namespace oru

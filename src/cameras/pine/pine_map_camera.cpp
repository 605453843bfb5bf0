#include "cameras/pine/pine_map_camera.h"

#include <algorithm>

namespace oru {

using namespace pine_map;

PineMapCamera::PineMapCamera(const ModelInfo& info, const LinkTiming& linkTiming,
                             const CaptureProfile& profile, const WindowRegisters& windowRegisters)
    : FpgaCamera(info, linkTiming, profile), window(windowRegisters) {}

void PineMapCamera::ProgramRegion(const Region& region) {
    StoreRegion(region);
    CentreWindow();
    Set16Bit();
    Cam_SetResolution();
    ReapplyClockAndTiming();
}

bool PineMapCamera::SetStartPos(int x, int y) {
    StoreStartPos(x, y, 4, 2);
    const SensorHold hold(*this, kRegHold);
    WriteSensorField(window.x, iStartX);
    WriteSensorField(window.y, iStartY);
    return true;
}

// In unbinned pixels, also when the sensor bins.
void PineMapCamera::WriteWindowSize() {
    WriteSensorField(window.width, iWidth * iBin);
    WriteSensorField(window.height, iHeight * iBin);
}

bool PineMapCamera::SetHighSpeedMode(bool on) {
    bHighSpeed = on;
    if (IsHardwareBinActive()) {
        return true;
    }
    Set16Bit();
    ReapplyClockAndTiming();
    SetOffset(iOffset);
    return true;
}

bool PineMapCamera::SetDualGain(int gain, bool isAuto, int threshold, RegField field, int step) {
    StoreGain(gain, isAuto);
    const SensorHold hold(*this, kRegHold);
    if (iGain > threshold) {
        UpdateSensorReg8(kRegRate, 0, kHighGainBit);
        WriteSensorField(field, (iGain - threshold) / step);
    } else {
        UpdateSensorReg8(kRegRate, static_cast<uint8_t>(~kRateMask), 0);
        WriteSensorField(field, iGain / step);
    }
    return true;
}

bool PineMapCamera::SetOffset(int offset) {
    return SetTwoByteOffset(offset, kRegOffset);
}

void PineMapCamera::SetCMOSClk(const PineClock& clock, uint8_t rate) {
    if (!IsOpen()) {
        return;
    }
    Log("SetCMOSClk", "set clk %d M!\n", clock.kHz);
    WriteSensorReg8(kRegRate, rate);
    iPkgMin = clock.minLineClocks;
    iCMOSClk = clock.kHz;
}

void PineMapCamera::ReapplyClockAndTiming() {
    ChooseClock();
    ReapplyTiming();
}

Shutter PineMapCamera::ShutterFor(int64_t us, int firstLine, int stretchedLine) const {
    const int lines = Trunc(Single(us) / LineTime());
    if (us > iFrameTimeUs) {
        return {std::min(lines, kMaxFrameLines - 1) + 1, stretchedLine};
    }
    const int frameLines = FrameLines();
    return {frameLines, std::clamp(frameLines - lines - 1, firstLine, frameLines - 2)};
}

bool PineMapCamera::WriteShutter(const Shutter& shutter) {
    iExpReg = shutter.frameLines - shutter.startLine - 2;
    SensorHold hold(*this, kRegHold);
    SetFPGAVMAX(shutter.frameLines);
    WriteSensorField(kRegShutterStart, shutter.startLine);
    return hold.Release();
}

bool PineMapCamera::ProgramShutter(int firstLine) {
    const Shutter shutter = ShutterFor(lExposure, firstLine, 0);
    LogShutter(shutter.frameLines, shutter.startLine, LineTime());
    return WriteShutter(shutter);
}

}  // namespace oru

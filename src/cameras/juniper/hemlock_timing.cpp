// Hemlock: clock, line length and exposure.
#include <algorithm>

#include "cameras/juniper/hemlock_camera.h"
#include "cameras/juniper/hemlock_registers.h"

namespace oru {

using namespace hemlock;

namespace {

constexpr int kBlankLines = 38;
constexpr int kFirstShutterLine = 10;
constexpr int kMaxSensorFrameLines = 0xFFFF;
constexpr float kExtraExposureUs = 13.73F;  // what the sensor exposes beyond the programmed lines

constexpr int64_t kLaterLongExposureUs = 4'000'000;
constexpr int64_t kEarlyLongExposureUs = 400'000;
constexpr int64_t kPresetsBeyondFrameUs = 100'000;

int LongLineClocks(int64_t us) {
    return us < 100'000'000 ? 5376 : 36'864;
}

// The line doubles with the exposure, so that the sensor's 16-bit frame length can hold it.
int EarlyLongLineClocks(int64_t us) {
    int clocks = 2048;
    for (int64_t limitUs = 9'000'000; us >= limitUs; limitUs *= 2) {
        clocks *= 2;
    }
    return std::min(clocks, kMaxLineClocks);
}

Shutter HemlockShutter(int64_t us, float lineUs, int frameTimeUs, int frameLines,
                       int maxFrameLines) {
    const int lines = Trunc((Single(us) - kExtraExposureUs) / lineUs);
    if (us > frameTimeUs) {
        return {std::min(lines, maxFrameLines - kFirstShutterLine) + kFirstShutterLine,
                kFirstShutterLine};
    }
    return {frameLines, std::clamp(frameLines - lines, kFirstShutterLine, frameLines - 1)};
}

}  // namespace

void HemlockCamera::SetCMOSClk(int kHz) {
    if (!IsOpen()) {
        return;
    }
    Log("SetCMOSClk", "set clk %d M!\n", kHz);
    if (kHz == kSlowClockKHz) {
        WriteSensorTable8(kSlowClockTable);
    } else {
        WriteSensorTable8(kNormalClockTable);
    }
    iCMOSClk = kHz;
}

int HemlockCamera::FrameLines() const {
    return Rows() + kBlankLines;
}

bool HemlockCamera::SetFPSPerc(int percent, bool isAuto) {
    return iCMOSClk >= NormalClock() && FpgaCamera::SetFPSPerc(percent, isAuto);
}

void HemlockCamera::ProgramLineLength(int percent) {
    FitLineLength();
    WriteLineLength(iPkg);
    if (model.hasFrameBuffer && !HasEarlyFpga()) {
        SetFPGABandWidth(OutputRate());
    }
    const float fps = Single(iCMOSClk.Get()) * 1000.0F / Single(FrameLines() * iPkg);
    const float usbFps = UsbFrameRate(iBandwidthPerc * iBandwidthConst, GetGeometry());
    const float lineUs = bDDRBuffer ? LineTime() : 1e6F / usbFps / Single(FrameLines());
    Log("SetFPSPerc", "Sensor clk:%d fps:%2.2f f1h:%2.2f size:%2.2f value:%d pkg:%d \n", iCMOSClk,
        fps, lineUs, MegabytesPerSecond(GetGeometry().FrameBytes(), fps, link.logsPerMillion),
        percent, iPkg);
    LogOutputRate();
}

void HemlockCamera::WriteLineLength(int clocks) {
    iPkg = clocks;
    if (HasEarlyFpga()) {
        const SensorHold hold(*this, kRegHold);
        WriteSensorField(kRegLineClocks, clocks);
    } else {
        SetFPGAPkg(clocks);
    }
}

bool HemlockCamera::SetExp(int64_t us, bool isAuto) {
    StoreExposure(us, isAuto);
    if (lExposure >= (HasEarlyFpga() ? kEarlyLongExposureUs : kLaterLongExposureUs)) {
        PrepareForLongExposure();
    } else if (bLongExpMode) {
        ReturnToShortExposures();
    }
    if (!model.hasFrameBuffer) {
        iFrameTimeUs = Trunc(Single(FrameLines()) * LineTime() + kExtraExposureUs);
    }
    CalcMaxFPS();
    return WriteShutter(HemlockShutter(lExposure, LineTime(), iFrameTimeUs, FrameLines(),
                                       HasEarlyFpga() ? kMaxSensorFrameLines : kMaxFrameLines));
}

bool HemlockCamera::LongExposureStretchesLine() const {
    return HasEarlyFpga() || !model.hasFrameBuffer;
}

void HemlockCamera::PrepareForLongExposure() {
    if (HasEarlyFpga()) {
        // Also inside the mode: a switch of the readout mode has brought the normal clock back, at
        // which the frame length could not hold the exposure.
        if (!bLongExpMode || iCMOSClk != kSlowClockKHz) {
            SetCMOSClk(kSlowClockKHz);
        }
        if (!bLongExpMode) {
            EnterLongExpMode({});
        }
    } else if (!bLongExpMode) {
        EnterLongExpMode();
    }
    if (LongExposureStretchesLine()) {
        WriteLineLength(HasEarlyFpga() ? EarlyLongLineClocks(lExposure)
                                       : LongLineClocks(lExposure));
    }
}

void HemlockCamera::ReturnToShortExposures() {
    if (HasEarlyFpga()) {
        LeaveLongExpMode({});
    } else {
        LeaveLongExpMode();
    }
    if (LongExposureStretchesLine()) {
        // Worked out anew, since the region, the format or the bandwidth may have changed.
        iCMOSClk = NormalClock();
        FitLineLength();
        WriteLineLength(iPkg);
    }
    if (HasEarlyFpga()) {
        SetCMOSClk(kEarlyClockKHz);
    }
    CalcFrameTime();
}

bool HemlockCamera::WriteShutter(const Shutter& shutter) {
    iExpReg = shutter.frameLines - shutter.startLine;
    Log("SetExp", "VMAX:0x%x SSH1:0X%x mode:%d timeus:%d\n", shutter.frameLines, shutter.startLine,
        bLongExpMode, lExposure);
    SensorHold hold(*this, kRegHold);
    if (HasEarlyFpga()) {
        WriteSensorField(kRegFrameLines, shutter.frameLines);
    } else {
        SetFPGAVMAX(shutter.frameLines);
    }
    if (lExposure > iFrameTimeUs + kPresetsBeyondFrameUs) {
        WritePresets(shutter.frameLines);
    } else {
        WriteSensorReg8(kRegPresetEnable, 0);
    }
    WriteSensorField(kRegShutterStart, shutter.startLine);
    return hold.Release();
}

void HemlockCamera::WritePresets(int frameLines) {
    const int preU = FrameLines();
    const int preE = std::min(frameLines - 18, 0xFFFFF);
    for (const PresetRegisters& preset : kRegPresets) {
        WriteSensorField(preset.preU, preU);
        WriteSensorField(preset.preE, preE);
    }
    WriteSensorReg8(kRegPresetMask, 0xFF);
    WriteSensorReg8(kRegPresetEnable, 1);
    Log("SetExp", "PreU:0x%x PreE:0x%x\n", preU, preE);
}

}  // namespace oru

#include "cameras/pine/maple_camera.h"

#include <algorithm>

#include "cameras/pine/maple_registers.h"

namespace oru {

using namespace maple;

namespace {

constexpr int kBlankLines = 38;
constexpr int kFirstImageLine = 11;
constexpr int kMinLine12Bit = 225;
constexpr int kMinLine10Bit = 155;
constexpr int kMaxSensorFrameLines = 0xFFFFF;
constexpr float kExtraExposureUs = 13.73F;  // beyond the programmed lines

constexpr LinkTiming kLink{.minClock = 37'125, .usb3Const = 380'000, .usb3AutoPerc = 80};

Shutter MapleShutter(int64_t us, float lineUs, int frameLines, int frameTimeUs) {
    constexpr int kStretchedStart = 10;
    const int lines = Trunc((Single(us) - kExtraExposureUs) / lineUs);
    if (us > frameTimeUs) {
        const int exposed = std::min(lines, kMaxSensorFrameLines - kStretchedStart);
        return {kStretchedStart + exposed, kStretchedStart};
    }
    return {frameLines, frameLines - std::max(lines, 1)};
}

}  // namespace

MapleCamera::MapleCamera(const ModelInfo& info) : FpgaCamera(info, kLink, larch_fpga::kCapture) {
    iBandwidthConst = kLink.usb2Const;
}

bool MapleCamera::InitSensorAndFpga() {
    WriteSensorTable8(kInitTable);
    WriteSensorTable8(kStartUpTable);
    larch_fpga::Reset(*this);
    WriteSensorTable8(kAfterFpgaResetTable);
    larch_fpga::TakeOverTiming(*this);
    WriteFpgaStartValues();
    LongExpOff();

    ReapplyImageControls();
    SetCMOSClk();
    StartTiming();
    return true;
}

void MapleCamera::WriteFpgaStartValues() {
    const FpgaLatch latch(*this);
    WriteFPGABytes(fpga::kStartX, 0);
    WriteFPGABytes(fpga::kStartY, kFirstImageLine);
    WriteFPGABytes(fpga::kChannelGains, kUnityGains);
}

void MapleCamera::ProgramRegion(const Region& region) {
    StoreRegion(region);
    CentreWindow();
    Set16Bit();
    Cam_SetResolution();
    ReapplyTiming();
}

bool MapleCamera::SetStartPos(int x, int y) {
    StoreStartPos(x, y, 4, 2);
    const SensorHold hold(*this, kRegHold);
    WriteSensorField(kRegWindowX, iStartX);
    WriteSensorField(kRegWindowY, iStartY);
    return true;
}

void MapleCamera::Cam_SetResolution() {
    LogWindow();
    const FpgaLatch latch(*this);
    SensorHold hold(*this, kRegHold);
    if (IsHighSpeedReadout()) {
        iPkgMin = kMinLine10Bit;
        WriteSensorTable8(kHighSpeedModeTable);
    } else {
        iPkgMin = kMinLine12Bit;
        WriteSensorTable8(kNormalModeTable);
    }
    WriteSensorField(kRegWindowHeight, Rows());
    WriteSensorField(kRegWindowWidth, Columns());
    hold.Release();
    WriteFpgaSizeBytes();
}

void MapleCamera::Set16Bit() {
    const uint8_t depth = IsHighSpeedReadout() ? kDepth10Bit : kDepth12Bit;
    WriteSensorReg8(kRegOutputDepth, depth);
    WriteSensorReg8(kRegAdcDepth, depth);
    larch_fpga::WriteFormat(*this, !IsHighSpeedReadout());
    iBandwidthConst = HostBandwidthConst();
}

bool MapleCamera::SetGain(int gain, bool isAuto) {
    return SetPlainGain(gain, isAuto, kRegHold, kRegGain);
}

bool MapleCamera::SetWB(int red, int blue, bool isAuto) {
    StoreWB(red, blue, isAuto);
    return larch_fpga::WriteRedAndBlueGains(*this);
}

bool MapleCamera::SetOffset(int offset) {
    const SensorHold hold(*this, kRegHold);
    return SetTwoByteOffset(offset, kRegOffset);
}

float MapleCamera::GetSensorTempInside() {
    uint8_t low = 0;
    uint8_t high = 0;
    const SensorHold hold(*this, kRegHold);
    WriteSensorReg8(kRegThermometerOn, 1);
    ReadSensorReg8(kRegTemperatureLow, &low);
    ReadSensorReg8(kRegTemperatureHigh, &high);
    WriteSensorReg8(kRegThermometerOn, 0);
    const int raw = (high & 0x03) << 8 | low;
    const float celsius = raw == 0 ? 0.0F : Single(246.312 - 0.304 * raw);
    fTemperature = celsius;
    return celsius;
}

int MapleCamera::FrameLines() const {
    return Rows() + kBlankLines;
}

void MapleCamera::ProgramLineLength(int percent) {
    larch_fpga::ProgramLineLength(*this, iBandwidthConst, FrameLines(), iPkgMin, percent);
}

void MapleCamera::CalcFrameTime() {
    iFrameTimeUs = Trunc(Single(FrameLines()) * LineTime() + kExtraExposureUs);
}

void MapleCamera::CalcMaxFPS() {
    fMaxFPS = Single(1e6 / iFrameTimeUs);
    fMaxDataRate = MegabytesPerSecond(GetGeometry().FrameBytes(), fMaxFPS);
    Log("CalcMaxFPS", "calc fps: clk:%d data:%2.1f fps:%2.1f framelen:%dms  pkg:%d \n", iCMOSClk,
        fMaxDataRate, fMaxFPS, iFrameTimeUs / 1000, iPkg);
}

bool MapleCamera::SetExp(int64_t us, bool isAuto) {
    StoreExposure(us, isAuto);
    if (const bool isLong = lExposure >= kLongExposureUs; isLong != bLongExpMode) {
        SwitchLongExpMode(isLong);
    }
    CalcFrameTime();
    CalcMaxFPS();
    const Shutter shutter = MapleShutter(lExposure, LineTime(), FrameLines(), iFrameTimeUs);
    iExpReg = shutter.frameLines - shutter.startLine - 1;
    LogShutter(shutter.frameLines, shutter.startLine, LineTime());

    SensorHold hold(*this, kRegHold);
    SetFPGAVMAX(shutter.frameLines);
    WriteLongExposureSet(shutter.frameLines);
    WriteSensorField(kRegShutterStart, shutter.startLine);
    return hold.Release();
}

void MapleCamera::SwitchLongExpMode(bool on) {
    const auto bus = LockBus();
    if (on) {
        EnterLongExpMode({});
    } else {
        LeaveLongExpMode({});
    }
    larch_fpga::Run(*this);
}

void MapleCamera::WriteLongExposureSet(int frameLines) {
    constexpr int kUsBeyondFrame = 100'000;
    constexpr int kLinesAfterImage = 79;
    constexpr int kLinesBeforeEnd = 40;
    const bool on = lExposure > iFrameTimeUs + kUsBeyondFrame;
    if (on) {
        WriteSensorTable8(kLongExposureTable);
        for (const LineSpan& span : kRegLongExposureSpans) {
            WriteSensorField(span.start, Rows() + kLinesAfterImage);
            WriteSensorField(span.end, std::min(frameLines - kLinesBeforeEnd, kMaxSpanEnd));
        }
    }
    WriteSensorReg8(kRegLongExposureOn, on ? 1 : 0);
}

void MapleCamera::RunLongExposure(LongExposure& exposure) {
    larch_fpga::Expose(*this, exposure);
    larch_fpga::EndExposure(*this);
}

}  // namespace oru

#include "cameras/pine/pine_camera.h"

#include <algorithm>

#include "cameras/pine/pine_registers.h"

namespace oru {

using namespace pine;

namespace {

constexpr int kBlankLines = 18;
constexpr int kFirstImageLine = 9;
constexpr int64_t kLongExposureUs = 1'000'000;
constexpr uint8_t kFpgaSensorInterface = 26;

constexpr ChunkWaits kWaits{
    .rule = ChunkWaits::Rule::kCapped, .afterFailureMs = 0, .abortsOnFailure = true};
constexpr CaptureProfile kCapture{.waits = kWaits, .longWaits = kWaits, .resetPauseMs = 50};

Shutter PineShutter(int64_t exposureUs, float lineUs, int frameLines, int frameTimeUs) {
    const int lines = Trunc(Single(exposureUs) / lineUs);
    if (exposureUs > frameTimeUs) {
        return {std::min(lines, kMaxFrameLines - 1) + 1, 1};
    }
    return {frameLines, std::clamp(frameLines - lines - 1, 1, frameLines - 2)};
}

}  // namespace

PineCamera::PineCamera(const PineEdition& record)
    : FpgaCamera(record.info, {.minClock = record.info.iCMOSClk, .usb3Const = 360'715}, kCapture),
      edition(record) {
    iPkgMin = 1100;
}

bool PineCamera::InitCamera() {
    if (!BeginInit()) {
        return false;
    }
    GetFPGAVer();
    WriteSensorTable8(edition.sensor.initTable);
    WriteSensorTable8(edition.sensor.clockTable);
    WriteSensorTable8(kModeTable);
    ResetFpga();
    LongExpOff();
    WriteSensorTable8(kSlaveModeTable);
    if (model.hasFrameBuffer && !FPGADDRTest()) {
        return false;
    }

    SetFPGABits(fpga::kDrivesSync);
    SetFPGABits(fpga::kOutputHeld);
    SetFPGABits(fpga::kBufferBypassed, !bDDRBuffer);
    for (int pass = 0; pass < 2; ++pass) {
        UpdateFPGAReg(fpga::kFormat, fpga::kOutput16Bit.mask, fpga::kFullDepthInput.mask);
    }
    WriteUnityChannelGains();
    WriteFPGAReg(kFpgaSensorInterface, 4);
    StartCooling();

    ReapplyImageControls();
    ChooseClock();
    SetGain(iGain, bAutoGain);
    SetExp(lExposure, bAutoExp);
    SetFPSPerc(iBandwidthPerc, bAutoFPS);
    return true;
}

void PineCamera::ProgramRegion(const Region& region) {
    StoreRegion(region);
    CentreWindow();
    Set16Bit();
    Cam_SetResolution();
    ReapplyTiming();
}

bool PineCamera::SetStartPos(int x, int y) {
    StoreStartPos(x, y, 4, 2);
    const SensorHold hold(*this, kRegHold);
    WriteSensorField(kRegWindowX, iStartX);
    WriteSensorField(kRegWindowY, iStartY);
    return true;
}

void PineCamera::Cam_SetResolution() {
    Log("Cam_SetResolution", "SetResolution!\n");
    WriteSensorReg8(kRegReadoutMode, 0);
    SetFPGAStartX(0);
    SetFPGAStartY(kFirstImageLine);
    WriteSensorField(kRegWindowWidth, Columns());
    WriteSensorField(kRegWindowHeight, Rows());
    SetFPGAHeight(Rows());
    SetFPGAWidth(Columns());
}

void PineCamera::Set16Bit() {
    const bool fullDepth = !IsHighSpeedReadout();
    WriteSensorReg8(kRegOutputDepth, fullDepth ? kOutput12Bit : kOutput10Bit);
    WriteSensorReg8(kRegAdcDepth, fullDepth ? 1 : 0);
    WriteFpgaFormat(fullDepth);
    if (fullDepth) {
        WriteSensorTable8(kAdc12BitTable);
    } else {
        WriteSensorTable8(kAdc10BitTable);
    }
    iBandwidthConst = HostBandwidthConst();
}

bool PineCamera::SetHighSpeedMode(bool on) {
    bHighSpeed = on;
    Set16Bit();
    ReapplyTiming();
    SetOffset(iOffset);
    return true;
}

bool PineCamera::SetGain(int gain, bool isAuto) {
    StoreGain(gain, isAuto);
    const int threshold = edition.sensor.highGainThreshold;
    const SensorHold hold(*this, kRegHold);
    if (iGain > threshold) {
        UpdateSensorReg8(kRegRate, 0, kHighGainBit);
        WriteSensorReg8(kRegGain, (iGain - threshold) / 3);
    } else {
        UpdateSensorReg8(kRegRate, static_cast<uint8_t>(~kRateMask), 0);
        WriteSensorReg8(kRegGain, iGain / 3);
    }
    return true;
}

bool PineCamera::SetOffset(int offset) {
    iOffset = offset;
    WriteSensorReg8(kRegOffsetHigh, offset >> 8);
    return WriteSensorReg8(kRegOffsetLow, offset);
}

void PineCamera::ChooseClock() {
    if (!IsOpen()) {
        return;
    }
    const PineClock& clock = IsHighSpeedReadout() ? edition.highSpeedClock : edition.normalClock;
    const bool highGain = iGain > edition.sensor.highGainThreshold;
    Log("SetCMOSClk", "set clk %d M!\n", clock.kHz);
    WriteSensorReg8(kRegRate, (IsHighSpeedReadout() ? 0 : 1) | (highGain ? kHighGainBit : 0));
    iPkgMin = clock.minLineClocks;
    iCMOSClk = clock.kHz;
}

void PineCamera::ReapplyTiming() {
    ChooseClock();
    SetFPSPerc(iBandwidthPerc, bAutoFPS);
    SetExp(lExposure, bAutoExp);
}

int PineCamera::FrameLines() const {
    return Rows() + kBlankLines;
}

bool PineCamera::SetExp(int64_t us, bool isAuto) {
    if (IsTriggerCaptureRunning()) {
        return false;
    }
    StoreExposure(us, isAuto);
    if (lExposure >= kLongExposureUs && !bLongExpMode) {
        EnterLongExpMode();
    } else if (lExposure < kLongExposureUs && bLongExpMode) {
        LeaveLongExpMode({fpga::kLongExposure, fpga::kTriggered});
        ChooseClock();
    }
    if (model.hasFrameBuffer) {
        WriteFpgaExposure();
    }
    const int64_t sensorUs = ApplyExposureMode();
    const Shutter shutter = PineShutter(sensorUs, LineTime(), FrameLines(), iFrameTimeUs);
    iExpReg = shutter.frameLines - shutter.startLine - 2;
    Log("SetExp", "VMAX:0x%x SSH1:0X%x %2.2fus 1f:%d fps:%2.2fus mode:%d timeus:%d\n",
        shutter.frameLines, shutter.startLine, LineTime(), iFrameTimeUs,
        1e6F / Single(std::max<int64_t>(sensorUs, iFrameTimeUs)), bLongExpMode, lExposure);

    SensorHold hold(*this, kRegHold);
    SetFPGAVMAX(shutter.frameLines);
    WriteSensorField(kRegShutterStart, shutter.startLine);
    return hold.Release();
}

void PineCamera::StartSensor() {
    WriteSensorReg8(kRegStandby, 0);
    SleepMs(50);
    ClearFPGABits(fpga::kOutputHeld);
}

void PineCamera::StopSensor() {
    SetFPGABits(fpga::kOutputHeld);
    WriteSensorReg8(kRegStandby, 1);
}

void PineCamera::RunLongExposure(LongExposure& exposure) {
    SetFPGABits(fpga::kSoftTrigger);
    exposure.LogWait();
    exposure.WaitAllBut(0);
    ClearFPGABits(fpga::kSoftTrigger);
}

}  // namespace oru

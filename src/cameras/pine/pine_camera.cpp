#include "cameras/pine/pine_camera.h"

#include <algorithm>

#include "cameras/pine/pine_registers.h"

namespace oru {

using namespace pine;

namespace {

constexpr int kBlankLines = 18;
constexpr int kFirstImageLine = 9;
constexpr uint8_t kFpgaSensorInterface = 26;

constexpr ChunkWaits kWaits{
    .rule = ChunkWaits::Rule::kCapped, .afterFailureMs = 0, .abortsOnFailure = true};
constexpr CaptureProfile kCapture{.waits = kWaits, .longWaits = kWaits, .resetPauseMs = 50};

}  // namespace

PineCamera::PineCamera(const PineEdition& record)
    : PineMapCamera(record.info, {.minClock = record.info.iCMOSClk, .usb3Const = 360'715}, kCapture,
                    kRegPineWindow),
      edition(record) {
    iPkgMin = 1100;
}

bool PineCamera::InitSensorAndFpga() {
    WriteSensorTable8(edition.sensor.initTable);
    WriteSensorTable8(edition.sensor.clockTable);
    WriteSensorTable8(kModeTable);
    ResetFpga();
    LongExpOff();
    WriteSensorTable8(kSlaveModeTable);
    if (!TestAndSetUpFpga()) {
        return false;
    }
    // These cameras are told their format a second time.
    UpdateFPGAReg(fpga::kFormat, fpga::kOutput16Bit.mask, fpga::kFullDepthInput.mask);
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

void PineCamera::Cam_SetResolution() {
    Log("Cam_SetResolution", "SetResolution!\n");
    WriteSensorReg8(kRegReadoutMode, 0);
    SetFPGAStartX(0);
    SetFPGAStartY(kFirstImageLine);
    WriteWindowSize();
    WriteFpgaSize();
}

void PineCamera::Set16Bit() {
    const bool fullDepth = !IsHighSpeedReadout();
    WriteSensorReg8(kRegPineOutputDepth, fullDepth ? kOutput12Bit : kOutput10Bit);
    WriteSensorReg8(kRegAdcDepth, fullDepth ? 1 : 0);
    WriteFpgaFormat(fullDepth);
    if (fullDepth) {
        WriteSensorTable8(kAdc12BitTable);
    } else {
        WriteSensorTable8(kAdc10BitTable);
    }
    iBandwidthConst = HostBandwidthConst();
}

bool PineCamera::SetGain(int gain, bool isAuto) {
    return SetDualGain(gain, isAuto, edition.sensor.highGainThreshold, kRegCoarseGain, 3);
}

void PineCamera::ChooseClock() {
    const uint8_t gainBit = iGain > edition.sensor.highGainThreshold ? kHighGainBit : 0;
    if (IsHighSpeedReadout()) {
        SetCMOSClk(edition.highSpeedClock, gainBit);
    } else {
        SetCMOSClk(edition.normalClock, gainBit | 1);
    }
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
    const Shutter shutter = ShutterFor(sensorUs, 1, 1);
    Log("SetExp", "VMAX:0x%x SSH1:0X%x %2.2fus 1f:%d fps:%2.2fus mode:%d timeus:%d\n",
        shutter.frameLines, shutter.startLine, LineTime(), iFrameTimeUs,
        1e6F / Single(std::max<int64_t>(sensorUs, iFrameTimeUs)), bLongExpMode, lExposure);
    return WriteShutter(shutter);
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

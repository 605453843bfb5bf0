#include "cameras/pine/rowan_camera.h"

#include "cameras/pine/rowan_registers.h"

namespace oru {

using namespace rowan;

namespace {

constexpr int kBlankLines = 18;
constexpr int kFirstImageColumn = 4;
constexpr int kFirstImageLine = 9;
constexpr int kFirstShutterLine = 2;
constexpr int kMinLine12Bit = 274;
constexpr int kMinLine10Bit = 148;
constexpr int kHighGainThreshold = 60;

}  // namespace

RowanCamera::RowanCamera(const RowanEdition& record)
    : PineMapCamera(record.info,
                    {.usb3Const = 371'250, .ratePerMillion = true, .logsOutputInFours = true}, {},
                    kRegWindow),
      edition(record) {}

bool RowanCamera::InitSensorAndFpga() {
    WriteSensorTable8(kInitTable);
    WriteSensorTable8(kModeTable);
    ResetFpga();
    LongExpOff();
    WriteSensorTable8(kSlaveModeTable);
    if (!TestAndSetUpFpga()) {
        return false;
    }
    WriteUnityChannelGains();
    StartCooling();

    ReapplyImageControls();
    ChooseClock();
    InitSensorMode(iImgFormat);
    StartTiming();
    return true;
}

void RowanCamera::InitSensorMode(ImgFormat format) {
    const bool highSpeed = bHighSpeed && format != FMT_16BIT;
    iPkgMin = highSpeed ? kMinLine10Bit : kMinLine12Bit;

    const auto bus = LockBus();
    uint8_t rate = 0;
    ReadSensorReg8(kRegRate, &rate);
    WriteSensorReg8(kRegAdcDepth, highSpeed ? 0 : 1);
    WriteSensorReg8(kRegRate, highSpeed ? rate & ~kSpeedBits : rate | kNormalSpeed);
    WriteSensorReg8(kRegOutputDepth, highSpeed ? kOutput10Bit : kOutput12Bit);
    WriteSensorReg8(kRegDepthTuning, highSpeed ? kTuning10Bit : kTuning12Bit);
}

void RowanCamera::ProgramRegion(const Region& region) {
    if (region.format != iImgFormat) {
        InitSensorMode(region.format);
    }
    PineMapCamera::ProgramRegion(region);
}

void RowanCamera::Cam_SetResolution() {
    Log("Cam_SetResolution", "SetResolution!\n");
    SetFPGAStartX(kFirstImageColumn);
    SetFPGAStartY(kFirstImageLine);
    WriteWindowSize();
    WriteFpgaSize();
}

bool RowanCamera::SetHighSpeedMode(bool on) {
    return SwitchHighSpeed(on, [this] {
        InitSensorMode(iImgFormat);
        ReapplyRegion();
    });
}

bool RowanCamera::SetGain(int gain, bool isAuto) {
    return SetDualGain(gain, isAuto, kHighGainThreshold, kRegFineGain, 1);
}

int RowanCamera::FrameLines() const {
    return Rows() + kBlankLines;
}

bool RowanCamera::SetExp(int64_t us, bool isAuto) {
    StoreExposure(us, isAuto);
    if (lExposure >= kLongExposureUs && !bLongExpMode) {
        EnterLongExpMode({fpga::kLongExposure, fpga::kTriggered, fpga::kSensorIdle});
    } else if (lExposure < kLongExposureUs && bLongExpMode) {
        LeaveLongExpMode({fpga::kSensorIdle, fpga::kTriggered, fpga::kLongExposure});
    }
    CalcMaxFPS();
    return ProgramShutter(kFirstShutterLine);
}

void RowanCamera::StartSensor() {
    WriteSensorReg8(kRegStandby, 0);
    SleepMs(10);
    ClearFPGABits(fpga::kOutputHeld);
}

void RowanCamera::StopSensor() {
    SetFPGABits(fpga::kOutputHeld);
    WriteSensorReg8(kRegStandby, 1);
}

void RowanCamera::RunLongExposure(LongExposure& exposure) {
    constexpr int kSignalStep = 3;
    constexpr int kLastPauseMs = 200;
    SetFPGABits(fpga::kSoftTrigger);
    exposure.LogWait();
    exposure.WaitAllBut(kLastPauseMs, [this](int step) {
        if (edition.signalsLongExposure && step == kSignalStep) {
            WriteSensorReg8(kRegLongExposure, kInsideLongExposure);
        }
    });
    if (edition.signalsLongExposure) {
        WriteSensorReg8(kRegLongExposure, 0);
    }
    SleepMs(kLastPauseMs);
    ClearFPGABits(fpga::kSoftTrigger);
}

}  // namespace oru

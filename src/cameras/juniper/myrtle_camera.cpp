#include "cameras/juniper/myrtle_camera.h"

#include <algorithm>

#include "cameras/common/gain_curve.h"
#include "cameras/juniper/myrtle_registers.h"
#include "cameras/juniper/short_wait_capture.h"

namespace oru {

using namespace myrtle;

namespace {

constexpr int kBlankLines = 100;
constexpr int kFirstImageColumn = 52;
constexpr int kFirstImageLine = 24;  // of a frame as the sensor sends it
constexpr int kFirstSensorRow = 51;  // odd, as every first row must be
constexpr int kShutterMargin = 4;    // lines
constexpr float kExtraExposureUs = 15.4F;
constexpr int kGainFullScale = 4095;
constexpr LinkTiming kLink{.usb3Const = 391'454,
                           .logsUnlimitedLine = true,
                           .ratePerMillion = true,
                           .logsPerMillion = true,
                           .logsOutputInFours = true};

}  // namespace

MyrtleCamera::MyrtleCamera(const ModelInfo& info) : FpgaCamera(info, kLink, kShortWaitCapture) {}

bool MyrtleCamera::InitSensorAndFpga() {
    WriteSensorTable8(g_regMyrtleInit);
    WriteSensorTable8(kAfterInitTable);
    ResetFpga();
    if (!TestAndSetUpFpga()) {
        return false;
    }
    ClearFPGABits(fpga::kClearedAtStart);
    WriteUnityChannelGains();
    StartCooling();

    ReapplyImageControls();
    SetCMOSClk();
    ClearFPGABits(fpga::kBinMode);
    StartTiming();
    WriteSensorReg8(kRegMode, kModeStopped);
    return true;
}

void MyrtleCamera::ProgramRegion(const Region& region) {
    if (region.format != iImgFormat) {
        ClearFPGABits(fpga::kBinMode);
    }
    StoreRegion(region);
    Set16Bit(true);
    CentreWindow();
    Cam_SetResolution();
    SetCMOSClk();
    ReapplyTiming();
}

void MyrtleCamera::Cam_SetResolution() {
    Log("Cam_SetResolution", "SetResolution!\n");
    WriteSensorField(kRegRows, Rows());
    WriteFpgaSize();
}

bool MyrtleCamera::SetStartPos(int x, int y) {
    StoreCroppedStartPos(x, y);
    SetExp(lExposure, bAutoExp);
    SetFPGAStartX(iStartX + kFirstImageColumn);
    SetFPGAStartY(kFirstImageLine);
    WriteWithOutputHeld(kRegFirstRow, iStartY + kFirstSensorRow);
    return true;
}

bool MyrtleCamera::SetGain(int gain, bool isAuto) {
    StoreGain(gain, isAuto);
    for (const RegField& field : kRegGains) {
        WriteSensorField(field, AnalogueGainCode(iGain, kGainFullScale));
    }
    return true;
}

bool MyrtleCamera::SetOffset(int offset) {
    iOffset = offset;
    return WriteSensorField(kRegBlackLevel, 10 * offset);
}

// The sensor has no such mode; the flag is only kept.
bool MyrtleCamera::SetHighSpeedMode(bool on) {
    bHighSpeed = on;
    return true;
}

int MyrtleCamera::FrameLines() const {
    return Rows() + kBlankLines;
}

Shutter MyrtleCamera::ShutterFor(int64_t us) const {
    constexpr int kStretchedStartLine = 8;
    const int lines = Trunc((Single(us) - kExtraExposureUs) / LineTime());
    if (us > iFrameTimeUs) {
        return {std::min(lines + kStretchedStartLine, kMaxFrameLines), kStretchedStartLine};
    }
    return {FrameLines(), std::max(FrameLines() - lines - kShutterMargin, kShutterMargin)};
}

bool MyrtleCamera::SetExp(int64_t us, bool isAuto) {
    BeginSetExp(us, isAuto);
    const Shutter shutter = ShutterFor(lExposure);
    iExpReg = shutter.frameLines - shutter.startLine - kShutterMargin;
    LogShutter(shutter.frameLines, shutter.startLine, LineTime());
    SetFPGAVMAX(shutter.frameLines);
    Log("SetExp", "SSH1:0X%x \n", shutter.startLine);
    return WriteSensorField(kRegShutterStart, shutter.startLine);
}

void MyrtleCamera::StartSensor() {
    WriteSensorReg8(kRegMode, kModeRunning);
    SleepMs(10);
    ClearFPGABits(fpga::kOutputHeld);
}

void MyrtleCamera::StopSensor() {
    SetFPGABits(fpga::kOutputHeld);
    WriteSensorReg8(kRegMode, kModeStopped);
}

void MyrtleCamera::RunLongExposure(LongExposure& exposure) {
    SetFPGABits(fpga::kSoftTrigger);
    SleepMs(50);
    exposure.LogWait();
    exposure.WaitAllBut(200, [this](int step) {
        if (step == 2) {
            WriteSensorReg8(kRegMode, kModeLongExposure);
        } else if (step == 3) {
            SetFPGABits(fpga::kSensorIdle);
        } else if (step == 4) {
            SetFPGABits(fpga::kLongExpIdle);
        }
    });
    ClearFPGABits(fpga::kSensorIdle);
    SleepMs(100);
    WriteSensorReg8(kRegMode, kModeRunning);
    SleepMs(50);
    ClearFPGABits(fpga::kLongExpIdle);
    ClearFPGABits(fpga::kSoftTrigger);
}

}  // namespace oru

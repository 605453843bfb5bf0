#include "cameras/pine/linden_camera.h"

#include "cameras/pine/larch_fpga.h"
#include "cameras/pine/linden_registers.h"

namespace oru {

using namespace cropped;
using namespace linden;

namespace {

constexpr int kBlankLines = 43;
constexpr int kFirstImageColumn = 96;
constexpr int kFirstImageLine = 22;

constexpr uint8_t kControlAtRest = fpga::kDrivesSync.mask | fpga::kOutputHeld.mask;
constexpr uint8_t kLongExpBits = fpga::kLongExposure.mask | fpga::kTriggered.mask;

constexpr CaptureProfile kCapture{
    .waits = {.rule = ChunkWaits::Rule::kCapped, .afterFailureMs = 0},
    .longWaits = {.rule = ChunkWaits::Rule::kFixed,
                  .ms = 200,
                  .afterFailureMs = std::nullopt,
                  .logsErrorCode = false},
    .reloads = false,
    .resetsAfterLostSingle = false,
};

constexpr int GainTiming(int analogueCode, bool highSpeed) {
    if (!highSpeed) {
        return 60;
    }
    constexpr struct {
        int lastCode;
        int timing;
    } kBands[] = {{326, 30}, {1024, 32}, {1324, 37}, {1686, 39}, {1867, 43}};
    for (const auto& band : kBands) {
        if (analogueCode <= band.lastCode) {
            return band.timing;
        }
    }
    return 47;
}

}  // namespace

LindenCamera::LindenCamera(const ModelInfo& info)
    : CroppedCamera(info, 380'000, kCapture), ucReg0Shadow(kControlAtRest) {}

bool LindenCamera::InitSensorAndFpga() {
    WriteSensorTable8(g_LindenInitTable);
    larch_fpga::Reset(*this);
    bLongExpMode = false;  // its bits are gone; SetExp enters it again if need be
    larch_fpga::TakeOverTiming(*this);
    ucReg0Shadow = kControlAtRest | fpga::kRun.mask;  // goes out with the sensor mode
    WriteUnityChannelGains();
    LongExpOff();

    ReapplyImageControls();
    SetCMOSClk();
    InitSensorMode();
    SetGain(iGain, bAutoGain);
    SetExp(lExposure, bAutoExp);
    return true;
}

void LindenCamera::ChangeControl(uint8_t clear, uint8_t set) {
    const auto bus = LockBus();
    ucReg0Shadow = (ucReg0Shadow & ~clear) | set;
    WriteFPGAReg(fpga::kControl, ucReg0Shadow);
}

void LindenCamera::HoldOutput(bool held) {
    ChangeControl(fpga::kOutputHeld.mask, held ? fpga::kOutputHeld.mask : 0);
}

const ReadoutMode& LindenCamera::Mode() const {
    return IsHighSpeedReadout() ? kHighSpeedMode : kNormalMode;
}

void LindenCamera::InitSensorMode() {
    const FpgaLatch latch(*this);
    iPkgMin = Mode().minLineClocks;
    WriteSensorTable8(Mode().table);
    ChangeControl(fpga::kBinMode.mask, 0);
}

void LindenCamera::ProgramRegion(const Region& region) {
    const bool newMode = region.format != iImgFormat;
    StoreRegion(region);
    if (newMode) {
        InitSensorMode();
    }
    larch_fpga::WriteFormat(*this, !IsHighSpeedReadout());
    iBandwidthConst = HostBandwidthConst();
    CentreWindow();
    Cam_SetResolution();
    SetCMOSClk();
    ReapplyTiming();
}

bool LindenCamera::SetStartPos(int x, int y) {
    StoreCroppedStartPos(x, y);
    {
        const FpgaLatch latch(*this);
        WriteFPGABytes(fpga::kStartX, iStartX + kFirstImageColumn);
        WriteFPGABytes(fpga::kStartY, iStartY + kFirstImageLine);
    }
    if (IsCaptureThreadAlive()) {
        HoldOutput(true);
    }
    if (IsCaptureThreadAlive()) {  // a thread that has just ended wants the output to stay held
        HoldOutput(false);
    }
    return true;
}

void LindenCamera::Cam_SetResolution() {
    Log("Cam_SetResolution", "SetResolution!\n");
    const FpgaLatch latch(*this);
    WriteFpgaSizeBytes();
}

bool LindenCamera::SetHighSpeedMode(bool on) {
    return SwitchHighSpeed(on, [this] {
        InitSensorMode();
        ReapplyRegion();
    });
}

bool LindenCamera::SetGain(int gain, bool isAuto) {
    StoreGain(gain, isAuto);
    const Gain codes = GainCodes(iGain);
    const int timing = GainTiming(codes.analogueCode, IsHighSpeedReadout());
    WriteSensorField(kRegAnalogueGain, codes.analogueCode);
    WriteSensorField(kRegGainTiming, timing);
    WriteSensorField(kRegGainTimingLess1, timing - 1);
    WriteSensorReg8(kRegDigitalGain, codes.digitalSteps);
    return true;
}

bool LindenCamera::SetWB(int red, int blue, bool isAuto) {
    StoreWB(red, blue, isAuto);
    return larch_fpga::WriteRedAndBlueGains(*this);
}

int LindenCamera::FrameLines() const {
    return model.iMaxHeight + kBlankLines;
}

int LindenCamera::PacedLines() const {
    return Rows() + kBlankLines;
}

void LindenCamera::ProgramLineLength(int percent) {
    FitLineLength();
    WriteFpgaLineLength();
    const FrameGeometry frame = GetGeometry();
    const float fps = UsbFrameRate(iBandwidthPerc * iBandwidthConst, frame);
    Log("SetFPSPerc", "clk:%d fps:%2.2f size:%2.2f 1H:%dp value:%d pkg:%d \n", iCMOSClk, fps,
        MegabytesPerSecond(frame.FrameBytes(), fps, link.logsPerMillion), 0, percent, iPkg);
}

bool LindenCamera::SetExp(int64_t us, bool isAuto) {
    StoreExposure(us, isAuto);
    if (lExposure >= kLongExposureUs && !bLongExpMode) {
        ChangeControl(0, kLongExpBits);
        EnterLongExpMode({});
    } else if (lExposure < kLongExposureUs && bLongExpMode) {
        ChangeControl(kLongExpBits, 0);
        LeaveLongExpMode({});
        SetCMOSClk();
    }
    CalcFrameTime();
    CalcMaxFPS();
    return ProgramShutter(lExposure, Mode().shutterOverheadClocks);
}

void LindenCamera::RunLongExposure(LongExposure& exposure) {
    if (larch_fpga::Expose(*this, exposure) != LongExposure::Outcome::kCompleted) {
        WriteSensorReg8(kRegEndExposure, 1);
    }
    larch_fpga::EndExposure(*this);
}

}  // namespace oru

#include "cameras/common/fpga_camera.h"

#include <algorithm>

namespace oru {

FpgaCamera::FpgaCamera(const ModelInfo& info, const LinkTiming& linkTiming,
                       const CaptureProfile& profile)
    : link(linkTiming), captureProfile(profile), iBandwidthConst(linkTiming.usb3Const) {
    InitModelInfo(info);
}

void FpgaCamera::ResetFpga(int ms) {
    WriteFPGAReg(fpga::kControl, FPGAShadow(fpga::kControl) & ~fpga::kRun.mask);
    SleepMs(ms);
}

void FpgaCamera::SetUpFpgaOutput() {
    SetFPGABits(fpga::kDrivesSync);
    SetFPGABits(fpga::kOutputHeld);
    SetFPGABits(fpga::kBufferBypassed, !bDDRBuffer);
    UpdateFPGAReg(fpga::kFormat, fpga::kOutput16Bit.mask, fpga::kFullDepthInput.mask);
}

bool FpgaCamera::TestAndSetUpFpga() {
    if (model.hasFrameBuffer && !FPGADDRTest()) {
        return false;
    }
    SetUpFpgaOutput();
    return true;
}

void FpgaCamera::WriteUnityChannelGains() {
    SetFPGAChannelAdjust(kUnityGain, kUnityGain, kUnityGain, kUnityGain);
}

void FpgaCamera::ReapplyImageControls() {
    SetGamma(iGamma);
    SetWB(iWB_R, iWB_B, bAutoWB);
    SetOffset(iOffset);
    if (bAutoFPS) {
        iBandwidthPerc = AutoBandwidthPerc();
    }
}

void FpgaCamera::StartTiming() {
    SetFPSPerc(iBandwidthPerc, bAutoFPS);
    SetGain(iGain, bAutoGain);
    SetExp(lExposure, bAutoExp);
}

void FpgaCamera::StoreWB(int red, int blue, bool isAuto) {
    bAutoWB = isAuto;
    iWB_R = std::clamp(red, 1, 99);
    iWB_B = std::clamp(blue, 1, 99);
}

bool FpgaCamera::SetWB(int red, int blue, bool isAuto) {
    if (!model.bColor) {
        return true;
    }
    StoreWB(red, blue, isAuto);
    return SetFPGAChannelAdjust(ChannelGain(iWB_R), kUnityGain, kUnityGain, ChannelGain(iWB_B));
}

void FpgaCamera::StoreCroppedStartPos(int x, int y) {
    constexpr int kStepX = 4;
    constexpr int kStepY = 2;
    StoreStartPos(x, y, kStepX, kStepY);
    Log("SetStartPos", "startX:%d, Y:%d, settingStartX:%d, Y%d.\n",
        std::max(x, 0) / kStepX * kStepX, std::max(y, 0) / kStepY * kStepY, iStartX, iStartY);
}

void FpgaCamera::WriteFpgaFormat(bool fullDepthInput) {
    const uint8_t input = fpga::kFullDepthInput.mask;
    const uint8_t output = fpga::kOutput16Bit.mask;
    UpdateFPGAReg(fpga::kFormat, input | output,
                  (fullDepthInput ? input : 0) | (b16Bit ? output : 0));
}

bool FpgaCamera::SetDDRBuffer(bool on) {
    if (!model.hasFrameBuffer) {
        bDDRBuffer = on;
        return true;
    }
    return WithCaptureStopped([&] {
        bDDRBuffer = on;
        SetFPGABits(fpga::kBufferBypassed, !on);
        ReapplyRegion();
    });
}

void FpgaCamera::EnterLongExpMode(std::initializer_list<FpgaBits> bits) {
    for (const FpgaBits& bit : bits) {
        SetFPGABits(bit);
    }
    bLongExpMode = true;
    Log("SetExp", "-----Enter long exp mode\n");
}

void FpgaCamera::LeaveLongExpMode(std::initializer_list<FpgaBits> bits) {
    Log("SetExp", "-----Exit long exp mode\n");
    for (const FpgaBits& bit : bits) {
        ClearFPGABits(bit);
    }
    bLongExpMode = false;
}

void FpgaCamera::BeginSetExp(int64_t us, bool isAuto) {
    constexpr int64_t kLongExposureUs = 1'000'000;
    StoreExposure(us, isAuto);
    if (lExposure >= kLongExposureUs && !bLongExpMode) {
        EnterLongExpMode();
    } else if (lExposure < kLongExposureUs && bLongExpMode) {
        LeaveLongExpMode();
    }
    CalcMaxFPS();
}

bool FpgaCamera::IsTriggerCaptureRunning() const {
    return iCameraMode != ORU_CAPMODE_FREERUN && IsCaptureThreadAlive();
}

void FpgaCamera::WriteFpgaExposure() {
    SetFPGAExposure(Trunc(LineTime() * 10.0F + Single(lExposure.Get())));
}

int64_t FpgaCamera::ApplyExposureMode() {
    bool oneFrame = false;
    if (iCameraMode == ORU_CAPMODE_FREERUN) {
        SetFPGABits(fpga::kExposureOverFrame, bLongExpMode);
        oneFrame = bLongExpMode && model.hasFrameBuffer;
    } else if (iCameraMode < ORU_CAPMODE_SW_LEVEL) {
        oneFrame = lExposure > iFrameTimeUs;
        SetFPGABits(fpga::kTriggered);
        SetFPGABits(fpga::kExposureOverFrame, oneFrame);
    } else {
        Log("SetExp", "Do not have this mode!");
    }
    return oneFrame ? int64_t{iFrameTimeUs} : lExposure.Get();
}

void FpgaCamera::WorkingFunc(const RunFlag& run) {
    RunCaptureLoop(*this, *this, captureProfile, run);
}

void FpgaCamera::PrepareStream() {
    StopSensorStreaming();
    StopSensor();
}

void FpgaCamera::StartStream() {
    StartSensorStreaming();
    StartSensor();
}

void FpgaCamera::StopStream() {
    StopSensor();
    StopSensorStreaming();
}

int FpgaCamera::FramePeriodUs() const {
    return Trunc(static_cast<double>(iFrameTimeUs) + iXferTimeUs);
}

void FpgaCamera::IdleDuring(LongExposure& exposure) {
    SetFPGABits(fpga::kSensorIdle);
    exposure.LogWait();
    exposure.WaitAllBut(400, [this](int step) {
        if (step == 4 && IdlesFpga()) {
            SetFPGABits(fpga::kLongExpIdle);
        }
    });
    ClearFPGABits(fpga::kSensorIdle);
}

void FpgaCamera::EndIdleExposure() {
    if (IdlesFpga()) {
        ClearFPGABits(fpga::kLongExpIdle);
    }
    ClearFPGABits(fpga::kSoftTrigger);
}

void FpgaCamera::RequestReload() {
    SetFPGABits(fpga::kReloadFrame);
}

}  // namespace oru

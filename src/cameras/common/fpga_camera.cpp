// The steps of an FPGA camera's start-up.
#include "cameras/common/fpga_camera.h"

namespace oru {

FpgaCamera::FpgaCamera(const ModelInfo& info, const LinkTiming& linkTiming,
                       const CaptureProfile& profile)
    : link(linkTiming),
      captureProfile(profile),
      iPkgMin(info.iPkg),
      iBandwidthConst(linkTiming.usb3Const) {
    InitModelInfo(info);
}

bool FpgaCamera::InitCamera() {
    if (!BeginInit()) {
        return false;
    }
    GetFPGAVer();
    return InitSensorAndFpga();
}

void FpgaCamera::ResetFpga(int ms) {
    // The other control bits are kept from the shadow copy. The run bit is not raised again here.
    WriteFPGAReg(fpga::kControl, FPGAShadow(fpga::kControl) & ~fpga::kRun.mask);
    SleepMs(ms);
}

bool FpgaCamera::TestAndSetUpFpga() {
    // Tested before the bits below are touched; a failed test leaves them as they were.
    if (model.hasFrameBuffer && !FPGADDRTest()) {
        return false;
    }
    SetFPGABits(fpga::kDrivesSync);
    SetFPGABits(fpga::kOutputHeld);
    SetFPGABits(fpga::kBufferBypassed, !bDDRBuffer);
    UpdateFPGAReg(fpga::kFormat, fpga::kOutput16Bit.mask, fpga::kFullDepthInput.mask);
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
        // Only stored here. It takes effect when StartTiming hands it to SetFPSPerc, so this step
        // belongs before that one.
        iBandwidthPerc = AutoBandwidthPerc();
    }
}

void FpgaCamera::StartTiming() {
    // First, because it settles the line length and with it the line time in which exposures are
    // counted.
    SetFPSPerc(iBandwidthPerc, bAutoFPS);
    SetGain(iGain, bAutoGain);
    SetExp(lExposure, bAutoExp);
}

}  // namespace oru

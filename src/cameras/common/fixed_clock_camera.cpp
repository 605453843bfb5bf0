#include "cameras/common/fixed_clock_camera.h"

namespace oru {

FixedClockCamera::FixedClockCamera(const ModelInfo& info, const LinkTiming& linkTiming,
                                   const CaptureProfile& profile, int blankLines)
    : FpgaCamera(info, linkTiming, profile), iVMAXExtraRows(blankLines) {
    iPkgMin = info.iPkg;
}

bool FixedClockCamera::SetUpFpga() {
    if (model.hasFrameBuffer && !FPGADDRTest()) {
        return false;
    }
    SetUpFpgaOutput();
    return true;
}

void FixedClockCamera::StartTiming() {
    SetFPSPerc(iBandwidthPerc, bAutoFPS);
    SetGain(iGain, bAutoGain);
    SetExp(lExposure, bAutoExp);
}

void FixedClockCamera::ProgramRegion(const Region& region) {
    StoreRegion(region);
    Set16Bit();
    CentreWindow();
    Cam_SetResolution();
    SetCMOSClk();
    SetFPSPerc(iBandwidthPerc, bAutoFPS);
    SetExp(lExposure, bAutoExp);
}

void FixedClockCamera::Set16Bit() {
    WriteFpgaFormat(true);
    iBandwidthConst = HostBandwidthConst();
}

void FixedClockCamera::SetCMOSClk() {
    if (IsOpen()) {
        Log("SetCMOSClk", "set clk %d M!\n", iCMOSClk);
    }
}

void FixedClockCamera::BeginSetExp(int64_t us, bool isAuto) {
    constexpr int64_t kLongExposureUs = 1'000'000;
    StoreExposure(us, isAuto);
    if (lExposure >= kLongExposureUs && !bLongExpMode) {
        EnterLongExpMode();
    } else if (lExposure < kLongExposureUs && bLongExpMode) {
        LeaveLongExpMode();
    }
    CalcMaxFPS();
}

int FixedClockCamera::ExposureLines(int64_t us, double extraUs) const {
    return Trunc((static_cast<double>(us) - extraUs) / LineTime());
}

void FixedClockCamera::CalcFrameTime() {
    iFrameTimeUs = Trunc(LineTime() * Single(FrameLines()));
    CalcXferTime();
}

}  // namespace oru

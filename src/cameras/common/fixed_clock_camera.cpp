/*
 * Programs window, depth and timing for sensors with one fixed clock. The region is stored before
 * the steps that read it, and SetFPSPerc fits the line length before SetExp counts the exposure in
 * such lines.
 */
#include "cameras/common/fixed_clock_camera.h"

namespace oru {

FixedClockCamera::FixedClockCamera(const ModelInfo& info, const LinkTiming& linkTiming,
                                   const CaptureProfile& profile, int blankLines)
    : FpgaCamera(info, linkTiming, profile), iVMAXExtraRows(blankLines) {
    iPkgMin = info.iPkg;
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

int FixedClockCamera::ExposureLines(int64_t us, float extraUs) const {
    // With lines of 10 us, 1000 us less 5 us extra is 99.5, so 99 lines.
    return Trunc((Single(us) - extraUs) / LineTime());
}

void FixedClockCamera::CalcFrameTime() {
    // Counts every line of the frame, where the base class takes one fewer.
    iFrameTimeUs = Trunc(LineTime() * Single(FrameLines()));
    CalcXferTime();
}

}  // namespace oru

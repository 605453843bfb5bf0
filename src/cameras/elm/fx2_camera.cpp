/*
 * Holds what the FX2 cameras share: switching the controller's clock, checking and placing the
 * window, and running capture and long exposures. WorkingFunc hands this object to the head-word
 * loop as both camera and hooks.
 */
#include "cameras/elm/fx2_camera.h"

namespace oru {

bool Fx2Camera::RequestClock(int mhz) {
    if (mhz != kSlowClockMHz && mhz != kFastClockMHz) {
        return false;
    }
    SendCMD(mhz == kSlowClockMHz ? request::kClock24MHz : request::kClock48MHz);
    return true;
}

bool Fx2Camera::SwitchClock(int mhz) {
    if (!RequestClock(mhz)) {
        return false;
    }
    // Stored first, since SetExp may work from the current clock.
    iCMOSClk = mhz;
    SetExp(lExposure, bAutoExp);
    return true;
}

bool Fx2Camera::FillsWholePackets(const Region& region) {
    // The bin counts twice because the region is in binned pixels: 640 x 480 at bin 2 is
    // 1,228,800, exactly 1200 times 1024.
    return region.width * region.height * region.bin * region.bin % 1024 == 0;
}

void Fx2Camera::StoreCentredStart() {
    const int step = model.bColor ? 2 : 1;
    StoreStartPos((model.iMaxWidth - Columns()) / 2, (model.iMaxHeight - Rows()) / 2, step, step);
}

void Fx2Camera::ProgramWindow(const std::function<void()>& release,
                              const std::function<void()>& program) {
    if (!bLongExpMode) {
        program();
        return;
    }
    // Lowered so that the steps below see a freely running sensor, and raised again once the
    // window is in.
    bLongExpMode = false;
    LongExpOff();
    SleepMs(500);
    release();
    program();
    bLongExpMode = true;
}

void Fx2Camera::WorkingFunc(const RunFlag& run) {
    CatchUpWithExposure();
    RunHeadWordLoop(*this, *this, captureProfile, run);
}

void Fx2Camera::ExposeInSteps(LongExposure& exposure, int skippedSteps) {
    BeginLongExposure(exposure);
    if (exposure.ms > 1000) {
        // The integer division drops any part of a step.
        exposure.Steps(exposure.ms / kLongStepMs - skippedSteps, {}, kLongStepMs);
    } else {
        exposure.Pause(exposure.ms);
    }
    LongExpOff();
}

void Fx2Camera::RepeatAutoStep(const RunFlag& run, const std::function<void()>& step) {
    while (run.Pause(200)) {
        if (!bLongExpMode) {
            step();
        }
    }
    DebugLog("SetGainExpFunc", "Thread SetGainExpFunc Exit!");
}

}  // namespace oru

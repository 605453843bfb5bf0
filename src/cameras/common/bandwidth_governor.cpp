/*
 * Decides from the timing of dropped frames whether an automatic bandwidth should come down. The
 * capture thread calls NoteRead after its reads, and after drops OpensWindow, then Judge, then
 * Lower if the verdict says so.
 */
#include "cameras/common/bandwidth_governor.h"

namespace oru {

BandwidthGovernor::BandwidthGovernor(CCameraBase& owner)
    : camera(owner), bLastAutoFPS(owner.bAutoFPS), windowTick(TickMs()), lastTick(windowTick) {}

void BandwidthGovernor::NoteRead() {
    // Remembers an automatic setting that was switched off between two drops, so that switching it
    // on again still opens a window.
    bLastAutoFPS = bLastAutoFPS && camera.bAutoFPS;
}

bool BandwidthGovernor::OpensWindow() {
    const bool isAuto = camera.bAutoFPS;
    const bool switchedOn = isAuto && !bLastAutoFPS;
    if (switchedOn) {
        windowTick = TickMs();
    }
    bLastAutoFPS = isAuto;
    return switchedOn;
}

std::optional<BandwidthGovernor::Verdict> BandwidthGovernor::Judge(int& drops) {
    constexpr uint32_t kWindowMs = 20'000;
    constexpr uint32_t kCloseTogetherMs = 5000;
    const uint32_t now = TickMs();
    if (now - windowTick >= kWindowMs || !camera.bAutoFPS || drops < 3) {
        return std::nullopt;
    }
    const uint32_t sinceLast = now - lastTick;
    drops = 0;
    lastTick = now;
    return Verdict{now - windowTick, sinceLast, sinceLast < kCloseTogetherMs};
}

void BandwidthGovernor::Lower() {
    const auto lock = camera.csControl.ForWorker();
    // Asked again under the lock, as the setting may have changed since the verdict.
    if (camera.bAutoFPS) {
        camera.SetFPSPerc(camera.iBandwidthPerc - 4, true);
    }
}

}  // namespace oru

#pragma once

#include <cstdint>
#include <optional>

#include "core/camera_base.h"

namespace oru {

// Lowers an automatic bandwidth while frames keep dropping soon after it was switched on.
class BandwidthGovernor {
public:
    struct Verdict {
        uint32_t sinceStartMs;
        uint32_t sinceLastMs;
        bool lower;
    };

    explicit BandwidthGovernor(CCameraBase& owner);

    // After every read.
    void NoteRead();
    // After every drop: whether the bandwidth has become automatic since the last one. That opens
    // the window in which it may be lowered.
    bool OpensWindow();
    void ForgetLastVerdict() { lastTick = windowTick; }
    // Enough drops inside the window call for a verdict, and are then forgotten.
    std::optional<Verdict> Judge(int& drops);
    void Lower();

private:
    CCameraBase& camera;
    bool bLastAutoFPS;
    uint32_t windowTick;
    uint32_t lastTick;
};

}  // namespace oru

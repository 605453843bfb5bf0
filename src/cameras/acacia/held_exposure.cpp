#include "cameras/acacia/held_exposure.h"

namespace oru {

void TimeHeldExposure(LongExposure& exposure, bool buffered, const std::function<void()>& rest,
                      const std::function<void()>& wake) {
    constexpr int kStepMs = 200;
    const int leadMs = buffered ? 150 : 10;
    const int tailMs = buffered ? 50 : 10;

    exposure.Pause(leadMs);
    if (rest) {
        rest();
    }
    exposure.LogWait();
    if (exposure.us >= kHeldExposureUs) {
        // To the nearest step. With a frame buffer, lead and tail stand for the last one.
        exposure.Steps((exposure.ms + kStepMs / 2) / kStepMs - 1);
        if (!buffered) {
            exposure.Pause(kStepMs);
        }
    } else {
        // The exposure was lowered just as this one began.
        exposure.Pause(exposure.ms - leadMs - tailMs);
    }
    if (wake) {
        wake();
    }
    SleepMs(tailMs);
}

}  // namespace oru

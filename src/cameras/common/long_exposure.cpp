/*
 * Paces an exposure in short pauses and then reads its frame. The exposure time is copied at the
 * start, and the steps compare it with the camera's current one, so a change made meanwhile ends
 * the wait early. The cut-short flag carries that result past the read, where the capture loop
 * decides whether a single exposure still counts.
 */
#include "cameras/common/long_exposure.h"

#include "cameras/common/capture_steps.h"
#include "cameras/common/chunk_reader.h"

namespace oru {

LongExposure::LongExposure(CCameraBase& owner, const RunFlag& runFlag, ChunkReader& chunkReader,
                           int firstWaitMs)
    : us(owner.lExposure),
      ms(static_cast<int>(us / 1000)),
      waitMs(firstWaitMs),
      camera(owner),
      run(runFlag),
      reader(chunkReader) {}

void LongExposure::LogWait(std::string_view format) const {
    LogCapture(format, waitMs);
}

void LongExposure::LogFrame() const {
    LogCapture("Long exp:Get one Frame %d\n", camera.lExposure / 1000);
}

// The steps compare against this copy, so without the update the next one would report the new
// exposure as a change.
void LongExposure::Retake() {
    us = camera.lExposure;
    ms = static_cast<int>(us / 1000);
}

// The action comes before the checks, so it runs at least once for a positive count, even if the
// thread has already been stopped.
LongExposure::Outcome LongExposure::Steps(int count, const std::function<void(int)>& action,
                                          int stepMs) {
    for (int step = 0; step < count; ++step) {
        if (action) {
            action(step);
        }
        if (run.IsSet() && camera.lExposure != us) {
            cutShort = true;
            return Outcome::kExposureChanged;
        }
        // Video waits on for the camera to come back; a single exposure has nothing to wait for.
        if (camera.bSnapMode && camera.IsGone()) {
            cutShort = true;
            return Outcome::kDeviceLost;
        }
        if (!run.Pause(stepMs)) {
            // An exposure changed just before the stop is still not the one that was asked for.
            cutShort = camera.lExposure != us;
            return Outcome::kStopped;
        }
    }
    return Outcome::kCompleted;
}

LongExposure::Outcome LongExposure::WaitAllBut(int fixedMs,
                                               const std::function<void(int)>& action) {
    // Whole steps round down: 2550 ms with 300 fixed leaves 2250, which is 11 steps, and the last
    // 50 ms are not waited. The single pause below does not notice a changed exposure.
    if (ms > 1000) {
        return Steps((ms - fixedMs) / 200, action);
    }
    return run.Pause(ms - fixedMs) ? Outcome::kCompleted : Outcome::kStopped;
}

std::optional<ChunkReader::Read> LongExposure::ReadFrame(const ChunkWaits& waits,
                                                         int framePeriodUs) {
    if (!camera.bSnapMode || !readAfterStop) {
        return reader.ReadFrame(waitMs, waits, framePeriodUs);
    }
    if (!run.IsSet() && camera.MissedLastRequest()) {
        return std::nullopt;
    }
    return reader.ReadFrame(waitMs, waits, framePeriodUs, ChunkReader::EndsOn::kStopAtOnce);
}

void LongExposure::Requeue() {
    reader.Resynchronise();
}

}  // namespace oru

#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "core/camera_base.h"

namespace oru {

class ChunkReader;

// One exposure that the capture thread times. No pause of it is negative, and all end when the run
// flag is cleared.
class LongExposure {
public:
    // kDeviceLost: a single exposure whose camera has left the bus, which can no longer end well.
    enum class Outcome { kCompleted, kStopped, kExposureChanged, kDeviceLost };

    LongExposure(CCameraBase& owner, const RunFlag& runFlag, ChunkReader& chunkReader,
                 int firstWaitMs);

    // Logs `format` with waitMs.
    void LogWait(std::string_view format = "wait:%ld\n") const;
    void LogFrame() const;
    void Pause(int64_t pauseMs) const { run.Pause(pauseMs); }

    // Takes on an exposure that has been set meanwhile. For use before any of the bulk has passed.
    void Retake();

    // Up to `count` steps. Each runs `action` with its number, from 0, and then pauses unless the
    // thread is stopped, the exposure is changed or a single exposure's camera is gone, which ends
    // the steps.
    Outcome Steps(int count, const std::function<void(int)>& action = {}, int stepMs = 200);
    // The usual bulk of an exposure whose other pauses add up to `fixedMs`: the rest in whole
    // steps, or, up to one second, in a single pause without any action.
    Outcome WaitAllBut(int fixedMs, const std::function<void(int)>& action = {});

    // Resets the pipe and queues the frame's transfers anew.
    void Requeue();
    // A camera that has left long-exposure mode by now sends short frames in place of this one.
    void NoteEnd() { cutShort = cutShort || !camera.bLongExpMode; }
    bool WasCutShort() const { return cutShort; }

    int64_t us;  // as it stood when the exposure began, or at Retake
    int ms;
    int waitMs;  // for the frame's first chunk, once the exposure has ended

private:
    CCameraBase& camera;
    const RunFlag& run;
    ChunkReader& reader;
    bool cutShort = false;
};

}  // namespace oru

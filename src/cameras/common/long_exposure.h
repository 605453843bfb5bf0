#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "cameras/common/chunk_reader.h"
#include "core/camera_base.h"

namespace oru {

// One exposure that the capture thread times. No pause of it is negative, and all end when the run
// flag is cleared. A single exposure that the host stops is still read out, exposed until the
// stop: the steps after its wait end it, and the wait for its frame runs out its time.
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

    // The frame, its first chunk waited for up to waitMs. Nothing when the thread is stopped
    // meanwhile; but in a single exposure read after a stop only a stop at once ends the wait, and
    // a stopped camera that missed the request that would end the exposure is not waited for.
    std::optional<ChunkReader::Read> ReadFrame(const ChunkWaits& waits, int framePeriodUs = 0);

    int64_t us;  // as it stood when the exposure began, or at Retake
    int ms;
    int waitMs;  // for the frame's first chunk, once the exposure has ended
    // Cleared where the sensor times the exposure, or the steps end it unread when stopped.
    bool readAfterStop = true;

private:
    CCameraBase& camera;
    const RunFlag& run;
    ChunkReader& reader;
    bool cutShort = false;
};

}  // namespace oru

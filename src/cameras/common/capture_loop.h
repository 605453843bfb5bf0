// The two capture loops of the cameras whose frames carry head and tail marks.
#pragma once

#include <limits>

#include "cameras/common/bandwidth_governor.h"
#include "cameras/common/capture_steps.h"
#include "cameras/common/chunk_reader.h"
#include "cameras/common/long_exposure.h"
#include "core/camera_base.h"

namespace oru {

// What sets one sensor's free-running capture apart. The defaults are those of most.
struct CaptureProfile {
    FrameMarks marks = kFpgaMarks;
    ChunkWaits waits{};
    ChunkWaits longWaits{};  // after a long exposure or a reload

    // The first wait after a long exposure or a reload.
    int longFrameWaitMs = 1000;
    bool longWaitCoversPeriod = false;  // raised to the frame period where that is longer

    // Fetching a lost long exposure again from the frame buffer, where one is in use.
    bool reloads = true;
    bool logsBufferStatus = true;
    bool carriesReloadCount = false;  // from one exposure to the next

    // After a frame that did not come in whole.
    bool resetsAfterLostSingle = true;  // the port, when it was a long single exposure
    bool recovers = true;               // otherwise it is only logged
    bool logsShortFrameTwice = false;
    bool reconnects = false;  // to a camera that no longer answers after a long exposure
    int resetPauseMs = 100;   // after the port reset of a silent camera

    bool lowersBandwidth = true;
    int lowersOnlyBelowWaitMs = std::numeric_limits<int>::max();
};

// The sensor's part in the loops. All of it runs on the capture thread and without the control
// lock: a hook that calls a setter, or changes what setters use, takes csControl.ForWorker().
class CaptureHooks {
public:
    // Bring camera and sensor to rest at the start of a thread, set them going, and stop them.
    virtual void PrepareStream() = 0;
    virtual void StartStream() = 0;
    virtual void StopStream() = 0;
    // After a port reset.
    virtual void RestartStream() {
        StopStream();
        SleepMs(10);
        StartStream();
    }

    virtual void BeginPass() {}
    virtual int FramePeriodUs() const = 0;
    // The first wait for a frame whose exposure is shorter than the period.
    virtual int ShortFrameWaitMs(int periodUs) const {
        return static_cast<int>(2 * int64_t{periodUs} / 1000) + 50;
    }

    // Before a long exposure. False ends the thread.
    virtual bool PrepareLongExposure() { return true; }
    virtual void RunLongExposure(LongExposure& exposure) = 0;
    virtual void RequestReload() {}
    // After the read that follows a long exposure or a reload, whatever it brought.
    virtual void AfterLongFrame(const LongExposure& exposure) { exposure.LogFrame(); }

    // Five frames have been lost, and lowering the bandwidth is no remedy.
    virtual void OnPersistentDrops() {}

protected:
    ~CaptureHooks() = default;
};

// Video and single exposures in the free-running mode.
void RunCaptureLoop(CCameraBase& camera, CaptureHooks& hooks, const CaptureProfile& profile,
                    const RunFlag& run);

// Whether the buffer status is read for the wait that a stop cuts short, as for any lost frame.
enum class StatusAtStop { kSkipped, kRead };

// One frame per trigger, for as long as the run flag is set. Of the hooks it uses those of the
// stream and RequestReload.
void RunTriggerLoop(CCameraBase& camera, CaptureHooks& hooks, const RunFlag& run,
                    StatusAtStop statusAtStop = StatusAtStop::kSkipped);

}  // namespace oru

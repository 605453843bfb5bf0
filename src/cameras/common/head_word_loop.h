// The capture loop of the USB 2.0 cameras, whose frames open with a head word and have no tail.
#pragma once

#include <cstddef>

#include "cameras/common/capture_loop.h"

namespace oru {

struct HeadWordProfile {
    size_t chunkBytes = 307'200;
    ChunkWaits waits{};
    ChunkWaits longWaits{};  // after a long exposure

    bool queuesBeforeStart = true;  // otherwise after it, on a pipe that has been reset
    bool runsAutoThread = true;     // the camera's SetGainExpFunc, beside a video
    bool discardsFirstFrame = false;
    // GetImage takes a short video frame for whole only if the next one opens with the head word,
    // so it has to see those that do not.
    bool forwardsBadFrames = true;
    bool forwardsBadSnapFrames = false;  // in a single exposure too, where GetImage skips them
    bool emptiesRingAtEnd = false;       // of a video
    bool resetsPipeAtEnd = true;

    bool logsLongExposure = true;
    const char* badHeadText = "bad frame head:0x%x\n";
    const char* snapDoneText = "snap: EXP_SUCCESS\n";
    const char* snapFailedText = "snap Exp: EXP_FAILED:%d\n";
};

// One run of the loop, as far as the hooks take part in it.
struct HeadWordStream {
    CCameraBase& camera;
    const RunFlag& run;
    ChunkReader reader;
    BandwidthGovernor governor;
    ChunkReader::Read read{};  // of this pass
    int periodUs = 0;          // likewise
    int drops = 0;             // frames lost since the last good one, or the last remedy
};

// Of CaptureHooks the loop uses the three that start and end the stream, FramePeriodUs,
// RunLongExposure and AfterLongFrame.
class HeadWordHooks : public virtual CaptureHooks {
public:
    // For the first chunk of a frame that the sensor times.
    virtual int FirstWaitMs(int64_t exposureUs, int periodUs) const = 0;
    // A video frame has been offered to the ring.
    virtual void OnGoodFrame(HeadWordStream& stream);
    // These two find the frame counted in `drops` already.
    virtual void OnShortFrame(HeadWordStream& stream) = 0;
    virtual void OnBadHead(HeadWordStream& stream) = 0;

protected:
    ~HeadWordHooks() = default;
};

void RunHeadWordLoop(CCameraBase& camera, HeadWordHooks& hooks, const HeadWordProfile& profile,
                     const RunFlag& run);

}  // namespace oru

/*
 * Runs a capture from start to stop, one frame a pass, and leaves what differs between cameras to
 * the hooks and the profile. Each pass reads a frame, timed by the sensor or by the host, and
 * sorts it as short, badly headed or good; good frames go to the camera's ring. The loop ends when
 * the run flag is cleared, when a read yields nothing, or when a single exposure is delivered or
 * takes too long. The hooks see the current read and the drop count through the shared stream
 * state.
 */
#include "cameras/common/head_word_loop.h"

#include <utility>

namespace oru {
namespace {

// The stream is a private base, so the loop can pass itself to the hooks as a HeadWordStream and
// they work on the same reader, governor and counters.
class HeadWordLoop : private HeadWordStream {
public:
    HeadWordLoop(CCameraBase& owner, HeadWordHooks& sensorHooks,
                 const HeadWordProfile& sensorProfile, const RunFlag& runFlag)
        : HeadWordStream{owner, runFlag, ChunkReader(owner, runFlag, sensorProfile.chunkBytes),
                         BandwidthGovernor(owner)},
          hooks(sensorHooks),
          profile(sensorProfile),
          snap(owner.bSnapMode),
          discardNext(profile.discardsFirstFrame && !snap) {}

    void Run();

private:
    void Begin();
    void End();

    // Each of these returns false when the thread is to end.
    bool RunPass();
    bool HandOn();

    std::optional<ChunkReader::Read> ReadShortExposure();
    std::optional<ChunkReader::Read> ReadLongExposure();
    void HandleBadHead();
    bool Insert();

    HeadWordHooks& hooks;
    const HeadWordProfile& profile;
    const bool snap;
    // Its initial value is computed from profile and snap, so it has to stay declared after them.
    bool discardNext;
    uint32_t startTick = 0;
};

void HeadWordLoop::Run() {
    Begin();
    while (RunPass()) {
    }
    End();
}

// The ring is emptied before the stream starts, so no frame of an earlier run is left in it. The
// snap time limit counts from the end of this method.
void HeadWordLoop::Begin() {
    LogCapture("working thread begin!\n");
    camera.pCirBuf->ResetCirBuff();
    hooks.PrepareStream();
    if (profile.queuesBeforeStart) {
        reader.Queue();
        hooks.StartStream();
    } else {
        hooks.StartStream();
        reader.Resynchronise();
    }
    if (!snap && profile.runsAutoThread) {
        camera.StartSetGainExpThr();
    }
    startTick = TickMs();
}

void HeadWordLoop::End() {
    hooks.StopStream();
    if (!snap && profile.emptiesRingAtEnd) {
        camera.pCirBuf->ResetCirBuff();
    }
    reader.Drain();
    if (profile.resetsPipeAtEnd) {
        camera.ResetEndPoint();
    }
    camera.StopSetGainExpThr();
    LogCapture("working thread exit!\n");
}

bool HeadWordLoop::RunPass() {
    // The limit is tested only between passes, so a read already under way is not interrupted by
    // it.
    if (snap && TickMs() - startTick > kSnapLimitMs) {
        LogCapture(profile.snapFailedText, drops);
        return false;
    }
    if (!run.IsSet()) {
        return false;
    }
    // Asked for anew in each pass, because the exposure and line length can change during a video.
    periodUs = hooks.FramePeriodUs();
    const auto result = camera.bLongExpMode ? ReadLongExposure() : ReadShortExposure();
    if (!result) {
        return false;
    }
    read = *result;
    governor.NoteRead();

    if (!read.complete) {
        ++drops;
        hooks.OnShortFrame(*this);
    } else if (HeadWord(read.frame) != FRAME_HEAD_MARK32) {
        HandleBadHead();
    } else {
        return HandOn();
    }
    return true;
}

std::optional<ChunkReader::Read> HeadWordLoop::ReadShortExposure() {
    return reader.ReadFrame(hooks.FirstWaitMs(camera.lExposure, periodUs), profile.waits);
}

std::optional<ChunkReader::Read> HeadWordLoop::ReadLongExposure() {
    LongExposure exposure(camera, run, reader, profile.longWaits.ms);
    if (profile.logsLongExposure) {
        LogCapture("Begin long exp %d\n", exposure.ms);
    }
    hooks.RunLongExposure(exposure);
    const auto result = exposure.ReadFrame(profile.longWaits);
    if (!result) {
        return std::nullopt;
    }
    // This runs for a frame that was cut short too, since the check for that comes afterwards.
    hooks.AfterLongFrame(exposure);
    // The frame of a single exposure that was cut short, other than by a stop, is not the one that
    // was asked for.
    return snap && exposure.WasCutShort() ? std::nullopt : result;
}

bool HeadWordLoop::Insert() {
    return camera.pCirBuf->InsertBuff(read.frame, kNoMarks) == CirBuf::Result::kTaken;
}

// Returns false only once a single exposure is in the ring. If the ring refuses the frame, it
// counts as dropped and the loop tries again until the snap limit.
bool HeadWordLoop::HandOn() {
    drops = 0;
    // The exchange clears the flag, so one good frame at most is thrown away, and it is not
    // counted as dropped.
    if (std::exchange(discardNext, false)) {
        reader.Resynchronise();
    } else if (!Insert()) {
        ++camera.iDroppedFrames;
    } else if (snap) {
        LogCapture(profile.snapDoneText);
        camera.iSnapResult = ORU_SNAP_DONE;
        return false;
    }
    if (!snap) {
        hooks.OnGoodFrame(*this);
    }
    return true;
}

void HeadWordLoop::HandleBadHead() {
    LogCapture(profile.badHeadText, HeadWord(read.frame));
    // Even when the frame is forwarded it counts as dropped, and whether the ring took it makes no
    // difference.
    if ((snap ? profile.forwardsBadSnapFrames : profile.forwardsBadFrames) &&
        camera.lExposure < iAEExpLimitUs) {
        Insert();
    }
    ++camera.iDroppedFrames;
    ++drops;
    hooks.OnBadHead(*this);
}

}  // namespace

// Adjusts from this frame only when the exposure or the frame period reaches iAEExpLimitUs; below
// it on both counts nothing happens here.
void HeadWordHooks::OnGoodFrame(HeadWordStream& stream) {
    if (stream.camera.lExposure >= iAEExpLimitUs || stream.periodUs >= iAEExpLimitUs) {
        stream.camera.AutoAdjust(stream.read.frame);
    }
}

void RunHeadWordLoop(CCameraBase& camera, HeadWordHooks& hooks, const HeadWordProfile& profile,
                     const RunFlag& run) {
    HeadWordLoop(camera, hooks, profile, run).Run();
}

}  // namespace oru

/*
 * Runs the free-running capture thread, for video and for single exposures. Run sets the stream
 * going, repeats RunPass until it returns false, and then stops and drains everything. A pass
 * makes one read, short or long; a whole frame goes through HandOn to the circular buffer, and an
 * incomplete one to HandleLostFrame. Damaged and lost frames meet in Recover, which may lower the
 * bandwidth and finds the start of the stream again. The passes share the drop counters and the
 * pending reload.
 */
#include "cameras/common/capture_loop.h"

#include <algorithm>
#include <utility>

namespace oru {
namespace {

constexpr size_t kChunkBytes = size_t{1} << 20;
constexpr int kEmptyReadsBeforeReset = 4;
constexpr int kMaxReloads = 3;

// Made for one run of the thread. Whether it is a single exposure is fixed at construction,
// whereas the long-exposure mode is looked up again on each pass and may change in between.
class CaptureLoop {
public:
    CaptureLoop(CCameraBase& owner, CaptureHooks& sensorHooks, const CaptureProfile& sensorProfile,
                const RunFlag& runFlag)
        : camera(owner),
          hooks(sensorHooks),
          profile(sensorProfile),
          run(runFlag),
          snap(owner.bSnapMode),
          reader(owner, runFlag, kChunkBytes),
          governor(owner) {}

    void Run();

private:
    using Read = ChunkReader::Read;

    // Each of these returns false when the thread is to end.
    bool RunPass();
    bool HandOn(const Read& read);
    bool HandleLostFrame(const Read& read);
    bool HandleEmptyRead();
    bool Reconnect();

    std::optional<Read> ReadShortExposure();
    std::optional<Read> ReadLongExposure();
    void HandleBadFrame(const Read& read);
    bool ScheduleReload(bool frameInBuffer);
    bool IsFrameInBuffer();
    void Recover(const Read& read);
    void AdaptBandwidth(const Read& read);
    void ResetPort();

    CCameraBase& camera;
    CaptureHooks& hooks;
    const CaptureProfile& profile;
    const RunFlag& run;
    const bool snap;
    ChunkReader reader;
    BandwidthGovernor governor;

    uint32_t startTick = 0;
    int periodUs = 0;       // of this pass
    bool longPass = false;  // this pass reads a long exposure
    // Flipped before it is used, so the first pass counts as a first one.
    bool secondPass = true;
    int drops = 0;       // since the last bandwidth verdict or reset; a good frame leaves it alone
    int emptyReads = 0;  // since the last recovery or reset; likewise
    // The next pass fetches the last long exposure from the frame buffer again instead of making a
    // new one.
    bool reloadPending = false;
    int reloads = 0;
};

void CaptureLoop::Run() {
    hooks.PrepareStream();
    LogCapture("working thread begin!\n");
    camera.pCirBuf->ResetCirBuff();
    if (!snap) {
        camera.StartSetGainExpThr();
    }
    // Set beforehand so that a thread starting in long mode does not look like a switch to it in
    // the first pass.
    longPass = camera.bLongExpMode;
    hooks.StartStream();
    reader.Resynchronise();
    startTick = TickMs();

    while (RunPass()) {
    }

    hooks.StopStream();
    camera.ResetEndPoint();
    // After a single exposure the buffer is left alone, since the finished frame may still be
    // waiting in it.
    if (!snap) {
        camera.pCirBuf->ResetCirBuff();
    }
    reader.Drain();
    camera.StopSetGainExpThr();
    LogCapture("working thread exit!\n");
}

bool CaptureLoop::RunPass() {
    hooks.BeginPass();
    const bool wasLong = std::exchange(longPass, camera.bLongExpMode);
    // Leaving long mode gives up a reload, as the short path never asks for one.
    reloadPending = reloadPending && longPass;
    // The limit runs from the start of the stream and ends retries, not a running exposure: a 3 s
    // exposure that is lost is past it by the next pass, and goes on only if a reload is pending.
    if (snap && !reloadPending && TickMs() - startTick > kSnapLimitMs) {
        LogCapture("snap Exp: EXP_FAILED:%d\n", drops);
        return false;
    }
    if (!run.IsSet()) {
        return false;
    }
    if (longPass && !wasLong) {
        // A short frame may be in the queue already, and would pass for the long one.
        reader.Resynchronise();
    }
    secondPass = !secondPass;
    periodUs = hooks.FramePeriodUs();

    const std::optional<Read> read = longPass ? ReadLongExposure() : ReadShortExposure();
    if (!read) {
        return false;
    }
    governor.NoteRead();
    return read->complete ? HandOn(*read) : HandleLostFrame(*read);
}

std::optional<ChunkReader::Read> CaptureLoop::ReadShortExposure() {
    const int64_t exposureUs = camera.lExposure;
    // With the default hook, a period of 40000 us and a shorter exposure wait 2 * 40 + 50 = 130
    // ms. An exposure of 200000 us that is no shorter than the period waits 200 + 1000 = 1200 ms.
    const int waitMs =
        exposureUs < periodUs ? hooks.ShortFrameWaitMs(periodUs) : ExposureWaitMs(exposureUs);
    return reader.ReadFrame(waitMs, profile.waits, periodUs);
}

std::optional<ChunkReader::Read> CaptureLoop::ReadLongExposure() {
    // A pending reload skips the preparation and the exposure, and only requests the stored frame.
    // Both ways then share the read below. An empty result ends the thread.
    if (!reloadPending && !hooks.PrepareLongExposure()) {
        return std::nullopt;
    }
    const int periodMs = profile.longWaitCoversPeriod ? periodUs / 1000 : 0;
    LongExposure exposure(camera, run, reader, std::max(profile.longFrameWaitMs, periodMs));
    if (reloadPending) {
        hooks.RequestReload();
        LogCapture("Reload long exp data.\n");
    } else {
        // Otherwise the count goes on across exposures, until ScheduleReload refuses and clears
        // it.
        if (!profile.carriesReloadCount) {
            reloads = 0;
        }
        LogCapture("Begin long exp %d\n", exposure.ms);
        hooks.RunLongExposure(exposure);
        exposure.NoteEnd();
    }
    const std::optional<Read> read = exposure.ReadFrame(profile.longWaits, periodUs);
    if (!read) {
        return std::nullopt;
    }
    hooks.AfterLongFrame(exposure);
    // The frame of a single exposure that was cut short, other than by a stop, is not the one that
    // was asked for.
    return snap && exposure.WasCutShort() ? std::nullopt : read;
}

// A frame that was not taken counts as dropped but needs no recovery, whereas one with bad marks
// does. For a single exposure, the first frame taken sets the result and ends the thread.
bool CaptureLoop::HandOn(const Read& read) {
    // Stitching hands a frame out one read late, which only running video can afford.
    switch (camera.pCirBuf->InsertBuff(read.frame, profile.marks, !snap && !longPass)) {
    case CirBuf::Result::kNotTaken:
        ++camera.iDroppedFrames;
        return true;
    case CirBuf::Result::kBadFrame:
        HandleBadFrame(read);
        return true;
    case CirBuf::Result::kTaken:
        break;
    }
    reloadPending = false;
    if (snap) {
        LogCapture("snap: EXP_SUCCESS\n");
        camera.iSnapResult = ORU_SNAP_DONE;
        return false;
    }
    // Every second frame, since the one in between was exposed before the last step took effect.
    if (secondPass && (camera.lExposure >= iAEExpLimitUs || periodUs >= iAEExpLimitUs)) {
        camera.AutoAdjust(read.frame);
    }
    return true;
}

void CaptureLoop::HandleBadFrame(const Read& read) {
    // Index of the last 16-bit word: a frame of 8 bytes has the words 0 to 3. The frame must not
    // be empty, or the subtraction would wrap.
    const size_t last = read.frame.size() / 2 - 1;
    const auto word = [&](size_t index) { return FrameWord(read.frame, index); };
    if (profile.marks.counted) {
        LogCapture("head:0x%x COUNT:%d tail:0x%x count:%d\n", word(0), word(1), word(last),
                   word(last - 1));
    } else {
        LogCapture("head:0x%x tail:0x%x\n", word(0), word(last));
    }
    ++drops;
    // Only a frame that was itself a reload is asked for again here. The buffer status is not
    // read, and the frame counts as dropped once no reload is left.
    if (!reloadPending || !ScheduleReload(true)) {
        ++camera.iDroppedFrames;
    }
    Recover(read);
}

bool CaptureLoop::HandleLostFrame(const Read& read) {
    // The mode is read again because it may have been switched off during the wait, and then the
    // frame is no longer worth a reload.
    const bool longFrame = longPass && camera.bLongExpMode;
    // A scheduled reload returns before the drop is counted, as the frame may still arrive.
    if (longFrame && profile.reloads && camera.bDDRBuffer && ScheduleReload(IsFrameInBuffer())) {
        Recover(read);
        return true;
    }
    ++drops;
    LogCapture("get len:0x%x drop:%d  frametime:%dus waittime:%dms\n", read.received, drops,
               periodUs, read.waitMs);
    // The order of the branches matters: a lost long single exposure resets the port even if
    // nothing was received, so it does not reach HandleEmptyRead.
    if (longFrame && snap && profile.resetsAfterLostSingle) {
        camera.ResetDevice();
        LogCapture("after ResetDevice\n");
    } else if (!profile.recovers) {
        return true;
    } else if (read.received == 0) {
        return HandleEmptyRead();
    } else if (profile.logsShortFrameTwice) {
        LogCapture("get len:0x%x drop:%d  frametime:%d waittime:%d\n", read.received, drops,
                   periodUs, read.waitMs);
    }
    ++camera.iDroppedFrames;
    Recover(read);
    return true;
}

bool CaptureLoop::IsFrameInBuffer() {
    // Stays zero if the read does not fill it in, which means no frame to reload.
    uint8_t status = 0;
    camera.ReadFPGAReg(fpga::kStatus, &status);
    if (profile.logsBufferStatus) {
        LogCapture("Buffer status:%x\n", status);
    }
    return (status & fpga::kFrameInBuffer.mask) != 0;
}

// Grants up to three reloads: counts of 0, 1 and 2 pass, and at 3 the request is refused. A
// refusal also clears the count, which has to come after the message, since the message is chosen
// by it.
bool CaptureLoop::ScheduleReload(bool frameInBuffer) {
    reloadPending = frameInBuffer && reloads < kMaxReloads;
    if (reloadPending) {
        ++reloads;
        return true;
    }
    LogCapture(reloads >= kMaxReloads ? "USB cable has an exception, reload failed!\n"
                                      : "Data in cache is invalid, could not reload!\n");
    reloads = 0;
    return false;
}

bool CaptureLoop::HandleEmptyRead() {
    LogCapture("nothing get count:%d\n", ++emptyReads);
    uint8_t version = 0;
    // The version request only tests whether the camera still answers; its value is not used.
    // Reconnecting is tried when it fails, and the thread ends if that fails too.
    if (profile.reconnects && longPass && !camera.GetFirmwareVer(&version) && !Reconnect()) {
        return false;
    }
    // Good frames do not clear the count, so the four empty reads need not follow one another.
    // After the reset, the old drops and any pending reload no longer count.
    if (emptyReads == kEmptyReadsBeforeReset) {
        LogCapture("no frame more than 5, reset!\n");
        ResetPort();
        reloadPending = false;
        emptyReads = 0;
        drops = 0;
    }
    return true;
}

// When it fails the device stays closed, so nothing of the thread's ending reaches the camera.
bool CaptureLoop::Reconnect() {
    reader.Drain();
    if (!camera.ReConnectCamera(run)) {
        return false;
    }
    // Also queues the transfers again, which Drain has ended.
    ResetPort();
    return true;
}

void CaptureLoop::ResetPort() {
    camera.ResetDevice();
    run.Pause(profile.resetPauseMs);
    hooks.RestartStream();
    reader.Queue();  // the reset has ended the transfers, and the next frame would be lost to them
}

void CaptureLoop::Recover(const Read& read) {
    LogCapture("drop frames:%d\n", drops);
    emptyReads = 0;
    if (profile.lowersBandwidth) {
        AdaptBandwidth(read);
    }
    // Comes last, so that a bandwidth change made above is in place before the next frame is
    // looked for.
    reader.Resynchronise();
}

void CaptureLoop::AdaptBandwidth(const Read& read) {
    // Called for its effect: a window that opens with this drop must be open before Judge measures
    // against it.
    governor.OpensWindow();
    const auto verdict =
        read.waitMs < profile.lowersOnlyBelowWaitMs ? governor.Judge(drops) : std::nullopt;
    if (verdict) {
        if (verdict->lower) {
            LogCapture("time from start:%d   time_delta:%d \n", verdict->sinceStartMs,
                       verdict->sinceLastMs);
            governor.Lower();
        }
        // Judge has set drops to zero by now, so the other branch is reached only without a
        // verdict, for instance with a fixed bandwidth or after the window has closed.
        LogCapture("BAD delta time:%d pkg:%x\n", verdict->sinceLastMs, camera.iPkg);
    } else if (drops == 5) {
        LogCapture("try lowing pkg!!\n");
        hooks.OnPersistentDrops();
    }
}

}  // namespace

// Blocks until the thread is to end. The loop keeps references to its arguments, so they must
// outlive the call.
void RunCaptureLoop(CCameraBase& camera, CaptureHooks& hooks, const CaptureProfile& profile,
                    const RunFlag& run) {
    CaptureLoop(camera, hooks, profile, run).Run();
}

}  // namespace oru

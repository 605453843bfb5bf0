// Starting and stopping the capture threads, and the changes that need them stopped.
#include <algorithm>
#include <optional>
#include <utility>

#include "core/camera_base.h"

namespace oru {

bool CCameraBase::StartCapture(bool snap) {
    const std::lock_guard lock(csControl);
    if (!IsOpen()) {
        // A single exposure that cannot start must not leave the status of an earlier one.
        if (snap && !IsCaptureThreadAlive()) {
            iExpStatus = ORU_SNAP_ERROR;
        }
        return false;
    }
    if (IsCaptureThreadAlive()) {
        return true;
    }
    bSnapMode = snap;
    iExpStatus = ORU_SNAP_BUSY;
    iSnapResult = ORU_SNAP_BUSY;
    iDroppedFrames = 0;
    if (buffersReady) {
        // Here as well as in the thread, so that no caller can fetch a frame of the last capture.
        // The thread logs the reset when it comes to it.
        pCirBuf->SetGeometry(GetGeometry());
        pCirBuf->Discard();
        if (!snap) {
            ClearVideoBuffers();
        }
    }
    DebugLog("CCameraBase::StartCapture", "start capture create thread\n");
    if (!(iCameraMode == ORU_CAPMODE_FREERUN ? thrWorking : thrTrigger).Start()) {
        iExpStatus = ORU_SNAP_ERROR;
        return false;
    }
    return true;
}

// Auto exposure must not measure what the last capture, or nobody, left in its buffer. And the
// first write to fresh memory is so slow that, with the camera running, it would cost frames.
void CCameraBase::ClearVideoBuffers() {
    const size_t frameBytes = GetGeometry().FrameBytes();
    std::ranges::fill(pAEFrame.first(frameBytes), uint8_t{0});
    std::ranges::fill(pFrame2.first(frameBytes), uint8_t{0});
    pCirBuf->TouchSlots(frameBytes);
}

void CCameraBase::RunCaptureThread(void (CCameraBase::*body)(const RunFlag&), const RunFlag& run) {
    // A single exposure whose camera stops answering is lost. It ends as soon as that is clear,
    // rather than after a time-out at each of its remaining steps. Only its own requests count.
    std::optional<NoWaitForSilence> lostIfSilent;
    if (bSnapMode) {
        ForgetMissedRequests();
        lostIfSilent.emplace(*this);
    }
    const auto finish = [this] {
        StopSetGainExpThr();
        pCirBuf->WaitForCopy();
        iDroppedFrames = 0;
        iExpStatus = iSnapResult == ORU_SNAP_DONE ? ORU_SNAP_DONE : ORU_SNAP_ERROR;
    };
    try {
        (this->*body)(run);
    } catch (...) {
        finish();
        throw;
    }
    finish();
}

bool CCameraBase::StopCapture(StopMode mode) {
    constexpr const char* kName = "CCameraBase::StopCapture";
    const NoWaitForSilence stopping(*this);
    const std::lock_guard lock(csControl);
    if (!IsCaptureThreadAlive()) {
        return true;
    }
    const bool open = IsOpen();
    if (open && !bSnapMode) {
        SaveSetting();
    }
    DebugLog(kName, "stop capture\n");
    DebugLog(kName, ">> wait Working thread exit\n");
    csControl.WhileLent([&] {
        thrWorking.Stop(mode);
        thrTrigger.Stop();
    });
    DebugLog(kName, "<< wait Working thread exit\n");
    return open;
}

bool CCameraBase::WithCaptureStopped(const std::function<void()>& change) {
    const std::lock_guard lock(csControl);
    const bool wasVideo = IsCaptureThreadAlive() && !bSnapMode;
    StopCapture();
    const bool outerInterrupted = std::exchange(videoInterrupted, videoInterrupted || wasVideo);
    change();
    videoInterrupted = outerInterrupted;
    RemapCorrections();
    // A finished exposure that nobody has collected does not survive a change of its shape.
    if (buffersReady && pCirBuf->SetGeometry(GetGeometry()) && iExpStatus == ORU_SNAP_DONE) {
        iExpStatus = ORU_SNAP_ERROR;
    }
    return !wasVideo || StartCapture(false);
}

bool CCameraBase::Initialise() {
    bool initialised = false;
    return WithCaptureStopped([&] { initialised = InitCamera(); }) && initialised;
}

}  // namespace oru

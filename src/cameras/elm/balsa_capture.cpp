// The Balsa's part in a capture.
#include "cameras/elm/balsa_camera.h"
#include "cameras/elm/elm_registers.h"
#include "cameras/elm/fx2_recovery.h"

namespace oru {

const HeadWordProfile BalsaCamera::kCapture{
    .chunkBytes = 372'736,
    .waits = {.rule = ChunkWaits::Rule::kCapped,
              .ms = 200,
              .afterFailureMs = {},
              .logsErrorCode = false,
              .logsFailedFinish = true,
              .waitsTwice = true},
    .longWaits = {.rule = ChunkWaits::Rule::kFixed,
                  .ms = 200,
                  .afterFailureMs = {},
                  .logsErrorCode = false,
                  .graceMs = 200},
};

// A single exposure has no thread that writes what is set during it, and a video's may stop first.
void BalsaCamera::WorkingFunc(const RunFlag& run) {
    CatchUpWithExposure();
    WriteChangedControls();
    RunHeadWordLoop(*this, *this, kCapture, run);
    WriteChangedControls();
}

void BalsaCamera::SetGainExpFunc(const RunFlag& run) {
    RepeatAutoStep(run, [this] {
        if (lExposure < kSlowFromUs) {
            AutoExpGain(pAEFrame);
        }
        AutoWB_RAW(pAEFrame);
        WriteChangedControls();
    });
}

void BalsaCamera::WriteChangedControls() {
    const auto lock = csControl.ForWorker();
    if (lExposure != lLastExp) {
        SetExp();
    }
    if (iGain != iLastGain) {
        SetGain();
    }
}

void BalsaCamera::PrepareStream() {
    StopSensorStreaming();
    LongExpOff();
}

void BalsaCamera::StartStream() {
    SleepMs(100);
    StartSensorStreaming();
}

int BalsaCamera::FirstWaitMs(int64_t exposureUs, int periodUs) const {
    return exposureUs < periodUs ? periodUs / 1000 + 5 : static_cast<int>(exposureUs / 1000) + 1000;
}

// The sensor's own long frame is part of the exposure, so the host leaves that much out.
void BalsaCamera::RunLongExposure(LongExposure& exposure) {
    exposure.readAfterStop = false;  // a stop ends the thread once the exposure is over
    WriteSensorReg16(elm::kRegExposure, kLongExposureLines);
    exposure.Pause(200);
    exposure.waitMs = (iPkg * kLongExposureLines + kExposureLagClocks) / iCMOSClk / 1000;
    exposure.LogWait();
    ExposeInSteps(exposure, exposure.waitMs / kLongStepMs);
}

void BalsaCamera::AfterLongFrame(const LongExposure& exposure) {
    exposure.LogFrame();
    const auto lock = csControl.ForWorker();
    SetGain();
    LeaveLongExpModeIfShort();
    if (!bLongExpMode) {
        StartSensorStreaming();
    }
}

void BalsaCamera::OnShortFrame(HeadWordStream& stream) {
    RemedyShortFrames(stream, 3);
}

void BalsaCamera::OnBadHead(HeadWordStream& stream) {
    stream.reader.Queue();
    if (stream.drops > 50) {
        ResetAfterBadFrames(stream);
    }
}

}  // namespace oru

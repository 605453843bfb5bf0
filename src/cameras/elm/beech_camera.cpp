/*
 * Drives the sensor's window, gain, exposure and white balance, and takes its part in a capture.
 * SetExp decides who times an exposure: the sensor, if its register can hold the lines, or else
 * the capture thread, with bLongExpMode marking the second case until LeaveLongExpModeIfShort
 * clears it. Good frames feed the automatic controls, beside the capture thread for short
 * exposures and on it for long ones. AfterLongFrame and AutoWBFrame take csControl before they
 * change settings.
 */
#include "cameras/elm/beech_camera.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "cameras/elm/beech_colour.h"
#include "cameras/elm/beech_registers.h"
#include "cameras/elm/fx2_recovery.h"

namespace oru {

using namespace beech;

namespace {

constexpr int kFirstImageRow = 4;
constexpr int kFirstImageColumn = 1;
constexpr int kMinLineClocks = 660;
constexpr int kBlankLines = 45;
constexpr int kLagClocks = 4;
constexpr int kMaxExposureLines = 32767;
constexpr int kLongExposureLines = 0x6000;
constexpr int64_t kMaxSensorTimedUs = 10'000'000;
constexpr int kFirstUpperGainStep = 48;

// Up to this exposure the automatic controls run beside the capture thread, this often.
constexpr int64_t kFrameAEUpToUs = 500'000;
constexpr int kFrameAEIntervalMs = 200;

constexpr HeadWordProfile kCapture{
    .chunkBytes = 480'000 / 1024 * 1024,  // a read that ends inside a packet would overflow
    .waits = {.rule = ChunkWaits::Rule::kCapped,
              .ms = std::numeric_limits<int>::max(),
              .afterFailureMs = {},
              .logsErrorCode = false,
              .graceMs = 20},
    .longWaits = {.rule = ChunkWaits::Rule::kCapped, .ms = 2000, .logsErrorCode = false},
    .runsAutoThread = false,
    .forwardsBadFrames = false,
    .badHeadText = "bad frame\n",
    .snapDoneText = "Long Exp: EXP_SUCCESS\n",
    .snapFailedText = "Long Exp: EXP_FAILED\n",
};

// 0 to 59.
int GainStep(int gain) {
    // The 50 rounds to the nearest step: gain 1 gives 110 / 100 - 1 = 0, 50 gives 29 and 100 gives
    // 59. A gain of 0 would give -1.
    return (gain * 60 + 50) / 100 - 1;
}

// Steps 0 to 16 give codes 16 to 32, steps 17 to 39 the even codes 34 to 78, steps 40 to 47 give
// 104 to 111, and 48 to 59 the upper register's 1268 to 1279.
int GainCode(int step) {
    if (step >= kFirstUpperGainStep) {
        return 1268 + (step - kFirstUpperGainStep);
    }
    return step >= 40 ? 104 + (step - 40) : step > 16 ? 2 * step : 16 + step;
}

}  // namespace

BeechCamera::BeechCamera(const BeechEdition& record)
    : Fx2Camera(record.controller, kCapture), edition(record) {
    InitModelInfo(record.info);
    thrFrameAE.SetFunc([this](const RunFlag&) { AutoExpFunc(); });
}

bool BeechCamera::InitCamera() {
    if (!BeginInit()) {
        return false;
    }
    WriteSensorTable16(kInitTable);
    // The extra table comes second, so that its values stand where both tables name a register.
    WriteSensorTable16(edition.extraInitTable);
    ReadFirmwareVer();
    SetGain(iGain, bAutoGain);
    SetExp(lExposure, bAutoExp);
    SetGamma(iGamma);
    SwitchClock(iCMOSClk);
    SetWB(iWB_R, iWB_B, bAutoWB);
    return true;
}

void BeechCamera::ProgramRegion(const Region& region) {
    StoreRegion(region);
    StoreCentredStart();
    SendOutputDepth();
    ProgramWindow([this] { ReleaseSensor(); }, [this] { Cam_SetResolution(); });
}

void BeechCamera::ReleaseSensor() {
    WriteSensorReg16(kRegRestart, 1);
    WriteSensorReg16(kRegControl, kFreeRunning);
}

void BeechCamera::Cam_SetResolution() {
    WriteSensorReg16(kRegFirstRow, kFirstImageRow + iStartY);
    WriteSensorReg16(kRegFirstColumn, kFirstImageColumn + iStartX);
    WriteSensorReg16(kRegHeight, Rows());
    WriteSensorReg16(kRegWidth, Columns());
    // Blanking fills the line up to LineClocks(): 61 clocks at 752 columns on the Beech, but 340
    // at 320 columns, where the minimum of 660 applies.
    WriteSensorReg16(kRegBlankClocks, LineClocks() - Columns());
    WriteSensorReg16(kRegRestart, 1);
}

bool BeechCamera::SetStartPos(int x, int y) {
    if (IsFullFrame()) {
        return true;
    }
    StoreStartPos(x, y, 2, 2);
    WriteSensorReg16(kRegFirstRow, kFirstImageRow + iStartY);
    // The sensor counts its columns from the other edge.
    WriteSensorReg16(kRegFirstColumn, kFirstImageColumn + model.iMaxWidth - iStartX - Columns());
    return true;
}

bool BeechCamera::SetGain(int gain, bool isAuto) {
    StoreGain(gain, isAuto);
    const int step = GainStep(iGain);
    const bool upper = step >= kFirstUpperGainStep;
    // Only one register carries the step, so a change of range leaves the other at its near end:
    // the lower at code 111 when going up, the upper at 1268 when going down. Coming down from
    // step 48 needs no write, because the upper register holds 1268 already.
    if (upper && iLastGainStep < kFirstUpperGainStep) {
        WriteSensorReg16(kRegLowerGain, GainCode(kFirstUpperGainStep - 1));
    } else if (!upper && iLastGainStep > kFirstUpperGainStep) {
        WriteSensorReg16(kRegUpperGain, GainCode(kFirstUpperGainStep));
    }
    iLastGainStep = step;
    return WriteSensorReg16(upper ? kRegUpperGain : kRegLowerGain, GainCode(step));
}

bool BeechCamera::SetWB(int red, int blue, bool isAuto) {
    bAutoWB = isAuto;
    if (model.bColor) {
        StoreWB(red, blue, isAuto);
        pipeline.imgProc.SetWBTables(iWB_R, iWB_B);
    }
    return true;
}

int BeechCamera::LineClocks() const {
    return std::max(Columns() + edition.minBlankClocks, kMinLineClocks);
}

// The clocks wrap at 32 bits, which only exposures far beyond kMaxSensorTimedUs reach.
int BeechCamera::ExposureLines() const {
    // At 30 MHz and 813 clocks a line, 33,000 µs are 989,996 clocks, hence 1217 lines.
    const auto clocks = static_cast<uint32_t>(iCMOSClk * lExposure - kLagClocks);
    return std::max(static_cast<int>(clocks / LineClocks()), 1);
}

bool BeechCamera::SetExp(int64_t us, bool isAuto) {
    StoreExposure(us, isAuto);
    iExpReg = ExposureLines();
    Log("SetExp", "set exp:0x%x mode:%d\n", iExpReg, bLongExpMode);
    if (bLongExpMode) {
        CatchUpUnlessCapturing();
        return true;
    }
    // The time limit catches counts that have wrapped: 144 s at 30 MHz would pass as 30,790 lines
    // of 813 clocks.
    if (iExpReg <= kMaxExposureLines && lExposure <= kMaxSensorTimedUs) {
        return WriteSensorReg16(kRegExposure, iExpReg);
    }
    bLongExpMode = true;
    Log("SetExp", "-----Enter long exp mode\n");
    return true;
}

void BeechCamera::LeaveLongExpModeIfShort() {
    // The register's full 32,767 lines do not end the mode, although SetExp accepts them from
    // outside it.
    if (!bLongExpMode || ExposureLines() >= kMaxExposureLines || lExposure >= kMaxSensorTimedUs) {
        return;
    }
    LogCapture("-----Exit long exp mode\n");
    WriteSensorReg16(kRegRestart, 1);
    WriteSensorReg16(kRegExposure, ExposureLines());
    bLongExpMode = false;
}

void BeechCamera::PrepareStream() {
    LongExpOff();
    iFrameTimeUs = ((Rows() + kBlankLines) * LineClocks() + kLagClocks) / iCMOSClk;
}

void BeechCamera::StopStream() {
    StopSensorStreaming();
    thrFrameAE.Stop();
}

int BeechCamera::FirstWaitMs(int64_t exposureUs, int periodUs) const {
    return static_cast<int>(std::max<int64_t>(exposureUs, periodUs) / 1000);
}

void BeechCamera::RunLongExposure(LongExposure& exposure) {
    exposure.readAfterStop = false;  // a stop ends the thread before each chunk of the frame
    WriteSensorReg16(kRegExposure, kLongExposureLines);
    exposure.Pause(100);
    ExposeInSteps(exposure);
    exposure.Pause(100);
}

void BeechCamera::AfterLongFrame(const LongExposure& exposure) {
    exposure.LogFrame();
    const auto lock = csControl.ForWorker();
    ReapplyChangedGain();
    LeaveLongExpModeIfShort();
}

void BeechCamera::OnGoodFrame(HeadWordStream& stream) {
    if (!bAutoExp && !bAutoGain && !(model.bColor && bAutoWB)) {
        return;
    }
    // Slow exposures adjust exposure and gain right here, on the capture thread. For faster ones
    // the passes are counted: with a wait of 33 ms the seventh good frame starts a step, as 7 * 33
    // = 231 exceeds 200. The 1 lets frames without a wait count too.
    if (lExposure > kFrameAEUpToUs) {
        AutoExpGain(stream.read.frame);
    } else if (++iAEPassCount * std::max(stream.read.waitMs, 1) > kFrameAEIntervalMs) {
        iAEPassCount = 0;
        StartFrameAE(stream.read.frame);
    }
}

void BeechCamera::OnShortFrame(HeadWordStream& stream) {
    if (stream.drops > 21) {
        LogCapture("DropCount more than 10, reset!\n");
        ResetPort(stream);
        LongExpOff();
        ReleaseSensor();
    }
    if (stream.read.received > 0) {
        LogCapture("get len:0x%x drop:%d\n", stream.read.received, stream.drops);
    }
}

void BeechCamera::OnBadHead(HeadWordStream& stream) {
    RemedyBadHead(stream, kRegRestart);
}

void BeechCamera::StartFrameAE(std::span<const uint8_t> frame) {
    // A running step still reads autoFrame, so the copy is replaced only while the thread is idle.
    if (!thrFrameAE.IsAlive()) {
        autoFrame.assign(frame.begin(), frame.end());
    }
    thrFrameAE.Start();
}

void BeechCamera::AutoExpFunc() {
    AutoExpGain(autoFrame);
    // AutoWBFrame sizes its picture at three bytes for each raw byte, which fits only one-byte
    // pixels.
    if (model.bColor && bAutoWB && !b16Bit) {
        AutoWBFrame();
    }
}

// The picture is measured with the current balance applied, so each step corrects what is left.
void BeechCamera::AutoWBFrame() {
    std::vector<uint8_t> image(3 * autoFrame.size());
    pipeline.imgProc.Debayer(autoFrame, image, Columns(), Rows(), DebayerMode::kBGR, false, false);
    const std::optional<Colour> colour = MeasurePicture(image, Columns(), Rows());
    if (!colour) {
        return;
    }
    const auto [red, green, blue] = *colour;
    Log("AutoWB", "R:%d G:%d B:%d\n", red, green, blue);

    // The lock is taken only after the measurement, which is why bAutoWB is looked at again: it
    // may have been switched off meanwhile.
    const auto lock = csControl.ForWorker();
    // With automatic exposure or gain also at work, differences of up to 10 are let pass,
    // otherwise up to 4: red 112 and blue 120 against green 120 are corrected only in the second
    // case.
    const int tolerance = bAutoExp || bAutoGain ? 10 : 4;
    if (!bAutoWB || std::max(std::abs(green - red), std::abs(green - blue)) <= tolerance) {
        return;
    }
    const int nextRed = BalanceChannel(iWB_R, red, green);
    const int nextBlue = BalanceChannel(iWB_B, blue, green);
    Log("AutoWB", "New IR:%d IB:%d\n", nextRed, nextBlue);
    SetWB(nextRed, nextBlue, true);
}

}  // namespace oru

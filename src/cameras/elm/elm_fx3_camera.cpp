/*
 * Runs the Elm sensor on an FX3: start-up, window, clock and bandwidth, and the hooks that the
 * capture loop calls. A clock change goes from ChooseClock through SetOverclock to SetCMOSClk,
 * which calls back ProgramPll. SetFPSPerc then asks RefreshDataRate for the link's rate and turns
 * it into a line length. The order matters: the rate depends on clock and window, and the exposure
 * in lines on clock and line length.
 */
#include "cameras/elm/elm_fx3_camera.h"

#include <algorithm>

#include "cameras/common/timing.h"
#include "cameras/elm/elm_registers.h"

namespace oru {

using namespace elm;

namespace {

constexpr int kMaxOverclockPerc = 30;
constexpr int kUsb2DataRate = 43;

constexpr ElmTraits kTraits{
    .longExposureLines = 8191,
    .minCelsius = -50,
    .maxCelsius = 70,
    .bandwidthText = "clk:%d fps:%2.2f size:%2.2f  value:%d pkg:%x \n",
};

constexpr CaptureProfile kCapture{
    .marks = kAltMarks,
    .waits = {.rule = ChunkWaits::Rule::kCapped,
              .ms = 200,
              .afterFailureMs = 0,
              .logsFailedFinish = true},
    .longWaits = {.rule = ChunkWaits::Rule::kFixed,
                  .ms = 500,
                  .afterFailureMs = {},
                  .logsErrorCode = false,
                  .logsFailedFinish = true},
    .reloads = false,
    .resetsAfterLostSingle = false,
    .lowersOnlyBelowWaitMs = 500,
};

// The fraction is dropped: 30 percent gives 107 MHz from 83 (107.9) and 53 MHz from 41 (53.3).
int OverclockedMHz(int percent, bool highSpeed) {
    return Trunc((highSpeed ? 83 : 41) * (percent / 100.0 + 1.0));
}

}  // namespace

ElmFx3Camera::ElmFx3Camera(const PlainEdition& edition) : ElmCamera(kTraits) {
    InitModelInfo(edition.info);
}

bool ElmFx3Camera::InitCamera() {
    if (!BeginInit()) {
        return false;
    }
    InitSensor(kFx3InitTable);
    ChooseClock();
    // SetFPSPerc looks up the automatic percentage only when automatic mode is being turned on.
    // Here bAutoFPS is already set, so the value has to be in place before the call.
    if (bAutoFPS) {
        iBandwidthPerc = AutoBandwidthPerc();
    }
    SetFPSPerc(iBandwidthPerc, bAutoFPS);
    SetGain(iGain, bAutoGain);
    SetExp(lExposure, bAutoExp);
    return true;
}

void ElmFx3Camera::ProgramRegion(const Region& region) {
    StoreRegion(region);
    CentreWindow();
    SendOutputDepth();
    ResetEndPoint();
    SetFrameBlockCount(static_cast<int>(GetGeometry().FrameBytes()));
    // Comes after StoreRegion because the line length is worked out from the new rows and frame
    // size.
    SetFPSPerc(iBandwidthPerc, bAutoFPS);
    WriteFrameLines();
}

bool ElmFx3Camera::SetOverclock(int percent) {
    // A slow exposure keeps its own clock. The request is refused before anything is stored, so
    // the old percentage stays.
    if (IsSlowExposure()) {
        return false;
    }
    iOverclockPerc = std::clamp(percent, 0, kMaxOverclockPerc);
    SetCMOSClk(OverclockedMHz(iOverclockPerc, bHighSpeed));
    CalcMaxFPS();
    return true;
}

void ElmFx3Camera::ChooseClock() {
    if (SetOverclock(iOverclockPerc)) {
        // The line length was worked out for the previous clock, so it and the exposure are
        // programmed again.
        SetFPSPerc(iBandwidthPerc, bAutoFPS);
    }
}

// With the dividers fixed at 1, 4 and 6, the multiplier is the clock in MHz.
int ElmFx3Camera::ProgramPll(int mhz) {
    WriteSensorReg16(kRegDividerB, 1);
    WriteSensorReg16(kRegDividerA, 4);
    WriteSensorReg16(kRegDividerC, 6);
    WriteSensorReg16(kRegMultiplier, mhz);
    return mhz;
}

int ElmFx3Camera::RefreshDataRate() {
    CalcMaxFPS();
    return iUSBDataRate;
}

void ElmFx3Camera::CalcMaxFPS() {
    if (IsSlowExposure()) {
        return;
    }
    const FrameGeometry frame = GetGeometry();
    fMaxFPS = Single(iCMOSClk * 1'000'000 / FrameClocks(kMinLineClocks));
    // The size is the whole sensor's, whatever the window, while the frame rate is the window's at
    // the shortest line. On USB 3 at 100 percent, a full frame therefore comes back from
    // SetFPSPerc with a line of about kMinLineClocks.
    const float sensorBytes = Single(model.iMaxWidth * model.iMaxHeight * frame.SampleBytes());
    iUSBDataRate = bUSB3Host ? Trunc(sensorBytes * fMaxFPS / 1e6F) : kUsb2DataRate;
    fMaxDataRate = Single(frame.WireSamples()) * fMaxFPS / 1e6F;
    Log("CalcMaxFPS", "calc fps: clk:%d data:%2.1f fps:%2.1f pkg:0x%x \n", iCMOSClk, fMaxDataRate,
        fMaxFPS, iPkg);
}

void ElmFx3Camera::WorkingFunc(const RunFlag& run) {
    CatchUpWithExposure();
    RunCaptureLoop(*this, *this, kCapture, run);
}

void ElmFx3Camera::StartStream() {
    LongExpOff();
    StartSensorStreaming();
    WriteSensorReg16(kRegControl, kStreaming);
}

void ElmFx3Camera::RestartStream() {
    StopSensorStreaming();
    SleepMs(10);
    StartSensorStreaming();
}

void ElmFx3Camera::BeginPass() {
    if (!bSnapMode) {
        return;
    }
    // Held over both the read and the write, so that the other control bits are written back as
    // they were read.
    const auto bus = LockBus();
    uint16_t control = 0;
    ReadSensorReg16(kRegControl, &control);
    WriteSensorReg16(kRegControl, control | kSingleExposureBit);
}

// The longer line lasts until the line length is next programmed.
void ElmFx3Camera::OnPersistentDrops() {
    const auto lock = csControl.ForWorker();
    // iPkg itself is unchanged, so repeated calls do not add up: 1650 gives 1750 each time.
    WriteSensorReg16(kRegLineLength, iPkg + 100);
}

}  // namespace oru

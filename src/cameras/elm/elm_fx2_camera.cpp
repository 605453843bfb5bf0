/*
 * Runs the Elm sensor behind the FX2 controller, with a pixel clock that depends on the window's
 * width and pixel depth. ChooseClock sets that clock and, if SetCMOSClk reports success, redoes
 * bandwidth and exposure to match. During a capture a partly received frame goes through Recover,
 * which may lower the bandwidth, resynchronises the reader and turns to a reset if the drops pile
 * up.
 */
#include "cameras/elm/elm_fx2_camera.h"

#include <algorithm>

#include "cameras/elm/elm_registers.h"
#include "cameras/elm/fx2_recovery.h"

namespace oru {

using namespace elm;

namespace {

constexpr ElmTraits kTraits{
    .longExposureLines = 12287,
    .bandwidthText = "clk:%d fps:%2.2f size:%2.2f  value:%d pkg:%x, regExp:%x \n",
};

constexpr HeadWordProfile kCapture{
    .waits = {.rule = ChunkWaits::Rule::kCapped,
              .ms = 200,
              .afterFailureMs = 0,
              .logsFailedFinish = true},
    .longWaits = {.rule = ChunkWaits::Rule::kFixed,
                  .ms = 500,
                  .afterFailureMs = {},
                  .logsErrorCode = false},
    .queuesBeforeStart = false,
    .discardsFirstFrame = true,
    .emptiesRingAtEnd = true,
    .resetsPipeAtEnd = false,
};

// The wider the window, the slower the clock.
int ClockForWidth(int columns, bool is16Bit) {
    if (columns <= 320) {
        return 80;
    }
    if (columns <= 480) {
        return is16Bit ? 50 : 80;
    }
    const int mhz = columns <= 800 ? 80 : columns <= 960 ? 66 : columns <= 1024 ? 62 : 50;
    // 16-bit pixels take two bytes, so the clock is halved: 1280 columns get 50 MHz with 8 bits
    // and 25 with 16.
    return is16Bit ? mhz / 2 : mhz;
}

}  // namespace

ElmFx2Camera::ElmFx2Camera(const Fx2Edition& edition)
    : ElmCamera(kTraits), Fx2Camera(edition.controller, kCapture) {
    InitModelInfo(edition.info);
}

bool ElmFx2Camera::InitCamera() {
    if (!BeginInit()) {
        return false;
    }
    RequestClock(kFastClockMHz);
    iCMOSClk = kFastClockMHz;
    SendCMD(request::kOutput8Bit);
    InitSensor(kFx2InitTable);
    if (bAutoFPS) {
        iBandwidthPerc = AutoBandwidthPerc();
    }
    ChooseClock();
    // ChooseClock leaves everything alone for a slow exposure, so bandwidth and exposure are also
    // set here.
    SetFPSPerc(iBandwidthPerc, bAutoFPS);
    // The gain follows the clock, because SetGain derives the clock path from iCMOSClk and writes
    // it along with the gain band.
    SetGain(iGain, bAutoGain);
    SetExp(lExposure, bAutoExp);
    return true;
}

void ElmFx2Camera::ProgramRegion(const Region& region) {
    StoreRegion(region);
    CentreWindow();
    SendOutputDepth();
    ChooseClock();
    SetFPSPerc(iBandwidthPerc, bAutoFPS);
    WriteFrameLines();
}

void ElmFx2Camera::ChooseClock() {
    if (!IsSlowExposure() && SetCMOSClk(ClockForWidth(Columns(), b16Bit))) {
        SetFPSPerc(iBandwidthPerc, bAutoFPS);
        SetExp(lExposure, bAutoExp);
    }
}

int ElmFx2Camera::ProgramPll(int mhz) {
    const int slowDown = bHighSpeed ? 1 : 2;
    const auto* pll = std::ranges::find(kFx2Clocks, mhz, &PllSetting::mhz);
    if (pll == std::end(kFx2Clocks)) {
        Log("SetCMOSClk", "set clk %d error!\n", mhz);
    } else {
        WriteSensorReg16(kRegDividerB, pll->dividerB);
        WriteSensorReg16(kRegDividerA, pll->dividerA);
        // Outside high-speed mode this divider is doubled, and the clock returned below is halved
        // to match: 50 becomes 25.
        WriteSensorReg16(kRegDividerC, pll->dividerC * slowDown);
        WriteSensorReg16(kRegMultiplier, pll->multiplier);
    }
    return mhz / slowDown;
}

void ElmFx2Camera::SelectInputClock(bool direct) {
    RequestClock(direct ? kSlowClockMHz : kFastClockMHz);
}

void ElmFx2Camera::StartStream() {
    LongExpOff();
    StartSensorStreaming();
    if (b16Bit) {
        SendOutputDepth();
    }
    // The sensor starts last, after the controller has been told to stream.
    WriteSensorReg16(kRegControl, kStreaming);
}

int ElmFx2Camera::FirstWaitMs(int64_t exposureUs, int periodUs) const {
    if (exposureUs >= periodUs) {
        return ExposureWaitMs(exposureUs);
    }
    // A frame that fits into one chunk gets a margin of 2 ms, a larger one 10: a period of 33,000
    // µs gives 35 or 43 ms.
    return periodUs / 1000 + (GetGeometry().FrameBytes() <= kCapture.chunkBytes ? 2 : 10);
}

void ElmFx2Camera::OnShortFrame(HeadWordStream& stream) {
    RemedyShortFrames(stream, 4);
    if (stream.read.received > 0) {
        Recover(stream);
    }
}

void ElmFx2Camera::Recover(HeadWordStream& stream) {
    LogCapture("drop frames:%d\n", stream.drops);
    AdaptBandwidth(stream);
    stream.reader.Resynchronise();
    // AdaptBandwidth may just have set drops back to 0, so this counts the drops since the
    // governor's window opened.
    if (stream.drops > 20) {
        ResetAfterBadFrames(stream);
    }
}

void ElmFx2Camera::AdaptBandwidth(HeadWordStream& stream) {
    BandwidthGovernor& governor = stream.governor;
    if (governor.OpensWindow()) {
        governor.ForgetLastVerdict();
        stream.drops = 0;
    }
    // Frames with a wait of 500 ms or more are not judged, so slow exposures leave the bandwidth
    // as it is.
    const auto verdict = stream.read.waitMs < 500 ? governor.Judge(stream.drops) : std::nullopt;
    if (!verdict) {
        return;
    }
    if (verdict->lower) {
        governor.Lower();
    }
    LogCapture("time from start:%d   time_delta:%d pkg:%x\n", verdict->sinceStartMs,
               verdict->sinceLastMs, iPkg);
}

}  // namespace oru

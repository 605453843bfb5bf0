// The Elm sensor's clock, line length and exposure.
#include <algorithm>

#include "cameras/common/timing.h"
#include "cameras/elm/elm_camera.h"
#include "cameras/elm/elm_registers.h"

namespace oru {

using namespace elm;

namespace {

constexpr int kMaxLineLength = 12287;
constexpr int kMaxExposureLines = 0xFFFF;
constexpr int64_t kMaxSensorTimedUs = 4'000'000;
constexpr int kExposureLagClocks = 26;
constexpr int kFrameShortfallClocks = 358;  // a frame is this much shorter than its lines

constexpr const char* kSpeedUpText = "exp < %dms recover speed\n";
constexpr const char* kSlowDownText = "exp > %dms Set slowest speed\n";

// The line length at which frames take `percent` of `megabytesPerSecond`, before any limit.
int LineClocksForRate(size_t frameBytes, int frameLines, int mhz, int megabytesPerSecond,
                      int percent) {
    // The clocks a frame may take: its bytes over the permitted rate give microseconds, and the
    // MHz turn those into clocks. 1,228,800 bytes at 50 MHz, 42 MB/s and 80 percent give
    // 1,828,571. The double comes first, as the product would overflow an int.
    const double clocks =
        static_cast<double>(frameBytes) * mhz * 100 / megabytesPerSecond / percent;
    // The reverse of FrameClocks, so the shortfall is added back before dividing: for 1000 lines,
    // 1,828,929 / 1000 gives 1828.
    return Trunc((clocks + kFrameShortfallClocks) / frameLines);
}

}  // namespace

// Microseconds times MHz are clocks. 33,000 us at 50 MHz with a line of 1650 is 1,649,974 / 1650,
// or 999 lines. The result can be 0, as for 64 us at 24 MHz, so WriteExposureLines and SetExp
// raise it to 1.
int64_t ElmCamera::ExposureLines(int mhz) const {
    return (mhz * lExposure - kExposureLagClocks) / iPkg;
}

// With 8191 lines of 1650 clocks at 24 MHz this is 563 ms.
int ElmCamera::LongFrameMs(int mhz) const {
    return (iPkg * traits.longExposureLines + kExposureLagClocks) / mhz / 1000;
}

int ElmCamera::FrameClocks(int lineClocks) const {
    return (Rows() + kBlankLines) * lineClocks - kFrameShortfallClocks;
}

int ElmCamera::FramePeriodUs() const {
    return FrameClocks(iPkg) / iCMOSClk;
}

bool ElmCamera::SetCMOSClk(int mhz) {
    if (!IsOpen()) {
        return false;
    }
    Log("SetCMOSClk", "set clk %d M!\n", mhz);
    if (mhz == kDirectClockMHz) {
        UseDirectClock();
    } else {
        UseMultipliedClock(mhz);
    }
    return true;
}

void ElmCamera::UseDirectClock() {
    uint16_t value = 0;
    ReadSensorReg16(kRegClockAndBand, &value);
    WriteSensorReg16(kRegControl, kStopped);
    SleepMs(200);
    // OR is enough in this direction, since path 1 OR 5 is 5, and it keeps the gain band.
    WriteSensorReg16(kRegClockAndBand, value | kDirectClock);
    WriteSensorReg16(kRegControl, kStreaming);
    SelectInputClock(true);
    iCMOSClk = kDirectClockMHz;
}

void ElmCamera::UseMultipliedClock(int mhz) {
    if (iCMOSClk == kDirectClockMHz) {
        SelectInputClock(false);
        uint16_t value = 0;
        ReadSensorReg16(kRegClockAndBand, &value);
        // Going back, a bit has to be cleared, so the path is masked out first: 0x5310 becomes
        // 0x1310, with the gain band kept.
        WriteSensorReg16(kRegClockAndBand,
                         (value & ~kClockPathMask) | (kMultipliedClock & kClockPathMask));
    }
    // Counted for the clock to come, but with the line length still in force.
    WriteSensorReg16(kRegExposure, static_cast<uint16_t>(ExposureLines(mhz)));
    WriteSensorReg16(kRegControl, kChangingClock);
    // The frame under way has to end first.
    if (bLongExpMode) {
        Log("SetCMOSClk", "set clk from long exp, sleep %dms!\n", LongFrameMs(kDirectClockMHz));
        SleepMs(LongFrameMs(kDirectClockMHz));
    } else {
        SleepMs(2 * lExposure / 1000);
    }
    const int pixelClock = ProgramPll(mhz);
    SleepMs(10);
    WriteSensorReg16(kRegControl, kStreaming);
    iCMOSClk = pixelClock;
}

bool ElmCamera::SetHighSpeedMode(bool on) {
    if (IsSlowExposure()) {
        return false;
    }
    bHighSpeed = on;
    // bHighSpeed is stored first because the choice of clock reads it.
    ChooseClock();
    return true;
}

bool ElmCamera::SetFPSPerc(int percent, bool isAuto) {
    const int limited = std::clamp(percent, model.iBWMin, model.iBWMax);
    // Tests the old bAutoFPS, so it must precede the assignment below. When automatic mode was
    // already on, the caller's percentage is kept, within the model's limits.
    iBandwidthPerc = isAuto && !bAutoFPS ? AutoBandwidthPerc() : limited;
    bAutoFPS = isAuto;
    // The percentage and mode are stored even so; only the line length is left alone.
    if (lExposure > kSlowFromUs) {
        return false;
    }
    const size_t frameBytes = GetGeometry().FrameBytes();
    const int clocks = LineClocksForRate(frameBytes, Rows() + kBlankLines, iCMOSClk,
                                         RefreshDataRate(), iBandwidthPerc);
    iPkg = std::clamp(clocks, kMinLineClocks, kMaxLineLength);
    WriteSensorReg16(kRegLineLength, iPkg);
    // The exposure register counts lines, so a new line length would change the exposure time if
    // this were not rewritten.
    WriteExposureLines();

    const float fps = Single(iCMOSClk * 1'000'000) / Single(FrameClocks(iPkg));
    Log("SetFPSPerc", traits.bandwidthText, iCMOSClk, fps, MegabytesPerSecond(frameBytes, fps),
        limited, iPkg, iExpReg);
    return true;
}

void ElmCamera::WriteExposureLines() {
    iExpReg = static_cast<int>(std::clamp<int64_t>(ExposureLines(iCMOSClk), 1, kMaxExposureLines));
    WriteSensorReg16(kRegExposure, iExpReg);
}

bool ElmCamera::SetExp(int64_t us, bool isAuto) {
    StoreExposure(us, isAuto);
    // The sensor's registers are not touched directly here: the new time is already stored, and
    // catching up is left to the call below or to a running capture.
    if (bLongExpMode) {
        CatchUpUnlessCapturing();
        return true;
    }
    // The clock is settled before the lines are counted, because the count depends on it.
    if (!IsSlowExposure() && iCMOSClk == kDirectClockMHz) {
        Log("SetExp", kSpeedUpText, kSlowFromUs / 1000);
        ChooseClock();
    } else if (IsSlowExposure() && iCMOSClk != kDirectClockMHz) {
        Log("SetExp", kSlowDownText, kSlowFromUs / 1000);
        SetCMOSClk(kDirectClockMHz);
    }
    // Has no upper limit, unlike WriteExposureLines, so that the test below can see a count too
    // large for the 16-bit register. At 24 MHz, four seconds exceed it once lines are shorter than
    // about 1465 clocks.
    iExpReg = static_cast<int>(std::max<int64_t>(ExposureLines(iCMOSClk), 1));
    Log("SetExp", "set exp:0x%x mode:%d timeus:%d clk:%d\n", iExpReg, bLongExpMode, lExposure,
        iCMOSClk);
    if (iExpReg <= kMaxExposureLines && lExposure <= kMaxSensorTimedUs) {
        return WriteSensorReg16(kRegExposure, iExpReg);
    }
    WriteSensorReg16(kRegExposure, traits.longExposureLines);
    bLongExpMode = true;
    Log("SetExp", "-----Enter long exp mode\n");
    return true;
}

void ElmCamera::LeaveLongExpModeIfShort() {
    // Both limits must be undercut to leave. At exactly four seconds a camera in long-exposure
    // mode stays in it, while one outside does not enter on account of the time.
    if (!bLongExpMode || ExposureLines(kDirectClockMHz) >= kMaxExposureLines ||
        lExposure >= kMaxSensorTimedUs) {
        return;
    }
    LogCapture("-----Exit long exp mode\n");
    LongExpOff();
    // Cleared before any clock change, as UseMultipliedClock picks its wait by this flag.
    bLongExpMode = false;
    LogCapture(IsSlowExposure() ? kSlowDownText : kSpeedUpText, kSlowFromUs / 1000);
    if (!IsSlowExposure()) {
        ChooseClock();
    } else if (iCMOSClk != kDirectClockMHz) {
        SetCMOSClk(kDirectClockMHz);
    }
    // The register still holds longExposureLines if no clock change was needed, so the real count
    // is written in any case.
    WriteExposureLines();
}

}  // namespace oru

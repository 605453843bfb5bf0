/*
 * Runs the Ginkgo sensor: it turns exposure, gain, window and output depth into register writes
 * and supplies the steps that the capture loop calls. Exposures too long for the row register put
 * the camera in long mode, where RunLongExposure does the timing and AfterLongFrame looks whether
 * the mode can end. With automatic black level, SetGain starts the sensor's own loop, and
 * OnGoodFrame counts its settling time and then freezes the result. Control calls and the capture
 * worker share this state, so the worker takes csControl before it changes any of it.
 */
#include "cameras/elm/ginkgo_camera.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "cameras/elm/fx2_recovery.h"
#include "cameras/elm/ginkgo_registers.h"

namespace oru {

using namespace ginkgo;

namespace {

constexpr int kFirstImageRow = 12;
constexpr int kFirstImageColumn = 20;
constexpr int kBlankClocks = 244;
constexpr int kBlankRows = 32;
constexpr int kMaxExposureRows = 16383;
// Written in place of iExpReg during a long exposure, whose length comes from the steps in
// RunLongExposure.
constexpr int kLongExposureRows = 0x3000;
constexpr int64_t kMaxSensorTimedUs = 10'000'000;
constexpr int kBlackLevelSettleMs = 800;

// The normal waits are capped at the largest int, so in effect they have no cap. After a long
// exposure a fixed 2 s is enough, as the exposure itself has already been waited for.
constexpr HeadWordProfile kCapture{
    .waits = {.rule = ChunkWaits::Rule::kCapped,
              .ms = std::numeric_limits<int>::max(),
              .afterFailureMs = {},
              .logsErrorCode = false,
              .logsFailedFinish = true,
              .graceMs = 200},
    .longWaits = {.rule = ChunkWaits::Rule::kFixed,
                  .ms = 2000,
                  .afterFailureMs = {},
                  .logsErrorCode = false},
    .forwardsBadSnapFrames = true,
    .emptiesRingAtEnd = true,
    .logsLongExposure = false,
    .badHeadText = "bad frame\n",
};

// The 60 codes lie in three runs. 16-bit output uses the first 50.
int GainCode(int gain, bool is16Bit) {
    // At 8 bits a gain of 50 gives step 30, which lies in the second run: 81 + 7 = 88. A gain of
    // 100 would round to step 60, one past the last, so it is set to 59 and gives 602 + 13 = 615.
    const int steps = is16Bit ? 50 : 60;
    const int step = gain == 100 ? steps - 1 : (steps * gain + 50) / 100;
    return step < 23 ? 10 + step : step < 46 ? 81 + (step - 23) : 602 + (step - 46);
}

}  // namespace

GinkgoCamera::GinkgoCamera(const Fx2Edition& edition) : Fx2Camera(edition.controller, kCapture) {
    bAutoBL = true;
    InitModelInfo(edition.info);
}

bool GinkgoCamera::InitCamera() {
    if (!BeginInit()) {
        return false;
    }
    ReadFirmwareVer();
    // This must come before SetGain, since GainCode picks its scale by b16Bit.
    if (ucFirmwareVer < 2) {
        b16Bit = false;
    }
    WriteSensorTable16(kInitTable);
    if (bAutoBL) {
        StartAutoBL();
    } else {
        SetBL(StoredBlackLevels());
    }
    SetGain(iGain, bAutoGain);
    SetExp(lExposure, bAutoExp);
    SetGamma(iGamma);
    SwitchClock(iCMOSClk);
    return true;
}

void GinkgoCamera::ProgramRegion(const Region& region) {
    StoreRegion(region);
    StoreCentredStart();
    Set16Bit();
    ProgramWindow([this] { ReleaseSensor(); }, [this] { Cam_SetResolution(); });
}

// 16-bit output runs on the slow clock only.
void GinkgoCamera::Set16Bit() {
    // The order keeps 16-bit output off the fast clock: the clock drops before the depth goes up,
    // and the depth goes down before the clock rises.
    if (b16Bit) {
        SwitchClock(kSlowClockMHz);
        SleepMs(200);
        SendOutputDepth();
    } else {
        SendOutputDepth();
        SwitchClock(iCMOSClk);
        if (IsVideoInterrupted()) {
            SleepMs(200);
        }
    }
}

// Ends a long-exposure setting by starting a new frame and returning the read mode to free
// running.
void GinkgoCamera::ReleaseSensor() {
    WriteSensorReg16(kRegRestart, 1);
    WriteSensorReg16(kRegReadMode, kFreeRunning);
}

void GinkgoCamera::Cam_SetResolution() {
    WriteStartPos();
    WriteSensorReg16(kRegLastRowOffset, Rows() - 1);
    WriteSensorReg16(kRegLastColumnOffset, Columns() - 1);
    // The restart comes last, so that the new frame begins with the whole window in place.
    WriteSensorReg16(kRegRestart, 1);
}

bool GinkgoCamera::SetStartPos(int x, int y) {
    // A full frame has no room to move, so the call succeeds and leaves the registers alone.
    if (!IsFullFrame()) {
        StoreStartPos(x, y, 2, 2);
        WriteStartPos();
    }
    return true;
}

// Image coordinates start at sensor row 12 and column 20: a start of x 100 and y 50 becomes column
// 120 and row 62.
void GinkgoCamera::WriteStartPos() {
    WriteSensorReg16(kRegFirstRow, kFirstImageRow + iStartY);
    WriteSensorReg16(kRegFirstColumn, kFirstImageColumn + iStartX);
}

bool GinkgoCamera::SetGain(int gain, bool isAuto) {
    StoreGain(gain, isAuto);
    const bool written = WriteSensorReg16(kRegGain, GainCode(iGain, b16Bit));
    // The offsets that were frozen belong to the old gain, so the loop has to settle again.
    if (bAutoBL) {
        StartAutoBL();
    }
    if (!written) {
        iGain = 1;
    }
    return written;
}

bool GinkgoCamera::SetWB(int /*red*/, int /*blue*/, bool isAuto) {
    bAutoWB = isAuto;
    return true;
}

bool GinkgoCamera::SetHighSpeedMode(bool on) {
    bHighSpeed = on;
    return SwitchClock(on ? kFastClockMHz : kSlowClockMHz);
}

bool GinkgoCamera::SetFPSPerc(int value, bool /*isAuto*/) {
    iBandwidthPerc = value;
    // 1 selects the slow clock and 2 twice that. For other values the && skips the switch and the
    // result is false.
    return (value == 1 || value == 2) && SwitchClock(value * kSlowClockMHz);
}

int GinkgoCamera::RowClocks() const {
    return Columns() + kBlankClocks;
}

// The clocks wrap at 32 bits, which only exposures far beyond kMaxSensorTimedUs reach.
int GinkgoCamera::ExposureRows() const {
    // The clock is in MHz, so clock times microseconds gives clocks. With 1280 columns a row takes
    // 1524 clocks; 33000 us at 48 MHz makes 1584180 clocks, or 1039 rows. In long mode iCMOSClk is
    // still the clock to come back to, so the result tells whether the exposure would fit there.
    const auto clocks = static_cast<uint32_t>(iCMOSClk * lExposure + 180);
    return std::max(static_cast<int>(clocks / RowClocks()), 1);
}

void GinkgoCamera::CalcExposure() {
    iExpReg = ExposureRows();
    Log("SetExp", "set exp:0x%x mode:%d timeus:%d\n", iExpReg, bLongExpMode, lExposure);
}

// In long mode only the stored values change, because the exposure register then holds
// kLongExposureRows. Otherwise the mode is entered above 16383 rows or 10 s; with 1280 columns at
// 48 MHz the row limit comes first, at about 0.52 s.
bool GinkgoCamera::SetExp(int64_t us, bool isAuto) {
    StoreExposure(us, isAuto);
    CalcExposure();
    if (bLongExpMode) {
        CatchUpUnlessCapturing();
        return true;
    }
    if (iExpReg <= kMaxExposureRows && lExposure <= kMaxSensorTimedUs) {
        return WriteSensorReg16(kRegExposure, iExpReg);
    }
    RequestClock(kSlowClockMHz);  // iCMOSClk keeps the clock to come back to
    bLongExpMode = true;
    Log("SetExp", "-----Enter long exp mode\n");
    return true;
}

void GinkgoCamera::LeaveLongExpModeIfShort() {
    // The time is tested as well as the rows because the clocks can wrap: 89.5 s at 48 MHz comes
    // out as only 677 rows. Exactly 16383 rows or 10 s do not end the mode, though they would not
    // start it either.
    if (!bLongExpMode || ExposureRows() >= kMaxExposureRows || lExposure >= kMaxSensorTimedUs) {
        return;
    }
    LogCapture("-----Exit long exp mode\n");
    RequestClock(iCMOSClk);
    // iExpReg is worked out again for the normal clock before it is written below.
    CalcExposure();
    WriteSensorReg16(kRegReadMode, kFreeRunning);
    WriteSensorReg16(kRegExposure, iExpReg);
    bLongExpMode = false;
}

void GinkgoCamera::StartAutoBL() {
    // Counting starts from zero on each call, so a gain changed during settling makes
    // CalibrateBlackLevel wait the full time again.
    iBLSettleMs = 0;
    bBLCalPending = true;
    WriteSensorReg16(kRegBlackLevelMode, kAutomaticBlackLevel);
}

void GinkgoCamera::SetBL(BlackLevels levels) {
    // With the flag cleared, OnGoodFrame stops calling CalibrateBlackLevel until StartAutoBL sets
    // it again.
    bBLCalPending = false;
    WriteSensorReg16(kRegBlackLevelMode, kManualBlackLevel);
    WriteSensorReg16(kRegOffsetEE, levels.ee);
    WriteSensorReg16(kRegOffsetOO, levels.oo);
    WriteSensorReg16(kRegOffsetEO, levels.eo);
    WriteSensorReg16(kRegOffsetOE, levels.oe);
    ucEE = levels.ee;
    ucOO = levels.oo;
    ucEO = levels.eo;
    ucOE = levels.oe;
}

GinkgoCamera::BlackLevels GinkgoCamera::StoredBlackLevels() const {
    // The bytes are stored unsigned but mean signed offsets: 0xF6 is -10.
    const auto level = [](uint8_t stored) { return static_cast<int8_t>(stored); };
    return {level(ucEE), level(ucOO), level(ucEO), level(ucOE)};
}

// A failed read falls back to the stored offset, so that one lost transfer does not keep the
// calibration from finishing.
int8_t GinkgoCamera::GetBLOffset(uint16_t reg, int8_t stored, const char* name) {
    uint16_t value = 0;
    if (ReadSensorReg16(reg, &value)) {
        return static_cast<int8_t>(value);
    }
    Log("GetBLOffset", "read %s error!", name);
    return stored;
}

// Once the sensor's loop has settled, each pair of offsets is fixed at its larger member.
void GinkgoCamera::CalibrateBlackLevel(int frameMs) {
    const auto lock = csControl.ForWorker();
    // With waits of 35 ms the sum passes 800 at the 23rd good frame, and the 24th reads the
    // offsets. Counting at least 1 ms a frame makes sure that the wait ends even if frameMs is 0.
    if (iBLSettleMs <= kBlackLevelSettleMs) {
        iBLSettleMs += std::max(frameMs, 1);
        return;
    }
    const BlackLevels stored = StoredBlackLevels();
    const int8_t ee = GetBLOffset(kRegOffsetEE, stored.ee, "ee");
    const int8_t oo = GetBLOffset(kRegOffsetOO, stored.oo, "oo");
    const int8_t eo = GetBLOffset(kRegOffsetEO, stored.eo, "eo");
    const int8_t oe = GetBLOffset(kRegOffsetOE, stored.oe, "oe");
    LogCapture("Get BL EE:%d OO:%d EO %d OE:%d\n", ee, oo, eo, oe);
    // For example ee 3 and oo 5 both become 5, and eo -4 and oe -6 both become -4.
    const int8_t same = std::max(ee, oo);
    const int8_t mixed = std::max(eo, oe);
    SetBL({same, same, mixed, mixed});
    LogCapture("Set BL OO:%d OE %d d1 %d d2 %d\n", oo, oe, std::abs(oo - oe), std::abs(ee - eo));
}

void GinkgoCamera::SetGainExpFunc(const RunFlag& run) {
    RepeatAutoStep(run, [this] {
        if (lExposure < iAEExpLimitUs) {
            AutoExpGain(pAEFrame);
        }
    });
}

void GinkgoCamera::PrepareStream() {
    LongExpOff();
    // The full frame takes 1524 * (1024 + 32) / 48 = 33528 us.
    iFrameTimeUs = RowClocks() * (Rows() + kBlankRows) / iCMOSClk;
    WriteSensorReg16(kRegReadMode, bLongExpMode ? kLongExposure : kFreeRunning);
}

int GinkgoCamera::FirstWaitMs(int64_t exposureUs, int periodUs) const {
    // An exposure shorter than the frame still has to wait for the readout: a period of 33528 us
    // gives 33 + 2 = 35 ms.
    return exposureUs >= periodUs ? static_cast<int>(exposureUs / 1000) : periodUs / 1000 + 2;
}

void GinkgoCamera::RunLongExposure(LongExposure& exposure) {
    WriteSensorReg16(kRegExposure, kLongExposureRows);
    WriteSensorReg16(kRegReadMode, kLongExposure);
    // The restart follows both writes, so the frame that it begins is already a long one.
    WriteSensorReg16(kRegRestart, 1);
    exposure.Pause(100);
    ExposeInSteps(exposure);
}

void GinkgoCamera::AfterLongFrame(const LongExposure& exposure) {
    exposure.LogFrame();
    // The lock covers both calls, as they change gain, black-level and exposure state that the
    // control calls also use.
    const auto lock = csControl.ForWorker();
    SetGain(iGain, bAutoGain);
    LeaveLongExpModeIfShort();
}

void GinkgoCamera::OnGoodFrame(HeadWordStream& stream) {
    Fx2Camera::OnGoodFrame(stream);
    if (bBLCalPending) {
        CalibrateBlackLevel(stream.read.waitMs);
    }
}

void GinkgoCamera::OnShortFrame(HeadWordStream& stream) {
    // Past 31 drops the port is reset first, and the sensor restarts its frame only after the
    // pause, when transfers are queued again.
    if (stream.drops > 31) {
        LogCapture("DropCount more than 50, reset!\n");
        ResetPort(stream);
        LongExpOff();
        stream.run.Pause(200);
        ReleaseSensor();
    }
    // Only a frame that came in part can leave the reader out of step; after an empty read there
    // is nothing to realign.
    if (stream.read.received > 0) {
        LogCapture("get len:0x%x drop:%d\n", stream.read.received, stream.drops);
        stream.reader.Resynchronise();
    }
}

void GinkgoCamera::OnBadHead(HeadWordStream& stream) {
    RemedyBadHead(stream, kRegRestart);
}

}  // namespace oru

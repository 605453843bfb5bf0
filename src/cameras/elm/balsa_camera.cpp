/*
 * Drives the sensor's start-up, window, gains, line length and exposure. Line length and clock sit
 * at the centre: the bandwidth and the window height determine the line, and the exposure is
 * counted in lines, so it has to be worked out again after either changes. Exposures from 600 ms
 * up move to a slow clock with a fixed long line, and those that still exceed the exposure
 * register switch to long-exposure mode, which the capture loop times. During a capture, gain and
 * exposure are only stored here.
 */
#include "cameras/elm/balsa_camera.h"

#include <algorithm>

#include "cameras/common/timing.h"
#include "cameras/elm/balsa_registers.h"
#include "cameras/elm/elm_registers.h"

namespace oru {

using namespace balsa;
using namespace elm;

namespace {

// Bounds both the status reads for one command and the polls during start-up, so a silent sensor
// cannot hang initialisation.
constexpr int kCommandTries = 100;
constexpr int kBlankClocks = 210;
// An iPkg of exactly this value also serves as the sign that the slow clock is in use.
constexpr int kSlowLineClocks = 4095;
constexpr int kMaxExposureLines = 0xFFFF;
constexpr int kMaxLinesAfterBandwidth = 4095;
// The data rate at 100 percent bandwidth.
constexpr double kMegabytesPerSecond = 35.5;

// It doubles every 16 steps, and a last time over the 20 from 80 on.
float GainFactor(int gain) {
    if (gain > 80) {
        return Single(32 + 1.6 * (gain - 80));
    }
    return Single(1 << gain / 16) * (1 + Single(gain % 16) / 16);
}

// Factors outside 1 to 128 are limited first. A factor of 3 passes the stage that ends at 2 and
// stops at the one that ends at 4: 3 * 63 / 4 truncates to 47, and with 0x2000 the code is 0x202F.
// A factor of 48 gives 47 with 0x40C0, or 0x40EF.
int GainCode(float wanted) {
    const double factor = std::clamp(wanted, 1.0F, 128.0F);
    if (factor > 64) {
        return Trunc(factor / 2 - 1) | 0x80C0;
    }
    if (factor > 32) {
        return Trunc(factor - 1) | 0x40C0;
    }
    // Each stage takes factors up to twice those of the one before, as a fine code of up to 63.
    double top = 1;
    int stage = 0;
    for (const int next : {0x1000, 0x2000, 0x2040, 0x2080, 0x20C0}) {
        top *= 2;
        stage = next;
        if (factor <= top) {
            break;
        }
    }
    return Trunc(factor * (63 / top)) | stage;
}

}  // namespace

BalsaCamera::BalsaCamera(const Fx2Edition& edition) : Fx2Camera(edition.controller, kCapture) {
    InitModelInfo(edition.info);
}

bool BalsaCamera::InitCamera() {
    if (!BeginInit()) {
        return false;
    }
    // The table resets the sensor, and with it what a slow or long exposure had set up.
    bLongExpMode = false;
    // Line length and clock are reset together, because FitClockToExposure() tells the current
    // clock from iPkg.
    iPkg = model.iPkg;
    iCMOSClk = kFastClockMHz;
    RequestClock(kFastClockMHz);
    SendCMD(request::kOutput8Bit);
    WriteInitTable();
    SensorStartup();
    // The settings from here on follow the table because its reset would undo them.
    SetGain(iGain, bAutoGain);
    SetGamma(iGamma);
    SetWB(iWB_R, iWB_B, bAutoWB);
    SetOffset(iOffset);
    SetFPSPerc(iBandwidthPerc, bAutoFPS);
    WriteSensorTable16(kAfterInitTable);
    return true;
}

// Rows go out in table order. A command row waits for the sensor's acknowledgement before the next
// is sent, and the registers listed as byte-wide are written with 8 bits instead of 16.
void BalsaCamera::WriteInitTable() {
    for (const RegTableRow& row : g_BalsaInitRegs) {
        if (row.usAddr == kRegCommand) {
            SensorCommand(row.usValue);
        } else if (std::ranges::count(kByteRegisters, row.usAddr) != 0) {
            WriteSensorTable8({row});
        } else {
            WriteSensorTable16({row});
        }
    }
}

// The command register also reports the status: the pending bit stays set until the sensor has
// finished, and the value read then is the result.
int BalsaCamera::SensorCommand(uint16_t command) {
    WriteSensorReg16(kRegCommand, command);
    for (int i = 0; i < kCommandTries; ++i) {
        uint16_t status = 0;
        ReadSensorReg16(kRegCommand, &status);
        if ((status & kCommandPending) == 0) {
            return status;
        }
    }
    return kTimedOut;
}

// Announces the starting state, sends the start command, then polls while the sensor answers busy.
// Success needs the ready state in the upper byte of the state register as well as a completed
// command.
int BalsaCamera::SensorStartup() {
    WriteSensorReg16(kRegState, kStateStarting << 8);
    if (const int status = SensorCommand(kCommandStart); status != kDone) {
        return status;
    }
    int status = kBusy;
    for (int i = 0; i < kCommandTries && status == kBusy; ++i) {
        status = SensorCommand(kCommandPoll);
    }
    if (status != kDone) {
        return status == kBusy ? kTimedOut : status;
    }
    uint16_t state = 0;
    ReadSensorReg16(kRegState, &state);
    return state >> 8 == kStateReady ? kDone : kWrongState;
}

void BalsaCamera::ProgramRegion(const Region& region) {
    StoreRegion(region);
    StoreCentredStart();
    if (b16Bit && !IsVideoInterrupted()) {
        SleepMs(200);
    }
    SendOutputDepth();
    ProgramWindow([] {}, [this] { Cam_SetResolution(); });
}

void BalsaCamera::Cam_SetResolution() {
    Log("Cam_SetResolution", "SetResolution!\n");
    // Bandwidth and exposure would change clock and line of a camera that cannot be told.
    if (!IsOpen()) {
        return;
    }
    WriteWindowStart();
    // The frame length must be set along with the window, since the line length and frame time are
    // computed from the rows plus the same blank lines.
    WriteSensorReg16(kRegFrameLines, Rows() + kBlankLines);
    WriteWindowEnd();
    SetFPSPerc(iBandwidthPerc, bAutoFPS);
    // Comes after the bandwidth, which has just changed the line length that the exposure is
    // counted in.
    SetExp(lExposure, bAutoExp);
}

// The full frame has no room to move, which counts as success. Otherwise the sensor is paused
// during a capture, so that no frame is read with only some of the four window registers changed.
// The size stays the same, so timing is left alone.
bool BalsaCamera::SetStartPos(int x, int y) {
    if (IsFullFrame()) {
        return true;
    }
    StoreStartPos(x, y, 2, 2);
    const auto bus = LockBus();
    const bool capturing = IsCaptureThreadAlive();
    if (capturing) {
        StopSensorStreaming();
    }
    WriteWindowStart();
    WriteWindowEnd();
    if (capturing) {
        StartSensorStreaming();
    }
    return true;
}

void BalsaCamera::WriteWindowStart() {
    WriteSensorReg16(kRegFirstRow, iStartY);
    WriteSensorReg16(kRegFirstColumn, iStartX);
}

void BalsaCamera::WriteWindowEnd() {
    // The end registers are inclusive: 512 rows from row 100 end at 611.
    WriteSensorReg16(kRegLastRow, iStartY + Rows() - 1);
    WriteSensorReg16(kRegLastColumn, iStartX + Columns() - 1);
}

bool BalsaCamera::SetOffset(int offset) {
    iOffset = offset;
    return WriteSensorReg16(kRegOffset, offset * kOffsetScale);
}

bool BalsaCamera::SetGain(int gain, bool isAuto) {
    StoreGain(gain, isAuto);
    return IsCaptureThreadAlive() || SetGain();
}

bool BalsaCamera::SetGain() {
    iLastGain = iGain;
    const int green = GainCode(GainFactor(iGain));
    WriteSensorReg16(kRegGreen1Gain, green);
    WriteSensorReg16(kRegGreen2Gain, green);
    // Red and blue are multiples of the green factor, so a new gain has to rewrite them too.
    return WriteRedAndBlue("SetGain");
}

// Unlike gain and exposure, this is written at once even during a capture.
bool BalsaCamera::SetWB(int red, int blue, bool isAuto) {
    StoreWB(red, blue, isAuto);
    return WriteRedAndBlue("SetRGBBalance");
}

bool BalsaCamera::WriteRedAndBlue(const char* logName) {
    const float green = GainFactor(iGain);
    // A balance of 50 matches green. With gain 24, whose factor is 3, a balance of 60 gives 3.6.
    const float red = Single(iWB_R * 0.02 * green);
    const float blue = Single(iWB_B * 0.02 * green);
    Log(logName, "Gain red:%f blue:%f Gain blue:%f\n", red, green, blue);
    WriteSensorReg16(kRegRedGain, GainCode(red));
    return WriteSensorReg16(kRegBlueGain, GainCode(blue));
}

// With 512 rows and a line of 1000 clocks this is 541 * 1000 - 210 = 540,790.
int BalsaCamera::FrameClocks() const {
    return (Rows() + kBlankLines) * iPkg - kBlankClocks;
}

// Megahertz times microseconds gives clocks. At 20 MHz, 10,000 us and 1000 clocks a line, 199,971
// clocks make 199 lines. Very short exposures can give 0.
int64_t BalsaCamera::ExposureLines() const {
    return (iCMOSClk * lExposure - kExposureLagClocks) / iPkg;
}

bool BalsaCamera::SetFPSPerc(int percent, bool isAuto) {
    // Above this exposure the slow clock's fixed line applies, so a bandwidth is neither stored
    // nor written.
    if (lExposure > kSlowFromUs) {
        return false;
    }
    const int limited = std::clamp(percent, model.iBWMin, model.iBWMax);
    // Automatic means the model's default percentage, applied once; bAutoFPS is then cleared and
    // the setting counts as manual.
    iBandwidthPerc = isAuto && !bAutoFPS ? model.iBandwidthPerc : limited;
    bAutoFPS = false;

    const size_t frameBytes = GetGeometry().FrameBytes();
    const double clocks =
        static_cast<double>(frameBytes) * iCMOSClk * 100 / kMegabytesPerSecond / iBandwidthPerc;
    // The line stretches until a frame takes as long as USB needs for it, but never drops below
    // the columns plus blanking. For 372,736 bytes in 512 rows of 728 at 20 MHz, 100 percent asks
    // for 388 clocks and gets the minimum of 938, while 40 percent gets 970.
    iPkg =
        std::max(Trunc((clocks + kBlankClocks) / (Rows() + kBlankLines)), Columns() + kBlankClocks);
    WriteSensorReg16(kRegLineLength, iPkg / 2);
    const float fps = Single(iCMOSClk * 1'000'000) / Single(FrameClocks());
    Log("SetFPSPerc", "clk:%d fps:%2.2f size:%2.2f  value:%d pkg:%x \n", iCMOSClk, fps,
        MegabytesPerSecond(frameBytes, fps), limited, iPkg);

    iExpReg = static_cast<int>(std::clamp<int64_t>(ExposureLines(), 1, kMaxLinesAfterBandwidth));
    WriteSensorReg16(kRegExposure, iExpReg);
    return true;
}

bool BalsaCamera::SetExp(int64_t us, bool isAuto) {
    StoreExposure(us, isAuto);
    if (IsCaptureThreadAlive()) {
        return true;
    }
    // This has to come first, because SetExp() returns at once while long-exposure mode is on.
    LeaveLongExpModeIfShort();
    return SetExp();
}

bool BalsaCamera::SetExp() {
    if (bLongExpMode) {
        return true;
    }
    // The line count below depends on the clock and line length that this may change.
    FitClockToExposure();
    lLastExp = lExposure;
    iExpReg = static_cast<int>(std::max<int64_t>(ExposureLines(), 1));
    Log("SetExp", "set exp:0x%x mode:%d timeus:%d\n", iExpReg, bLongExpMode, lExposure);
    if (iExpReg <= kMaxExposureLines) {
        return WriteSensorReg16(kRegExposure, iExpReg);
    }
    // The register cannot hold the real count, so it gets a fixed one, and bLongExpMode makes the
    // capture loop time the exposure. With 4095-clock lines at 10 MHz, the limit would be about
    // 26.8 s.
    WriteSensorReg16(kRegExposure, kLongExposureLines);
    bLongExpMode = true;
    SleepMs(100);
    Log("SetExp", "-----Enter long exp mode\n");
    return true;
}

void BalsaCamera::FitClockToExposure() {
    const bool slow = lExposure >= kSlowFromUs;
    // Nothing to do when the clock already suits the exposure, so repeated calls on the same side
    // of 600 ms neither request the clock again nor overwrite the saved line length.
    if (slow == (iPkg == kSlowLineClocks)) {
        return;
    }
    Log("SetExp", slow ? "exp > 600ms Set slowest speed\n" : "exp < 500ms recover speed\n");
    iCMOSClk = slow ? kSlowClockMHz : kFastClockMHz;
    RequestClock(iCMOSClk);
    if (slow) {
        usSavedPkg = iPkg;
        iPkg = kSlowLineClocks;
    } else {
        SetFPSPerc(iBandwidthPerc, bAutoFPS);
        iPkg = usSavedPkg;
    }
    WriteSensorReg16(kRegLineLength, iPkg);
}

// The clock stays slow until SetExp() comes to it.
void BalsaCamera::LeaveLongExpModeIfShort() {
    // The count is taken with the slow clock and long line still in force, so it tells whether the
    // exposure now fits the register under those settings.
    if (!bLongExpMode || ExposureLines() >= kMaxExposureLines) {
        return;
    }
    LogCapture("-----Exit long exp mode\n");
    LongExpOff();
    SleepMs(100);
    WriteSensorReg16(kRegExposure, static_cast<uint32_t>(ExposureLines()));
    lLastExp = 0;
    bLongExpMode = false;
}

}  // namespace oru

/*
 * Drives the Almond, Cedar and Birch cameras with one set of methods, taking whatever differs
 * between them from the edition record. Readout() picks the active readout mode from the binning
 * and high-speed state, and the window, gain, frame length and sensor start all go by its answer,
 * so that state has to be stored before they run. ProgramRegion sets up a new window and then
 * renews the timing and the gain. During capture, StartSensor and StopSensor switch the operation
 * register, and RunLongExposure borrows that register for one exposure and then restores it.
 */
#include "cameras/acacia/almond_camera.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "cameras/common/gain_curve.h"

namespace oru {

using namespace almond;

namespace {

// The one bin that the sensor does itself; the other bins use an unbinned readout.
constexpr int kSensorBin = 3;

constexpr LinkTiming LinkOf(const AlmondEdition& edition) {
    return {.minClock = edition.info.iCMOSClk,
            .usb3Const = edition.usb3Const,
            .usb3AutoPerc = 80,
            .outputRateText = edition.outputRateText};
}

constexpr CaptureProfile CaptureOf(const AlmondEdition& edition) {
    return {.longFrameWaitMs = 2000,
            .longWaitCoversPeriod = true,
            .lowersBandwidth = edition.lowersBandwidth};
}

// From about half at 1, through unity at 50, to about double at 99.
float BalanceDecibels(int setting) {
    // Both branches give 1.0 at 50, so the scale has no jump there. A setting of 99 gives 1.98, or
    // 5.9 dB, and 1 gives 0.51, or -5.8 dB.
    const float ratio = setting > 50 ? Single(setting) / 50.0F : Single(setting) / 100.0F + 0.5F;
    return 20.0F * std::log10(ratio);
}

// `gain` is in tenths of a decibel. The amplifier cannot attenuate.
int ColourGainCode(int gain, float balanceDecibels) {
    // The balance is in whole decibels and the gain in tenths, hence the factor of 10. A negative
    // sum, such as a gain of 20 with a balance of -5.8 dB, has no code of its own and is held at
    // 0.
    return std::max(AnalogueGainCode(balanceDecibels * 10.0F + Single(gain), 4095), 0);
}

// The FPGA's multiplier, in quarters.
int DigitalGainCode(int gain) {
    // A gain of 0 gives 4, which is unity, and 60 (6 dB) gives 7.98, cut to 7. The limit of 255 is
    // reached at about 36 dB; gain beyond that has no effect.
    return std::min(Trunc(4.0F * std::pow(10.0F, Single(gain) / 10.0F / 20.0F)), 255);
}

constexpr Shutter ShutterFor(int64_t us, int frameTimeUs, int frameLines, float lineTimeUs) {
    constexpr int kStretchedStart = 5;
    constexpr int kLinesForLessThanOne = 5;
    const int lines = Trunc(Single(us) / lineTimeUs);
    if (us > frameTimeUs) {
        return {std::min(lines, kMaxFrameLines), kStretchedStart};
    }
    return {frameLines, frameLines - (lines == 0 ? kLinesForLessThanOne : lines)};
}

}  // namespace

// The base class is built before `edition` is set, so its arguments come from `record`. Only a
// reference is kept, so the record must outlive the camera.
AlmondCamera::AlmondCamera(const AlmondEdition& record)
    : FpgaCamera(record.info, LinkOf(record), CaptureOf(record)), edition(record) {
    iBandwidthConst = link.usb2Const;
}

bool AlmondCamera::InitSensorAndFpga() {
    WriteSensorTable8(edition.initTable);
    ResetFpga();
    // A failed FPGA test ends the initialisation before cooling or any image control has been
    // started.
    if (!TestAndSetUpFpga()) {
        return false;
    }
    StartCooling();

    ReapplyImageControls();
    SetCMOSClk();
    StartTiming();
    if (edition.standsByAfterInit) {
        WriteSensorReg8(kRegOperation, kStandby);
    }
    return true;
}

const AlmondReadout& AlmondCamera::Readout() const {
    // Binning takes precedence over high speed. An edition without a high-speed mode stays with
    // the normal one even when the flag is set, so the empty optional is never dereferenced.
    if (IsHardwareBinActive()) {
        return edition.bin3;
    }
    return edition.highSpeed && IsHighSpeedReadout() ? *edition.highSpeed : edition.normal;
}

void AlmondCamera::ProgramRegion(const Region& region) {
    // Comes first because Readout(), which the later steps consult, depends on the stored bin and
    // format.
    StoreRegion(region);
    CentreWindow();
    Set16Bit(Readout().fullDepth);
    Cam_SetResolution();
    SetCMOSClk();
    ReapplyTiming();
    // The gain is split at the new mode's analogue limit, so it is written again even though the
    // setting is the same. On the Birch the limit falls from 240 to 180 at bin 3.
    SetGain(iGain, bAutoGain);
}

bool AlmondCamera::SetStartPos(int x, int y) {
    constexpr int kStepY = 2;
    // Steps of 6 and 4 keep the start even after a sensor bin of 3 or 1. On the Almond at hardware
    // bin 3, x = 100 becomes 96 and is written as 96 / 3 + 2 = 34.
    const int stepX = iBin == kSensorBin ? 6 : 4;
    StoreStartPos(x, y, stepX, kStepY);
    Log("SetStartPos", "SetStartPos: x:%d y:%d\n", std::max(x, 0) / stepX * stepX,
        std::max(y, 0) / kStepY * kStepY);

    const AlmondReadout& readout = Readout();
    SetFPGAStartX(iStartX / GetGeometry().sensorBin + readout.fpgaStartX);
    WriteWithOutputHeld(kRegWindowStart, iStartY + readout.firstSensorLine);
    return true;
}

void AlmondCamera::Cam_SetResolution() {
    Log("Cam_SetResolution", "SetResolution %d * %d!\n", Columns(), Rows());
    const AlmondReadout& readout = Readout();
    // Stored here so that ReapplyTiming, which ProgramRegion calls afterwards, finds the limit of
    // the new mode.
    iPkgMin = readout.minLineClocks;
    SetFPGAStartY(readout.fpgaStartY);
    WriteSensorTable8(readout.table);
    WriteSensorField(kRegWindowLines, Rows() + edition.windowMarginLines);
    if (edition.writesWidthFirst) {
        SetFPGAWidth(Columns());
        SetFPGAHeight(Rows());
    } else {
        SetFPGAHeight(Rows());
        SetFPGAWidth(Columns());
    }
}

bool AlmondCamera::SetHighSpeedMode(bool on) {
    if (edition.highSpeed) {
        return SwitchHighSpeedWithOffset(on);
    }
    // Without such a readout the flag is just remembered; nothing is written to the hardware and
    // the call succeeds.
    bHighSpeed = on;
    return true;
}

bool AlmondCamera::SetGain(int gain, bool isAuto) {
    StoreGain(gain, isAuto);
    // The amplifier takes what it can and the FPGA the rest. A gain of 300 with a limit of 240
    // leaves 60, for a digital code of 7, or 1.75 times.
    const int analogue = std::min<int>(iGain, Readout().analogueLimit);
    const int digital = DigitalGainCode(iGain - analogue);
    const float redDecibels = BalanceDecibels(iWB_R);
    const float blueDecibels = BalanceDecibels(iWB_B);
    const int red = ColourGainCode(analogue, redDecibels);
    const int green = ColourGainCode(analogue, 0);
    const int blue = ColourGainCode(analogue, blueDecibels);

    // On these cameras the first channel gain applies to all colours.
    SetFPGAChannelAdjust(digital, kUnityGain, kUnityGain, kUnityGain);
    const LevelRegisters& levels = edition.levels;
    WriteSensorField(levels.blue, blue);
    WriteSensorField(levels.red, red << levels.redShift);
    WriteSensorField(levels.firstGreen, green);
    WriteSensorField(levels.secondGreen, green);
    Log("SetGain", "Gain digital:%d R:%3.2f B:%3.2f G:%d R:%d B:%d\n", digital, redDecibels,
        blueDecibels, green, red, blue);
    return true;
}

bool AlmondCamera::SetWB(int red, int blue, bool isAuto) {
    StoreWB(red, blue, isAuto);
    // The balance is part of each colour's analogue gain, so SetGain has to work out all the codes
    // again.
    return SetGain(iGain, bAutoGain);
}

bool AlmondCamera::SetOffset(int offset) {
    return SetTwoByteOffset(offset, edition.levels.offsetLow);
}

int AlmondCamera::FrameLines() const {
    // The binned modes of some editions need several line periods for a row: 1000 rows on the
    // Cedar at bin 3 take 1000 * 2 + 14 = 2014 lines.
    return Rows() * Readout().linesPerRow + edition.blankLines;
}

void AlmondCamera::ProgramLineLength(int percent) {
    FitLineLength();
    WriteFpgaLineLength();
    LogLineLength(percent, Rows() + edition.blankLines);
}

bool AlmondCamera::SetExp(int64_t us, bool isAuto) {
    StoreExposure(us, isAuto);
    // The long-exposure mode and the frame time have to be settled before the shutter is worked
    // out from them.
    FollowLongExpMode();
    CalcMaxFPS();

    const Shutter shutter = ShutterFor(SensorExposureUs(), iFrameTimeUs, FrameLines(), LineTime());
    iExpReg = shutter.frameLines - shutter.startLine;
    Log("SetExp", "VMAX:0x%x SSH1:0X%x mode:%d timeus:%d\n", shutter.frameLines, shutter.startLine,
        bLongExpMode, lExposure);
    if (edition.logsFrameTime) {
        Log("SetExp", "1f:%ld xfer:%ld pkg:%d \n", iFrameTimeUs, iXferTimeUs, iPkg);
    }
    SetFPGAVMAX(shutter.frameLines);
    WriteSensorField(kRegShutterStart, shutter.startLine);
    return true;
}

void AlmondCamera::FollowLongExpMode() {
    const bool isLong = lExposure >= kLongExposureUs;
    // Acts only when the mode changes, so repeated exposures of the same kind do not write the
    // bits again.
    if (isLong == bLongExpMode) {
        return;
    }
    if (!isLong) {
        Log("SetExp", "-----Exit long exp mode\n");
        SetFPGABits(fpga::kLongExposure, !bUSB3Host);  // it stays set on a USB 2 host
        ClearFPGABits(fpga::kTriggered);
        bLongExpMode = false;
    } else if (edition.setsTriggeredBitFirst) {
        EnterLongExpMode({fpga::kTriggered, fpga::kLongExposure});
    } else {
        EnterLongExpMode();
    }
}

void AlmondCamera::PrepareStream() {
    if (edition.stopsStreamLate) {
        // Only notes that the stream is still to be prepared; StartStream then does it, once, as
        // the exchange there clears the note.
        streamToPrepare = true;
    } else {
        FpgaCamera::PrepareStream();
    }
}

// Only the first start of a thread may stop the stream first: a restart follows its stop.
void AlmondCamera::StartStream() {
    if (std::exchange(streamToPrepare, false)) {
        FpgaCamera::PrepareStream();
    }
    FpgaCamera::StartStream();
}

void AlmondCamera::StartSensor() {
    WriteSensorReg8(kRegOperation, Readout().streaming);
    // The sensor gets 10 ms to begin streaming before its output is let through. StopSensor goes
    // the other way and holds the output before standby.
    SleepMs(10);
    ClearFPGABits(fpga::kOutputHeld);
}

void AlmondCamera::StopSensor() {
    SetFPGABits(fpga::kOutputHeld);
    WriteSensorReg8(kRegOperation, kStandby);
}

// The value is written back, so a failed read must not change the readout mode.
uint8_t AlmondCamera::ReadOperation() {
    uint8_t operation = 0;
    const bool answered = ReadSensorReg8(kReadAccess | kRegOperation, &operation);
    return answered ? operation : Readout().streaming;
}

void AlmondCamera::RunLongExposure(LongExposure& exposure) {
    // Without a frame buffer a different line length applies while the exposure runs, and `iPkg`
    // is put back before the readout.
    if (!bDDRBuffer) {
        SetFPGAPkg(edition.longExpLineClocks);
    }
    SetFPGABits(fpga::kSoftTrigger);
    SleepMs(250);
    const uint8_t operation = ReadOperation();
    // The bit is added to the value just read, and that same value is written back at the end, so
    // the readout mode survives.
    WriteSensorReg8(kRegOperation, operation | kLongExposureBit);
    SleepMs(50);
    SetFPGABits(fpga::kSensorIdle);

    exposure.LogWait();
    exposure.Retake();
    exposure.WaitAllBut(400);

    if (!bDDRBuffer) {
        const auto bus = LockBus();  // a new bandwidth's line length must be the last one written
        SetFPGAPkg(iPkg);
    }
    // The steps are undone in reverse order: idle bit, operation register, software trigger. The
    // waits between them are part of the sequence.
    ClearFPGABits(fpga::kSensorIdle);
    SleepMs(100);
    WriteSensorReg8(kRegOperation, operation);
    SleepMs(10);
    ClearFPGABits(fpga::kSoftTrigger);
}

}  // namespace oru

/*
 * Drives the sensors of the Quince family through one shared sequence, with registers and tables
 * taken from the QuinceSensor it was built with. The current mode is the state that ties the steps
 * together: InitSensorMode picks it, and it then supplies the shortest line, the extra rows of a
 * frame and the FPGA's first row. For that reason a new region settles the mode first, then the
 * window, and the timing last. Frame and shutter are reckoned in image rows, and SetExp turns them
 * into sensor lines.
 */
#include "cameras/poplar/quince_base.h"

#include <algorithm>

namespace oru {

using namespace quince;

namespace {

// Behind a frame buffer the sensor's own part of a long exposure is a frame time plus this.
constexpr int kLongExposureExtraUs = 10'000;
constexpr int kShutterMargin = 6;  // lines between the exposure's start and either end of the frame
constexpr float kSensorClocksPerFpgaClock = 1.85625F;
constexpr int kHighGainFrom = 80;  // the high conversion gain then does this much of the gain

const QuinceMode& StartMode(const QuinceSensor& sensor) {
    return sensor.start ? *sensor.start : sensor.normal;
}

// Binning wins over high speed, and a sensor without a high-speed mode falls back to normal.
// Binning on a sensor without a binned mode throws, since value() finds nothing.
const QuinceMode& ModeFor(const QuinceSensor& sensor, bool sensorBins, bool highSpeed) {
    if (sensorBins) {
        return sensor.binned.value();
    }
    return highSpeed && sensor.highSpeed ? *sensor.highSpeed : sensor.normal;
}

}  // namespace

// Both sensor and mode refer into the edition, which must outlive the camera. The mode is
// initialised from sensor, so sensor has to stay declared before it.
QuinceBase::QuinceBase(const QuinceEdition& edition)
    : FpgaCamera(edition.info,
                 {.usb3Const = 381'000,
                  .ratesFrameBytes = edition.sensor.ratesFrameBytes,
                  .ratePerMillion = true,
                  .logsPerMillion = true},
                 {}),
      sensor(edition.sensor),
      mode(&StartMode(sensor)) {}

bool QuinceBase::InitSensorAndFpga() {
    PowerUpSensor();
    ResetFpga();
    LongExpOff();
    // A failure here ends start-up before cooling and the image controls have begun.
    if (!TestAndSetUpFpga()) {
        return false;
    }
    WriteUnityChannelGains();
    StartCooling();

    ReapplyImageControls();
    SetCMOSClk();
    InitSensorMode();
    StartTiming();
    StopSensor();
    return true;
}

void QuinceBase::PowerUpSensor() {
    const SensorHold hold(*this, kRegHold);
    WriteSensorTable8(sensor.initTable);
    WriteSensorReg8(kRegMasterStop, 1);
    WriteSensorTable8(StartMode(sensor).table);
    WriteSensorTable8(StartMode(sensor).depthTable);
}

void QuinceBase::InitSensorMode() {
    Log("InitSensorMode", "HardwareBin:%d Bin:%d b16Bit:%d\n", bHardwareBin, iBin, b16Bit);
    mode = &ModeFor(sensor, IsHardwareBinActive(), bHighSpeed);
    iPkgMin = mode->minLineClocks;
    const SensorHold hold(*this, kRegHold);
    WriteSensorTable8(mode->table);
    WriteFpgaFormat(mode->fullDepth);
    WriteSensorTable8(mode->depthTable);
}

bool QuinceBase::SetHighSpeedMode(bool on) {
    bHighSpeed = on;
    return true;
}

void QuinceBase::ProgramRegion(const Region& region) {
    // Taken before StoreRegion replaces the old format and binning.
    const bool newMode = region.format != iImgFormat || region.bin != iBin;
    StoreRegion(region);
    if (newMode) {
        InitSensorMode();
    }
    Log("SetResolution", "SetResolution: sPx:%d, sPy:%d, w:%d, h:%d, bin:%d \n", iStartX, iStartY,
        iWidth, iHeight, iBin);
    PlaceWindow();
    Set16Bit(!bHighSpeed);
    Cam_SetResolution();
    SetCMOSClk();
    ReapplyTiming();
}

void QuinceBase::Cam_SetResolution() {
    WriteWindowSize();
    WriteFpgaSize();
}

void QuinceBase::WriteFpgaStart(int column) {
    SetFPGAStartX(column);
    SetFPGAStartY(mode->iFPGAStartY);
}

void QuinceBase::WriteFpgaFrameSize() {
    // The FPGA is given the frame in units of four bytes.
    SetFPGAFrameSize(static_cast<uint32_t>(GetGeometry().FrameBytes() / 4));
}

void QuinceBase::WriteSensorStart(int x, int y) {
    WriteSensorReg8(sensor.regs.windowMode, IsHardwareBinActive() ? kWindowedAndBinned : kWindowed);
    WriteSensorField(sensor.regs.windowX, x);
    WriteSensorField(sensor.regs.windowY, y);
}

void QuinceBase::WriteSensorSize(int width, int height) {
    WriteSensorField(sensor.regs.windowWidth, width);
    WriteSensorField(sensor.regs.windowHeight, height);
}

bool QuinceBase::SetGain(int gain, bool isAuto) {
    StoreGain(gain, isAuto);
    const bool highGain = sensor.hasHighGain && iGain >= kHighGainFrom;
    const SensorHold hold(*this, kRegHold);
    if (sensor.hasHighGain) {
        WriteSensorReg8(sensor.regs.highGain, highGain);
    }
    // With the high gain on, its 80 comes off before the division by 3: 79 gives 26, 80 gives 0
    // and 200 gives 40. On a sensor without it, 200 gives 66.
    return WriteSensorField(sensor.regs.gain, (iGain - (highGain ? kHighGainFrom : 0)) / 3);
}

bool QuinceBase::SetOffset(int offset) {
    // Kept within the model's range, so iOffset can differ from the argument.
    iOffset = std::clamp(offset, model.offset.iMin, model.offset.iMax);
    const SensorHold hold(*this, kRegHold);
    return WriteSensorField(sensor.regs.offset, iOffset);
}

void QuinceBase::ProgramLineLength(int percent) {
    FitLineLength();
    const int sensorClocks = Trunc(Single(iPkg.Get()) * kSensorClocksPerFpgaClock);
    Log("SetFPSPerc", "Sensor HMAX:0X%x \n", sensorClocks);
    {
        const SensorHold hold(*this, kRegHold);
        WriteSensorField(sensor.regs.lineClocks, sensorClocks);
    }
    WriteFpgaLineLength();
    LogLineLength(percent, FrameLines() * sensor.linesPerRow);
}

void QuinceBase::CalcFrameTime() {
    iFrameTimeUs = Trunc(RowTime() * Single(FrameLines()));
    CalcXferTime();
}

// In rows of the image.
Shutter QuinceBase::ShutterFor(int64_t exposureUs) const {
    const int rows = Trunc(Single(exposureUs) / RowTime());
    if (exposureUs > iFrameTimeUs) {
        return {std::min(rows + kShutterMargin, kMaxFrameLines), kShutterMargin};
    }
    const int frameLines = ShutterFrameLines();
    return {frameLines, std::max(frameLines - rows - kShutterMargin, kShutterMargin)};
}

bool QuinceBase::SetExp(int64_t us, bool isAuto) {
    BeginSetExp(us, isAuto);

    const Shutter shutter = ShutterFor(SensorExposureUs(kLongExposureExtraUs));
    const int frameLines = shutter.frameLines * sensor.linesPerRow;
    const int startLine = shutter.startLine * sensor.linesPerRow;
    // Takes off the margin at the frame's end: with one line to a row, 1000 - 894 - 6 gives back
    // the 100 rows.
    iExpReg = frameLines - startLine - kShutterMargin;
    LogShutter(frameLines, startLine, RowTime());
    SetFPGAVMAX(frameLines);
    Log("SetExp", "SSH1:0X%x \n", startLine);

    const SensorHold hold(*this, kRegHold);
    if (sensor.takesFrameLines) {
        WriteSensorField(sensor.regs.frameLines, frameLines);
    }
    return WriteSensorField(sensor.regs.shutterStart, startLine);
}

void QuinceBase::StartSensor() {
    WriteSensorReg8(kRegClearedToWake, 0);
    WriteSensorReg8(kRegStandby, 0);
    // Gives the sensor 30 ms after standby before its output is released.
    SleepMs(30);
    ClearFPGABits(fpga::kOutputHeld);
}

void QuinceBase::StopSensor() {
    SetFPGABits(fpga::kOutputHeld);
    WriteSensorReg8(kRegStandby, 1);
}

void QuinceBase::RunLongExposure(LongExposure& exposure) {
    constexpr int kRecoveryMs = 200;
    SleepMs(25);
    SetFPGABits(fpga::kSoftTrigger);
    exposure.LogWait(sensor.waitLog);
    // Leaves the last 200 ms for recovery: the sensor is taken out of idle, that time passes, and
    // only then is the trigger cleared. A wait too short to reach step 3 or 4 leaves that idle bit
    // unset.
    exposure.WaitAllBut(kRecoveryMs, [this](int step) {
        if (step == 3) {
            SetFPGABits(fpga::kSensorIdle);
        } else if (step == 4 && sensor.idlesInLongExposure) {
            SetFPGABits(fpga::kLongExpIdle);
        }
    });
    ClearFPGABits(fpga::kSensorIdle);
    SleepMs(kRecoveryMs);
    ClearFPGABits(fpga::kLongExpIdle);
    ClearFPGABits(fpga::kSoftTrigger);
}

}  // namespace oru

/*
 * Programs the Yew sensor and the FPGA behind it through register writes: the tables at power-up,
 * the window's position and size, gain, black level, and the steps between running, standby and
 * low power. The window methods take their figures from the current SensorMode and bin, so they
 * have to run again after either changes. Gain and position are first stored, then read back from
 * iGain, iStartX and iStartY, so the registers follow the stored values and not the raw arguments.
 */
#include "cameras/poplar/yew_camera.h"

#include "cameras/poplar/staged_gain.h"
#include "cameras/poplar/yew_registers.h"

namespace oru {

using namespace yew;

namespace {

constexpr int kHighRangeFrom = 100;
constexpr int kAnalogueLimit = 460;
constexpr int kRestStep = 1;

}  // namespace

YewCamera::YewCamera(const ModeTableEdition& edition)
    : SyncedCamera(edition, kModeCommonTable, kRestStep) {}

void YewCamera::PowerUpSensor() {
    WriteSensorTable8(kInitTable);
    WriteSensorTable8(kAfterInitTable);
}

bool YewCamera::SetStartPos(int x, int y) {
    const SensorMode& mode = Mode();
    StoreStartPos(x, y, 4, mode.startYStep);
    // The FPGA counts binned columns: an iStartX of 96 at a sensor bin of 3 gives 32.
    SetFPGAStartX(IsHardwareBinActive() ? iStartX / SensorBin() : 0);
    SetFPGAStartY(mode.fpgaStartY);
    WriteSensorReg8(kRegRowCrop, 1);
    WriteSensorReg8(kRegColumnCrop, 1);
    // The sensor takes its start in units of 16 columns, and the division drops the rest: 96 gives
    // 6, and so does 100.
    WriteSensorField(kRegWindowX, iStartX / 16);
    WriteSensorField(kRegWindowY, iStartY + mode.firstImageRow);
    return true;
}

void YewCamera::Cam_SetResolution() {
    WriteSensorReg8(kRegWidthMode, 2);
    WriteSensorField(kRegWindowWidth, Columns());
    WriteFpgaFrameSize();
    WriteSensorField(kRegWindowHeight, Rows() + (SensorBin() == 3 ? 5 : 2));
    WriteFpgaSize();
}

bool YewCamera::SetGain(int gain, bool isAuto) {
    StoreGain(gain, isAuto);
    const StagedGain stages = SplitGain(iGain, kHighRangeFrom, kAnalogueLimit);
    const GainBand band = GainBandOf(iGain);
    WriteSensorField(kRegAnalogueGain, stages.analogueCode);
    WriteSensorReg8(kRegDigitalGain, stages.digitalCode);
    WriteSensorReg8(kRegGainRange, band.range);
    WriteSensorReg8(kRegGainTuning, band.tuning);
    WriteSensorTable8(band.isTop ? kTopGainTable : kLowerGainTable);
    return true;
}

bool YewCamera::SetOffset(int offset) {
    iOffset = offset;
    WriteSensorField(kRegBlackLevel, offset * 10);
    return WriteSensorField(kRegBlackLevelCopy, offset * 10);
}

void YewCamera::StartSensor() {
    WriteSensorReg8(kRegPower, kSensorPowerOn);
    WriteSensorReg8(kRegControl, 0);
    // The output is released last, once the sensor has left standby. StopSensor mirrors this and
    // holds the output first.
    ClearFPGABits(fpga::kOutputHeld);
}

void YewCamera::StopSensor() {
    SetFPGABits(fpga::kOutputHeld);
    WriteSensorReg8(kRegControl, kStandbyBit);
}

void YewCamera::RestSensor() {
    WriteSensorReg8(kRegPower, kSensorPowerLow);
}

void YewCamera::ResumeSensor() {
    WriteSensorReg8(kRegPower, kSensorPowerOn);
    // Full power needs time to settle before the caller goes on.
    SleepMs(100);
}

}  // namespace oru

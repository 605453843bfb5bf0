/*
 * Turns window, gain, offset and power requests into register writes for the sensor, with the FPGA
 * set to match. Addresses of the window, power and black level come from a RedwoodRegisterMap, so
 * that a sensor with the same registers elsewhere can reuse the code, while SetGain writes to
 * fixed addresses. The current mode decides how a window is cut: in modes that send whole rows,
 * the FPGA drops the columns on the left. SyncedCamera decides when the sensor rests and resumes.
 */
#include "cameras/poplar/redwood_camera.h"

#include "cameras/poplar/redwood_registers.h"
#include "cameras/poplar/staged_gain.h"

namespace oru {

using namespace redwood;

namespace {

// The sensor goes to low power at step 3; SyncedCamera then idles the FPGA at steps 4 and 5.
constexpr int kRestStep = 3;
constexpr int kLeadingColumns = 24;  // that the sensor sends before its window

constexpr RedwoodRegisterMap kRegisterMap{
    .initTable = kInitTable,
    .afterInitTable = kAfterInitTable,
    .power = kRegPower,
    .rowCrop = kRegRowCrop,
    .columnCrop = kRegColumnCrop,
    .widthMode = kRegWidthMode,
    .windowX = kRegWindowX,
    .windowY = kRegWindowY,
    .windowWidth = kRegWindowWidth,
    .windowHeight = kRegWindowHeight,
    .blackLevel = kRegBlackLevel,
    .blackLevelCopy = kRegBlackLevelCopy,
};

}  // namespace

RedwoodCamera::RedwoodCamera(const ModeTableEdition& edition)
    : RedwoodCamera(edition, kRegisterMap) {}

// The map is kept by reference and must outlive the camera. Its initTable also goes to
// SyncedCamera, which sends it again before each mode's table.
RedwoodCamera::RedwoodCamera(const ModeTableEdition& edition, const RedwoodRegisterMap& registerMap)
    : SyncedCamera(edition, registerMap.initTable, kRestStep), regs(registerMap) {}

void RedwoodCamera::PowerUpSensor() {
    SleepMs(10);
    WriteSensorTable8(regs.initTable);
    WriteSensorTable8(regs.afterInitTable);
}

bool RedwoodCamera::SetStartPos(int x, int y) {
    const SensorMode& mode = Mode();
    StoreStartPos(x, y, 16, mode.startYStep);
    Log("SetStartPos", "SetStartPos X:%d Y:%d\n", iStartX, iStartY);
    SetFPGAStartY(mode.fpgaStartY);
    // The FPGA counts binned columns: in bin 2, a start of 960 gives 18 + 960 / 2 = 498.
    SetFPGAStartX(mode.fpgaStartX + (mode.sendsWholeRows ? iStartX / SensorBin() : 0));
    WriteSensorReg8(regs.columnCrop, mode.sendsWholeRows ? 0 : 1);
    WriteSensorReg8(regs.rowCrop, 1);
    // Exact, because StoreStartPos was given a step of 16: a start of 96 is written as 6.
    WriteSensorField(regs.windowX, iStartX / 16);
    WriteSensorField(regs.windowY, iStartY + mode.firstImageRow);
    return true;
}

void RedwoodCamera::Cam_SetResolution() {
    Log("Cam_SetResolution", "SetResolution!\n");
    const bool wholeRows = Mode().sendsWholeRows;
    WriteSensorReg8(regs.rowCrop, 1);
    WriteFpgaFrameSize();
    WriteSensorReg8(regs.widthMode, wholeRows ? 0 : 4);
    WriteSensorField(regs.windowHeight, Rows() + (wholeRows ? 2 : 0));
    WriteSensorField(regs.windowWidth, Columns() + kLeadingColumns);
    WriteFpgaSize();
}

bool RedwoodCamera::SetGain(int gain, bool isAuto) {
    StoreGain(gain, isAuto);
    // A gain of 150 is in the high range, which makes up 100 of it and leaves 50, or 5 dB, to the
    // analogue code.
    const StagedGain stages = SplitGain(iGain, kHighRangeFrom, kAnalogueLimit);
    WriteSensorField(kRegAnalogueGain, stages.analogueCode);
    WriteSensorField(kRegAnalogueGainCopy, stages.analogueCode);
    WriteSensorReg8(kRegGainRange, stages.highRange ? 1 : 0);
    WriteSensorReg8(kRegDigitalGain, stages.digitalCode);
    return true;
}

bool RedwoodCamera::SetOffset(int offset) {
    iOffset = offset;
    // Multiplies before it divides, to lose less: an offset of 10 gives 62 when binned and 100
    // otherwise.
    const int level = IsHardwareBinActive() ? offset * 100 / 16 : offset * 10;
    WriteSensorField(regs.blackLevel, level);
    return WriteSensorField(regs.blackLevelCopy, level);
}

void RedwoodCamera::StartSensor() {
    WriteSensorReg8(regs.power, kSensorPowerOn);
    WakeSensor();
}

// The FPGA's output is held before the sensor loses power and goes to standby. StartSensor has to
// restore full power, since RestSensor lowers it here.
void RedwoodCamera::StopSensor() {
    SetFPGABits(fpga::kOutputHeld);
    RestSensor();
    SetSensorStandby(true);
}

void RedwoodCamera::RestSensor() {
    WriteSensorReg8(regs.power, kSensorPowerLow);
}

void RedwoodCamera::ResumeSensor() {
    WriteSensorReg8(regs.power, kSensorPowerOn);
    SleepMs(100);
}

}  // namespace oru

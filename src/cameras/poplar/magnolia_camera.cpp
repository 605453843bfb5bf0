/*
 * Programs the Magnolia sensor's window, gain and black level, and supplies the register tables
 * for its start, stop, rest and long exposure as steps for the base classes to call. The window's
 * geometry comes from the current SensorMode, so start position and size must be written again
 * when the mode changes.
 */
#include "cameras/poplar/magnolia_camera.h"

#include <algorithm>

#include "cameras/poplar/magnolia_registers.h"
#include "cameras/poplar/staged_gain.h"

namespace oru {

using namespace magnolia;

namespace {

constexpr int kHighRangeFrom = 140;
constexpr int kAnalogueLimit = 440;
constexpr int kRestStep = 1;

}  // namespace

MagnoliaCamera::MagnoliaCamera(const ModeTableEdition& edition)
    : SyncedCamera(edition, kModeCommonTable, kRestStep) {}

void MagnoliaCamera::PowerUpSensor() {
    WriteSensorTable8(kInitTable);
}

bool MagnoliaCamera::SetStartPos(int x, int y) {
    const SensorMode& mode = Mode();
    StoreStartPos(x, y, 4, mode.startYStep);
    // iStartX counts unbinned columns, the FPGA those that the sensor sends: at sensor bin 2 a
    // start of 100 becomes 4 + 50 = 54.
    SetFPGAStartX(mode.fpgaStartX + iStartX / SensorBin());
    SetFPGAStartY(mode.fpgaStartY);
    WriteSensorReg8(kRegRowCrop, 1);
    WriteSensorField(kRegWindowY, iStartY + mode.firstImageRow);
    return true;
}

void MagnoliaCamera::Cam_SetResolution() {
    const bool sensorBins = IsHardwareBinActive();
    // The window has a least height, but the frame size counts only the rows asked for.
    const int rows = std::max(Rows(), sensorBins ? 6 : 4);
    WriteSensorReg8(kRegRowCrop, 1);
    WriteFpgaFrameSize();
    // The register counts pairs of rows, with 7 more while the sensor bins: 2020 rows are written
    // as 1010, or as 1017 when binned.
    WriteSensorField(kRegWindowHeight, rows / 2 + (sensorBins ? 7 : 0));
    SetFPGAHeight(rows);
    SetFPGAWidth(Columns());
}

bool MagnoliaCamera::SetGain(int gain, bool isAuto) {
    StoreGain(gain, isAuto);
    const StagedGain stages = SplitGain(iGain, kHighRangeFrom, kAnalogueLimit);
    WriteSensorReg8(kRegGainRange, stages.highRange ? 1 : 0);
    WriteSensorField(kRegAnalogueGain, stages.analogueCode);
    WriteSensorField(kRegAnalogueGainCopy, stages.analogueCode);
    WriteSensorReg8(kRegDigitalGain, stages.digitalCode);
    return true;
}

bool MagnoliaCamera::SetOffset(int offset) {
    iOffset = offset;
    return WriteSensorField(kRegBlackLevel, offset * 8);
}

void MagnoliaCamera::StartSensor() {
    WriteSensorTable8(kStartTable);
    ClearFPGABits(fpga::kOutputHeld);
}

void MagnoliaCamera::StopSensor() {
    WriteSensorTable8(kStopTable);
    SetFPGABits(fpga::kOutputHeld);
}

// The base class's step has to stay between the two tables: the first prepares the sensor, the
// second belongs to an exposure that has begun.
void MagnoliaCamera::BeginLongExposure() {
    WriteSensorTable8(kBeforeLongExpTable);
    SyncedCamera::BeginLongExposure();
    WriteSensorTable8(kLongExpBegunTable);
}

void MagnoliaCamera::RestSensor() {
    WriteSensorTable8(kRestTable);
}

void MagnoliaCamera::ResumeSensor() {
    WriteSensorTable8(kResumeTable);
}

}  // namespace oru

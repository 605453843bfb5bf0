#include "cameras/poplar/chestnut_camera.h"

#include "cameras/poplar/chestnut_registers.h"
#include "cameras/poplar/staged_gain.h"

namespace oru {

using namespace chestnut;

namespace {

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

ChestnutCamera::ChestnutCamera(const ModeTableEdition& edition)
    : RedwoodCamera(edition, kRegisterMap) {}

bool ChestnutCamera::SetGain(int gain, bool isAuto) {
    StoreGain(gain, isAuto);
    const StagedGain stages = SplitGain(iGain, kHighRangeFrom, kAnalogueLimit);
    const GainBand band = GainBandOf(iGain);
    WriteSensorReg8(kRegGainRange, band.range);
    WriteSensorReg8(kRegGainTuning, band.tuning);
    WriteSensorTable8(band.isTop ? kTopGainTable : kLowerGainTable);
    WriteSensorField(kRegAnalogueGain, stages.analogueCode);
    WriteSensorField(kRegAnalogueGainCopy, stages.analogueCode);
    WriteSensorReg8(kRegDigitalGain, stages.digitalCode);
    return true;
}

}  // namespace oru

// The Redwood sensor: 6248 x 4176, 16 bits. It bins by 2 and 3.
#pragma once

#include "cameras/poplar/synced_camera.h"

namespace oru {

// The Chestnut sensor has these registers too, at other addresses.
struct RedwoodRegisterMap {
    std::span<const RegTableRow> initTable;  // also goes before every mode's table
    std::span<const RegTableRow> afterInitTable;
    uint16_t power;
    uint16_t rowCrop;
    uint16_t columnCrop;
    uint16_t widthMode;
    RegField windowX;  // in steps of 16 columns
    RegField windowY;
    RegField windowWidth;
    RegField windowHeight;
    RegField blackLevel;
    RegField blackLevelCopy;
};

class RedwoodCamera : public SyncedCamera {
public:
    bool SetStartPos(int x, int y) override;
    bool SetGain(int gain, bool isAuto) override;
    bool SetOffset(int offset) override;

protected:
    static constexpr int kHighRangeFrom = 100;
    static constexpr int kAnalogueLimit = 460;

    explicit RedwoodCamera(const ModeTableEdition& edition);
    RedwoodCamera(const ModeTableEdition& edition, const RedwoodRegisterMap& registerMap);

private:
    void PowerUpSensor() override;
    void Cam_SetResolution() override;

    void StartSensor() override;
    void StopSensor() override;
    void RestSensor() override;
    void ResumeSensor() override;

    const RedwoodRegisterMap& regs;
};

}  // namespace oru

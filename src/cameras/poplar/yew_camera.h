// The Yew sensor: 3008 x 3008, 14 bits. It bins by 2 and 3.
#pragma once

#include "cameras/poplar/synced_camera.h"

namespace oru {

// Holds what the Yew models share. The protected constructor leaves creation to a derived class,
// which passes in its own edition.
class YewCamera : public SyncedCamera {
public:
    bool SetStartPos(int x, int y) override;
    bool SetGain(int gain, bool isAuto) override;
    bool SetOffset(int offset) override;

protected:
    explicit YewCamera(const ModeTableEdition& edition);

private:
    // Outside callers reach these steps only through a base class.
    void PowerUpSensor() override;
    void Cam_SetResolution() override;

    void StartSensor() override;
    void StopSensor() override;
    void RestSensor() override;
    void ResumeSensor() override;
};

}  // namespace oru

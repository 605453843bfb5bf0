// The Magnolia sensor: 6072 x 4042, 14 bits. It bins by 2, and leaves the columns to the FPGA.
#pragma once

#include "cameras/poplar/synced_camera.h"

namespace oru {

class MagnoliaCamera : public SyncedCamera {
public:
    bool SetStartPos(int x, int y) override;
    bool SetGain(int gain, bool isAuto) override;
    bool SetOffset(int offset) override;

protected:
    explicit MagnoliaCamera(const ModeTableEdition& edition);

private:
    void PowerUpSensor() override;
    void Cam_SetResolution() override;

    void StartSensor() override;
    void StopSensor() override;
    void BeginLongExposure() override;
    void RestSensor() override;
    void ResumeSensor() override;
};

}  // namespace oru

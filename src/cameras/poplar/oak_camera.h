// The Oak sensor: 6032 x 4032, 14 bits. It bins by 2, and leaves the columns to the FPGA.
#pragma once

#include "cameras/poplar/mode_table_camera.h"

namespace oru {

class OakCamera : public ModeTableCamera {
public:
    bool SetStartPos(int x, int y) override;
    bool SetGain(int gain, bool isAuto) override;
    bool SetOffset(int offset) override;

protected:
    explicit OakCamera(const ModeTableEdition& edition) : ModeTableCamera(edition) {}

private:
    void PowerUpSensor() override;
    void InitSensorMode() override;
    void ProgramRegion(const Region& region) override;
    void Set16Bit() override;
    void Cam_SetResolution() override;
    int ShutterStart(int lines) const override;

    void StartSensor() override;
    void StopSensor() override;
    void RunLongExposure(LongExposure& exposure) override;
    // The first and the last 200 ms of a long exposure.
    void RestSensor();
    void ResumeSensor();
};

}  // namespace oru

// The Rowan sensor: 1936 x 1096, run as a slave of the FPGA on a single clock.
#pragma once

#include "cameras/pine/pine_map_camera.h"

namespace oru {

struct RowanEdition {
    ModelInfo info;
    bool signalsLongExposure = false;  // to the sensor, for the middle of the exposure
};

class RowanCamera : public PineMapCamera {
public:
    bool SetGain(int gain, bool isAuto) override;
    bool SetHighSpeedMode(bool on) override;
    bool SetExp(int64_t us, bool isAuto) override;

protected:
    explicit RowanCamera(const RowanEdition& record);

private:
    bool InitSensorAndFpga() override;
    void ProgramRegion(const Region& region) override;
    void InitSensorMode(ImgFormat format);
    void Cam_SetResolution() override;
    void Set16Bit() override { FpgaCamera::Set16Bit(!IsHighSpeedReadout()); }
    void ChooseClock() override { FpgaCamera::SetCMOSClk(); }

    int FrameLines() const override;
    void CalcFrameTime() override { CalcTimesFor(FrameLines()); }

    void StartSensor() override;
    void StopSensor() override;
    void RunLongExposure(LongExposure& exposure) override;

    const RowanEdition& edition;
};

}  // namespace oru

// The Myrtle sensor: 5320 x 3956, colour. It reads whole rows, and the FPGA cuts out the columns.
#pragma once

#include "cameras/common/fpga_camera.h"

namespace oru {

class MyrtleCamera : public FpgaCamera {
public:
    bool SetStartPos(int x, int y) override;
    bool SetGain(int gain, bool isAuto) override;
    bool SetOffset(int offset) override;
    bool SetHighSpeedMode(bool on) override;
    bool SetExp(int64_t us, bool isAuto) override;

protected:
    explicit MyrtleCamera(const ModelInfo& info);

private:
    bool InitSensorAndFpga() override;
    void ProgramRegion(const Region& region) override;
    void Cam_SetResolution();

    int FrameLines() const override;
    void CalcFrameTime() override { CalcTimesFor(FrameLines()); }
    Shutter ShutterFor(int64_t us) const;

    void StartSensor() override;
    void StopSensor() override;
    void RunLongExposure(LongExposure& exposure) override;
};

}  // namespace oru

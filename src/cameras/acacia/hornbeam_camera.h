// The Hornbeam sensor: 7912 x 5436, with lines of a fixed time. The FPGA cuts the window and counts
// the exposure.
#pragma once

#include "cameras/acacia/hornbeam_registers.h"
#include "cameras/common/fpga_camera.h"

namespace oru {

class HornbeamCamera : public FpgaCamera {
public:
    bool SetStartPos(int x, int y) override;
    bool SetGain(int gain, bool isAuto) override;
    bool SetOffset(int offset) override;
    bool SetHighSpeedMode(bool /*on*/) override { return true; }
    void SetPatternAdjust(int value) override;
    bool SetExp(int64_t us, bool isAuto) override;

protected:
    explicit HornbeamCamera(const ModelInfo& info);

private:
    struct LineCounts {
        int frame;
        int exposure;
    };

    bool InitSensorAndFpga() override;
    // One attempt. True when the FPGA has locked on to the sensor.
    bool PowerUpSensor();
    bool WriteHornbeamReg(hornbeam::RegBitField field, uint32_t value);

    void ProgramRegion(const Region& region) override;
    void Cam_SetResolution();

    int FrameLines() const override;
    float SensorFrameRate() const override;
    void CalcFrameTime() override;
    void ProgramLineLength(int percent) override;
    LineCounts CountLines() const;
    bool SetExpLines(int lines);

    void PrepareStream() override;
    void StartSensor() override { ClearFPGABits(fpga::kOutputHeld); }
    void StopSensor() override { SetFPGABits(fpga::kOutputHeld); }
    void RunLongExposure(LongExposure& exposure) override;
    void TriggerFunc(const RunFlag& run) override {
        RunTriggerLoop(*this, *this, run, StatusAtStop::kRead);
    }
};

}  // namespace oru

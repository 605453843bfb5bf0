// The Ebony sensor: 1920 x 1080, colour, always behind a frame buffer.
#pragma once

#include "cameras/common/fpga_camera.h"

namespace oru {

class EbonyCamera : public FpgaCamera {
public:
    bool SetStartPos(int x, int y) override;
    bool SetGain(int gain, bool isAuto) override;
    bool SetOffset(int offset) override;
    bool SetHighSpeedMode(bool /*on*/) override { return true; }
    bool SetExp(int64_t us, bool isAuto) override;
    // Always 0: what the thermometer's bytes mean is not known, so they are only logged.
    float GetSensorTempInside() override;

protected:
    explicit EbonyCamera(const ModelInfo& info);

private:
    bool InitSensorAndFpga() override;
    // A field's low byte, at its last address, is written first.
    bool WriteFieldDownward(RegField field, uint32_t value);
    void ProgramRegion(const Region& region) override;
    void Cam_SetResolution();
    void SwitchLongExpMode(bool on);

    int FrameLines() const override;
    void ProgramLineLength(int percent) override;

    void PrepareStream() override {}
    void StartSensor() override;
    void StopSensor() override;
    void RunLongExposure(LongExposure& exposure) override;
};

}  // namespace oru

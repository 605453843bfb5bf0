// The Linden sensor: 4072 x 3040. It always sends its whole frame, and the FPGA cuts out the
// window.
#pragma once

#include "cameras/common/cropped_camera.h"

namespace oru {

namespace linden {
struct ReadoutMode;
}  // namespace linden

class LindenCamera : public CroppedCamera {
public:
    bool SetStartPos(int x, int y) override;
    bool SetGain(int gain, bool isAuto) override;
    bool SetHighSpeedMode(bool on) override;
    bool SetDDRBuffer(bool /*on*/) override { return false; }
    bool SetWB(int red, int blue, bool isAuto) override;
    bool SetExp(int64_t us, bool isAuto) override;

protected:
    explicit LindenCamera(const ModelInfo& info);

private:
    bool InitSensorAndFpga() override;
    void ProgramRegion(const Region& region) override;
    void InitSensorMode();
    void Cam_SetResolution();
    const linden::ReadoutMode& Mode() const;

    // This FPGA's control register is never read, only written whole.
    void ChangeControl(uint8_t clear, uint8_t set);
    void HoldOutput(bool held) override;

    int FrameLines() const override;
    int PacedLines() const override;
    void ProgramLineLength(int percent) override;
    size_t ReportedFrameBytes() const override { return GetGeometry().WireSamples(); }

    void RunLongExposure(LongExposure& exposure) override;

    uint8_t ucReg0Shadow;  // LockBus, or csControl while no capture runs
};

}  // namespace oru

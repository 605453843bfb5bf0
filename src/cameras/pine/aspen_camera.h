// The Aspen sensor: 640 x 480. It times its own frames and exposures, and the FPGA only cuts them.
#pragma once

#include "cameras/common/fpga_camera.h"
#include "cameras/pine/camera_python.h"

namespace oru {

class AspenCamera : public CCameraPython, public FpgaCamera {
public:
    void CloseCamera() override;
    bool SetStartPos(int x, int y) override;
    bool SetGain(int gain, bool isAuto) override;
    bool SetOffset(int offset) override;
    // Switches under a running capture.
    bool SetHighSpeedMode(bool on) override;
    bool CanSwitchHighSpeed() const override { return bUSB3Host; }
    bool SetHardwareBin(bool on) override { return SwitchHardwareBin(on); }
    bool SetDDRBuffer(bool /*on*/) override { return false; }
    bool SetFPSPerc(int percent, bool isAuto) override;
    bool SetWB(int red, int blue, bool isAuto) override;
    bool SetExp(int64_t us, bool isAuto) override;

protected:
    explicit AspenCamera(const ModelInfo& info);

private:
    bool InitSensorAndFpga() override;
    void ProgramRegion(const Region& region) override;
    void Cam_SetResolution();
    void WriteWindow();

    int LineColumns() const;
    int FrameLines() const override { return Rows(); }
    void CalcFrameTime() override;
    void CalcMaxFPS() override;

    void StartSensor() override;
    void StopSensor() override;
    void RunLongExposure(LongExposure& /*exposure*/) override {}  // none is that long
};

}  // namespace oru

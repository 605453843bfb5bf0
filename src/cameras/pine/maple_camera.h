// The Maple sensor: 2064 x 1544, run as a slave of the FPGA on a single clock.
#pragma once

#include "cameras/common/fpga_camera.h"
#include "cameras/pine/larch_fpga.h"

namespace oru {

class MapleCamera : public FpgaCamera {
public:
    bool SetStartPos(int x, int y) override;
    bool SetGain(int gain, bool isAuto) override;
    bool SetOffset(int offset) override;
    bool SetHighSpeedMode(bool on) override { return SwitchHighSpeedWithOffset(on); }
    bool SetHardwareBin(bool /*on*/) override { return false; }
    bool SetDDRBuffer(bool /*on*/) override { return false; }
    bool SetWB(int red, int blue, bool isAuto) override;
    bool SetExp(int64_t us, bool isAuto) override;
    float GetSensorTempInside() override;

protected:
    explicit MapleCamera(const ModelInfo& info);

private:
    bool InitSensorAndFpga() override;
    void WriteFpgaStartValues();
    void ProgramRegion(const Region& region) override;
    void Cam_SetResolution();
    void Set16Bit();
    void SwitchLongExpMode(bool on);
    void WriteLongExposureSet(int frameLines);

    int FrameLines() const override;
    void CalcFrameTime() override;
    void ProgramLineLength(int percent) override;
    void CalcMaxFPS() override;

    void StartSensor() override { larch_fpga::StartSensor(*this); }
    void StopSensor() override { larch_fpga::StopSensor(*this); }
    void RunLongExposure(LongExposure& exposure) override;
};

}  // namespace oru

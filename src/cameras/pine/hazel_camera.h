// The Hazel sensor: 1944 x 1224. It times its own lines, frames and exposures, behind an early FPGA
// that only cuts the window and has no latch.
#pragma once

#include "cameras/pine/pine_map_camera.h"

namespace oru {

class HazelCamera : public PineMapCamera {
public:
    bool SetGain(int gain, bool isAuto) override;
    bool SetHardwareBin(bool /*on*/) override { return false; }
    bool SetDDRBuffer(bool /*on*/) override { return false; }
    bool SetFPSPerc(int percent, bool isAuto) override;
    bool SetWB(int red, int blue, bool isAuto) override;
    bool SetExp(int64_t us, bool isAuto) override;

protected:
    explicit HazelCamera(const ModelInfo& info);

private:
    bool InitSensorAndFpga() override;
    void Cam_SetResolution() override;
    void Set16Bit() override;
    void ChooseClock() override;
    void ReapplyClockAndTiming() override;
    void FitClockToExposure();
    bool ProgramSensorShutter();

    int FrameLines() const override;
    void ProgramLineLength(int percent) override;
    void CalcMaxFPS() override;
    float FrameRate() const;

    void StartSensor() override;
    void StopSensor() override;
    int FramePeriodUs() const override;
    void RunLongExposure(LongExposure& /*exposure*/) override {}  // it has no such mode
};

}  // namespace oru

// What the sensors have in common that run on one clock of 20 MHz, are timed by the FPGA and never
// bin: Cherry, Olive, Myrtle and Ebony.
#pragma once

#include "cameras/common/fpga_camera.h"

namespace oru {

constexpr int kFixedClockKHz = 20000;

class FixedClockCamera : public FpgaCamera {
protected:
    // The model's iPkg is its shortest line. `blankLines` is what a frame has besides its rows.
    FixedClockCamera(const ModelInfo& info, const LinkTiming& linkTiming,
                     const CaptureProfile& profile, int blankLines);

    void ProgramRegion(const Region& region) override;
    // The FPGA's depths, from b16Bit.
    virtual void Set16Bit();
    // The size of the window in sensor and FPGA.
    virtual void Cam_SetResolution() = 0;
    // There is nothing to program, so this only reports the clock.
    virtual void SetCMOSClk();

    // The whole lines of an exposure, to which the sensor adds `extraUs` of its own.
    int ExposureLines(int64_t us, float extraUs) const;

    int FrameLines() const override { return Rows() + iVMAXExtraRows; }
    void CalcFrameTime() override;

private:
    const int iVMAXExtraRows;
};

}  // namespace oru

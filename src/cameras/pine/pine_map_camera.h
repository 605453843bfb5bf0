// What the sensors with Pine's register map have in common: Pine, Spruce, Rowan, Hazel, Larch and
// Laurel.
#pragma once

#include "cameras/common/fpga_camera.h"
#include "cameras/pine/pine_map_registers.h"

namespace oru {

struct PineClock {
    int kHz;
    int minLineClocks;
};

class PineMapCamera : public FpgaCamera {
public:
    bool SetStartPos(int x, int y) override;
    bool SetOffset(int offset) override;
    // Switches under a running capture.
    bool SetHighSpeedMode(bool on) override;

protected:
    PineMapCamera(const ModelInfo& info, const LinkTiming& linkTiming,
                  const CaptureProfile& profile, const pine_map::WindowRegisters& windowRegisters);

    void ProgramRegion(const Region& region) override;
    // The depth of sensor and FPGA, from b16Bit and bHighSpeed.
    virtual void Set16Bit() = 0;
    // The size of the window in sensor and FPGA.
    virtual void Cam_SetResolution() = 0;
    virtual void ChooseClock() = 0;
    virtual void ReapplyClockAndTiming();

    void WriteWindowSize();
    // `rate` is the whole of the rate register. Nothing changes while the device is closed.
    void SetCMOSClk(const PineClock& clock, uint8_t rate);
    // SetGain of a sensor whose high conversion gain does `threshold` of any gain above that.
    // `step` is the unit of the gain register, in tenths of a decibel like the others.
    bool SetDualGain(int gain, bool isAuto, int threshold, RegField field, int step);

    // These serve a sensor whose frames the FPGA times.

    // `firstLine` is the earliest start inside a normal frame, `stretchedLine` the start in a frame
    // that the exposure lengthens.
    Shutter ShutterFor(int64_t us, int firstLine, int stretchedLine) const;
    bool WriteShutter(const Shutter& shutter);
    // The two for lExposure, with a stretched frame exposed from line 0.
    bool ProgramShutter(int firstLine);

private:
    const pine_map::WindowRegisters window;
};

}  // namespace oru

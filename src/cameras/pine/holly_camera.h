// The Holly sensor: 3096 x 2080 with 14 bits, run as a slave of the FPGA. It can bin 2 x 2.
#pragma once

#include "cameras/common/fpga_camera.h"

namespace oru {

struct HollyReadout {
    int clockKHz;
    int minLineClocks;
};

struct HollyEdition {
    ModelInfo info;
    HollyReadout normal;
    HollyReadout highSpeed;
    HollyReadout binned;
};

class HollyCamera : public FpgaCamera {
public:
    bool SetStartPos(int x, int y) override;
    bool SetGain(int gain, bool isAuto) override;
    bool SetOffset(int offset) override;
    // Switches under a running capture.
    bool SetHighSpeedMode(bool on) override;
    bool SetHardwareBin(bool on) override { return SwitchHardwareBin(on); }
    bool SetExp(int64_t us, bool isAuto) override;

protected:
    explicit HollyCamera(const HollyEdition& record);

private:
    bool InitSensorAndFpga() override;
    void ProgramRegion(const Region& region) override;
    void Cam_SetResolution();
    void Set16Bit();
    const HollyReadout& Readout() const;

    void ChooseClock();
    void FollowLongExpMode();
    int FrameLines() const override;
    int ShutterFrameLines() const;

    void StartSensor() override;
    void StopSensor() override { SetFPGABits(fpga::kOutputHeld); }
    void RunLongExposure(LongExposure& exposure) override;
    void TriggerFunc(const RunFlag& run) override { RunTriggerLoop(*this, *this, run); }

    const HollyEdition& edition;
};

}  // namespace oru

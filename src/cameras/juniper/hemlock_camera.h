// The Hemlock sensor: 1936 x 1216.
#pragma once

#include <span>

#include "cameras/common/fpga_camera.h"

namespace oru {

// The shortest lines, in clocks, of the converter's two modes.
struct HemlockLineLimits {
    int adc12Bit;
    int adc10Bit;
};

struct HemlockEdition {
    ModelInfo info;
    std::span<const RegTableRow> modeTable;
    bool switchesAdcDepth = true;  // otherwise the converter stays as modeTable sets it
    int clockKHz;                  // with the later FPGA
    HemlockLineLimits lineLimits;
    HemlockLineLimits earlyLineLimits;
};

// Every edition was built with two generations of FPGA. With the early one the sensor keeps its own
// line and frame length, and so times long exposures too, on a slow clock. The later one does all
// this itself, and lets the capture thread time them.
class HemlockCamera : public FpgaCamera {
public:
    static constexpr int kEarlyClockKHz = 74'250;
    static constexpr int kSlowClockKHz = 13'920;

    bool SetStartPos(int x, int y) override;
    bool SetGain(int gain, bool isAuto) override;
    bool SetOffset(int offset) override;
    bool SetWB(int red, int blue, bool isAuto) override;
    // Switches under a running capture.
    bool SetHighSpeedMode(bool on) override;
    bool SetHardwareBin(bool /*on*/) override { return false; }
    // Refused while the slow clock runs.
    bool SetFPSPerc(int percent, bool isAuto) override;
    bool SetExp(int64_t us, bool isAuto) override;

protected:
    explicit HemlockCamera(const HemlockEdition& record);

private:
    // hemlock_camera.cpp
    bool HasEarlyFpga() const;
    bool InitSensorAndFpga() override;
    void InitEarlyFpga();
    bool InitFpga();
    void ProgramRegion(const Region& region) override;
    void Cam_SetResolution();
    void Set16Bit();
    void StartSensor() override;
    void StopSensor() override;
    void RunLongExposure(LongExposure& exposure) override;
    void WaitForSensorExposure(LongExposure& exposure, int tailMs);
    void AfterLongFrame(const LongExposure& /*exposure*/) override {}

    // hemlock_timing.cpp
    int NormalClock() const { return HasEarlyFpga() ? kEarlyClockKHz : edition.clockKHz; }
    void SetCMOSClk(int kHz);
    int FrameLines() const override;
    void ProgramLineLength(int percent) override;
    void WriteLineLength(int clocks);
    bool LongExposureStretchesLine() const;
    void PrepareForLongExposure();
    void ReturnToShortExposures();
    bool WriteShutter(const Shutter& shutter);
    void WritePresets(int frameLines);

    const HemlockEdition& edition;
};

}  // namespace oru

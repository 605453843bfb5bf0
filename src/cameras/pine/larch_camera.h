// The Larch (1944 x 1224) and Laurel (1304 x 976) sensors, run as slaves of the FPGA. Both can bin
// 2 x 2 themselves.
#pragma once

#include <optional>
#include <span>

#include "cameras/pine/larch_fpga.h"
#include "cameras/pine/pine_map_camera.h"

namespace oru {

struct LarchReadout {
    PineClock clock;
    int firstImageColumn;
    int firstImageLine;
};

struct LarchEdition {
    ModelInfo info;
    LinkTiming link;
    CaptureProfile capture;
    std::span<const RegTableRow> initTable;
    std::span<const RegTableRow> modeTable;
    LarchReadout normal;
    LarchReadout highSpeed;
    LarchReadout binned;
    uint8_t output10Bit;  // the value of the output depth register
    int blankLines;
    int firstShutterLine;
    // Above it a high conversion gain does this much of the gain. A sensor without one has the
    // coarse gain register.
    std::optional<int> highGainThreshold;
    bool idlesInLongExposure;  // FPGA and sensor are both told
};

class LarchCamera : public PineMapCamera {
public:
    bool SetGain(int gain, bool isAuto) override;
    bool SetHardwareBin(bool on) override { return SwitchHardwareBin(on); }
    bool SetDDRBuffer(bool /*on*/) override { return false; }
    bool SetWB(int red, int blue, bool isAuto) override;
    bool SetExp(int64_t us, bool isAuto) override;

protected:
    explicit LarchCamera(const LarchEdition& record);

private:
    bool InitSensorAndFpga() override;
    const LarchReadout& Readout() const;
    void Cam_SetResolution() override;
    void Set16Bit() override;
    void ChooseClock() override;
    void SwitchLongExpMode(bool on);

    int FrameLines() const override { return Rows() + edition.blankLines; }
    void ProgramLineLength(int percent) override;
    size_t ReportedFrameBytes() const override { return GetGeometry().WireSamples(); }

    void StartSensor() override { larch_fpga::StartSensor(*this); }
    void StopSensor() override { larch_fpga::StopSensor(*this); }
    void RunLongExposure(LongExposure& exposure) override;

    const LarchEdition& edition;
};

}  // namespace oru

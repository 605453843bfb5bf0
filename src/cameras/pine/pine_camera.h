// The Pine and Spruce sensors: 1936 x 1096, run as a slave of the FPGA.
#pragma once

#include <span>

#include "cameras/pine/pine_map_camera.h"

namespace oru {

struct PineSensor {
    std::span<const RegTableRow> initTable;
    std::span<const RegTableRow> clockTable;
    int highGainThreshold;  // above it the sensor's high conversion gain does this much of the gain
};

struct PineEdition {
    ModelInfo info;
    PineSensor sensor;
    PineClock normalClock;
    PineClock highSpeedClock;
};

class PineCamera : public PineMapCamera {
public:
    bool SetGain(int gain, bool isAuto) override;
    bool SetExp(int64_t us, bool isAuto) override;

protected:
    explicit PineCamera(const PineEdition& record);

private:
    bool InitSensorAndFpga() override;
    void Cam_SetResolution() override;
    void Set16Bit() override;
    void ChooseClock() override;

    int FrameLines() const override;
    size_t ReportedFrameBytes() const override { return GetGeometry().WireSamples(); }

    void StartSensor() override;
    void StopSensor() override;
    void RunLongExposure(LongExposure& exposure) override;
    void TriggerFunc(const RunFlag& run) override { RunTriggerLoop(*this, *this, run); }

    const PineEdition& edition;
};

}  // namespace oru

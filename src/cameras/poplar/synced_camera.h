// The Yew, Redwood, Magnolia and Chestnut cameras. Their FPGA counts a frame in words and reports
// whether it is in step with the sensor, and the sensor rests through most of a long exposure.
#pragma once

#include "cameras/poplar/mode_table_camera.h"

namespace oru {

class SyncedCamera : public ModeTableCamera {
public:
    // The lowest drive code of the coolers that the FPGA drives.
    static constexpr int kLowestCoolerCode = 20;

    bool InitCamera() override;

protected:
    // `commonTable` goes before the table of every mode. The sensor begins to rest at step
    // `firstRestStep` of a long exposure.
    SyncedCamera(const ModeTableEdition& edition, std::span<const RegTableRow> commonTable,
                 int firstRestStep);

    void WriteFpgaFrameSize();

    // The sensor's part in a long exposure, in this order. RestSensor is left out of the shortest.
    virtual void BeginLongExposure() { SetFPGABits(fpga::kSoftTrigger); }
    virtual void RestSensor() = 0;
    virtual void ResumeSensor() = 0;  // takes 100 ms

private:
    void FinishFpgaSetUp() override { ClearFPGABits(fpga::kClearedAtStart); }
    void InitSensorMode() override;
    void ProgramRegion(const Region& region) override;

    bool IsSynchronised();
    bool PrepareLongExposure() override;
    void RunLongExposure(LongExposure& exposure) override;

    const std::span<const RegTableRow> modeCommonTable;
    const int restStep;
};

// A sensor's power register, where it has one.
constexpr uint8_t kSensorPowerOn = 0x01;
constexpr uint8_t kSensorPowerLow = 0x05;

}  // namespace oru

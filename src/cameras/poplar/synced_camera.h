// The Yew, Redwood, Magnolia and Chestnut cameras. Their FPGA counts a frame in words and reports
// whether it is in step with the sensor, and the sensor rests through most of a long exposure.
#pragma once

#include "cameras/poplar/mode_table_camera.h"

namespace oru {

class SyncedCamera : public ModeTableCamera {
public:
    // The lowest drive code of the coolers that the FPGA drives.
    static constexpr int kLowestCoolerCode = 20;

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
    bool InitSensorAndFpga() override;
    void FinishFpgaSetUp() override { ClearFPGABits(fpga::kClearedAtStart); }
    void InitSensorMode() override;
    void ProgramRegion(const Region& region) override;

    bool IsSynchronised();
    bool PrepareLongExposure() override;
    void RunLongExposure(LongExposure& exposure) override;

    const std::span<const RegTableRow> modeCommonTable;
    const int restStep;
};

// Completes a sensor's own constants with those of the large cameras whose FPGA drives the cooler.
constexpr ModelInfo FpgaCooledInfo(ModelInfo info) {
    info.ucBins = {1, 2, 3, 4};
    info.bHasST4 = false;
    info.hasFrameBuffer = true;
    info.iCoolerFPGA = 1;
    info.iHeaterType = 2;
    info.bCapHardwareBin = true;
    info.bCapHighSpeed = true;
    info.bCapAntiDew = true;
    info.iCMOSClk = kFixedClockKHz;
    return info;
}

// A sensor's power register, where it has one.
constexpr uint8_t kSensorPowerOn = 0x01;
constexpr uint8_t kSensorPowerLow = 0x05;

}  // namespace oru

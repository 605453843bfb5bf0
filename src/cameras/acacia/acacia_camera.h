// The Acacia sensor: 4656 x 3520, binning by 2 or 3. It cuts the rows of the window and the FPGA
// the columns. It stands by whenever no capture runs.
#pragma once

#include "cameras/common/fpga_camera.h"

namespace oru {

// The shortest line of each readout mode, in sensor clocks.
struct AcaciaLineClocks {
    int binned;
    int highSpeed;
    int output8Bit;
    int output16Bit;
};

struct AcaciaEdition {
    ModelInfo info;
    AcaciaLineClocks minLineClocks;
    int64_t usb2LongExpUs;  // the shortest long exposure on a USB 2 host
};

class AcaciaCamera : public FpgaCamera {
public:
    bool SetStartPos(int x, int y) override;
    bool SetGain(int gain, bool isAuto) override;
    bool SetOffset(int offset) override;
    bool SetHighSpeedMode(bool on) override;
    bool SetHardwareBin(bool on) override;
    bool SetWB(int red, int blue, bool isAuto) override;
    void SetPatternAdjust(int value) override;
    bool SetExp(int64_t us, bool isAuto) override;

protected:
    explicit AcaciaCamera(const AcaciaEdition& record);

private:
    // acacia_window.cpp
    void ProgramRegion(const Region& region) override;
    void InitSensorBinning();
    void Cam_SetResolution();
    void WriteRowWindow(int firstRow);
    int BinnedFpgaStartY(int frameLines) const;

    // acacia_camera.cpp
    bool InitSensorAndFpga() override;
    bool WriteDiagonalGains(int topRight, int bottomLeft);
    int FrameLines() const override;
    void ProgramLineLength(int percent) override;
    void FollowLongExpMode();
    // This FPGA's control register is always written whole.
    bool OpenOutput();
    void HoldOutput();
    uint8_t BinnedBit() const;

    void PrepareStream() override {}
    void StartSensor() override;
    void StopSensor() override;
    void RunLongExposure(LongExposure& exposure) override;
    void RequestReload() override;

    const AcaciaEdition& edition;
    int64_t iLongExpUs = 5'000'000;  // until InitCamera, which knows the host
};

}  // namespace oru

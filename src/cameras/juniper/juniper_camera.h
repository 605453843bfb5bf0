// The Juniper sensor: 5496 x 3672, with hardware bins. The sensor windows the rows, the FPGA the
// columns.
#pragma once

#include "cameras/common/cropped_camera.h"

namespace oru {

struct JuniperEdition {
    ModelInfo info;
    int usb2LongExpThresholdUs;  // long-exposure mode starts here on a USB 2 host
};

namespace juniper {
struct ReadoutMode;
}  // namespace juniper

class JuniperCamera : public CroppedCamera {
public:
    bool SetStartPos(int x, int y) override;
    bool SetGain(int gain, bool isAuto) override;
    bool SetHighSpeedMode(bool on) override;
    bool SetHardwareBin(bool on) override;
    bool SetExp(int64_t us, bool isAuto) override;

protected:
    explicit JuniperCamera(const JuniperEdition& record);

private:
    bool InitSensorAndFpga() override;
    void ProgramRegion(const Region& region) override;
    void InitSensorMode();
    void Cam_SetResolution();
    const juniper::ReadoutMode& Mode() const;
    // The rows that the window covers on the sensor.
    int SensorRows() const { return iHeight * iBin; }

    int FrameLines() const override;
    int PacedLines() const override;
    void ProgramLineLength(int percent) override;
    int ShutterOverheadClocks() const;

    void WorkingFunc(const RunFlag& run) override;
    void TriggerFunc(const RunFlag& run) override {
        RunTriggerLoop(*this, *this, run, StatusAtStop::kRead);
    }
    void RunLongExposure(LongExposure& exposure) override;
    void AfterLongFrame(const LongExposure& exposure) override;
    void LeaveLongExpModeIfDue();

    const JuniperEdition& edition;
    int iLongExpThresholdUs = kLongExposureUs;  // csControl
};

}  // namespace oru

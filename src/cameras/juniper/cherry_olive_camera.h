// What the Cherry and Olive sensors have in common: the same steps on different registers.
#pragma once

#include <span>

#include "cameras/common/fpga_camera.h"

namespace oru {

struct CherryOliveEdition {
    ModelInfo info;
    std::span<const RegTableRow> initTable;
};

struct CherryOliveSensor {
    uint16_t regHold;
    RegField regWindowX;
    RegField regWindowY;
    RegField regWindowWidth;
    RegField regWindowHeight;
    int startStep;           // of the window, in both directions
    int firstImageLine;      // the FPGA drops those before it
    int iVMAXExtraRows;      // of a frame, besides its rows
    float extraExposureUs;   // the sensor adds it to the lines
    int stretchedStartLine;  // of the exposure, in a frame that it lengthens
    CaptureProfile capture;
};

class CherryOliveCamera : public FpgaCamera {
public:
    bool SetStartPos(int x, int y) override;
    bool SetHighSpeedMode(bool on) override;
    bool SetHardwareBin(bool /*on*/) override { return false; }

protected:
    CherryOliveCamera(const CherryOliveEdition& edition, const CherryOliveSensor& record);

    void ProgramRegion(const Region& region) override;
    // Selects the sensor's readout mode, where it has several, from bHighSpeed and `format`.
    virtual void InitSensorMode(ImgFormat /*format*/) {}
    // Also stores iExpReg.
    Shutter ShutterFor(int64_t us);

private:
    bool InitSensorAndFpga() override;
    void Set16Bit();
    void Cam_SetResolution();

    int FrameLines() const override { return Rows() + sensor.iVMAXExtraRows; }
    void CalcFrameTime() override { CalcTimesFor(FrameLines()); }

    void StartSensor() override;
    void StopSensor() override;

    const std::span<const RegTableRow> initTable;
    const CherryOliveSensor& sensor;
};

}  // namespace oru

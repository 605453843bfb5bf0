// What the Quince, Sumac, Teak and Walnut sensors share: everything but the window.
#pragma once

#include <optional>
#include <span>

#include "cameras/common/fpga_camera.h"
#include "cameras/poplar/quince_registers.h"

namespace oru {

struct QuinceMode {
    // The sensor's rows before and after the FPGA is told the depth of its input.
    std::span<const RegTableRow> table;
    std::span<const RegTableRow> depthTable = {};
    bool fullDepth = true;
    int minLineClocks = 0;
    int iVMAXExtraRows = 56;  // of a frame, besides its rows
    int iFPGAStartY = 0;      // rows that come before the image
};

struct QuinceSensor {
    quince::RegisterMap regs;
    std::span<const RegTableRow> initTable;
    QuinceMode normal;
    std::optional<QuinceMode> highSpeed = {};
    std::optional<QuinceMode> binned = {};
    std::optional<QuinceMode> start = {};  // follows the start-up table in place of `normal`

    bool hasHighGain = true;
    int linesPerRow = 1;          // the sensor's lines in one row of the image
    bool takesFrameLines = true;  // otherwise only the FPGA is told the frame's length
    bool idlesInLongExposure = true;
    const char* waitLog = "Walnut wait:%ld\n";
    bool ratesFrameBytes = false;  // see LinkTiming
};

struct QuinceEdition {
    ModelInfo info;
    QuinceSensor sensor;
};

class QuinceBase : public FpgaCamera {
public:
    bool SetGain(int gain, bool isAuto) override;
    bool SetOffset(int offset) override;
    // Only stores the flag, for the next change of region.
    bool SetHighSpeedMode(bool on) override;
    bool SetExp(int64_t us, bool isAuto) override;

protected:
    explicit QuinceBase(const QuinceEdition& edition);

    // Chooses the start of a window that has a new size.
    virtual void PlaceWindow() { CentreWindow(); }
    // The window's size, to the sensor and to the FPGA's frame counter where that is used.
    virtual void WriteWindowSize() = 0;
    // The length that is programmed for a frame whose exposure fits into it.
    virtual int ShutterFrameLines() const { return FrameLines(); }

    void InitSensorMode();
    void WriteFpgaStart(int column);
    void WriteFpgaFrameSize();
    // These two belong inside the sensor's hold.
    void WriteSensorStart(int x, int y);
    void WriteSensorSize(int width, int height);
    int ExtraRows() const { return mode->iVMAXExtraRows; }

private:
    bool InitSensorAndFpga() override;
    void PowerUpSensor();
    void ProgramRegion(const Region& region) override;
    void Cam_SetResolution();

    int FrameLines() const override { return Rows() + ExtraRows(); }
    float RowTime() const { return LineTimeUs(iPkg * sensor.linesPerRow, iCMOSClk); }
    void ProgramLineLength(int percent) override;
    void CalcFrameTime() override;
    Shutter ShutterFor(int64_t exposureUs) const;

    void StartSensor() override;
    void StopSensor() override;
    void RunLongExposure(LongExposure& exposure) override;

    const QuinceSensor& sensor;
    const QuinceMode* mode;  // the one that was programmed last
};

}  // namespace oru

// What the Yew, Redwood, Magnolia, Chestnut and Oak sensors share: each readout mode is a register
// table, and the FPGA times lines and frames on one fixed clock.
#pragma once

#include <optional>
#include <span>

#include "cameras/common/fpga_camera.h"

namespace oru {

struct SensorMode {
    std::span<const RegTableRow> table;
    bool fullDepth = false;
    int minLineClocks = 0;
    int blankLines = 0;      // of a frame, besides its rows
    int periodsPerLine = 1;  // of the FPGA's line clock
    int shutterStep = 2;     // divides the shutter's start on its way to the register

    int fpgaStartX = 0;  // columns and rows that come before the image
    int fpgaStartY = 0;
    int firstImageRow = 0;  // as the sensor's window register counts
    int startYStep = 2;
    bool sendsWholeRows = false;  // on a sensor that otherwise crops the columns itself
};

// A mode that has the geometry of `normal`, with fewer bits and a shorter line.
constexpr SensorMode HighSpeedOf(SensorMode normal, std::span<const RegTableRow> table,
                                 int minLineClocks) {
    normal.table = table;
    normal.fullDepth = false;
    normal.minLineClocks = minLineClocks;
    return normal;
}

struct ShutterRule {
    RegField reg;
    int margin = 0;           // lines between the exposure's start and either end of the frame
    int stretchedMargin = 0;  // the same in a frame that was lengthened to hold the exposure
    int minValue = 0;         // of the register
    bool logsValue = false;
    // Behind a frame buffer the sensor's own part of a long exposure is a frame time plus this.
    int longExposureExtraUs = 10'000;
};

struct ModeTableSensor {
    int usb3Const = 0;
    bool ratesFrameBytes = false;  // see LinkTiming
    SensorMode normal;
    std::optional<SensorMode> highSpeed = {};
    SensorMode bin2;  // also the first half of bin 4
    std::optional<SensorMode> bin3 = {};
    ShutterRule shutter;
};

struct ModeTableEdition {
    ModelInfo info;
    ModeTableSensor sensor;
};

class ModeTableCamera : public FpgaCamera {
public:
    bool SetHighSpeedMode(bool on) override;
    bool SetHardwareBin(bool on) override;
    bool SetExp(int64_t us, bool isAuto) override;

protected:
    explicit ModeTableCamera(const ModeTableEdition& edition);

    // The mode that bin, hardware bin and high speed call for.
    const SensorMode& Mode() const;
    int SensorBin() const { return GetGeometry().sensorBin; }

    bool InitSensorAndFpga() override;
    virtual void PowerUpSensor() = 0;
    virtual void FinishFpgaSetUp() {}
    virtual void InitSensorMode() = 0;
    virtual void Set16Bit() { FpgaCamera::Set16Bit(Mode().fullDepth); }
    virtual void Cam_SetResolution() = 0;
    // For an exposure of `lines` lines that fits into the frame.
    virtual int ShutterStart(int lines) const;

    void LogRegion() const;
    // All that follows from a stored region once the readout mode is right for it.
    void ProgramWindowAndTiming();
    int FrameLines() const override;

    static constexpr uint16_t kRegControl = 0x0000;
    static constexpr uint8_t kStandbyBit = 0x01;
    static constexpr uint8_t kWakeBit = 0x04;  // set before standby is left
    void SetSensorStandby(bool standby);
    // Out of standby, and the FPGA's output opened.
    void WakeSensor();

    const ModeTableSensor& sensor;

private:
    int LinePeriodsPerFrame() const override { return FrameLines() * Mode().periodsPerLine; }
    void CalcFrameTime() override { CalcTimesFor(FrameLines()); }
    Shutter ShutterFor(int64_t exposureUs) const;
};

}  // namespace oru

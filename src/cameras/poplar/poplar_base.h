// What the Poplar and Willow sensors share: their registers, their start-up and their timing.
#pragma once

#include <span>

#include "cameras/common/fpga_camera.h"

namespace oru {

struct PoplarMode {
    std::span<const RegTableRow> table;
    int minLineClocks;
};

struct PoplarSensor {
    std::span<const RegTableRow> initTable;
    PoplarMode normal;
    PoplarMode highSpeed;
    int usb3Const;

    int highGainFrom;  // 0: the high gain mode is always on
    int analogueGainLimit;

    int rowsPerLine;          // read out in one line period
    int timedExtraRows;       // beyond the window's, in the frame time
    int frameExtraRows;       // the same in the frame length
    int stretchedMargin;      // the shutter's start in a frame lengthened to hold the exposure
    int unblankedLines;       // of a long exposure's frame; the rest is blanking
    int longExposureExtraUs;  // behind a frame buffer, the sensor exposes a frame time plus this

    int waitAfterFailureMs;  // for the chunk that follows one that did not come
    int reloadWaitMs;
};

struct PoplarEdition {
    ModelInfo info;
    PoplarSensor sensor;
};

class PoplarBase : public FpgaCamera {
public:
    bool SetStartPos(int x, int y) override;
    bool SetGain(int gain, bool isAuto) override;
    bool SetOffset(int offset) override;
    bool SetHighSpeedMode(bool on) override;
    bool SetExp(int64_t us, bool isAuto) override;

protected:
    explicit PoplarBase(const PoplarEdition& edition);

    virtual bool UsesHighSpeedMode() const = 0;
    virtual bool IsFullDepthInput() const = 0;
    // Stores the window's start and programs the crop.
    virtual void MoveWindow(int x, int y) = 0;
    // The sensor's part in a change of the window's size.
    virtual void WriteWindowSize() = 0;
    // The frame rates that are logged with a new line length, and reported as the highest.
    virtual float LoggedFrameRate() const = 0;
    virtual float MaxSensorFrameRate() const = 0;

    void WriteFrameHeights();
    // Of frames of so many lines, at the sensor's own line length.
    float FrameRateOf(int lines) const;
    int TimedRows() const { return Rows() + sensor.timedExtraRows; }
    int FrameLines() const override;

private:
    bool InitSensorAndFpga() override;
    void ProgramRegion(const Region& region) override;
    void InitSensorMode();
    void Cam_SetResolution();

    // poplar_timing.cpp
    void ProgramLineLength(int percent) override;
    void CalcFrameTime() override;
    void CalcMaxFPS() override;
    void FollowLongExpMode();
    Shutter ShutterFor(int64_t exposureUs) const;

    void StartSensor() override;
    void StopSensor() override;
    void RunLongExposure(LongExposure& exposure) override;
    void RestSensor(LongExposure& exposure);

    const PoplarSensor& sensor;
    int64_t iLongExpThresholdUs = kLongExposureUs;
    int iPkgMax = kMaxLineClocks;
};

}  // namespace oru

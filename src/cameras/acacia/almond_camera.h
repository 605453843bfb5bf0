// The Almond, Cedar and Birch sensors: 14-bit colour, with an analogue gain for each colour that
// also does the white balance. They bin by 3, and by nothing else.
#pragma once

#include <optional>
#include <span>

#include "cameras/acacia/almond_registers.h"
#include "cameras/common/fpga_camera.h"

namespace oru {

struct AlmondReadout {
    std::span<const RegTableRow> table;
    uint8_t streaming;  // the value of the operation register
    bool fullDepth = true;
    int minLineClocks;
    int linesPerRow = 1;  // line periods that the frame is given for each row it delivers
    int fpgaStartX;       // delivered columns and rows that come before the image
    int fpgaStartY;
    int firstSensorLine;
    int analogueLimit = 240;  // tenths of a decibel; the FPGA does any gain above it
};

struct AlmondEdition {
    ModelInfo info;
    std::span<const RegTableRow> initTable;
    almond::LevelRegisters levels = almond::kRegAlmondLevels;

    AlmondReadout normal;
    std::optional<AlmondReadout> highSpeed = {};  // for 8-bit output
    AlmondReadout bin3;

    int usb3Const;
    int blankLines;
    int windowMarginLines = 4;  // read beyond the rows that are delivered
    int longExpLineClocks;      // while a long exposure runs without a frame buffer

    bool standsByAfterInit = false;
    bool writesWidthFirst = false;
    bool setsTriggeredBitFirst = false;  // on entering long-exposure mode
    // The capture thread starts the auto exposure before it stops the stream and sets it going.
    bool stopsStreamLate = false;
    bool lowersBandwidth = false;  // an automatic one, when frames drop
    bool logsFrameTime = true;     // with every exposure
    const char* outputRateText = LinkTiming{}.outputRateText;
};

class AlmondCamera : public FpgaCamera {
public:
    bool SetStartPos(int x, int y) override;
    bool SetHardwareBin(bool on) override { return SwitchHardwareBin(on); }
    bool SetHighSpeedMode(bool on) override;
    bool SetGain(int gain, bool isAuto) override;
    bool SetWB(int red, int blue, bool isAuto) override;
    bool SetOffset(int offset) override;
    bool SetExp(int64_t us, bool isAuto) override;

protected:
    explicit AlmondCamera(const AlmondEdition& record);

private:
    bool InitSensorAndFpga() override;
    const AlmondReadout& Readout() const;
    void ProgramRegion(const Region& region) override;
    void Cam_SetResolution();

    int FrameLines() const override;
    float UnbufferedFrameRate() const override { return SensorFrameRate(); }
    void ProgramLineLength(int percent) override;
    void FollowLongExpMode();

    void PrepareStream() override;
    void StartStream() override;
    void StartSensor() override;
    void StopSensor() override;
    void RunLongExposure(LongExposure& exposure) override;
    uint8_t ReadOperation();

    const AlmondEdition& edition;
    bool streamToPrepare = false;  // of the capture thread only
};

}  // namespace oru

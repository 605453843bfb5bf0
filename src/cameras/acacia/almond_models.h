/*
 * Defines the constants of the Almond, Cedar and Birch sensors and the camera classes that use
 * them. AlmondInfo adds the shared values to each sensor's own, an AlmondEdition joins them to
 * register tables, readout modes and start-up quirks, and Named completes the record for one
 * model. AlmondCamera keeps a reference to that record and consults it whenever it programs the
 * window, the gain or the timing. A new variant is best derived from an existing record, as
 * kUnbufferedBirch is.
 */
#pragma once

#include "cameras/acacia/almond_camera.h"
#include "cameras/acacia/almond_registers.h"
#include "cooling/camera_cool.h"

namespace oru {

// Completes a sensor's own constants with those that all three have.
constexpr ModelInfo AlmondInfo(ModelInfo info) {
    // These assignments overwrite whatever the caller passed in, so a sensor that differs in one
    // of them must change it afterwards, as kUnbufferedBirch does with the clock.
    info.iBitDepth = 14;
    info.bColor = true;
    info.ucBins = {1, 2, 3, 4};
    // Only bin 3 has a sensor bin above 1. Bins 2 and 4 read the sensor unbinned and are done
    // later.
    info.sensorBins = {1, 1, 3, 1};
    info.bHasST4 = false;
    info.hasFrameBuffer = true;
    info.iTempSource = TEMP_SRC_NTC8;
    info.bCapHardwareBin = true;
    info.bCapAntiDew = true;
    info.gain = {0, 600, 0};
    // Only the defaults are replaced; the ranges stay those of ModelInfo. BalanceDecibels turns 60
    // into a ratio of 1.2, about 1.6 dB, and 99 into 1.98, about 5.9 dB.
    info.wbRed.iDef = 60;
    info.wbBlue.iDef = 99;
    info.iAutoGainMax = 300;
    info.iCMOSClk = 20000;
    // The same 80 percent stands in LinkOf as the automatic USB 3 share, so keep the two equal.
    info.iFPSPercUSB3 = 80;
    return info;
}

// Here alone a high-speed readout is supplied, and `bCapHighSpeed` announces it; the two belong
// together. `iPkg` equals the normal mode's shortest line, 706, and the long-exposure line is half
// of that, 353. The other two sensors follow the same pattern, with the Birch's half of 585
// rounded down to 292.
constexpr AlmondEdition kAlmond{
    .info = AlmondInfo({
        .iMaxWidth = 6032,
        .iMaxHeight = 4032,
        .dPixelSize = 5.97,
        .fConvGain0 = 4.62F,
        .iGainOffset = {10, 21, 240, 50},
        .binBayerOffsets = {{{}, {}, PhaseOffsets(0, 2, -3, 2), {}}},
        .bCapHighSpeed = true,
        .offset = {0, 100, 10},
        .iPkg = 706,
    }),
    .initTable = almond::kAlmondInitTable,
    .normal = {.table = almond::kAlmondNormalTable,
               .streaming = 0x04,
               .minLineClocks = 706,
               .fpgaStartX = 4,
               .fpgaStartY = 4,
               .firstSensorLine = 24},
    .highSpeed = AlmondReadout{.table = almond::kAlmondHighSpeedTable,
                               .streaming = 0x14,
                               .fullDepth = false,
                               .minLineClocks = 514,
                               .fpgaStartX = 4,
                               .fpgaStartY = 4,
                               .firstSensorLine = 24},
    .bin3 = {.table = almond::kAlmondBin3Table,
             .streaming = 0x24,
             .fullDepth = false,
             .minLineClocks = 368,
             .fpgaStartX = 2,
             .fpgaStartY = 0,
             .firstSensorLine = 26},
    .usb3Const = 340'495,
    .blankLines = 24,
    .longExpLineClocks = 353,
    .lowersBandwidth = true,
};

// With no high-speed readout, SetHighSpeedMode merely stores the flag. At bin 3 a line is short,
// 240 clocks, but each row is given two of them, so a row costs 480 clocks against 858 unbinned.
constexpr AlmondEdition kCedar{
    .info = AlmondInfo({
        .iMaxWidth = 7376,
        .iMaxHeight = 4928,
        .dPixelSize = 4.88,
        .fConvGain0 = 3.2F,
        .iGainOffset = {10, 30, 240, 50},
        .binBayerOffsets = {{{}, {}, PhaseOffsets(0, 2, -3, -1), {}}},
        .offset = {0, 100, 10},
        .iPkg = 858,
    }),
    .initTable = almond::kCedarInitTable,
    .normal = {.table = almond::kCedarNormalTable,
               .streaming = 0x04,
               .minLineClocks = 858,
               .fpgaStartX = 4,
               .fpgaStartY = 3,
               .firstSensorLine = 24},
    .bin3 = {.table = almond::kCedarBin3Table,
             .streaming = 0x54,
             .fullDepth = false,
             .minLineClocks = 240,
             .linesPerRow = 2,
             .fpgaStartX = 2,
             .fpgaStartY = 0,
             .firstSensorLine = 24},
    .usb3Const = 333'333,
    .blankLines = 14,
    .windowMarginLines = 2,
    .longExpLineClocks = 429,
    .standsByAfterInit = true,
};

// At bin 3 a row takes three lines of at least 310 clocks, 930 in all, which is more than the 585
// of an unbinned row, though there are a third as many rows. The analogue limit is lower there
// too: a gain of 200 is split into 180 analogue and 20 digital, while the normal mode keeps it all
// analogue. The level registers also differ from the default set, so SetGain and SetOffset must
// take their addresses from `levels`.
constexpr AlmondEdition kBirch{
    .info = AlmondInfo({
        .iMaxWidth = 4944,
        .iMaxHeight = 3284,
        .dPixelSize = 4.78,
        .fConvGain0 = 2.82F,
        .iGainOffset = {8, 20, 240, 65},
        .binBayerOffsets = {{{}, {}, PhaseOffsets(-2, 0, -4, -2), {}}},
        .offset = {0, 80, 8},
        .iPkg = 585,
    }),
    .initTable = almond::kBirchInitTable,
    .levels = almond::kRegBirchLevels,
    .normal = {.table = almond::kBirchNormalTable,
               .streaming = 0x04,
               .minLineClocks = 585,
               .fpgaStartX = 8,
               .fpgaStartY = 1,
               .firstSensorLine = 58},
    .bin3 = {.table = almond::kBirchBin3Table,
             .streaming = 0x74,
             .fullDepth = false,
             .minLineClocks = 310,
             .linesPerRow = 3,
             .fpgaStartX = 4,
             .fpgaStartY = 1,
             .firstSensorLine = 52,
             .analogueLimit = 180},
    .usb3Const = 325'643,
    .blankLines = 18,
    .longExpLineClocks = 292,
    .writesWidthFirst = true,
    .setsTriggeredBitFirst = true,
    .stopsStreamLate = true,
    .logsFrameTime = false,
    .outputRateText = "FPGA output size:%2.2f, fps:%2.2f , fPercent:%2.2f\n",
};

// Everything but the buffer and the clock is inherited, including `longExpLineClocks`, which
// RunLongExposure uses only on a camera without a frame buffer.
constexpr AlmondEdition kUnbufferedBirch = With(kBirch, [](AlmondEdition& e) {
    e.info.hasFrameBuffer = false;
    e.info.iCMOSClk = 20250;
});

class CCameraAlmondColor_Apex final : public CCameraCool, public AlmondCamera {
public:
    // Static, because AlmondCamera holds a reference to the record for as long as the camera
    // exists.
    static constexpr AlmondEdition kEdition =
        Named(kAlmond, {"CCameraAlmondColor_Apex", "KYR ORUAlmondColor Apex", "ORUAlmondColor-Apex",
                        pid::kAlmondColorApex});
    CCameraAlmondColor_Apex() : AlmondCamera(kEdition) {}
};

class CCameraCedarColor_Apex final : public CCameraCool, public AlmondCamera {
public:
    static constexpr AlmondEdition kEdition =
        Named(kCedar, {"CCameraCedarColor_Apex", "KYR ORUCedarColor Apex", "ORUCedarColor-Apex",
                       pid::kCedarColorApex});
    CCameraCedarColor_Apex() : AlmondCamera(kEdition) {}
};

class CCameraBirchColor_Apex final : public CCameraCool, public AlmondCamera {
public:
    static constexpr AlmondEdition kEdition =
        Named(kBirch, {"CCameraBirchColor_Apex", "KYR ORUBirchColor Apex", "ORUBirchColor-Apex",
                       pid::kBirchColorApex});
    CCameraBirchColor_Apex() : AlmondCamera(kEdition) {}
};

class CCameraBirchColor final : public CCameraCool, public AlmondCamera {
public:
    static constexpr int kLowestCoolerCode = 60;
    static constexpr AlmondEdition kEdition =
        Named(kUnbufferedBirch,
              {"CCameraBirchColor", "KYR ORUBirchColor-Frost", "ORUBirchColor", pid::kBirchColor});
    // InitCooling runs in the body, when both base classes are complete. The other three classes
    // here do not call it and keep what CCameraCool sets up.
    CCameraBirchColor() : AlmondCamera(kEdition) { InitCooling(kLowestCoolerCode); }
};

}  // namespace oru

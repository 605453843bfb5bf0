#pragma once

#include "cameras/pine/larch_camera.h"
#include "cameras/pine/larch_registers.h"
#include "cooling/camera_cool.h"

namespace oru {

// In the Larch's own bin, a pixel lands where the one four columns to its left would.
constexpr BinBayerOffsets kLarchBinOffsets = PhaseOffsets(-4, 0, -4, 0);

constexpr LarchEdition kLarch{
    .info =
        {
            .iMaxWidth = 1944,
            .iMaxHeight = 1224,
            .dPixelSize = 3.75,
            .bColor = true,
            .fConvGain0 = 5.584F,
            .iGainOffset = {10, 26, 240, 75},
            .ucBins = {1, 2},
            .sensorBins = {1, 2, 1, 1},
            .binBayerOffsets = {BinBayerOffsets{}, kLarchBinOffsets},
            .bCapHardwareBin = true,
            .bCapHighSpeed = true,
            .gain = {0, 480, 200},
            .offset = {0, 500, 1},
            .wbRed = {1, 99, 50},
            .wbBlue = {1, 99, 90},
            .iAutoGainMax = 240,
            .iCMOSClk = 4640,
            .otherClocks = {9280, 18560},
            .iPkg = 138,
            .iFPSPercUSB3 = 80,
        },
    .link =
        {
            .minClock = 4640,
            .usb3Const = 256'981,
            .usb2Const = 42'830,
            .usb3AutoPerc = 80,
            .reportsRateBelowUs = 500'000,
        },
    .capture = larch_fpga::kCapture,
    .initTable = larch::kLarchInitTable,
    .modeTable = larch::kLarchModeTable,
    .normal = {{9280, 138}, 4, 13},
    .highSpeed = {{18560, 138}, 4, 13},
    .binned = {{4640, 70}, 4, 7},
    .output10Bit = 0x60,
    .blankLines = 21,
    .firstShutterLine = 0,
    .highGainThreshold = std::nullopt,
    .idlesInLongExposure = false,
};

constexpr LarchEdition kLaurel{
    .info =
        {
            .iMaxWidth = 1304,
            .iMaxHeight = 976,
            .dPixelSize = 3.75,
            .bColor = true,
            .fConvGain0 = 4.688F,
            .iGainOffset = {10, 20, 300, 140},
            .ucBins = {1, 2},
            .sensorBins = {1, 2, 1, 1},
            .bCapHardwareBin = true,
            .bCapHighSpeed = true,
            .gain = {0, 600, 200},
            .offset = {0, 240, 1},
            .iAutoGainMax = 300,
            .iCMOSClk = 9281,
            .otherClocks = {18562, 37124},
            .iPkg = 292,
        },
    .link = {.minClock = 9281, .usb3Const = 190'906},
    .capture = With(larch_fpga::kCapture, [](CaptureProfile& p) { p.logsShortFrameTwice = true; }),
    .initTable = larch::kLaurelInitTable,
    .modeTable = larch::kLaurelModeTable,
    .normal = {{18562, 292}, 4, 9},
    .highSpeed = {{37124, 249}, 4, 9},
    .binned = {{9281, 145}, 2, 5},
    .output10Bit = 0xE0,
    .blankLines = 18,
    .firstShutterLine = 2,
    .highGainThreshold = 60,
    .idlesInLongExposure = true,
};

class CCameraLarchColor final : public LarchCamera {
public:
    static constexpr LarchEdition kEdition = Named(
        kLarch, {"CCameraLarchColor", "KYR ORULarchColor", "ORULarchColor", pid::kLarchColor});
    CCameraLarchColor() : LarchCamera(kEdition) {}
};

class CCameraLarchColor_Frost final : public CCameraCool, public LarchCamera {
public:
    static constexpr LarchEdition kEdition =
        Named(kLarch, {"CCameraLarchColor_Frost", "KYR ORULarchColor-Frost", "ORULarchColor-F",
                       pid::kLarchColorFrost});
    CCameraLarchColor_Frost() : LarchCamera(kEdition) {}
};

class CCameraLaurelColor final : public LarchCamera {
public:
    static constexpr LarchEdition kEdition = Named(
        kLaurel, {"CCameraLaurelColor", "KYR ORULaurelColor", "ORULaurelColor", pid::kLaurelColor});
    CCameraLaurelColor() : LarchCamera(kEdition) {}
};

class CCameraLaurelColor_Frost final : public CCameraCool, public LarchCamera {
public:
    static constexpr LarchEdition kEdition =
        Named(kLaurel, {"CCameraLaurelColor_Frost", "KYR ORULaurelColor-Frost", "ORULaurelColor-F",
                        pid::kLaurelColorFrost});
    CCameraLaurelColor_Frost() : LarchCamera(kEdition) {}
};

}  // namespace oru

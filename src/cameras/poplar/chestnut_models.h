/*
 * Describes the Chestnut sensor as data and builds two cooled cameras from it, one mono and one
 * colour. The high-speed mode is derived from the normal one, and both join the bin 2 and bin 3
 * modes and the shutter rule in one edition. Named() and Color() turn that into a model's own
 * edition, which its constructor hands down to the driver classes.
 */
#pragma once

#include "cameras/poplar/chestnut_camera.h"
#include "cameras/poplar/chestnut_registers.h"
#include "cooling/camera_cool.h"

namespace oru {

// At full height a frame is 6388 + 52 = 6440 lines. shutterStep keeps its default of 2, so a
// shutter start of 3000 goes to the register as 1500.
constexpr SensorMode kChestnutNormalMode{
    .table = chestnut::kNormalTable,
    .fullDepth = true,
    .minLineClocks = 1515,
    .blankLines = 52,
    .fpgaStartX = 24,
    .fpgaStartY = 49,
    .firstImageRow = 25,
};

// Bin 4 is read out in the bin2 mode. Bin 3 maps to sensor bin 3, so the bin3 mode must be given.
// The shutter's minValue matters where shutterStep is 2, as the margin of 3 would otherwise be
// halved to 1.
constexpr ModeTableEdition kChestnut{
    .info = FpgaCooledInfo({
        .iMaxWidth = 9576,
        .iMaxHeight = 6388,
        .dPixelSize = 3.76,
        .iBitDepth = 16,
        .fConvGain0 = 0.78F,
        .iGainOffset = {10, 10, 100, 50},
        .sensorBins = {1, 2, 3, 2},
        .binBayerOffsets = {{{}, PhaseOffsets(-8, 0, -8, 0), {}, {}}},
        .gain = {0, 700, 200},
        .offset = {0, 200, 1},
        .iAutoGainMax = 350,
        .iPkg = 1515,
    }),
    .sensor =
        {
            .usb3Const = 390'000,
            .normal = kChestnutNormalMode,
            .highSpeed = HighSpeedOf(kChestnutNormalMode, chestnut::kHighSpeedTable, 630),
            .bin2 = SensorMode{.table = chestnut::kBin2Table,
                               .minLineClocks = 625,
                               .blankLines = 32,
                               .shutterStep = 1,
                               .fpgaStartX = 16,
                               .fpgaStartY = 29,
                               .firstImageRow = 25,
                               .startYStep = 4},
            .bin3 = SensorMode{.table = chestnut::kBin3Table,
                               .minLineClocks = 330,
                               .blankLines = 30,
                               .fpgaStartX = 16,
                               .fpgaStartY = 27,
                               .firstImageRow = 27,
                               .startYStep = 6,
                               .sendsWholeRows = true},
            .shutter = {.reg = chestnut::kRegShutterStart,
                        .margin = 3,
                        .stretchedMargin = 20,
                        .minValue = 3},
        },
};

class CCameraChestnutMono_Apex final : public CCameraCool, public ChestnutCamera {
public:
    // Static, so that it outlives the camera, whose base class keeps a reference into it.
    static constexpr ModeTableEdition kEdition =
        Named(kChestnut, {"CCameraChestnutMono_Apex", "KYR ORUChestnutMono Apex",
                          "ORUChestnutMono Apex", pid::kChestnutMonoApex});
    CCameraChestnutMono_Apex() : ChestnutCamera(kEdition) {
        iStartLowestCode = kLowestCoolerCode;  // its FPGA drives the cooler, which may go lower
    }
};

class CCameraChestnutColor_Apex final : public CCameraCool, public ChestnutCamera {
public:
    static constexpr ModeTableEdition kEdition =
        Named(Color(kChestnut), {"CCameraChestnutColor_Apex", "KYR ORUChestnutColor Apex",
                                 "ORUChestnutColor Apex", pid::kChestnutColorApex});
    CCameraChestnutColor_Apex() : ChestnutCamera(kEdition) {
        iStartLowestCode = kLowestCoolerCode;  // its FPGA drives the cooler, which may go lower
    }
};

}  // namespace oru

/*
 * Describes the Redwood sensor's four readout modes and the cooled camera built on it. The
 * constants hold the timing, the FPGA start and the row offsets that RedwoodCamera and
 * SyncedCamera read when they program a mode or a window. The high-speed mode is derived from the
 * normal one, so a change to the normal mode can reach both.
 */
#pragma once

#include "cameras/poplar/redwood_camera.h"
#include "cameras/poplar/redwood_registers.h"
#include "cooling/camera_cool.h"

namespace oru {

constexpr SensorMode kRedwoodNormalMode{
    .table = redwood::kNormalTable,
    .fullDepth = true,
    .minLineClocks = 1350,
    .blankLines = 48,
    .fpgaStartX = 24,
    .fpgaStartY = 45,
    .firstImageRow = 25,
};

// FpgaCooledInfo overwrites the fields that it sets, such as ucBins and iCMOSClk, so giving them
// here has no effect. At bin 4 the sensor bins by 2 and the rest follows later. The startYStep of
// 4 at bin 2 and 6 at bin 3 is twice the bin, so a window starts on an even binned row and keeps
// its colour pattern.
constexpr ModeTableEdition kRedwood{
    .info = FpgaCooledInfo({
        .iMaxWidth = 6248,
        .iMaxHeight = 4176,
        .dPixelSize = 3.76,
        .iBitDepth = 16,
        .bColor = true,
        .fConvGain0 = 0.768F,
        .iGainOffset = {10, 10, 100, 50},
        .sensorBins = {1, 2, 3, 2},
        .binBayerOffsets = {{{}, PhaseOffsets(-8, 0, -8, 0), PhaseOffsets(0, -2, -3, -5), {}}},
        .gain = {0, 700, 200},
        .offset = {0, 240, 1},
        .iAutoGainMax = 350,
        .iPkg = 1350,
    }),
    .sensor =
        {
            .usb3Const = 390'000,
            .normal = kRedwoodNormalMode,
            .highSpeed = HighSpeedOf(kRedwoodNormalMode, redwood::kHighSpeedTable, 370),
            .bin2 = SensorMode{.table = redwood::kBin2Table,
                               .minLineClocks = 490,
                               .blankLines = 28,
                               .shutterStep = 1,
                               .fpgaStartX = 18,
                               .fpgaStartY = 25,
                               .firstImageRow = 25,
                               .startYStep = 4,
                               .sendsWholeRows = true},
            .bin3 = SensorMode{.table = redwood::kBin3Table,
                               .minLineClocks = 250,
                               .blankLines = 24,
                               .fpgaStartX = 11,
                               .fpgaStartY = 23,
                               .firstImageRow = 27,
                               .startYStep = 6,
                               .sendsWholeRows = true},
            .shutter = {.reg = redwood::kRegShutterStart,
                        .margin = 1,
                        .stretchedMargin = 1,
                        .minValue = 1,
                        .longExposureExtraUs = 5000},
        },
};

class CCameraRedwoodColor_Apex final : public CCameraCool, public RedwoodCamera {
public:
    // Static, because the base constructor needs it before this object has members.
    static constexpr ModeTableEdition kEdition =
        Named(kRedwood, {"CCameraRedwoodColor_Apex", "KYR ORURedwoodColor Apex",
                         "ORURedwoodColor Apex", pid::kRedwoodColorApex});
    CCameraRedwoodColor_Apex() : RedwoodCamera(kEdition) {
        // Set in the body, since a member of a base class cannot be in this initialiser list.
        iStartLowestCode = kLowestCoolerCode;  // its FPGA drives the cooler, which may go lower
    }
};

}  // namespace oru

/*
 * Describes the Magnolia sensor as data and builds one cooled colour camera from it. The
 * high-speed mode takes over the geometry of the normal one and shortens the line from 465 to 360
 * clocks. The edition, completed with the camera's names and product id, goes to the
 * MagnoliaCamera constructor.
 */
#pragma once

#include "cameras/poplar/magnolia_camera.h"
#include "cameras/poplar/magnolia_registers.h"
#include "cooling/camera_cool.h"

namespace oru {

// At full height a frame is 4042 + 74 = 4116 lines, in high speed as well.
constexpr SensorMode kMagnoliaNormalMode{
    .table = magnolia::kNormalTable,
    .fullDepth = true,
    .minLineClocks = 465,
    .blankLines = 74,
    .fpgaStartX = 4,
    .fpgaStartY = 61,
    .firstImageRow = 59,
};

// Bin 3 maps to sensor bin 1, so it is read out unbinned and needs no bin3 mode. The shutter's
// margin of 6 is halved by the default shutterStep, which makes 3 the least value its register
// gets.
constexpr ModeTableEdition kMagnolia{
    .info = FpgaCooledInfo({
        .iMaxWidth = 6072,
        .iMaxHeight = 4042,
        .dPixelSize = 5.94,
        .iBitDepth = 14,
        .bColor = true,
        .fConvGain0 = 6.2F,
        .iGainOffset = {5, 5, 300, 30},
        .sensorBins = {1, 2, 1, 2},
        .gain = {0, 620, 200},
        .offset = {0, 120, 1},
        .iAutoGainMax = 310,
        .iPkg = 465,
    }),
    .sensor =
        {
            .usb3Const = 393'000,
            .normal = kMagnoliaNormalMode,
            .highSpeed = HighSpeedOf(kMagnoliaNormalMode, magnolia::kHighSpeedTable, 360),
            .bin2 = SensorMode{.table = magnolia::kBin2Table,
                               .minLineClocks = 240,
                               .blankLines = 74,
                               .fpgaStartX = 4,
                               .fpgaStartY = 43,
                               .firstImageRow = 61},
            .shutter = {.reg = magnolia::kRegShutterStart,
                        .margin = 6,
                        .stretchedMargin = 6,
                        .logsValue = true},
        },
};

class CCameraMagnoliaColor_Apex final : public CCameraCool, public MagnoliaCamera {
public:
    static constexpr ModeTableEdition kEdition =
        Named(kMagnolia, {"CCameraMagnoliaColor_Apex", "KYR ORUMagnoliaColor Apex",
                          "ORUMagnoliaColor Apex", pid::kMagnoliaColorApex});
    CCameraMagnoliaColor_Apex() : MagnoliaCamera(kEdition) {
        iStartLowestCode = kLowestCoolerCode;  // its FPGA drives the cooler, which may go lower
    }
};

}  // namespace oru

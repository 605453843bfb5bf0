#pragma once

#include "cameras/poplar/redwood_camera.h"
#include "cameras/poplar/redwood_registers.h"
#include "cooling/camera_cool.h"

namespace oru {

constexpr ModeTableEdition kRedwood{
    .info =
        {
            .iMaxWidth = 6248,
            .iMaxHeight = 4176,
            .dPixelSize = 3.76,
            .iBitDepth = 16,
            .bColor = true,
            .fConvGain0 = 0.768F,
            .iGainOffset = {10, 10, 100, 50},
            .ucBins = {1, 2, 3, 4},
            .sensorBins = {1, 2, 3, 2},
            .binBayerOffsets = {{{}, PhaseOffsets(-8, 0, -8, 0), PhaseOffsets(0, -2, -3, -5), {}}},
            .bHasST4 = false,
            .hasFrameBuffer = true,
            .iCoolerFPGA = 1,
            .iHeaterType = 2,
            .bCapHardwareBin = true,
            .bCapHighSpeed = true,
            .bCapAntiDew = true,
            .gain = {0, 700, 200},
            .offset = {0, 240, 1},
            .iAutoGainMax = 350,
            .iCMOSClk = ModeTableCamera::kClockKHz,
            .iPkg = 1350,
        },
    .sensor =
        {
            .usb3Const = 390'000,
            .normal = SensorMode{.table = redwood::kNormalTable,
                                 .fullDepth = true,
                                 .minLineClocks = 1350,
                                 .blankLines = 48,
                                 .fpgaStartX = 24,
                                 .fpgaStartY = 45,
                                 .firstImageRow = 25},
            .highSpeed = SensorMode{.table = redwood::kHighSpeedTable,
                                    .minLineClocks = 370,
                                    .blankLines = 48,
                                    .fpgaStartX = 24,
                                    .fpgaStartY = 45,
                                    .firstImageRow = 25},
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
    static constexpr ModeTableEdition kEdition =
        Named(kRedwood, {"CCameraRedwoodColor_Apex", "KYR ORURedwoodColor Apex",
                         "ORURedwoodColor Apex", pid::kRedwoodColorApex});
    CCameraRedwoodColor_Apex() : RedwoodCamera(kEdition) { InitCooling(kLowestCoolerCode); }
};

}  // namespace oru

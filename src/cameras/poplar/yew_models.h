/*
 * Describes the Yew colour models as compile-time data and defines the two camera classes built on
 * it. kYew holds the limits, the bins and one sensor mode for each hardware bin. Each class
 * derives its own edition from kYew and hands it to YewCamera's constructor. The Apex model adds a
 * frame buffer, and a cooler that CCameraCool regulates.
 */
#pragma once

#include "cameras/poplar/yew_camera.h"
#include "cameras/poplar/yew_registers.h"
#include "cooling/camera_cool.h"

namespace oru {

// ucBins and sensorBins pair up by position: bin 4 runs the sensor at 2 and leaves a further
// factor of 2 to be binned after it. Modes are given for sensor bins 1, 2 and 3, so sensorBins
// must not name another.
constexpr ModeTableEdition kYew{
    .info =
        {
            .iMaxWidth = 3008,
            .iMaxHeight = 3008,
            .dPixelSize = 3.76,
            .iBitDepth = 14,
            .bColor = true,
            .fConvGain0 = 3.18F,
            .iGainOffset = {10, 20, 360, 70},
            .ucBins = {1, 2, 3, 4},
            .sensorBins = {1, 2, 3, 2},
            .binBayerOffsets = {{{}, {}, PhaseOffsets(1, -2, -2, -5), {}}},
            .bHasST4 = false,
            .bCapHardwareBin = true,
            .gain = {0, 600, 200},
            .offset = {0, 100, 1},
            .iAutoGainMax = 300,
            .iCMOSClk = kFixedClockKHz,
            .iPkg = 330,
        },
    .sensor =
        {
            .usb3Const = 381'000,
            .normal = SensorMode{.table = yew::kNormalTable,
                                 .fullDepth = true,
                                 .minLineClocks = 330,
                                 .blankLines = 40,
                                 .fpgaStartY = 33,
                                 .firstImageRow = 15},
            .bin2 = SensorMode{.table = yew::kBin2Table,
                               .minLineClocks = 220,
                               .blankLines = 22,
                               .shutterStep = 1,
                               .fpgaStartY = 19,
                               .firstImageRow = 11},
            .bin3 = SensorMode{.table = yew::kBin3Table,
                               .minLineClocks = 190,
                               .blankLines = 22,
                               .fpgaStartY = 21,
                               .firstImageRow = 11},
            .shutter = {.reg = yew::kRegShutterStart,
                        .margin = 4,
                        .stretchedMargin = 4,
                        .logsValue = true},
        },
};

class CCameraYewColor final : public YewCamera {
public:
    // A static constant exists before any object does, so it can be passed to the base's
    // constructor.
    static constexpr ModeTableEdition kEdition =
        Named(kYew, {"CCameraYewColor", "KYR ORUYewColor", "ORUYewColor", pid::kYewColor});
    CCameraYewColor() : YewCamera(kEdition) {}
};

class CCameraYewColor_Apex final : public CCameraCool, public YewCamera {
public:
    // kYew is constexpr and cannot be altered, so the flag is set on a copy and the plain model
    // stays without a frame buffer.
    static constexpr ModeTableEdition kEdition = Named(
        With(kYew, [](ModeTableEdition& e) { e.info.hasFrameBuffer = true; }),
        {"CCameraYewColor_Apex", "KYR ORUYewColor Apex", "ORUYewColor Apex", pid::kYewColorApex});
    CCameraYewColor_Apex() : YewCamera(kEdition) {}
};

}  // namespace oru

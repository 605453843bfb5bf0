/*
 * Describes the Oak sensor as data and builds two colour cameras from it, a plain one and a cooled
 * one behind a frame buffer. The cooled model's edition is the plain one with three fields
 * changed, so a change to kOak reaches both. Each constructor passes its edition to OakCamera,
 * which reads modes and shutter rule from it.
 */
#pragma once

#include "cameras/poplar/oak_camera.h"
#include "cameras/poplar/oak_registers.h"
#include "cooling/camera_cool.h"

namespace oru {

// There is no high-speed mode, so SetHighSpeedMode just stores its flag. In bin 2 a line takes two
// periods of the FPGA's line clock: 2016 rows and 74 blank lines make 2090 lines, or 4180 periods.
// shutterStep is 1 because OakCamera::ShutterStart already counts in pairs of lines, and the
// shutter's margin of 2 is in pairs there too.
constexpr ModeTableEdition kOak{
    .info =
        {
            .iMaxWidth = 6032,
            .iMaxHeight = 4032,
            .dPixelSize = 3.91,
            .iBitDepth = 14,
            .bColor = true,
            .fConvGain0 = 3.12F,
            .iGainOffset = {10, 10, 300, 50},
            .ucBins = {1, 2},
            .sensorBins = {1, 2, 1, 1},
            .bCapHardwareBin = true,
            .gain = {0, 480, 200},
            .offset = {0, 240, 1},
            .iAutoGainMax = 240,
            .iCMOSClk = kFixedClockKHz,
            .iPkg = 255,
        },
    .sensor =
        {
            .usb3Const = 390'000,
            .ratesFrameBytes = true,
            .normal = SensorMode{.table = oak::g_regOakNormal,
                                 .fullDepth = true,
                                 .minLineClocks = 255,
                                 .blankLines = 74,
                                 .shutterStep = 1,
                                 .fpgaStartX = 52,
                                 .fpgaStartY = 63,
                                 .firstImageRow = 26,
                                 .startYStep = 4},
            .bin2 = SensorMode{.table = oak::g_regOakBin2,
                               .minLineClocks = 130,
                               .blankLines = 74,
                               .periodsPerLine = 2,
                               .shutterStep = 1,
                               .fpgaStartX = 26,
                               .fpgaStartY = 54,
                               .firstImageRow = 24,
                               .startYStep = 4},
            .shutter = {.reg = oak::kRegShutterStart, .margin = 2, .stretchedMargin = 2},
        },
};

// Changes a copy, as kOak is constant and still serves the plain model.
constexpr ModeTableEdition kOakApex = With(kOak, [](ModeTableEdition& e) {
    e.info.bHasST4 = false;
    e.info.hasFrameBuffer = true;
    e.sensor.ratesFrameBytes = false;
});

// Has no cooling base, unlike the Apex model below.
class CCameraOakColor final : public OakCamera {
public:
    static constexpr ModeTableEdition kEdition =
        Named(kOak, {"CCameraOakColor", "KYR ORUOakColor", "ORUOakColor", pid::kOakColor});
    CCameraOakColor() : OakCamera(kEdition) {}
};

class CCameraOakColor_Apex final : public CCameraCool, public OakCamera {
public:
    static constexpr ModeTableEdition kEdition = Named(
        kOakApex,
        {"CCameraOakColor_Apex", "KYR ORUOakColor Apex", "ORUOakColor Apex", pid::kOakColorApex});
    CCameraOakColor_Apex() : OakCamera(kEdition) {}
};

}  // namespace oru

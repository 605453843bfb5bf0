/*
 * Holds the figures of the models as compile-time data and ties them to small camera classes. An
 * edition may start from a copy of another, so a number changed in kPoplar also reaches the Apex,
 * colour and mono editions built from it. Each class keeps its edition as a static member and
 * hands it to the base constructor; the classes add no behaviour of their own to PoplarCamera,
 * WillowCamera and CCameraCool.
 */
#pragma once

#include "cameras/poplar/poplar_camera.h"
#include "cameras/poplar/poplar_registers.h"
#include "cooling/camera_cool.h"

namespace oru {

// With 2822 rows and two rows to a line, the frame time covers (2822 + 18) / 2 = 1420 lines, while
// the programmed frame has (2822 + 66) / 2 = 1444. The 24 lines between them keep the shutter's
// start off the beginning of a frame that is not stretched. The normal mode's 852 line clocks
// appear twice, as iPkg and as that mode's minimum.
constexpr PoplarEdition kPoplar{
    .info =
        {
            .iMaxWidth = 4144,
            .iMaxHeight = 2822,
            .dPixelSize = 4.63,
            .iBitDepth = 14,
            .fConvGain0 = 3.99F,
            .iGainOffset = {2, 6, 390, 30},
            .ucBins = {1, 2, 3, 4},
            .iTempSource = TEMP_SRC_NTC8,
            .bCapHighSpeed = true,
            .gain = {0, 570, 200},
            .offset = {0, 80, 8},
            .iAutoGainMax = 285,
            .iCMOSClk = kFixedClockKHz,
            .iPkg = 852,
            .iFPSPercUSB3 = 80,
        },
    .sensor =
        {
            .initTable = poplar::g_regPoplarInit,
            .normal = {poplar::g_regPoplarNormal, 852},
            .highSpeed = {poplar::g_regPoplarHighSpeed, 729},
            .usb3Const = 396'000,
            .highGainFrom = 120,
            .analogueGainLimit = 390,
            .rowsPerLine = 2,
            .timedExtraRows = 18,
            .frameExtraRows = 66,
            .stretchedMargin = 5,
            .unblankedLines = 1466,
            .longExposureExtraUs = 0,
            .waitAfterFailureMs = 0,
            .reloadWaitMs = 2000,
        },
};

// hasFrameBuffer also keeps these cameras clear of the slow-link limits in InitSensorAndFpga,
// whatever the host.
constexpr PoplarEdition kPoplarApex = With(kPoplar, [](PoplarEdition& e) {
    e.info.bHasST4 = false;
    e.info.hasFrameBuffer = true;
});

// One row to a line makes the timed frame 5816 lines and the programmed one 5840 at full height,
// again 24 apart.
constexpr PoplarEdition kWillowApex{
    .info =
        {
            .iMaxWidth = 8288,
            .iMaxHeight = 5644,
            .dPixelSize = 2.315,
            .fConvGain0 = 3.5F,
            .iGainOffset = {5, 15, 270, 70},
            .ucBins = {1, 2, 3, 4},
            .bHasST4 = false,
            .hasFrameBuffer = true,
            .iTempSource = TEMP_SRC_NTC8,
            .bCapHighSpeed = true,
            .gain = {0, 450, 200},
            .offset = {0, 100, 1},
            .iAutoGainMax = 225,
            .iCMOSClk = kFixedClockKHz,
            .iPkg = 752,
            .iFPSPercUSB3 = 80,
        },
    .sensor =
        {
            .initTable = poplar::g_regWillowInit,
            .normal = {poplar::g_regWillowNormal, 752},
            .highSpeed = {poplar::g_regWillowHighSpeed, 600},
            .usb3Const = 387'000,
            .highGainFrom = 0,
            .analogueGainLimit = 270,
            .rowsPerLine = 1,
            .timedExtraRows = 172,
            .frameExtraRows = 196,
            .stretchedMargin = 15,
            .unblankedLines = 5706,
            .longExposureExtraUs = 10'000,
            .waitAfterFailureMs = 1,
            .reloadWaitMs = 1000,
        },
};

class CCameraPoplarColor final : public PoplarCamera {
public:
    // Static, because PoplarBase keeps a reference to the edition's sensor part; a temporary would
    // leave it dangling.
    static constexpr PoplarEdition kEdition =
        Named(Color(kPoplar),
              {"CCameraPoplarColor", "KYR ORUPoplarColor", "ORUPoplarColor", pid::kPoplarColor});
    CCameraPoplarColor() : PoplarCamera(kEdition) {}
};

class CCameraPoplarMono final : public PoplarCamera {
public:
    static constexpr PoplarEdition kEdition = Named(
        kPoplar, {"CCameraPoplarMono", "KYR ORUPoplarMono", "ORUPoplarMono", pid::kPoplarMono});
    CCameraPoplarMono() : PoplarCamera(kEdition) {}
};

// CCameraCool is listed first, so it is constructed before PoplarCamera and destroyed after it.
class CCameraPoplarColor_Apex final : public CCameraCool, public PoplarCamera {
public:
    static constexpr PoplarEdition kEdition =
        Named(Color(kPoplarApex), {"CCameraPoplarColor_Apex", "KYR ORUPoplarColor Apex",
                                   "ORUPoplarColor-Apex", pid::kPoplarColorApex});
    CCameraPoplarColor_Apex() : PoplarCamera(kEdition) {}
};

class CCameraPoplarMono_Apex final : public CCameraCool, public PoplarCamera {
public:
    static constexpr PoplarEdition kEdition =
        Named(kPoplarApex, {"CCameraPoplarMono_Apex", "KYR ORUPoplarMono Apex",
                            "ORUPoplarMono-Apex", pid::kPoplarMonoApex});
    CCameraPoplarMono_Apex() : PoplarCamera(kEdition) {}
};

class CCameraWillowMono_Apex final : public CCameraCool, public WillowCamera {
public:
    static constexpr PoplarEdition kEdition =
        Named(kWillowApex, {"CCameraWillowMono_Apex", "KYR ORUWillowMono Apex",
                            "ORUWillowMono Apex", pid::kWillowMonoApex});
    CCameraWillowMono_Apex() : WillowCamera(kEdition) {}
};

}  // namespace oru

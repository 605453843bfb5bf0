#pragma once

#include "cameras/pine/rowan_camera.h"
#include "cooling/camera_cool.h"

namespace oru {

constexpr RowanEdition kRowan{
    .info =
        {
            .iMaxWidth = 1936,
            .iMaxHeight = 1096,
            .dPixelSize = 3.75,
            .bColor = true,
            .fConvGain0 = 4.56F,
            .iGainOffset = {10, 20, 300, 140},
            .ucBins = {1, 2},
            .bCapHighSpeed = true,
            .gain = {0, 600, 200},
            .offset = {0, 240, 1},
            .iAutoGainMax = 300,
            .iCMOSClk = 20000,
            .iPkg = 274,
        },
};

constexpr RowanEdition kRowanApex = With(kRowan, [](RowanEdition& e) {
    e.info.bHasST4 = false;
    e.info.hasFrameBuffer = true;
    e.signalsLongExposure = true;
});

class CCameraRowanColor final : public RowanCamera {
public:
    static constexpr RowanEdition kEdition = Named(
        kRowan, {"CCameraRowanColor", "KYR ORURowanColor", "ORURowanColor", pid::kRowanColor});
    CCameraRowanColor() : RowanCamera(kEdition) {}
};

class CCameraRowanColor_Frost final : public CCameraCool, public RowanCamera {
public:
    static constexpr RowanEdition kEdition =
        Named(kRowan, {"CCameraRowanColor_Frost", "KYR ORURowanColor-Frost", "ORURowanColor-F",
                       pid::kRowanColorFrost});
    CCameraRowanColor_Frost() : RowanCamera(kEdition) {}
};

class CCameraRowanColor_Apex final : public CCameraCool, public RowanCamera {
public:
    static constexpr RowanEdition kEdition =
        Named(kRowanApex, {"CCameraRowanColor_Apex", "KYR ORURowanColor-Apex", "ORURowanColor-Apex",
                           pid::kRowanColorApex});
    CCameraRowanColor_Apex() : RowanCamera(kEdition) {}
};

}  // namespace oru

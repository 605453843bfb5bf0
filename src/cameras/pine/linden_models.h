#pragma once

#include "cameras/pine/linden_camera.h"

namespace oru {

class CCameraLindenColor final : public LindenCamera {
public:
    static constexpr PlainEdition kEdition{{
        .name = {"CCameraLindenColor", "KYR ORULindenColor", "ORULindenColor", pid::kLindenColor},
        .iMaxWidth = 4072,
        .iMaxHeight = 3040,
        .dPixelSize = 1.85,
        .bColor = true,
        .fConvGain0 = 7.92F,
        .iGainOffset = {10, 27, 240, 90},
        .ucBins = {1, 2, 3, 4},
        .bCapTemperature = false,
        .bCapHighSpeed = true,
        .gain = {0, 450, 200},
        .offset = {0, 80, 8},
        .iAutoGainMax = 225,
        .iCMOSClk = kFixedClockKHz,
        .iPkg = 180,
    }};
    CCameraLindenColor() : LindenCamera(kEdition.info) {}
};

}  // namespace oru

#pragma once

#include "cameras/pine/maple_camera.h"

namespace oru {

class CCameraMapleColor final : public MapleCamera {
public:
    static constexpr PlainEdition kEdition{{
        .name = {"CCameraMapleColor", "KYR ORUMapleColor", "ORUMapleColor", pid::kMapleColor},
        .iMaxWidth = 2064,
        .iMaxHeight = 1544,
        .dPixelSize = 3.45,
        .bColor = true,
        .fConvGain0 = 2.18F,
        .iGainOffset = {7, 15, 240, 62},
        .ucBins = {1, 2, 3, 4},
        .bCapHighSpeed = true,
        .gain = {0, 480, 200},
        .offset = {0, 240, 240},
        .iAutoGainMax = 240,
        .iCMOSClk = 37'125,
        .iPkg = 1440,
        .iFPSPercUSB3 = 80,
    }};
    CCameraMapleColor() : MapleCamera(kEdition.info) {}
};

}  // namespace oru

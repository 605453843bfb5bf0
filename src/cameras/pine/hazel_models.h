/*
 * Gives the one Hazel model its compile-time record and passes it to HazelCamera.
 */
#pragma once

#include "cameras/pine/hazel_camera.h"

namespace oru {

class CCameraHazelColor final : public HazelCamera {
public:
    // The first clock and line length, 37'125 and 4400, are those of kSlowClock in
    // hazel_camera.cpp. ChooseClock replaces the clock at start-up, and SetExp brings it back for
    // exposures from 500 ms on.
    static constexpr PlainEdition kEdition{{
        .name = {"CCameraHazelColor", "KYR ORUHazelColor", "ORUHazelColor", pid::kHazelColor},
        .iMaxWidth = 1944,
        .iMaxHeight = 1224,
        .dPixelSize = 2.8,
        .bColor = true,
        .iBayer = ORU_CFA_GBRG,
        .fConvGain0 = 4.0F,
        .iGainOffset = {9, 25, 240, 75},
        .ucBins = {1, 2},
        .bCapHighSpeed = true,
        .gain = {0, 480, 200},
        .exposure = {32, 4'000'000, 10'000},
        .offset = {0, 240, 1},
        .iAutoGainMax = 240,
        .iCMOSClk = 37'125,
        .otherClocks = {74'250, 148'500},
        .iPkg = 4400,
        .iFPSPercUSB3 = 80,
    }};
    CCameraHazelColor() : HazelCamera(kEdition.info) {}
};

}  // namespace oru

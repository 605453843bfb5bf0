/*
 * Describes the one Hornbeam model as a compile-time table of names, limits and defaults, and
 * hands it to HornbeamCamera, which holds the behaviour.
 */
#pragma once

#include "cameras/acacia/hornbeam_camera.h"

namespace oru {

class CCameraHornbeamMono final : public HornbeamCamera {
public:
    static constexpr PlainEdition kEdition{{
        .name = {"CCameraHornbeamMono", "KYR ORUHornbeamMono", "ORUHornbeamMono",
                 pid::kHornbeamMono},
        .iMaxWidth = 7912,
        .iMaxHeight = 5436,
        .dPixelSize = 2.8,
        .fConvGain0 = 1.92F,
        .iGainOffset = {2, 10, 50, 10},
        .ucBins = {1, 2, 3, 4},
        .bBinSum = true,
        .hasFrameBuffer = true,
        .iTempSource = TEMP_SRC_TMP451,
        .bCapPatternAdjust = true,
        .gain = {0, 50, 0},
        .offset = {1, 83, 2},
        .iPatternMin = -2,
        .iPatternMax = 4,
        .iAutoGainMax = 25,
        .iCMOSClk = 20000,
        .iPkg = 240,
    }};
    // The table is a static constant because the base constructor reads it before any ordinary
    // member of this class would exist.
    CCameraHornbeamMono() : HornbeamCamera(kEdition.info) {}
};

}  // namespace oru

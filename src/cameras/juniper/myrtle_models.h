#pragma once

#include "cameras/juniper/myrtle_camera.h"
#include "cooling/camera_cool.h"

namespace oru {

class CCameraMyrtleColor_Apex final : public CCameraCool, public MyrtleCamera {
public:
    static constexpr PlainEdition kEdition{{
        .name = {"CCameraMyrtleColor_Apex", "KYR ORUMyrtleColor Apex", "ORUMyrtleColor-Apex",
                 pid::kMyrtleColorApex},
        .iMaxWidth = 5320,
        .iMaxHeight = 3956,
        .dPixelSize = 3.3,
        .bColor = true,
        .fConvGain0 = 2.68F,
        .iGainOffset = {2, 5, 240, 10},
        .ucBins = {1, 2, 3, 4},
        .bHasST4 = false,
        .hasFrameBuffer = true,
        .gain = {0, 240, 120},
        .offset = {0, 80, 8},
        .iAutoGainMax = 120,
        .iCMOSClk = kFixedClockKHz,
        .iPkg = 265,
    }};
    CCameraMyrtleColor_Apex() : MyrtleCamera(kEdition.info) {}
};

}  // namespace oru

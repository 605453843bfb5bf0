/*
 * Holds the model data of the one camera built on the Ebony sensor and joins its driver with the
 * cooling base. The driver takes no mode tables, so the edition is a plain one and the constructor
 * passes on its ModelInfo alone.
 */
#pragma once

#include "cameras/poplar/ebony_camera.h"
#include "cooling/camera_cool.h"

namespace oru {

class CCameraEbonyColor final : public CCameraCool, public EbonyCamera {
public:
    static constexpr PlainEdition kEdition{{
        .name = {"CCameraEbonyColor", "KYR ORUEbonyColor", "ORUEbonyColor", pid::kEbonyColor},
        .iMaxWidth = 1920,
        .iMaxHeight = 1080,
        .dPixelSize = 3.8,
        .bColor = true,
        .iBayer = ORU_CFA_GRBG,
        .fConvGain0 = 4.96F,
        .iGainOffset = {10, 21, 300, 50},
        .ucBins = {1, 2, 3, 4},
        .bBinSum = true,
        .hasFrameBuffer = true,
        .iTempSource = TEMP_SRC_SENSOR,
        .gain = {0, 340, 0},
        .offset = {0, 100, 10},
        .iAutoGainMax = 170,
        .iCMOSClk = kFixedClockKHz,
        .iPkg = 202,
    }};
    CCameraEbonyColor() : EbonyCamera(kEdition.info) {}
};

}  // namespace oru

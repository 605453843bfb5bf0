/*
 * Describes the mono Ginkgo camera as compile-time data: kGinkgo holds the limits, defaults and
 * firmware, kEdition adds the names and product id, and the constructor hands the result to
 * GinkgoCamera.
 */
#pragma once

#include "cameras/elm/ginkgo_camera.h"

namespace oru {

// The bandwidth range of 1 to 2 matches the values that SetFPSPerc accepts, and the gain range of
// 0 to 100 is the percentage that GainCode expects.
constexpr Fx2Edition kGinkgo{
    .info = OnFx2({
        .iMaxWidth = 1280,
        .iMaxHeight = 1024,
        .dPixelSize = 5.2,
        .ucBins = {1, 2},
        .frameStyle = {.layout16 = SampleLayout::kBigEndian16,
                       .headBytes = 8,
                       .checksHeadWord = true},
        .bCapOffset = false,
        .bCapBandwidth = false,
        .bCapAutoBandwidth = false,
        .bCapTemperature = false,
        .bCapHighSpeed = true,
        .gain = {0, 100, 50},
        .exposure = {32, 2'000'000'000, 33'000},
        .iBWMin = 1,
        .iBWMax = 2,
        .iCMOSClk = 48,
        .otherClocks = {24},
        .iBandwidthPerc = 0,
        .bAutoFPS = false,
    }),
    .controller = {.image = &FirmwareImages::g_GinkgoFX2Image, .minFirmware = 16},
};

class CCameraGinkgoMono final : public GinkgoCamera {
public:
    static constexpr Fx2Edition kEdition = Named(
        kGinkgo, {"CCameraGinkgoMono", "KYR ORUGinkgoMono", "ORUGinkgoMono", pid::kGinkgoMono});
    CCameraGinkgoMono() : GinkgoCamera(kEdition) {}
};

}  // namespace oru

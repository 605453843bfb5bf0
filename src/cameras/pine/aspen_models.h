/*
 * Pairs one sensor record with two classes, colour and mono, which both pass it on to AspenCamera.
 */
#pragma once

#include "cameras/pine/aspen_camera.h"

namespace oru {

// The clock is in MHz, not in kHz as for Hazel, because AspenCamera writes it unchanged to the
// time base register. The longest exposure, 64'000 µs, fits the 16-bit exposure register.
constexpr PlainEdition kAspen{{
    .iMaxWidth = 640,
    .iMaxHeight = 480,
    .dPixelSize = 4.8,
    .bCapTemperature = false,
    .bCapHardwareBin = true,
    .bCapHighSpeed = true,
    .gain = {0, 100, 50},
    .exposure = {16, 64'000, 10'000},
    .offset = {0, 240, 1},
    .iCMOSClk = 72,  // MHz
    .iPkg = 4500,
}};

class CCameraAspenColor final : public AspenCamera {
public:
    static constexpr PlainEdition kEdition =
        Named(Color(kAspen),
              {"CCameraAspenColor", "KYR ORUAspenColor", "ORUAspenColor", pid::kAspenColor});
    CCameraAspenColor() : AspenCamera(kEdition.info) {}
};

class CCameraAspenMono final : public AspenCamera {
public:
    static constexpr PlainEdition kEdition =
        Named(kAspen, {"CCameraAspenMono", "KYR ORUAspenMono", "ORUAspenMono", pid::kAspenMono});
    CCameraAspenMono() : AspenCamera(kEdition.info) {}
};

}  // namespace oru

/*
 * Gives the 728 x 512 colour sensor its figures and names, all fixed at compile time. The shared
 * record kBalsa holds limits, defaults and controller data, Named adds one model's names and
 * product id, and the class hands the result to BalsaCamera, which supplies the behaviour.
 */
#pragma once

#include "cameras/elm/balsa_camera.h"

namespace oru {

inline constexpr Rebranding kBalsaRebrandings[] = {
    {pid::kBalsaColorA, "KYR ORUBalsaColor-A"},
    {pid::kBalsaColorB, "KYR ORUBalsaColor-B"},
};

// BalsaCamera takes iPkg as the clocks of a line: 938 at 48 MHz make about 19.5 µs, from which
// RunLongExposure works out its wait.
constexpr Fx2Edition kBalsa{
    .info = OnFx2({
        .iMaxWidth = 728,
        .iMaxHeight = 512,
        .dPixelSize = 5.6,
        .bColor = true,
        .iBayer = ORU_CFA_GRBG,
        .ucBins = {1, 2},
        .frameStyle = {.layout16 = SampleLayout::kHighByteThenNibble,
                       .headBytes = 8,
                       .gammaOn16Bit = false,
                       .honoursMonoBin = false,
                       .checksHeadWord = true},
        .bCapAutoBandwidth = false,
        .bCapFmt16Bit = false,
        .bCapTemperature = false,
        .gain = {0, 100, 50},
        .exposure = {64, 60'000'000, 33'000},
        .offset = {0, 20, 0},
        .wbRed = {1, 100, 41},
        .wbBlue = {1, 100, 94},
        .iBWMin = 50,
        .iCMOSClk = 48,
        .otherClocks = {24},
        .iPkg = 938,
        .bAutoFPS = false,
    }),
    .controller = {kBalsaRebrandings, &FirmwareImages::g_BalsaFX2Image, 16},
};

class CCameraBalsaColor final : public BalsaCamera {
public:
    static constexpr Fx2Edition kEdition = Named(
        kBalsa, {"CCameraBalsaColor", "KYR ORUBalsaColor", "ORUBalsaColor", pid::kBalsaColor});
    CCameraBalsaColor() : BalsaCamera(kEdition) {}
};

}  // namespace oru

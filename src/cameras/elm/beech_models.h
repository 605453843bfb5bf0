/*
 * Describes the models that run on BeechCamera, all as compile-time data. kBeech holds the common
 * figures, With derives a changed record for a variant, and Named adds a model's names and product
 * id. The classes only pass their record on, so a difference between models belongs in these
 * records.
 */
#pragma once

#include "cameras/elm/beech_camera.h"
#include "cameras/elm/beech_registers.h"

namespace oru {

// The columns and minBlankClocks make up a line: 752 + 61 = 813 clocks, 27.1 µs at 30 MHz. The
// exposure limit of 1000 s is far above what the sensor's register holds, so the capture thread
// times the upper part of the range.
constexpr BeechEdition kBeech{
    .info = OnFx2({
        .iMaxWidth = 752,
        .iMaxHeight = 480,
        .dPixelSize = 6.0,
        .iBayer = ORU_CFA_BGGR,
        .frameStyle = {.headSourceWidths = 4},
        .bCapOffset = false,
        .bCapBandwidth = false,
        .bCapAutoBandwidth = false,
        .bCapFmt16Bit = false,
        .bCapTemperature = false,
        .gain = {1, 100, 50},
        .exposure = {32, 1'000'000'000, 33'000},
        .wbRed = {1, 100, 45},
        .wbBlue = {1, 100, 70},
        .iBWMin = 1,
        .iBWMax = 2,
        .iCMOSClk = 30,  // none of the controller's, which therefore keeps the one it starts with
        .otherClocks = {24, 48},
        .iBandwidthPerc = 0,
        .bAutoFPS = false,
    }),
    .minBlankClocks = 61,
};

inline constexpr Rebranding kBeechMonoRebrandings[] = {
    {pid::kBeechMonoA, "HEXAVIS ORUBeechMono-A"},
    {pid::kBeechMonoB, "HEXAVIS ORUBeechMono-B"},
};
constexpr BeechEdition kBeechMono = With(kBeech, [](BeechEdition& e) {
    e.info.frameStyle.layout16 = SampleLayout::kBigEndian10;
    e.controller.rebrandings = kBeechMonoRebrandings;
});

inline constexpr Rebranding kBeechColorRebrandings[] = {
    {pid::kBeechColorA, "HEXAVIS ORUBeechColor-A"},
    {pid::kBeechColorB, "HEXAVIS ORUBeechColor-B"},
};
constexpr BeechEdition kBeechColor =
    With(Color(kBeech), [](BeechEdition& e) { e.controller.rebrandings = kBeechColorRebrandings; });

// Starts from kBeech and not from kBeechColor, so that one's rebrandings do not come along. A full
// line takes 640 + 94 = 734 clocks, 30.6 µs at 24 MHz.
constexpr BeechEdition kAlder = With(Color(kBeech), [](BeechEdition& e) {
    e.info.iMaxWidth = 640;
    e.info.exposure.iMax = 4'000'000;
    e.info.wbRed.iMax = e.info.wbBlue.iMax = 99;
    e.info.iCMOSClk = 24;
    e.minBlankClocks = 94;
    e.extraInitTable = beech::kAlderInitTable;
});

class CCameraBeechMono final : public BeechCamera {
public:
    // BeechCamera keeps a reference to its record, which therefore has to outlive the camera, as a
    // static member does.
    static constexpr BeechEdition kEdition = Named(
        kBeechMono, {"CCameraBeechMono", "KYR ORUBeechMono", "ORUBeechMono", pid::kBeechMono});
    CCameraBeechMono() : BeechCamera(kEdition) {}
};

class CCameraBeechColor final : public BeechCamera {
public:
    static constexpr BeechEdition kEdition = Named(
        kBeechColor, {"CCameraBeechColor", "KYR ORUBeechColor", "ORUBeechColor", pid::kBeechColor});
    CCameraBeechColor() : BeechCamera(kEdition) {}
};

class CCameraAlderColor final : public BeechCamera {
public:
    static constexpr BeechEdition kEdition = Named(
        kAlder, {"CCameraAlderColor", "KYR ORUAlderColor", "ORUAlderColor", pid::kAlderColor});
    CCameraAlderColor() : BeechCamera(kEdition) {}
};

}  // namespace oru

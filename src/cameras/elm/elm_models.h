/*
 * Describes the Elm cameras as compile-time data and gives each model a class that hands its
 * edition to the base for its controller. The values build up in layers: the sensor, then the
 * controller's variant, then each model's colour, firmware image and names. An edit to a lower
 * layer reaches every model built on it, unless a later layer sets the same field.
 */
#pragma once

#include "cameras/elm/elm_fx2_camera.h"
#include "cameras/elm/elm_fx3_camera.h"

namespace oru {

constexpr ModelInfo kElmSensor{
    .iMaxWidth = 1280,
    .iMaxHeight = 960,
    .dPixelSize = 3.75,
    .iBayer = ORU_CFA_GRBG,
    .iGainOffset = {2, 5, 48, 9},
    .ucBins = {1, 2},
    .frameStyle = {.layout16 = SampleLayout::kHighByteThenNibble},
    .iTempSource = TEMP_SRC_SENSOR,
    .bCapHighSpeed = true,
    .gain = {0, 100, 50},
    .exposure = {64, 2'000'000'000, 33'000},
    .offset = {0, 20, 0},
    .wbRed = {1, 100, 52},
    .wbBlue = {1, 100, 95},
    // Of a stored clock, all that start-up asks is whether it is the slow one.
    .otherClocks = {24},
    .iPkg = 1650,
};

// No image is set here, and without one the firmware version is not read. Each model adds its own.
constexpr Fx2Edition kElmFx2 = With(Fx2Edition{OnFx2(kElmSensor)}, [](Fx2Edition& e) {
    e.info.fConvGain0 = 3.712F;
    e.info.frameStyle.headBytes = 8;
    e.info.frameStyle.checksHeadWord = true;
    e.info.iCMOSClk = 50;
    // Version 47 is replaced, version 48 is kept.
    e.controller.minFirmware = 48;
});

// Shared by the Brisk models and, through kElmPico, by the Pico ones, so a change here affects
// four cameras.
constexpr PlainEdition kElmBrisk = With(PlainEdition{kElmSensor}, [](PlainEdition& e) {
    e.info.fConvGain0 = 3.52F;
    e.info.frameStyle.gammaOn16Bit = false;
    e.info.bCapOverclock = true;
    e.info.exposure.iDef = 14'000;
    // Only a starting value: unless the exposure is slow, InitCamera goes on to set 83 or 41 MHz,
    // plus any overclock.
    e.info.iCMOSClk = 100;
    e.info.iBandwidthPerc = 86;
});

// The Pico differs from the Brisk in this one flag before colour and names are applied.
constexpr PlainEdition kElmPico =
    With(kElmBrisk, [](PlainEdition& e) { e.info.bUSB3Camera = false; });

class CCameraElmColor final : public ElmFx2Camera {
public:
    // Static because Fx2Camera keeps a reference to the controller data it is given, which has to
    // outlive the camera.
    static constexpr Fx2Edition kEdition =
        Named(With(Color(kElmFx2),
                   [](Fx2Edition& e) { e.controller.image = &FirmwareImages::g_ElmColorFX2Image; }),
              {"CCameraElmColor", "KYR ORUElmColor", "ORUElmColor", pid::kElmColor});
    CCameraElmColor() : ElmFx2Camera(kEdition) {}
};

class CCameraElmMono final : public ElmFx2Camera {
public:
    // The product ID named here must be the one inside the image. FirmwareFault otherwise turns
    // the update down, and the camera stays open on its old firmware.
    static constexpr Fx2Edition kEdition =
        Named(With(kElmFx2,
                   [](Fx2Edition& e) {
                       // Replaces the GRBG of kElmSensor, which the other models keep.
                       e.info.iBayer = ORU_CFA_RGGB;
                       e.controller.image = &FirmwareImages::g_ElmMonoFX2Image;
                   }),
              {"CCameraElmMono", "KYR ORUElmMono", "ORUElmMono", pid::kElmMono});
    CCameraElmMono() : ElmFx2Camera(kEdition) {}
};

class CCameraElmColor_Pico final : public ElmFx3Camera {
public:
    // Color is applied before Named, on top of the shared edition. The mono models leave that step
    // out.
    static constexpr PlainEdition kEdition = Named(
        Color(kElmPico),
        {"CCameraElmColor_Pico", "KYR ORUElmColor Pico", "ORUElmColor-Pico", pid::kElmColorPico});
    CCameraElmColor_Pico() : ElmFx3Camera(kEdition) {}
};

class CCameraElmMono_Pico final : public ElmFx3Camera {
public:
    static constexpr PlainEdition kEdition =
        Named(kElmPico,
              {"CCameraElmMono_Pico", "KYR ORUElmMono Pico", "ORUElmMono-Pico", pid::kElmMonoPico});
    CCameraElmMono_Pico() : ElmFx3Camera(kEdition) {}
};

class CCameraElmColor_Brisk final : public ElmFx3Camera {
public:
    static constexpr PlainEdition kEdition =
        Named(Color(kElmBrisk), {"CCameraElmColor_Brisk", "KYR ORUElmColor-Brisk",
                                 "ORUElmColor-Brisk", pid::kElmColorBrisk});
    CCameraElmColor_Brisk() : ElmFx3Camera(kEdition) {}
};

class CCameraElmMono_Brisk final : public ElmFx3Camera {
public:
    static constexpr PlainEdition kEdition = Named(
        kElmBrisk,
        {"CCameraElmMono_Brisk", "KYR ORUElmMono-Brisk", "ORUElmMono-Brisk", pid::kElmMonoBrisk});
    CCameraElmMono_Brisk() : ElmFx3Camera(kEdition) {}
};

}  // namespace oru

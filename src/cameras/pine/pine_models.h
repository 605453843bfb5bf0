#pragma once

#include "cameras/pine/pine_camera.h"
#include "cameras/pine/pine_registers.h"
#include "cooling/camera_cool.h"

namespace oru {

constexpr PineEdition kPine{
    .info =
        {
            .iMaxWidth = 1936,
            .iMaxHeight = 1096,
            .dPixelSize = 2.9,
            .fConvGain0 = 3.584F,
            .iGainOffset = {10, 18, 300, 75},
            .ucBins = {1, 2},
            .bCapHighSpeed = true,
            .gain = {0, 600, 200},
            .offset = {0, 240, 1},
            .iAutoGainMax = 300,
            .iCMOSClk = 9281,
            .otherClocks = {18562, 37124},
            .iPkg = 203,
        },
    .sensor = {pine::kPineInitTable, pine::kPineClockTable, 60},
    .normalClock = {18562, 203},
    .highSpeedClock = {37124, 196},
};

constexpr PineEdition kSpruce = With(Color(kPine), [](PineEdition& e) {
    e.info.fConvGain0 = 2.87F;
    e.sensor = {pine::kSpruceInitTable, pine::kSpruceClockTable, 80};
    e.normalClock.minLineClocks = 261;
    e.highSpeedClock.minLineClocks = 245;
});

// Behind a frame buffer the sensor runs on one clock, at its shortest line.
constexpr PineEdition FrameBuffered(PineEdition edition) {
    edition.info.hasFrameBuffer = true;
    edition.info.iCMOSClk = 20000;
    edition.info.otherClocks = {};
    edition.info.iPkg = 218;
    edition.normalClock = {20000, 218};
    edition.highSpeedClock = {20000, 105};
    return edition;
}

class CCameraPineColor final : public PineCamera {
public:
    static constexpr PineEdition kEdition = Named(
        Color(kPine), {"CCameraPineColor", "KYR ORUPineColor", "ORUPineColor", pid::kPineColor});
    CCameraPineColor() : PineCamera(kEdition) {}
};

class CCameraPineMono final : public PineCamera {
public:
    static constexpr PineEdition kEdition =
        Named(kPine, {"CCameraPineMono", "KYR ORUPineMono", "ORUPineMono", pid::kPineMono});
    CCameraPineMono() : PineCamera(kEdition) {}
};

class CCameraPineMono_Pico final : public PineCamera {
public:
    static constexpr PineEdition kEdition = Named(
        With(kPine, [](PineEdition& e) { e.info.bUSB3Camera = false; }),
        {"CCameraPineMono_Pico", "KYR ORUPineMono Pico", "ORUPineMono Pico", pid::kPineMonoPico});
    CCameraPineMono_Pico() : PineCamera(kEdition) {}
};

class CCameraPineColor_Frost final : public CCameraCool, public PineCamera {
public:
    static constexpr PineEdition kEdition =
        Named(Color(kPine), {"CCameraPineColor_Frost", "KYR ORUPineColor-Frost", "ORUPineColor-F",
                             pid::kPineColorFrost});
    CCameraPineColor_Frost() : PineCamera(kEdition) {}
};

class CCameraPineMono_Frost final : public CCameraCool, public PineCamera {
public:
    static constexpr PineEdition kEdition = Named(
        kPine,
        {"CCameraPineMono_Frost", "KYR ORUPineMono-Frost", "ORUPineMono-F", pid::kPineMonoFrost});
    CCameraPineMono_Frost() : PineCamera(kEdition) {}
};

class CCameraPineColor_Apex final : public CCameraCool, public PineCamera {
public:
    static constexpr PineEdition kEdition =
        Named(FrameBuffered(Color(kPine)), {"CCameraPineColor_Apex", "KYR ORUPineColor-Apex",
                                            "ORUPineColor-Apex", pid::kPineColorApex});
    CCameraPineColor_Apex() : PineCamera(kEdition) {}
};

class CCameraPineMono_Apex final : public CCameraCool, public PineCamera {
public:
    static constexpr PineEdition kEdition = Named(
        FrameBuffered(kPine),
        {"CCameraPineMono_Apex", "KYR ORUPineMono-Apex", "ORUPineMono-Apex", pid::kPineMonoApex});
    CCameraPineMono_Apex() : PineCamera(kEdition) {}
};

class CCameraSpruceColor final : public PineCamera {
public:
    static constexpr PineEdition kEdition = Named(
        kSpruce, {"CCameraSpruceColor", "KYR ORUSpruceColor", "ORUSpruceColor", pid::kSpruceColor});
    CCameraSpruceColor() : PineCamera(kEdition) {}
};

class CCameraSpruceColor_Apex final : public CCameraCool, public PineCamera {
public:
    static constexpr PineEdition kEdition =
        Named(FrameBuffered(kSpruce), {"CCameraSpruceColor_Apex", "KYR ORUSpruceColor Apex",
                                       "ORUSpruceColor-Apex", pid::kSpruceColorApex});
    CCameraSpruceColor_Apex() : PineCamera(kEdition) {}
};

}  // namespace oru

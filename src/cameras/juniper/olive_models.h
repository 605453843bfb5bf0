/*
 * Describes the two Olive models as compile-time records and ties each record to a camera class.
 * The second record starts as a copy of the first, so a value changed in kOlive reaches both
 * unless the lambda overwrites it. Each class names its record in kEdition and passes it to the
 * OliveCamera constructor.
 */
#pragma once

#include "cameras/juniper/olive_camera.h"
#include "cameras/juniper/olive_registers.h"
#include "cooling/camera_cool.h"

namespace oru {

constexpr CherryOliveEdition kOlive{
    .info =
        {
            .iMaxWidth = 1456,
            .iMaxHeight = 1088,
            .dPixelSize = 3.45,
            .bColor = true,
            .fConvGain0 = 2.74F,
            .iGainOffset = {10, 27, 240, 90},
            .ucBins = {1, 2},
            .bCapHighSpeed = true,
            .gain = {0, 480, 200},
            .offset = {0, 120, 1},
            .wbRed = {1, 99, 60},
            .wbBlue = {1, 99, 99},
            .iAutoGainMax = 240,
            .iCMOSClk = kFixedClockKHz,
            .iPkg = 156,
            .iFPSPercUSB3 = 80,
        },
    .initTable = olive::g_regOliveInit,
};

// It reads the sensor in a mode of half the size.
constexpr CherryOliveEdition kOliveApex = With(kOlive, [](CherryOliveEdition& e) {
    // Half of 1456 and half of 1088, so a frame has a quarter of the pixels.
    e.info.iMaxWidth = 728;
    e.info.iMaxHeight = 544;
    e.info.bHasST4 = false;
    e.info.hasFrameBuffer = true;
    e.info.wbRed.iDef = 50;
    e.info.wbBlue.iDef = 50;
    e.info.iPkg = 104;
    // This table and the size above describe the same sensor mode, so they must change together.
    e.initTable = olive::g_regOliveApexInit;
});

class CCameraOliveColor final : public OliveCamera {
public:
    static constexpr CherryOliveEdition kEdition = Named(
        kOlive, {"CCameraOliveColor", "KYR ORUOliveColor", "ORUOliveColor", pid::kOliveColor});
    CCameraOliveColor() : OliveCamera(kEdition) {}
};

class CCameraOliveColor_Apex final : public CCameraCool, public OliveCamera {
public:
    static constexpr CherryOliveEdition kEdition =
        Named(kOliveApex, {"CCameraOliveColor_Apex", "KYR ORUOliveColor Apex", "ORUOliveColor-Apex",
                           pid::kOliveColorApex});
    CCameraOliveColor_Apex() : OliveCamera(kEdition) {}
};

}  // namespace oru

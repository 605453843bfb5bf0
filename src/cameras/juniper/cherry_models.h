/*
 * Describes the Cherry cameras as compile-time data and defines a class for each. The plain and
 * the Apex model share the sensor code and the start-up table, and differ in their edition and in
 * the cooling base class.
 */
#pragma once

#include "cameras/juniper/cherry_camera.h"
#include "cameras/juniper/cherry_registers.h"
#include "cooling/camera_cool.h"

namespace oru {

// Gains above 140 use the high conversion gain, so the top value of 620 reaches the gain field as
// 480.
constexpr CherryOliveEdition kCherry{
    .info =
        {
            .iMaxWidth = 1608,
            .iMaxHeight = 1104,
            .dPixelSize = 9.0,
            .iBayer = ORU_CFA_GRBG,  // reported although the sensor is mono
            .fConvGain0 = 23.15F,
            .iGainOffset = {10, 10, 380, 20},
            .ucBins = {1, 2},
            .gain = {0, 620, 200},
            .offset = {0, 120, 1},
            .iAutoGainMax = 310,
            .iCMOSClk = kFixedClockKHz,
            .iPkg = 173,
            .iFPSPercUSB3 = 80,
        },
    .initTable = cherry::g_regCherryInit,
};

// A changed copy of kCherry: what is edited there reaches this model too, except for these two
// fields.
constexpr CherryOliveEdition kCherryApex = With(kCherry, [](CherryOliveEdition& e) {
    e.info.bHasST4 = false;
    e.info.hasFrameBuffer = true;
});

class CCameraCherryMono final : public CherryCamera {
public:
    static constexpr CherryOliveEdition kEdition = Named(
        kCherry, {"CCameraCherryMono", "KYR ORUCherryMono", "ORUCherryMono", pid::kCherryMono});
    CCameraCherryMono() : CherryCamera(kEdition) {}
};

// CCameraCool is named first, so it is constructed before CherryCamera and destroyed after it.
class CCameraCherryMono_Apex final : public CCameraCool, public CherryCamera {
public:
    static constexpr CherryOliveEdition kEdition =
        Named(kCherryApex, {"CCameraCherryMono_Apex", "KYR ORUCherryMono Apex",
                            "ORUCherryMono Apex", pid::kCherryMonoApex});
    CCameraCherryMono_Apex() : CherryCamera(kEdition) {}
};

}  // namespace oru

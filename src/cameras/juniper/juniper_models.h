#pragma once

#include "cameras/juniper/juniper_camera.h"
#include "cooling/camera_cool.h"

namespace oru {

constexpr JuniperEdition kJuniper{
    .info =
        {
            .iMaxWidth = 5496,
            .iMaxHeight = 3672,
            .dPixelSize = 2.4,
            .fConvGain0 = 3.62F,
            .iGainOffset = {2, 5, 270, 10},
            .ucBins = {1, 2, 3, 4},
            .sensorBins = {1, 2, 3, 2},
            .binBayerOffsets = {{{},
                                 PhaseOffsets(0, -2, -1, -3),
                                 PhaseOffsets(0, 8, -3, 5),
                                 PhaseOffsets(0, -2, -1, -3)}},
            .bCapHardwareBin = true,
            .bCapHighSpeed = true,
            .gain = {0, 450, 200},
            .offset = {0, 80, 8},
            .iAutoGainMax = 225,
            .iCMOSClk = kFixedClockKHz,
            .iPkg = 250,
        },
    .usb2LongExpThresholdUs = 2'500'000,
};

constexpr JuniperEdition kJuniperApex = With(kJuniper, [](JuniperEdition& e) {
    e.info.bHasST4 = false;
    e.info.hasFrameBuffer = true;
    e.usb2LongExpThresholdUs = kLongExposureUs;
});

class CCameraJuniperMono final : public JuniperCamera {
public:
    static constexpr JuniperEdition kEdition =
        Named(kJuniper,
              {"CCameraJuniperMono", "KYR ORUJuniperMono", "ORUJuniperMono", pid::kJuniperMono});
    CCameraJuniperMono() : JuniperCamera(kEdition) {}
};

class CCameraJuniperColor final : public JuniperCamera {
public:
    static constexpr JuniperEdition kEdition = Named(
        Color(kJuniper),
        {"CCameraJuniperColor", "KYR ORUJuniperColor", "ORUJuniperColor", pid::kJuniperColor});
    CCameraJuniperColor() : JuniperCamera(kEdition) {}
};

class CCameraJuniperMono_Apex final : public CCameraCool, public JuniperCamera {
public:
    static constexpr JuniperEdition kEdition =
        Named(kJuniperApex, {"CCameraJuniperMono_Apex", "KYR ORUJuniperMono Apex",
                             "ORUJuniperMono-Apex", pid::kJuniperMonoApex});
    CCameraJuniperMono_Apex() : JuniperCamera(kEdition) {}
};

class CCameraJuniperColor_Apex final : public CCameraCool, public JuniperCamera {
public:
    static constexpr JuniperEdition kEdition =
        Named(Color(kJuniperApex), {"CCameraJuniperColor_Apex", "KYR ORUJuniperColor Apex",
                                    "ORUJuniperColor-Apex", pid::kJuniperColorApex});
    CCameraJuniperColor_Apex() : JuniperCamera(kEdition) {}
};

class CCameraJuniperDuo final : public CCameraCool, public JuniperCamera {
public:
    static constexpr JuniperEdition kEdition =
        Named(With(kJuniperApex, [](JuniperEdition& e) { e.info.iCoolerFPGA = 1; }),
              {"CCameraJuniperDuo", "KYR ORUJuniperDuo", "ORUJuniperDuo", pid::kJuniperDuo});
    CCameraJuniperDuo() : JuniperCamera(kEdition) {}
};

}  // namespace oru

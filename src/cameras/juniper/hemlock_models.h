#pragma once

#include "cameras/juniper/hemlock_camera.h"
#include "cameras/juniper/hemlock_registers.h"
#include "cooling/camera_cool.h"

namespace oru {

constexpr HemlockEdition kHemlock{
    .info =
        {
            .iMaxWidth = 1936,
            .iMaxHeight = 1216,
            .dPixelSize = 5.86,
            .iBayer = ORU_CFA_GRBG,
            .fConvGain0 = 7.92F,
            .iGainOffset = {10, 27, 240, 90},
            .ucBins = {1, 2},
            .bCapHighSpeed = true,
            .gain = {0, 400, 200},
            .exposure = {32, 300'000'000, 10'000},
            .offset = {0, 240, 1},
            .wbRed = {1, 99, 60},
            .wbBlue = {1, 99, 99},
            .iAutoGainMax = 200,
            .iCMOSClk = HemlockCamera::kEarlyClockKHz,
            .otherClocks = {HemlockCamera::kSlowClockKHz, 37'125},
            .iPkg = 1440,
            .iFPSPercUSB3 = 80,
        },
    .modeTable = hemlock::kModeTable,
    .clockKHz = 37'125,
    .lineLimits = {230, 182},
    .earlyLineLimits = {462, 360},
};

constexpr HemlockEdition kHemlockColor =
    With(Color(kHemlock), [](HemlockEdition& e) { e.info.iBayer = ORU_CFA_RGGB; });

constexpr HemlockEdition WithLongestExposure(HemlockEdition edition) {
    edition.info.exposure.iMax = 2'000'000'000;
    return edition;
}

constexpr HemlockEdition FrameBuffered(HemlockEdition edition) {
    edition.info.hasFrameBuffer = true;
    edition.info.iPkg = 780;
    edition.info.otherClocks[1] = edition.clockKHz = 20'000;
    edition.lineLimits = edition.earlyLineLimits = {125, 100};
    return WithLongestExposure(edition);
}

constexpr HemlockEdition kHemlockPico = With(WithLongestExposure(kHemlock), [](HemlockEdition& e) {
    e.info.bUSB3Camera = false;
    e.info.bCapHighSpeed = false;
    e.info.iPkg = 780;
    e.modeTable = hemlock::kPicoModeTable;
    e.switchesAdcDepth = false;
    e.info.otherClocks[1] = e.clockKHz = 20'000;
    e.lineLimits = e.earlyLineLimits = {780, 780};
});

class CCameraHemlockMono final : public HemlockCamera {
public:
    static constexpr HemlockEdition kEdition =
        Named(kHemlock,
              {"CCameraHemlockMono", "KYR ORUHemlockMono", "ORUHemlockMono", pid::kHemlockMono});
    CCameraHemlockMono() : HemlockCamera(kEdition) {}
};

class CCameraHemlockColor final : public HemlockCamera {
public:
    static constexpr HemlockEdition kEdition = Named(
        kHemlockColor,
        {"CCameraHemlockColor", "KYR ORUHemlockColor", "ORUHemlockColor", pid::kHemlockColor});
    CCameraHemlockColor() : HemlockCamera(kEdition) {}
};

class CCameraHemlockMono_Frost final : public CCameraCool, public HemlockCamera {
public:
    static constexpr HemlockEdition kEdition = Named(
        WithLongestExposure(kHemlock), {"CCameraHemlockMono_Frost", "KYR ORUHemlockMono-Frost",
                                        "ORUHemlockMono-F", pid::kHemlockMonoFrost});
    CCameraHemlockMono_Frost() : HemlockCamera(kEdition) {}
};

class CCameraHemlockColor_Frost final : public CCameraCool, public HemlockCamera {
public:
    static constexpr HemlockEdition kEdition =
        Named(WithLongestExposure(kHemlockColor),
              {"CCameraHemlockColor_Frost", "KYR ORUHemlockColor-Frost", "ORUHemlockColor-F",
               pid::kHemlockColorFrost});
    CCameraHemlockColor_Frost() : HemlockCamera(kEdition) {}
};

class CCameraHemlockMono_Apex final : public CCameraCool, public HemlockCamera {
public:
    static constexpr HemlockEdition kEdition =
        Named(FrameBuffered(kHemlock), {"CCameraHemlockMono_Apex", "KYR ORUHemlockMono-Apex",
                                        "ORUHemlockMono-Apex", pid::kHemlockMonoApex});
    CCameraHemlockMono_Apex() : HemlockCamera(kEdition) {}
};

class CCameraHemlockColor_Apex final : public CCameraCool, public HemlockCamera {
public:
    static constexpr HemlockEdition kEdition =
        Named(With(FrameBuffered(kHemlockColor), [](HemlockEdition& e) { e.info.bHasST4 = false; }),
              {"CCameraHemlockColor_Apex", "KYR ORUHemlockColor-Apex", "ORUHemlockColor-Apex",
               pid::kHemlockColorApex});
    CCameraHemlockColor_Apex() : HemlockCamera(kEdition) {}
};

class CCameraHemlockMono_Pico final : public HemlockCamera {
public:
    static constexpr HemlockEdition kEdition =
        Named(kHemlockPico, {"CCameraHemlockMono_Pico", "KYR ORUHemlockMono Pico",
                             "ORUHemlockMono Pico", pid::kHemlockMonoPico});
    CCameraHemlockMono_Pico() : HemlockCamera(kEdition) {}
};

}  // namespace oru

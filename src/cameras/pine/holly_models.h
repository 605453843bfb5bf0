#pragma once

#include "cameras/pine/holly_camera.h"
#include "cooling/camera_cool.h"

namespace oru {

constexpr HollyEdition kHolly{
    .info =
        {
            .iMaxWidth = 3096,
            .iMaxHeight = 2080,
            .dPixelSize = 2.4,
            .iBitDepth = 14,
            .fConvGain0 = 0.916F,
            .iGainOffset = {25, 25, 270, 340},
            .ucBins = {1, 2, 3, 4},
            .sensorBins = {1, 2, 1, 2},
            .frameStyle = {.badFirstRow = true},
            .bCapHardwareBin = true,
            .bCapHighSpeed = true,
            .gain = {0, 510, 210},
            .offset = {0, 600, 10},
            .wbRed = {1, 99, 70},
            .wbBlue = {1, 99, 90},
            .iAutoGainMax = 255,
            .iCMOSClk = 6750,
            .otherClocks = {27000},
            .iPkg = 420,
            .iFPSPercUSB3 = 60,
        },
    .normal = {27000, 419},
    .highSpeed = {27000, 210},
    .binned = {6750, 73},
};

// Behind a frame buffer the sensor runs on one clock, at its shortest line.
constexpr HollyEdition kHollyApex = With(kHolly, [](HollyEdition& e) {
    e.info.hasFrameBuffer = true;
    e.info.iCMOSClk = 20000;
    e.info.otherClocks = {};
    e.info.iPkg = 312;
    e.normal = {20000, 312};
    e.highSpeed = {20000, 156};
    e.binned = {20000, 216};
});

class CCameraHollyColor final : public HollyCamera {
public:
    static constexpr HollyEdition kEdition =
        Named(Color(kHolly),
              {"CCameraHollyColor", "KYR ORUHollyColor", "ORUHollyColor", pid::kHollyColor});
    CCameraHollyColor() : HollyCamera(kEdition) {}
};

class CCameraHollyColor_Apex final : public CCameraCool, public HollyCamera {
public:
    static constexpr HollyEdition kEdition =
        Named(Color(kHollyApex), {"CCameraHollyColor_Apex", "KYR ORUHollyColor-Apex",
                                  "ORUHollyColor-Apex", pid::kHollyColorApex});
    CCameraHollyColor_Apex() : HollyCamera(kEdition) {}
};

class CCameraHollyColor_Frost final : public CCameraCool, public HollyCamera {
public:
    static constexpr HollyEdition kEdition =
        Named(Color(kHolly), {"CCameraHollyColor_Frost", "KYR ORUHollyColor-Frost",
                              "ORUHollyColor-F", pid::kHollyColorFrost});
    CCameraHollyColor_Frost() : HollyCamera(kEdition) {}
};

class CCameraHollyMono final : public HollyCamera {
public:
    static constexpr HollyEdition kEdition =
        Named(kHolly, {"CCameraHollyMono", "KYR ORUHollyMono", "ORUHollyMono", pid::kHollyMono});
    CCameraHollyMono() : HollyCamera(kEdition) {}
};

class CCameraHollyMono_Apex final : public CCameraCool, public HollyCamera {
public:
    static constexpr HollyEdition kEdition =
        Named(kHollyApex, {"CCameraHollyMono_Apex", "KYR ORUHollyMono-Apex", "ORUHollyMono-Apex",
                           pid::kHollyMonoApex});
    CCameraHollyMono_Apex() : HollyCamera(kEdition) {}
};

class CCameraHollyMono_Frost final : public CCameraCool, public HollyCamera {
public:
    static constexpr HollyEdition kEdition =
        Named(kHolly, {"CCameraHollyMono_Frost", "KYR ORUHollyMono-Frost", "ORUHollyMono-F",
                       pid::kHollyMonoFrost});
    CCameraHollyMono_Frost() : HollyCamera(kEdition) {}
};

}  // namespace oru

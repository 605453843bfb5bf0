/*
 * Builds, at compile time, a record of constants for each Acacia camera and a small class that
 * hands the record to AcaciaCamera. The records derive from one another: kAcacia is the base,
 * kAcaciaMono adds the pattern adjustment, FrameBuffered replaces the timing, and Color and Named
 * complete a copy for one model. A change to kAcacia therefore reaches all the classes below,
 * unless a later step overwrites the same field.
 */
#pragma once

#include "cameras/acacia/acacia_camera.h"
#include "cameras/acacia/held_exposure.h"
#include "cooling/camera_cool.h"

namespace oru {

// `sensorBins` goes with `ucBins` entry by entry: for bin 4 the sensor bins by 2, and the other
// factor of 2 is left for after the readout. `iPkg` starts at the shortest line for 8-bit output,
// 680, so change the two together.
constexpr AcaciaEdition kAcacia{
    .info =
        {
            .iMaxWidth = 4656,
            .iMaxHeight = 3520,
            .dPixelSize = 3.8,
            .iBayer = ORU_CFA_GRBG,
            .fConvGain0 = 4.96F,
            .iGainOffset = {10, 21, 300, 50},
            .ucBins = {1, 2, 3, 4},
            .sensorBins = {1, 2, 3, 2},
            .bBinSum = true,
            .binBayerOffsets = {{{},
                                 PhaseOffsets(0, -2, 0, -2),
                                 PhaseOffsets(0, -4, -2, -6),
                                 PhaseOffsets(0, 2, 0, 2)}},
            .bCapHardwareBin = true,
            .bCapHighSpeed = true,
            .gain = {0, 600, 0},
            .offset = {0, 100, 10},
            .iAutoGainMax = 300,
            .iCMOSClk = 37125,
            .iPkg = 680,
        },
    .minLineClocks = {.binned = 397, .highSpeed = 435, .output8Bit = 680, .output16Bit = 871},
    .usb2LongExpUs = 5'000'000,
};

// Works on a copy, so the colour records, which start from kAcacia, do not get the pattern range.
constexpr AcaciaEdition kAcaciaMono = With(kAcacia, [](AcaciaEdition& e) {
    e.info.bCapPatternAdjust = true;
    e.info.iPatternMin = -2;
    e.info.iPatternMax = 4;
});

// Behind a frame buffer the sensor has a slower clock, and the link does not hold it back.
constexpr AcaciaEdition FrameBuffered(AcaciaEdition edition) {
    edition.info.hasFrameBuffer = true;
    edition.info.iCMOSClk = 20000;
    edition.info.iPkg = 367;
    // The counts shrink along with the clock, so a line lasts about as long as before: 367 / 20000
    // is 0.01835, against 680 / 37125, which is 0.01832. Changing the clock alone would shift all
    // four limits.
    edition.minLineClocks = {
        .binned = 214, .highSpeed = 240, .output8Bit = 367, .output16Bit = 469};
    edition.usb2LongExpUs = kHeldExposureUs;
    return edition;
}

class CCameraAcaciaColor final : public AcaciaCamera {
public:
    static constexpr AcaciaEdition kEdition =
        Named(Color(kAcacia),
              {"CCameraAcaciaColor", "KYR ORUAcaciaColor", "ORUAcaciaColor", pid::kAcaciaColor});
    // The base class keeps a reference to the record and no copy of it. The record must therefore
    // outlive the camera, which a static member does and a temporary would not.
    CCameraAcaciaColor() : AcaciaCamera(kEdition) {}
};

class CCameraAcaciaMono final : public AcaciaCamera {
public:
    static constexpr AcaciaEdition kEdition = Named(
        kAcaciaMono, {"CCameraAcaciaMono", "KYR ORUAcaciaMono", "ORUAcaciaMono", pid::kAcaciaMono});
    CCameraAcaciaMono() : AcaciaCamera(kEdition) {}
};

class CCameraAcaciaColor_Frost final : public CCameraCool, public AcaciaCamera {
public:
    static constexpr AcaciaEdition kEdition =
        Named(Color(kAcacia), {"CCameraAcaciaColor_Frost", "KYR ORUAcaciaColor-Frost",
                               "ORUAcaciaColor-F", pid::kAcaciaColorFrost});
    CCameraAcaciaColor_Frost() : AcaciaCamera(kEdition) {}
};

class CCameraAcaciaMono_Frost final : public CCameraCool, public AcaciaCamera {
public:
    static constexpr AcaciaEdition kEdition =
        Named(kAcaciaMono, {"CCameraAcaciaMono_Frost", "KYR ORUAcaciaMono-Frost", "ORUAcaciaMono-F",
                            pid::kAcaciaMonoFrost});
    CCameraAcaciaMono_Frost() : AcaciaCamera(kEdition) {}
};

class CCameraAcaciaColor_Apex final : public CCameraCool, public AcaciaCamera {
public:
    static constexpr AcaciaEdition kEdition =
        Named(FrameBuffered(Color(kAcacia)), {"CCameraAcaciaColor_Apex", "KYR ORUAcaciaColor Apex",
                                              "ORUAcaciaColor-Apex", pid::kAcaciaColorApex});
    CCameraAcaciaColor_Apex() : AcaciaCamera(kEdition) {}
};

class CCameraAcaciaMono_Apex final : public CCameraCool, public AcaciaCamera {
public:
    static constexpr AcaciaEdition kEdition =
        Named(FrameBuffered(kAcaciaMono), {"CCameraAcaciaMono_Apex", "KYR ORUAcaciaMono Apex",
                                           "ORUAcaciaMono-Apex", pid::kAcaciaMonoApex});
    CCameraAcaciaMono_Apex() : AcaciaCamera(kEdition) {}
};

class CCameraAcaciaDuo final : public CCameraCool, public AcaciaCamera {
public:
    // Starts from the buffered mono record, so the pattern range and the slower clock still apply.
    static constexpr AcaciaEdition kEdition =
        Named(With(FrameBuffered(kAcaciaMono), [](AcaciaEdition& e) { e.info.iCoolerFPGA = 1; }),
              {"CCameraAcaciaDuo", "KYR ORUAcaciaDuo", "ORUAcaciaDuo", pid::kAcaciaDuo});
    CCameraAcaciaDuo() : AcaciaCamera(kEdition) {}
};

}  // namespace oru

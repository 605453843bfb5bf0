/*
 * Builds the constant descriptions of seven camera models and the classes that carry them. Each
 * sensor has a base edition, which pairs the figures of the camera with the register map, tables
 * and timing of its readout modes. Variants are made at compile time by passing a base through
 * FrameBuffered, With and Named, so a change to a base reaches every model derived from it. The
 * classes add no behaviour of their own: each passes its kEdition to the sensor class it derives
 * from, and the _Apex ones also derive from CCameraCool.
 */
#pragma once

#include "cameras/poplar/quince_camera.h"
#include "cameras/poplar/quince_registers.h"
#include "cooling/camera_cool.h"

namespace oru {

// The high-speed mode gives up full depth for shorter lines, 176 clocks against 213. Each mode has
// one complete table, so there is no depthTable. The register map is shared with Sumac and does
// hold a highGain address, which is why hasHighGain must be false here. iPkg repeats the line
// clocks of the normal mode; keep the two equal.
constexpr QuinceEdition kQuince{
    .info =
        {
            .iMaxWidth = 3840,
            .iMaxHeight = 2160,
            .dPixelSize = 2.0,
            .bColor = true,
            .fConvGain0 = 3.18F,
            .iGainOffset = {10, 20, 360, 70},
            .ucBins = {1, 2, 3, 4},
            .bHasST4 = false,
            .bCapHighSpeed = true,
            .gain = {0, 600, 200},
            .offset = {0, 100, 1},
            .iAutoGainMax = 300,
            .iCMOSClk = kFixedClockKHz,
            .iPkg = 213,
        },
    .sensor =
        {
            .regs = quince::kQuinceMap,
            .initTable = quince::g_regQuinceInit,
            .normal = {.table = quince::kQuinceNormalTable, .minLineClocks = 213},
            .highSpeed = QuinceMode{.table = quince::kQuinceHighSpeedTable,
                                    .fullDepth = false,
                                    .minLineClocks = 176},
            .hasHighGain = false,
        },
};

// Both modes open the window with the same table and differ in the depthTable, which sets 0x3050
// and 0x319D to 1 for full depth and to 0 for high speed. High speed halves the line from 404
// clocks to 202. waitLog is a format with a single %ld, so a new text must keep exactly that one
// placeholder.
constexpr QuinceEdition kSumac{
    .info =
        {
            .iMaxWidth = 2688,
            .iMaxHeight = 1520,
            .dPixelSize = 2.9,
            .bColor = true,
            .fConvGain0 = 2.704F,
            .iGainOffset = {10, 20, 360, 10},
            .ucBins = {1, 2, 3, 4},
            .bHasST4 = false,
            .gain = {0, 720, 200},
            .offset = {0, 200, 1},
            .iAutoGainMax = 360,
            .iCMOSClk = kFixedClockKHz,
            .iPkg = 404,
        },
    .sensor =
        {
            .regs = quince::kQuinceMap,
            .initTable = quince::g_regSumacInit,
            .normal = {.table = quince::kSumacWindowTable,
                       .depthTable = quince::kSumacNormalTable,
                       .minLineClocks = 404,
                       .iFPGAStartY = 10},
            .highSpeed = QuinceMode{.table = quince::kSumacWindowTable,
                                    .depthTable = quince::kSumacHighSpeedTable,
                                    .fullDepth = false,
                                    .minLineClocks = 202,
                                    .iFPGAStartY = 10},
            .waitLog = "Sumac wait:%ld\n",
        },
};

// linesPerRow is 2 in keeping with TeakCamera, which writes its window registers at twice the
// pixel count. The start mode has the same 155 line clocks as the normal one, but other values in
// 0x3020, 0x3021 and 0x3031, and it moves the FPGA's first row from 12 to 22. The map is the one
// that Walnut uses.
constexpr QuinceEdition kTeak{
    .info =
        {
            .iMaxWidth = 1920,
            .iMaxHeight = 1080,
            .dPixelSize = 5.8,
            .bColor = true,
            .fConvGain0 = 0.787F,
            .iGainOffset = {10, 20, 360, 10},
            .ucBins = {1, 2},
            .bHasST4 = false,
            .gain = {0, 720, 200},
            .offset = {0, 200, 1},
            .iAutoGainMax = 360,
            .iCMOSClk = kFixedClockKHz,
            .iPkg = 155,
        },
    .sensor =
        {
            .regs = quince::kWalnutMap,
            .initTable = quince::g_regTeakInit,
            .normal = {.table = quince::kTeakNormalTable,
                       .minLineClocks = 155,
                       .iVMAXExtraRows = 42,
                       .iFPGAStartY = 12},
            .start =
                QuinceMode{
                    .table = quince::kTeakStartTable, .minLineClocks = 155, .iFPGAStartY = 22},
            .linesPerRow = 2,
            .takesFrameLines = false,
            .idlesInLongExposure = false,
        },
};

// sensorBins goes entry by entry with ucBins: at bin 2 the sensor bins by 2, at bin 4 it also bins
// by 2 and leaves a factor of 2 to be done after it, and at bin 3 it does not bin. The binned
// table sets 0x3031 and 0x3032 itself, which the unbinned modes leave to their depthTable, so it
// needs none. Its lines take 155 clocks against 310, and the FPGA's first row moves from 22 to 12.
constexpr QuinceEdition kWalnut{
    .info =
        {
            .iMaxWidth = 3864,
            .iMaxHeight = 2180,
            .dPixelSize = 2.9,
            .bColor = true,
            .fConvGain0 = 3.18F,
            .iGainOffset = {10, 20, 360, 10},
            .ucBins = {1, 2, 3, 4},
            .sensorBins = {1, 2, 1, 2},
            .bHasST4 = false,
            .bCapHardwareBin = true,
            .gain = {0, 720, 200},
            .offset = {0, 200, 1},
            .iAutoGainMax = 360,
            .iCMOSClk = kFixedClockKHz,
            .iPkg = 310,
        },
    .sensor =
        {
            .regs = quince::kWalnutMap,
            .initTable = quince::g_regWalnutInit,
            .normal = {.table = quince::kWalnutUnbinnedTable,
                       .depthTable = quince::kWalnutNormalTable,
                       .minLineClocks = 310,
                       .iFPGAStartY = 22},
            .highSpeed = QuinceMode{.table = quince::kWalnutUnbinnedTable,
                                    .depthTable = quince::kWalnutHighSpeedTable,
                                    .fullDepth = false,
                                    .minLineClocks = 155,
                                    .iFPGAStartY = 22},
            .binned =
                QuinceMode{
                    .table = quince::kWalnutBinnedTable, .minLineClocks = 155, .iFPGAStartY = 12},
            .ratesFrameBytes = true,
        },
};

// Takes the edition by value, so the base constant stays as it is and the uncooled models keep
// their own setting.
constexpr QuinceEdition FrameBuffered(QuinceEdition edition) {
    edition.info.hasFrameBuffer = true;
    return edition;
}

// Differs from kWalnut in two fields, hasFrameBuffer and fConvGain0. ratesFrameBytes is already
// true in kWalnut and carries over.
constexpr QuinceEdition kWalnutApex =
    With(FrameBuffered(kWalnut), [](QuinceEdition& e) { e.info.fConvGain0 = 3.19F; });

class CCameraQuinceColor final : public QuinceCamera {
public:
    // Must be static: the constructor hands it to the base class before any ordinary member of
    // this class exists. The names and the product id are matched by position, so two swapped
    // strings would still compile.
    static constexpr QuinceEdition kEdition = Named(
        kQuince, {"CCameraQuinceColor", "KYR ORUQuinceColor", "ORUQuinceColor", pid::kQuinceColor});
    CCameraQuinceColor() : QuinceCamera(kEdition) {}
};

// CCameraCool comes first in the list of bases, so it is constructed before QuinceCamera and
// destroyed after it. Changing the order of the bases changes that.
class CCameraQuinceColor_Apex final : public CCameraCool, public QuinceCamera {
public:
    // The same sensor settings as CCameraQuinceColor; apart from the names and the id, only
    // hasFrameBuffer differs.
    static constexpr QuinceEdition kEdition =
        Named(FrameBuffered(kQuince), {"CCameraQuinceColor_Apex", "KYR ORUQuinceColor Apex",
                                       "ORUQuinceColor Apex", pid::kQuinceColorApex});
    CCameraQuinceColor_Apex() : QuinceCamera(kEdition) {}
};

class CCameraSumacColor final : public SumacCamera {
public:
    static constexpr QuinceEdition kEdition = Named(
        kSumac, {"CCameraSumacColor", "KYR ORUSumacColor", "ORUSumacColor", pid::kSumacColor});
    CCameraSumacColor() : SumacCamera(kEdition) {}
};

class CCameraSumacColor_Apex final : public CCameraCool, public SumacCamera {
public:
    // Besides the frame buffer, this model sets ratesFrameBytes, which kSumac leaves at its
    // default. The change is made on a copy, so CCameraSumacColor is not affected.
    static constexpr QuinceEdition kEdition = Named(
        With(FrameBuffered(kSumac), [](QuinceEdition& e) { e.sensor.ratesFrameBytes = true; }),
        {"CCameraSumacColor_Apex", "KYR ORUSumacColor Apex", "ORUSumacColor Apex",
         pid::kSumacColorApex});
    CCameraSumacColor_Apex() : SumacCamera(kEdition) {}
};

class CCameraTeakColor_Apex final : public CCameraCool, public TeakCamera {
public:
    // Teak has no uncooled class here, so the frame buffer could only be missed by building on
    // kTeak directly.
    static constexpr QuinceEdition kEdition =
        Named(FrameBuffered(kTeak), {"CCameraTeakColor_Apex", "KYR ORUTeakColor Apex",
                                     "ORUTeakColor Apex", pid::kTeakColorApex});
    CCameraTeakColor_Apex() : TeakCamera(kEdition) {}
};

class CCameraWalnutColor final : public WalnutCamera {
public:
    static constexpr QuinceEdition kEdition = Named(
        kWalnut, {"CCameraWalnutColor", "KYR ORUWalnutColor", "ORUWalnutColor", pid::kWalnutColor});
    CCameraWalnutColor() : WalnutCamera(kEdition) {}
};

class CCameraWalnutColor_Apex final : public CCameraCool, public WalnutCamera {
public:
    // Built on kWalnutApex, not kWalnut, to get the frame buffer and the conversion gain of 3.19.
    static constexpr QuinceEdition kEdition =
        Named(kWalnutApex, {"CCameraWalnutColor_Apex", "KYR ORUWalnutColor Apex",
                            "ORUWalnutColor Apex", pid::kWalnutColorApex});
    CCameraWalnutColor_Apex() : WalnutCamera(kEdition) {}
};

}  // namespace oru

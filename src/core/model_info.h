// The constants of a camera model.
#pragma once

#include <array>
#include <cstdint>

#include "core/imaging/frame_style.h"
#include "core/imaging/sensor_window.h"
#include "oru/oru.h"
#include "platform/usb_ids.h"

namespace oru {

enum TempSource {
    TEMP_SRC_DIGITAL,
    TEMP_SRC_NTC8,
    TEMP_SRC_NTC12,
    TEMP_SRC_TMP451,
    TEMP_SRC_SENSOR,  // the model's GetSensorTempInside
};

constexpr int kMaxBin = 4;

struct ModelName {
    const char* className = "";  // diagnostic lines carry it
    const char* pszDisplayName = "";
    const char* pszShortName = "";  // also names the stored settings
    uint16_t iPID = 0;
};

// The defaults are those of most models, so a record states only what sets its model apart.
struct ModelInfo {
    ModelName name{};

    // The sensor.
    int iMaxWidth = 0;
    int iMaxHeight = 0;
    double dPixelSize = 0;  // µm
    int iBitDepth = 12;
    bool bColor = false;
    int iBayer = ORU_CFA_RGGB;
    float fConvGain0 = 0;                            // electrons per ADU at gain 0
    std::array<int, 4> iGainOffset{-1, -1, -1, -1};  // presets for ORUGetGainOffset
    std::array<uint8_t, 16> ucBins{1};               // ascending, ended by 0
    // With hardware binning on: for bins 1 to 4, the factor that the sensor does.
    std::array<int, kMaxBin> sensorBins{1, 1, 1, 1};
    bool bBinSum = false;
    std::array<BinBayerOffsets, kMaxBin> binBayerOffsets{};  // for bins 1 to 4
    FrameStyle frameStyle{};

    // What is built around it. Whether it is cooled follows from the class's base.
    bool bUSB3Camera = true;
    bool bHasST4 = true;
    bool hasFrameBuffer = false;
    bool hasHotPixelTable = true;  // in a flash
    TempSource iTempSource = TEMP_SRC_DIGITAL;
    int iCoolerFPGA = 0;  // 1: the cooler is driven through the FPGA
    int iHeaterType = 1;  // 2 and above: the heater has a power register

    // What it offers. The white balance and the two debayered types count on colour models only.
    bool bCapGain = true;
    bool bCapExposure = true;
    bool bCapGamma = false;
    bool bCapOffset = true;
    bool bCapBandwidth = true;
    bool bCapAutoBandwidth = true;
    bool bCapWB_R = true;
    bool bCapWB_B = true;
    bool bCapFmt8Bit = true;
    bool bCapFmtBGR24 = true;
    bool bCapFmtLuma8 = true;
    bool bCapFmt16Bit = true;
    bool bCapOverclock = false;
    bool bCapTemperature = true;
    bool bCapHardwareBin = false;
    bool bCapHighSpeed = false;
    bool bCapPatternAdjust = false;
    bool bCapAntiDew = false;

    // Control ranges. A control starts at its default.
    struct Range {
        int iMin = 0;
        int iMax = 0;
        int iDef = 0;
    };
    Range gain{};
    Range exposure{32, 2'000'000'000, 10'000};  // µs
    Range gamma{1, 100, 50};
    Range offset{};
    Range wbRed{1, 99, 52};  // mono models have no white balance, whatever stands here
    Range wbBlue{1, 99, 95};
    int iBWMin = 40;
    int iBWMax = 100;
    int iPatternMin = 0;
    int iPatternMax = 0;

    // Start values, which the stored settings may replace.
    int iAutoGainMax = 50;
    int iCMOSClk = 0;
    std::array<int, 4> otherClocks{};  // a stored clock that is none of these nor iCMOSClk is void
    int iPkg = 0;
    int iBandwidthPerc = 80;
    int iFPSPercUSB3 = 100;
    bool bAutoFPS = true;
};

// The record of a sensor whose editions differ in nothing but their ModelInfo.
struct PlainEdition {
    ModelInfo info;
};

// A copy of a record with some fields changed.
template <typename Record, typename Change>
constexpr Record With(Record record, Change change) {
    change(record);
    return record;
}

// These two take a sensor's record of an edition, which holds its ModelInfo as `info`.
template <typename Edition>
constexpr Edition Named(Edition edition, ModelName name) {
    edition.info.name = name;
    return edition;
}

template <typename Edition>
constexpr Edition Color(Edition edition) {
    edition.info.bColor = true;
    return edition;
}

}  // namespace oru

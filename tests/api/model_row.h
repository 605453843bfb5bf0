// What each model must show to an application. all_models_test.cpp holds the rows.
#pragma once

#include <oru/oru.h>

#include <cstdint>
#include <vector>

namespace oru::test {

enum Trait : unsigned {
    kMono = 0,
    kColor = 1 << 0,
    kCooled = 1 << 1,
    kUsb2 = 1 << 2,  // not a USB 3 camera
    kNoGuidePort = 1 << 3,
    kNo16Bit = 1 << 4,
    kTenBitWords = 1 << 5,  // 16-bit images run from 0 to 1023
};

struct ModelRow {
    bool Is(Trait trait) const { return (traits & trait) != 0; }

    uint16_t productId;
    const char* displayName;
    int width;
    int height;
    double pixelUm;
    int adcBits;
    std::vector<int> bins;
    unsigned traits;
    ORUBayerLayout bayer = ORU_CFA_RGGB;
    // Where HardwareBin is offered: for each of `bins`, the factor that the sensor then does.
    std::vector<int> sensorBins = {};
};

}  // namespace oru::test

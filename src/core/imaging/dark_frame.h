#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

#include "core/imaging/dark_file.h"
#include "core/imaging/frame_geometry.h"
#include "core/imaging/sensor_window.h"

namespace oru {

// A picture of the covered sensor, and the part of it that the current frames show. It leaves
// frames alone while it is empty, and those whose size is not that of its window.
class DarkFrame {
public:
    // Takes one byte for each pixel of the sensor.
    void Load(std::vector<uint8_t> pixels, int sensorWidth, const SensorWindow& window);
    void Clear();
    void AdjustDarkBuff(const SensorWindow& window);

    // For 8-bit frames. The dark frame's mean is added back, so that the background level stays.
    void SubtractDark(std::span<uint8_t> frame, const FrameGeometry& geometry) const;
    // Covers the pixels that stand out in the dark frame. `distance` is that to the nearest pixel
    // of the same colour.
    void RemoveHotPixels(std::span<uint8_t> frame, const FrameGeometry& geometry,
                         int distance) const;

private:
    void Map(const SensorWindow& window);
    std::span<const uint8_t> UnbinnedRow(const SensorWindow& window, int y) const;
    void CutRegion(const SensorWindow& window);
    void BinRegion(const SensorWindow& window);
    void FindHotPixels();

    mutable std::mutex csDark;  // guards the rest
    std::vector<uint8_t> pDarkFull;
    int iMaxWidth = 0;
    std::optional<SensorWindow> mapped;
    std::vector<uint8_t> pDarkROI;
    uint8_t iDarkMean = 0;
    std::vector<int> pDarkHotList;  // ascending indices into pDarkROI
};

}  // namespace oru

/*
 * Projects the sensor-wide bitmap of defects onto the current window, and sorts the result into
 * bad rows, bad columns and single pixels for RepairDefects. Load only stores the bitmap;
 * AdjustHPCTable has to follow it, and every change of window, before RemoveHotPixels has an
 * effect on frames of the new size. All three hold the same lock, so a frame waits while the lists
 * are rebuilt.
 */
#include "core/imaging/hot_pixel_map.h"

#include "platform/debug_log.h"

namespace oru {
namespace {

constexpr const char* kAdjustName = "CCameraBase::AdjustHPCTable";
constexpr size_t kMaxHotPixels = 100'000;

// Calls `visit` with each binned column or row that an unbinned one contributes to.
template <typename Visit>
void ForEachBinned(const SensorWindow& window, std::span<const int8_t> offsets, int position,
                   Visit visit) {
    // Even positions use entries 0, 2, 4 and so on, odd ones 1, 3, 5. The first entry counts
    // whatever its value; from the second on, kNone ends the list.
    for (size_t pair = position % 2; pair < offsets.size(); pair += 2) {
        if (pair >= 2 && offsets[pair] == BinBayerOffsets::kNone) {
            return;
        }
        visit(window.Binned(position, offsets[pair]));
    }
}

// Marks each combination of the binned columns and rows, so a pixel that feeds two columns and two
// rows marks four. An offset can lead out of the window, hence the test.
void MarkBinned(BitPlane& map, const SensorWindow& window, int x, int y) {
    ForEachBinned(window, window.offsets.x, x, [&](int binnedX) {
        ForEachBinned(window, window.offsets.y, y, [&](int binnedY) {
            if (window.Contains(binnedX, binnedY)) {
                map.Set(binnedX, binnedY);
            }
        });
    });
}

BitPlane MapToWindow(const BitPlane& sensor, const SensorWindow& window) {
    BitPlane map(window.wireWidth, window.wireHeight);
    for (int y = 0; y < window.UnbinnedHeight(); ++y) {
        // `x` counts from the left edge of the window, not of the sensor. Without sensor binning
        // it is already the column in the frame.
        sensor.ForEachSet(window.RowStart(y, sensor.Width()), window.UnbinnedWidth(), [&](int x) {
            if (window.sensorBin == 1) {
                map.Set(x, y);
            } else {
                MarkBinned(map, window, x, y);
            }
        });
    }
    return map;
}

// Flags the rows that are at least half hot, and clears them in the map.
std::vector<bool> TakeBadRows(BitPlane& map, int height) {
    std::vector<bool> bad(height);
    for (int y = 0; y < height; ++y) {
        int count = 0;
        map.ForEachInRow(y, [&](int /*x*/) { ++count; });
        // The half is rounded down: at a width of 1001, 500 hot pixels are enough. Clearing the
        // row keeps its pixels out of the column counts and the list of single ones.
        if (count >= map.Width() / 2) {
            bad[y] = true;
            map.ForEachInRow(y, [&](int x) { map.Reset(x, y); });
        }
    }
    return bad;
}

// Runs after TakeBadRows, and that order affects the outcome. In a window 100 high, a column with
// 55 hot pixels, 10 of them in bad rows, counts 45 and is not flagged.
std::vector<bool> TakeBadColumns(BitPlane& map, int height) {
    std::vector<int> counts(map.Width());
    for (int y = 0; y < height; ++y) {
        map.ForEachInRow(y, [&](int x) { ++counts[x]; });
    }
    std::vector<bool> bad(map.Width());
    for (int x = 0; x < map.Width(); ++x) {
        if (counts[x] >= height / 2) {
            bad[x] = true;
            for (int y = 0; y < height; ++y) {
                map.Reset(x, y);
            }
        }
    }
    return bad;
}

// An index is y * width + x, which RepairListed takes apart again with the same width. Pixels
// beyond the limit are not repaired, but they stay in the map, so FixHotPixel still does not use
// them as neighbours.
std::vector<int> ListHotPixels(const BitPlane& map, int height) {
    std::vector<int> list;
    map.ForEachSet(0, map.Width() * height, [&](int index) {
        if (list.size() < kMaxHotPixels) {
            list.push_back(index);
        }
    });
    if (list.size() == kMaxHotPixels) {
        DebugLog(kAdjustName, "HPC number over %d, quit!\n", kMaxHotPixels);
    }
    return list;
}

Defects FindDefects(const BitPlane& sensor, const SensorWindow& window) {
    Defects found;
    DebugLog(kAdjustName, "AdjustHPCTable 915\n");
    found.pHPCMapROI = MapToWindow(sensor, window);
    DebugLog(kAdjustName, "AdjustHPCTable 953\n");
    found.pBadRows = TakeBadRows(found.pHPCMapROI, window.wireHeight);
    DebugLog(kAdjustName, "AdjustHPCTable 990\n");
    found.pBadCols = TakeBadColumns(found.pHPCMapROI, window.wireHeight);
    DebugLog(kAdjustName, "AdjustHPCTable 1013\n");
    found.pHPCList = ListHotPixels(found.pHPCMapROI, window.wireHeight);
    return found;
}

}  // namespace

void HotPixelMap::Load(std::span<const uint8_t> bitmap, int sensorWidth, int sensorHeight) {
    const std::lock_guard lock(csHPC);
    pHPCMapFull = BitPlane(sensorWidth, sensorHeight, bitmap);
    // Also makes the next AdjustHPCTable rebuild the lists when the window is the same as before.
    mapped.reset();
}

void HotPixelMap::AdjustHPCTable(const SensorWindow& window) {
    const std::lock_guard lock(csHPC);
    // Without a bitmap `mapped` stays unset, and RemoveHotPixels leaves frames alone.
    if (pHPCMapFull.Empty()) {
        return;
    }
    // A rebuild walks the whole window several times, so it is spared when nothing has changed.
    if (mapped == window) {
        DebugLog(kAdjustName, "not changed, return\n");
        return;
    }
    DebugLog(kAdjustName, "AdjustHPCTable >\n");
    defects = FindDefects(pHPCMapFull, window);
    mapped = window;
    DebugLog(kAdjustName, "HPC Dead pixel:%d\n", defects.pHPCList.size());
}

void HotPixelMap::RemoveHotPixels(std::span<uint8_t> frame, const FrameGeometry& geometry,
                                  int distance, int bitDepth) const {
    const std::lock_guard lock(csHPC);
    if (mapped && mapped->Fits(geometry)) {
        RepairDefects(frame, geometry, defects, distance, bitDepth);
    }
}

}  // namespace oru

#include "core/imaging/defects.h"

#include <array>
#include <optional>
#include <utility>

#include "core/imaging/samples.h"

namespace oru {
namespace {

// A pixel is hot when it exceeds each neighbour by more than this, and none reaches 70 % of it.
template <typename Sample>
constexpr int kHotThreshold = sizeof(Sample) == 1 ? 20 : 40;

// The bits of a sample that the sensor can set.
int SampleMask(const FrameGeometry& geometry, int bitDepth) {
    if (!geometry.Is16Bit() || bitDepth == 16) {
        return 0xFFFF;
    }
    return bitDepth == 14 ? 0xFFFC : 0xFFF0;
}

// Gives the listed pixels near an edge the value of a neighbour, and leaves the others to `repair`.
template <typename Sample, typename Repair>
void RepairListed(Sample* samples, const FrameGeometry& geometry, std::span<const int> indices,
                  int distance, Repair repair) {
    const int width = geometry.WireWidth();
    const int height = geometry.WireHeight();
    for (const int i : indices) {
        const int x = i % width;
        const int y = i / width;
        const bool leftOrTop = x < distance || y < distance;
        if (!leftOrTop && x < width - distance && y < height - distance) {
            repair(x, y, samples + i);
        } else if (leftOrTop && i + distance < width * height) {
            samples[i] = samples[i + distance];
        } else if (i >= distance) {
            samples[i] = samples[i - distance];
        }
    }
}

// The value for a pixel away from the edges, or nothing if it is not hot in this frame.
template <typename Sample>
std::optional<int> FixHotPixel(const Sample* pixel, int x, int y, int distance,
                               const BitPlane& map) {
    const std::array<std::pair<int, int>, 4> neighbours{
        {{0, -distance}, {-distance, 0}, {distance, 0}, {0, distance}}};
    const int limit = *pixel * 7 / 10;
    int sum = 0;
    int count = 0;
    for (const auto& [dx, dy] : neighbours) {
        if (map.Test(x + dx, y + dy)) {
            continue;
        }
        const int value = pixel[dy * map.Width() + dx];
        if (*pixel - value <= kHotThreshold<Sample> || value > limit) {
            return std::nullopt;
        }
        sum += value;
        ++count;
    }
    return count == 0 ? pixel[-1] : sum / count;
}

std::optional<int> NextGoodLine(const std::vector<bool>& bad, int line, int step) {
    for (line += step; line >= 0 && line < std::ssize(bad); line += step) {
        if (!bad[line]) {
            return line;
        }
    }
    return std::nullopt;
}

// Rebuilds rows or columns from the nearest good ones on either side. Lines lie `lineStep` samples
// apart, and the `length` samples of one line `sampleStep`.
template <typename Sample>
void RepairLines(Sample* samples, const std::vector<bool>& bad, int distance, ptrdiff_t lineStep,
                 ptrdiff_t sampleStep, int length) {
    for (int line = 0; line < std::ssize(bad); ++line) {
        if (!bad[line]) {
            continue;
        }
        const std::optional<int> before = NextGoodLine(bad, line, -distance);
        const std::optional<int> after = NextGoodLine(bad, line, distance);
        const Sample* first = samples + before.value_or(after.value_or(line)) * lineStep;
        const Sample* second = samples + after.value_or(before.value_or(line)) * lineStep;
        Sample* target = samples + line * lineStep;
        for (ptrdiff_t i = 0; i < length * sampleStep; i += sampleStep) {
            target[i] = (first[i] + second[i]) >> 1;
        }
    }
}

}  // namespace

void RepairDefects(std::span<uint8_t> frame, const FrameGeometry& geometry, const Defects& defects,
                   int distance, int bitDepth) {
    const int width = geometry.WireWidth();
    const int mask = SampleMask(geometry, bitDepth);
    WithSamples(frame, geometry.Is16Bit(), [&](auto* samples) {
        RepairListed(samples, geometry, defects.pHPCList, distance, [&](int x, int y, auto* pixel) {
            if (const auto value = FixHotPixel(pixel, x, y, distance, defects.pHPCMapROI)) {
                *pixel = *value & mask;
            }
        });
        RepairLines(samples, defects.pBadRows, distance, width, 1, width);
        RepairLines(samples, defects.pBadCols, distance, 1, width, geometry.WireHeight());
    });
}

void InterpolatePixels(std::span<uint8_t> frame, const FrameGeometry& geometry,
                       std::span<const int> indices, int distance) {
    WithSamples(frame, geometry.Is16Bit(), [&](auto* samples) {
        RepairListed(samples, geometry, indices, distance, [&](int /*x*/, int /*y*/, auto* pixel) {
            *pixel = (pixel[-distance] + pixel[distance]) >> 1;
        });
    });
}

}  // namespace oru

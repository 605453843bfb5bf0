/*
 * Does each imaging step in a simple form, one sample at a time, as a yardstick for faster code. A
 * Picture holds ints whatever the bit depth, and the filter colours come as a second Picture of
 * the same size that holds letters. Corrections change the picture they are given, while cuts,
 * flips and bins return a new one. Bad columns are handled by transposing and reusing the code for
 * rows. Divisions truncate, and that is part of the expected result.
 */
#include "unit/imaging/plain_imaging.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace oru::plain {
namespace {

// The 64-bit sum has room for large pictures of 16-bit samples. The list must not be empty, or
// this divides by zero.
int Mean(const std::vector<int>& values) {
    return static_cast<int>(std::accumulate(values.begin(), values.end(), int64_t{0}) /
                            std::ssize(values));
}

// The samples of one colour in the rectangle of `size` x `size` from (left, top) on.
std::vector<int> SamplesOf(int colour, const Picture& in, const Picture& colours, int left, int top,
                           int size) {
    std::vector<int> found;
    for (int y = top; y < top + size; ++y) {
        for (int x = left; x < left + size; ++x) {
            if (colours.At(x, y) == colour) {
                found.push_back(in.At(x, y));
            }
        }
    }
    return found;
}

// Even and odd positions use the even and odd entries, so a sample keeps its filter colour. 127
// ends the list, except in the first two entries, where it means an offset of 0. With bin 2 and
// the entries 127 and 2, position 6 goes to 2 * (6 / 4) = 2 and 2 * (8 / 4) = 4. A place may fall
// outside the picture; Cut drops those.
std::vector<int> BinnedPlaces(int position, const std::array<int8_t, 8>& offsets, int bin) {
    if (bin == 1) {
        return {position};
    }
    std::vector<int> places;
    for (int k = position % 2; k < 8 && (k < 2 || offsets[k] != 127); k += 2) {
        places.push_back(position % 2 + 2 * ((position + offsets[k] % 127) / (2 * bin)));
    }
    return places;
}

template <typename Add>
Picture Cut(const Picture& sensor, const SensorWindow& window, bool firstPlaceOnly, Add add) {
    Picture out{window.wireWidth, window.wireHeight};
    for (int y = 0; y < out.height * window.sensorBin; ++y) {
        for (int x = 0; x < out.width * window.sensorBin; ++x) {
            std::vector<int> columns = BinnedPlaces(x, window.offsets.x, window.sensorBin);
            std::vector<int> rows = BinnedPlaces(y, window.offsets.y, window.sensorBin);
            // A dark level counts once, even where bins overlap.
            if (firstPlaceOnly) {
                columns.resize(1);
                rows.resize(1);
            }
            for (const int bx : columns) {
                for (const int by : rows) {
                    if (bx >= 0 && bx < out.width && by >= 0 && by < out.height) {
                        add(out.At(bx, by), sensor.At(window.startX + x, window.startY + y));
                    }
                }
            }
        }
    }
    return out;
}

Picture Transposed(const Picture& in) {
    Picture out{in.height, in.width};
    for (int i = 0; i < std::ssize(in.samples); ++i) {
        out.At(i / in.width, i % in.width) = in.samples[i];
    }
    return out;
}

std::vector<bool> TakeBadRows(Picture& map) {
    std::vector<bool> bad;
    for (auto row = map.samples.begin(); row != map.samples.end(); row += map.width) {
        // Flags are 0 or 1, so the sum counts them; a row of three needs just one, as 3 / 2 is 1.
        // With a width of 1 the limit is 0 and each row is bad, which leaves RepairRows no good
        // row and the samples unchanged.
        bad.push_back(std::accumulate(row, row + map.width, 0) >= map.width / 2);
        if (bad.back()) {
            // Cleared flags neither count towards bad columns nor start single repairs.
            std::fill_n(row, map.width, 0);
        }
    }
    return bad;
}

// Steps up and down by d to the nearest good row and averages the two, or takes the only one
// found. It reads good rows and writes bad ones, so it can work in place.
void RepairRows(Picture& picture, const std::vector<bool>& bad, int d) {
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; bad[y] && x < picture.width; ++x) {
            std::vector<int> good;
            for (const int step : {-d, d}) {
                for (int row = y + step; row >= 0 && row < picture.height; row += step) {
                    if (!bad[row]) {
                        good.push_back(picture.At(x, row));
                        break;
                    }
                }
            }
            picture.At(x, y) = good.empty() ? picture.At(x, y) : Mean(good);
        }
    }
}

// False for a pixel that is not at an edge.
bool RepairAtEdge(Picture& picture, int x, int y, int d) {
    // Indices run on across row ends: 4 wide and with d = 1, the last pixel of row 0 takes the
    // first of row 1. Top and left edges look ahead if they can, the others back. The result is
    // true even if no sample is in reach and the pixel stays.
    const int i = y * picture.width + x;
    if (x >= d && y >= d && x < picture.width - d && y < picture.height - d) {
        return false;
    }
    if ((x < d || y < d) && i + d < std::ssize(picture.samples)) {
        picture.samples[i] = picture.samples[i + d];
    } else if (i >= d) {
        picture.samples[i] = picture.samples[i - d];
    }
    return true;
}

void RepairIfHot(Picture& picture, const Picture& map, int x, int y, int d, bool is16) {
    const int v = picture.At(x, y);
    std::vector<int> good;
    for (const auto& [nx, ny] : {std::pair{x, y - d}, {x - d, y}, {x + d, y}, {x, y + d}}) {
        if (map.At(nx, ny) == 0) {
            good.push_back(picture.At(nx, ny));
        }
    }
    // all_of holds for an empty list, so a pixel without a good neighbour is replaced by the
    // sample on its left, whatever d is. The scan has already passed that one.
    if (std::ranges::all_of(good,
                            [&](int n) { return v - n > (is16 ? 40 : 20) && n <= v * 7 / 10; })) {
        const int value = good.empty() ? picture.At(x - 1, y) : Mean(good);
        picture.At(x, y) = is16 ? value / 16 * 16 : value;
    }
}

int BinnedPixel(const Picture& in, int x, int y, int bin, bool keepColours, bool is16) {
    // Each 2 x 2 cell of the result covers 2 * bin samples per direction, and its odd half starts
    // further in. With bin 2, p = 0, 1, 2, 3 gives 0, 3, 4, 7.
    const auto start = [&](int p) {
        return keepColours ? p % 2 + 2 * (p / 2) * bin + 2 * (p % 2 * bin / 2) : p * bin;
    };
    const int step = keepColours ? 2 : 1;
    std::vector<int> group;
    for (int k = 0; k < bin * bin; ++k) {
        // An index past the right edge lands in the next row; one past the end is left out.
        const int index = (start(y) + step * (k / bin)) * in.width + start(x) + step * (k % bin);
        if (index < std::ssize(in.samples)) {
            group.push_back(in.samples[index]);
        }
    }
    if (is16) {
        return Mean(group);
    }
    // The last cell in either direction uses the truncated mean times the group size, which makes
    // up for samples left out: 56 and 58 give 57 * 4 = 228. A full group of 1, 2, 3 and 5 gives 8
    // there, not 11.
    const bool edge =
        keepColours && (x >= (in.width / bin - 1) / 2 * 2 || y >= (in.height / bin - 1) / 2 * 2);
    return std::min(edge ? Mean(group) * bin * bin : std::accumulate(group.begin(), group.end(), 0),
                    255);
}

int DebayeredSample(const Picture& in, const Picture& colours, int x, int y, int colour) {
    if (in.width == 1 || in.height == 1) {
        return in.At(x, y);
    }
    // An odd last column or row has no cell of its own and repeats the one before.
    x = std::min(x, in.width / 2 * 2 - 1);
    y = std::min(y, in.height / 2 * 2 - 1);
    if (colours.At(x, y) == colour) {
        return in.At(x, y);
    }
    const int left = x / 2 * 2;
    const int top = y / 2 * 2;
    // A 2 x 2 cell holds all three colours, so Mean gets at least one sample. At a width of 7 the
    // last cell starts at 4 and is not a border, for the square around column 5 ends at column 6,
    // still inside.
    const bool border = left == 0 || top == 0 || left == in.width - 2 || top == in.height - 2;
    return Mean(border ? SamplesOf(colour, in, colours, left, top, 2)
                       : SamplesOf(colour, in, colours, x - 1, y - 1, 3));
}

}  // namespace

Picture Flip(const Picture& in, bool vflip, bool hflip) {
    Picture out = in;
    for (int y = 0; y < in.height; ++y) {
        for (int x = 0; x < in.width; ++x) {
            out.At(x, y) = in.At(hflip ? in.width - 1 - x : x, vflip ? in.height - 1 - y : y);
        }
    }
    return out;
}

Picture Bin(const Picture& in, int bin, bool keepColours, bool is16) {
    Picture out{in.width / bin, in.height / bin};
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            out.At(x, y) = BinnedPixel(in, x, y, bin, keepColours && bin > 1, is16);
        }
    }
    return out;
}

void Gamma(Picture& picture, int gamma, bool is16) {
    // Gamma 0 gives the exponent 2, 50 gives 1 and 100 gives 0.5, so higher settings brighten.
    const float exponent = static_cast<float>(gamma <= 50 ? 200 - 2 * gamma : 150 - gamma) / 100;
    const double white = is16 ? 65535 : 255;
    for (int& sample : picture.samples) {
        sample =
            gamma == 50 ? sample : static_cast<int>(std::pow(sample / white, exponent) * white);
    }
}

void SubtractDark(Picture& picture, const Picture& dark) {
    const int mean = Mean(dark.samples);
    for (size_t i = 0; i < picture.samples.size(); ++i) {
        // The difference stops at 0 before the mean is added: 10 with a dark level of 30 and a
        // mean of 20 gives 20, not 0.
        picture.samples[i] =
            std::min(std::max(picture.samples[i] - dark.samples[i], 0) + mean, 255);
    }
}

std::vector<int> Debayer(const Picture& in, const Picture& colours, int wbRed, int wbBlue) {
    const bool grey = in.width == 1 || in.height == 1;
    std::vector<int> bgr;
    for (int i = 0; i < std::ssize(in.samples); ++i) {
        for (const auto& [colour, gain] : {std::pair{'B', wbBlue}, {'G', 50}, {'R', wbRed}}) {
            const int value = DebayeredSample(in, colours, i % in.width, i / in.width, colour);
            bgr.push_back(grey ? value : std::min(value * gain / 50, 255));
        }
    }
    return bgr;
}

std::vector<int> Luminance(const std::vector<int>& bgr) {
    // Each channel is cut to whole 1/65536 before the sum, so 10 green and 20 red, which weigh
    // exactly 7, give 6.
    const auto fixed = [](int value, double weight) {
        return static_cast<int>(value * weight * 65536);
    };
    std::vector<int> grey;
    for (size_t i = 0; i < bgr.size(); i += 3) {
        grey.push_back(
            (fixed(bgr[i], 0.098) + fixed(bgr[i + 1], 0.504) + fixed(bgr[i + 2], 0.257)) >> 16);
    }
    return grey;
}

Picture CutDark(const Picture& sensor, const SensorWindow& window) {
    const int b = window.bBinSum ? 1 : window.sensorBin;
    // Each sample loses its own remainder: 7, 7, 7 and 19 add up to 7 with bin 2, not to 10.
    return Cut(sensor, window, true,
               [&](int& target, int v) { target = std::min(target + v / b / b, 255); });
}

Picture CutHotPixels(const Picture& sensor, const SensorWindow& window) {
    return Cut(sensor, window, false, [](int& target, int v) { target |= v; });
}

void RemoveHotPixels(Picture& picture, Picture map, int d, bool is16) {
    // Bad lines leave the map first, rows before columns, and are repaired last, so that they draw
    // on single pixels already mended. The map is a copy, which lets TakeBadRows clear flags in
    // it.
    const std::vector<bool> badRows = TakeBadRows(map);
    map = Transposed(map);
    const std::vector<bool> badColumns = TakeBadRows(map);
    map = Transposed(map);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            if (map.At(x, y) != 0 && !RepairAtEdge(picture, x, y, d)) {
                RepairIfHot(picture, map, x, y, d, is16);
            }
        }
    }
    RepairRows(picture, badRows, d);
    picture = Transposed(picture);
    RepairRows(picture, badColumns, d);
    picture = Transposed(picture);
}

void RemoveDarkHotPixels(Picture& picture, const Picture& dark, int d) {
    const int mean = Mean(dark.samples);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            // The dark frame alone decides here; the sample itself is not compared with its
            // neighbours. With a mean of 20, a level of 51 is repaired and 50 is not.
            if (dark.At(x, y) - mean >= 31 && !RepairAtEdge(picture, x, y, d)) {
                picture.At(x, y) = (picture.At(x - d, y) + picture.At(x + d, y)) / 2;
            }
        }
    }
}

}  // namespace oru::plain

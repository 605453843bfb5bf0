/*
 * Fills a frame with the samples of one of four pictures: noise that moves from frame to frame, a
 * repeated tile of given samples, an evenly lit colour cell, or a field of stars. Render picks the
 * routine by the scene's kind. The noise is copied from a ring built once, while the other three
 * end in RenderTiles, which writes the bytes. Random numbers come from generators with their
 * default seed, so equal scenes and shots give equal frames.
 */
#include "scene.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>

namespace oru::sim {
namespace {

// Each row of the pattern is a stretch of one ring of noise, so it renders as fast as a copy.
constexpr size_t kNoiseLength = 65521;

// Both arrays come from the same draws: a word has the byte of its index as its high byte, so
// 8-bit output is the top half of 16-bit output. The low byte is a multiple of 16. A byte of 7 and
// a second draw of 3 give 7 * 256 + 48 = 1840, or 0x0730.
struct Noise {
    Noise() {
        std::minstd_rand random;
        for (size_t i = 0; i < kNoiseLength; ++i) {
            bytes[i] = static_cast<uint8_t>(1 + random() % 15);
            words[i] = static_cast<uint16_t>(bytes[i] * 256U + random() % 16 * 16);
        }
    }

    std::array<uint8_t, kNoiseLength> bytes{};
    std::array<uint16_t, kNoiseLength> words{};
};

// Built on the first call and shared by all later ones; the language makes that first construction
// safe between threads.
const Noise& TheNoise() {
    static const Noise noise;
    return noise;
}

// Each row starts 10007 places further along the ring and each frame 251, so row 7 of frame 0
// starts at 70049 - 65521 = 4528. Neighbours in x are neighbours in the ring until it wraps, which
// lets RenderPattern copy stretches.
size_t NoiseIndex(size_t x, size_t y, size_t frame) {
    return (x + y * 10007 + frame % kPatternPeriod * 251) % kNoiseLength;
}

void RenderPattern(const Shot& shot, uint8_t* out) {
    const Noise& noise = TheNoise();
    const auto width = static_cast<size_t>(shot.format.width);
    for (size_t y = 0; y < static_cast<size_t>(shot.format.height); ++y) {
        for (size_t x = 0; x < width;) {
            const size_t index = NoiseIndex(x, y, shot.patternFrame);
            // A stretch ends with the row or the ring, whichever comes first. At index 65000 with
            // 1000 samples to go, 521 are copied, then 479 from index 0.
            const size_t run = std::min(width - x, kNoiseLength - index);
            if (shot.format.sixteenBit) {
                // Copies words in the host's byte order, so the little-endian output depends on a
                // little-endian host.
                std::memcpy(out, &noise.words[index], run * 2);
                out += run * 2;
            } else {
                std::memcpy(out, &noise.bytes[index], run);
                out += run;
            }
            x += run;
        }
    }
}

// Repeats a tile of wire samples over the frame.
void RenderTiles(std::span<const uint16_t> tile, size_t tileWidth, WireFormat format,
                 uint8_t* out) {
    // `tileWidth` must not be 0, and the tile must consist of whole rows.
    const size_t tileHeight = tile.size() / tileWidth;
    for (size_t y = 0; y < static_cast<size_t>(format.height); ++y) {
        if (y >= tileHeight) {
            // Below the first tile, each row copies the finished one a tile's height above it.
            // With a height of 2, row 2 copies row 0 and row 3 copies row 1.
            out = std::copy_n(out - tileHeight * format.RowBytes(), format.RowBytes(), out);
            continue;
        }
        for (size_t x = 0; x < static_cast<size_t>(format.width); ++x) {
            const uint16_t sample = tile[y * tileWidth + x % tileWidth];
            *out++ = static_cast<uint8_t>(sample);
            if (format.sixteenBit) {
                *out++ = static_cast<uint8_t>(sample >> 8);
            }
        }
    }
}

// `level` is on the scale of 8 bits.
uint16_t WireSample(double level, WireFormat format) {
    // Clamped before the cast, since converting a double outside the range of the type is
    // undefined. A level of 300 becomes 65535, or 255 in 8 bits.
    const auto word = static_cast<uint16_t>(std::clamp(level * 256, 0.0, 65535.0));
    return static_cast<uint16_t>(format.sixteenBit ? word : word >> 8);
}

void RenderLit(const Scene& scene, const Shot& shot, uint8_t* out) {
    std::array<uint16_t, 4> cell{};
    for (size_t i = 0; i < cell.size(); ++i) {
        // The cell is 2 by 2, row by row: elements 0 and 1 alternate on even rows, 2 and 3 on odd
        // ones.
        cell[i] = WireSample(scene.cell[i] * shot.response[i], shot.format);
    }
    RenderTiles(cell, 2, shot.format, out);
}

struct Star {
    double x;
    double y;
    double peak;    // on the scale of 8 bits
    double warmth;  // -1 blue to 1 red
};

void AddStar(const Star& star, WireFormat format, std::vector<double>& sky) {
    constexpr int kRadius = 14;
    // Brighter stars spread wider: a peak of 25 gives a sigma of about 1.43, and 1225 gives about
    // 2.79. The box of kRadius thus holds over four sigmas of the brightest that RenderStars
    // makes.
    const double sigma = 1.2 + std::sqrt(star.peak) / 22;
    const double colour[] = {1 + 0.3 * star.warmth, 1, 1 - 0.3 * star.warmth};
    const auto column = static_cast<int>(star.x);
    const auto row = static_cast<int>(star.y);
    // The box is cut to the frame, so stars at the edges write nothing outside it.
    for (int y = std::max(row - kRadius, 0); y < std::min(row + kRadius, format.height); ++y) {
        for (int x = std::max(column - kRadius, 0); x < std::min(column + kRadius, format.width);
             ++x) {
            const double distance = std::hypot(x - star.x, y - star.y) / sigma;
            // Adds to the sky, so overlapping stars sum up. The colour index is 0 for even column
            // and row, 2 for both odd and 1 otherwise: red, green, green, blue.
            sky[static_cast<size_t>(y * format.width + x)] +=
                star.peak * colour[x % 2 + y % 2] * std::exp(-distance * distance / 2);
        }
    }
}

void RenderStars(WireFormat format, uint8_t* out) {
    constexpr size_t kPixelsPerStar = 2500;
    std::minstd_rand random;
    const auto uniform = [&] { return static_cast<double>(random()) / std::minstd_rand::max(); };

    std::vector<double> sky(static_cast<size_t>(format.width * format.height));
    // The background, from 8 to 13, must be laid before the stars are added to it.
    std::ranges::generate(sky, [&] { return 8 + 5 * uniform(); });
    for (size_t i = 0; i <= sky.size() / kPixelsPerStar; ++i) {
        // A braced list is evaluated from left to right, which fixes the order of the draws and
        // with it the sky. The twelfth power keeps bright stars rare: a draw of 0.5 gives a peak
        // of about 25.3, and 0.9 about 364.
        AddStar({uniform() * format.width, uniform() * format.height,
                 25 + 1200 * std::pow(uniform(), 12), 2 * uniform() - 1},
                format, sky);
    }
    std::vector<uint16_t> samples(sky.size());
    std::ranges::transform(sky, samples.begin(), [&](double v) { return WireSample(v, format); });
    // The tile is as large as the frame, so no row is repeated.
    RenderTiles(samples, static_cast<size_t>(format.width), format, out);
}

}  // namespace

// Uses the same index as RenderPattern, so it gives the sample that a rendered frame has at this
// place. The coordinates must not be negative.
uint16_t PatternSample(int x, int y, uint32_t frame, bool sixteenBit) {
    const size_t index = NoiseIndex(static_cast<size_t>(x), static_cast<size_t>(y), frame);
    return sixteenBit ? TheNoise().words[index] : TheNoise().bytes[index];
}

// The routines go by the shot's format and never look at the size of `frame`, so the two must
// agree. Only the lit scene uses the shot's response.
void Render(const Scene& scene, const Shot& shot, std::span<uint8_t> frame) {
    switch (scene.kind) {
    case Scene::Kind::kPattern:
    case Scene::Kind::kStillPattern:
        return RenderPattern(shot, frame.data());
    case Scene::Kind::kPixels:
        return RenderTiles(scene.samples, static_cast<size_t>(scene.width), shot.format,
                           frame.data());
    case Scene::Kind::kLit:
        return RenderLit(scene, shot, frame.data());
    case Scene::Kind::kStars:
        return RenderStars(shot.format, frame.data());
    }
}

}  // namespace oru::sim

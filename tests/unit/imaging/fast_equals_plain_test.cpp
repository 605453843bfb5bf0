/*
 * Draws random cameras and frames and demands that FramePipeline gives the same samples as a slow
 * calculation built from the plain routines. The seed fixes the shape, settings, frame, dark frame
 * and defects while RandomCase is built; Fast and Plain then only read them and so start from the
 * same input. Plain corrects, bins and flips the frame and converts the colours last, and the
 * pipeline is held to the result of that order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "core/imaging/frame_pipeline.h"
#include "unit/imaging/plain_imaging.h"
#include "unit/imaging/samples_as_ints.h"

namespace oru {
namespace {

using plain::Picture;

// One camera with random properties and settings, and a random frame of it.
class RandomCase {
public:
    // The shape comes first, because the window sets the size of the noise below.
    explicit RandomCase(unsigned seed) : random(seed) {
        ChooseShape();
        options = {Chance(2), Chance(3), Chance(2), Chance(2), Chance(2), Chance(2)};
        // Low levels keep the sums of a bin from saturating.
        wire = Noise(window.wireWidth, window.wireHeight, is16 ? 65535 : Chance(3) ? 40 : 255);
        const int sensorWidth = window.startX + window.UnbinnedWidth() + Between(0, 9);
        const int sensorHeight = window.startY + window.UnbinnedHeight() + Between(0, 3);
        // Levels up to 66 average about 33, so without binning a few pixels, from about 64 on, are
        // far enough above the mean to be repaired as hot.
        dark = Noise(sensorWidth, sensorHeight, 66);
        hot = Defective(sensorWidth, sensorHeight);
    }

    Ints Fast() const {
        FramePipeline pipeline;
        pipeline.bColor = colour;
        // On 16-bit frames this depth clears the low four bits of a repaired sample, as the plain
        // routine does.
        pipeline.iBitDepth = 12;
        // Marker repair is off, for the plain side has no counterpart to it.
        pipeline.style.headBytes = pipeline.style.tailBytes = 0;
        pipeline.gamma.Build(gamma);
        pipeline.imgProc.SetBayer(layout);
        pipeline.imgProc.SetWBTables(wbRed, wbBlue);
        pipeline.hotPixels.Load(ToBitmap(hot.samples), hot.width, hot.height);
        pipeline.hotPixels.AdjustHPCTable(window);
        if (hasDark) {
            pipeline.darkFrame.Load(ToBytes(dark.samples, false), dark.width, window);
        }
        Bytes frame = ToBytes(wire.samples, is16);
        // Bytes left unwritten keep 0xEE and so tend to show up as a difference.
        Bytes image(geometry.ImageBytes(), 0xEE);
        // Source and target are the same memory here, so a step that overwrites samples it still
        // needs can be caught.
        if (inImage && pipeline.CanWorkIn(image, geometry, options)) {
            std::copy_n(frame.begin(), frame.size(), image.begin());
            pipeline.Process(image, geometry, options, image);
        } else {
            pipeline.Process(frame, geometry, options, image);
        }
        return ToInts(image, is16);
    }

    Ints Plain() const {
        const Picture binned =
            plain::Bin(Corrected(), geometry.softwareBin, colour && !options.bMonoBin, is16);
        const Picture picture = plain::Flip(binned, options.bFlipColumn, options.bFlipRow);
        if (geometry.format == FMT_BGR24) {
            return ToBGR(picture);
        }
        // An 8-bit colour frame that is not raw becomes luminance; the others go out as binned and
        // flipped.
        const bool luminance = colour && !is16 && !options.bRawOutput;
        return luminance ? plain::Luminance(ToBGR(picture)) : picture.samples;
    }

private:
    // Both ends can occur, and high must not be below low.
    int Between(int low, int high) { return low + static_cast<int>(random() % (high - low + 1)); }
    bool Chance(int oneIn) { return Between(1, oneIn) == 1; }

    void ChooseShape() {
        // Tiny frames show faults at the edges, and wide ones reach the vector loops.
        geometry = RawGeometry(Between(1, Chance(4) ? 6 : 150), Between(1, 12), is16);
        geometry.format = !is16 && Chance(2) ? FMT_BGR24 : geometry.format;
        geometry.softwareBin = Chance(2) ? Between(1, 2) : Between(1, 4);
        geometry.sensorBin = geometry.softwareBin <= 2 && Chance(4) ? Between(2, 3) : 1;
        // The window takes its size from the geometry, so the bins have to be chosen before it.
        window = {Between(0, 70),
                  Between(0, 5),
                  geometry.WireWidth(),
                  geometry.WireHeight(),
                  geometry.sensorBin,
                  Chance(2),
                  {}};
        for (auto* offsets : {&window.offsets.x, &window.offsets.y}) {
            for (int8_t& offset : *offsets) {
                offset = Chance(2) ? BinBayerOffsets::kNone : static_cast<int8_t>(Between(-7, 7));
            }
        }
    }

    Picture Noise(int width, int height, int highest) {
        Picture picture{width, height};
        for (int& sample : picture.samples) {
            sample = Between(0, highest);
        }
        return picture;
    }

    Picture Defective(int width, int height) {
        Picture map{width, height};
        const int rarity = Chance(4) ? 3 : 40;
        // The range goes to twice the height, so that somewhat less than half of the maps get a
        // whole bad row: with 10 rows, 10 of the 21 values. The column works alike.
        const int badRow = Between(0, 2 * height);
        const int badColumn = Between(0, 2 * width);
        for (int i = 0; i < width * height; ++i) {
            map.samples[i] = Chance(rarity) || i / width == badRow || i % width == badColumn;
        }
        return map;
    }

    // Gamma runs before the repairs, so hot pixels are compared with their neighbours at the
    // levels after gamma. Pixels that are hot in the dark frame are repaired even when subtraction
    // is off. A distance of 2 keeps colour repairs to samples behind the same filter.
    Picture Corrected() const {
        const int distance = colour ? 2 : 1;
        const Picture darkRegion = plain::CutDark(dark, window);
        Picture picture = wire;
        if (hasDark && options.subtractDark && !is16) {
            plain::SubtractDark(picture, darkRegion);
        }
        plain::Gamma(picture, gamma, is16);
        if (options.useHotPixelMap) {
            plain::RemoveHotPixels(picture, plain::CutHotPixels(hot, window), distance, is16);
        }
        if (hasDark) {
            plain::RemoveDarkHotPixels(picture, darkRegion, distance);
        }
        return picture;
    }

    Ints ToBGR(const Picture& picture) const {
        constexpr const char* kLayouts[] = {"RGGB", "BGGR", "GRBG", "GBRG"};
        // The picture is already flipped, so the filter letters get the same flip. Four columns of
        // RGRG turn into GRGR, while three of RGR stay as they are.
        Picture filters = picture;
        Ints grey;
        for (int i = 0; i < std::ssize(picture.samples); ++i) {
            filters.samples[i] =
                kLayouts[layout][i % picture.width % 2 + i / picture.width % 2 * 2];
            grey.insert(grey.end(), 3, picture.samples[i]);
        }
        filters = plain::Flip(filters, options.bFlipColumn, options.bFlipRow);
        return colour ? plain::Debayer(picture, filters, wbRed, wbBlue) : grey;
    }

    // Has to stay the first member: the constants below draw from it while they are initialised,
    // in the order of declaration.
    std::mt19937 random;
    const bool is16 = Chance(3);
    const bool colour = !Chance(3);
    const bool hasDark = Chance(3);
    const bool inImage = Chance(2);
    const int layout = Between(0, 3);
    const int gamma = Chance(5) ? Between(1, 100) : 50;
    const int wbRed = Chance(2) ? Between(1, 100) : 50;
    const int wbBlue = Chance(2) ? Between(1, 100) : 50;
    FrameGeometry geometry;
    SensorWindow window;
    OutputOptions options;
    Picture wire{0, 0};
    Picture dark{0, 0};
    Picture hot{0, 0};
};

TEST(FramePipeline, FastRoutinesEqualThePlainOnesOnRandomFrames) {
    for (unsigned seed = 0; seed < 1500; ++seed) {
        const RandomCase random(seed);
        // Stops at the first difference; its seed is enough to rebuild the case.
        ASSERT_EQ(random.Fast(), random.Plain()) << "seed " << seed;
    }
}

}  // namespace
}  // namespace oru

// The dark frame's file and the hot-pixel table, from their bytes to corrected frames. The last
// bytes of the input also choose the model, the size of its sensor and the regions.
#include "core/hot_pixel_table.h"

#include <algorithm>
#include <numeric>
#include <random>
#include <sstream>

#include "api/model_factory.h"
#include "fuzz/targets.h"

namespace oru::fuzz {
namespace {

constexpr int kRegions = 3;

// Draws choices from the end of the input, one byte at a time, so that the format at its start can
// be changed without changing them. The bytes stay in the input as well, and the targets still
// parse them as data. Once they run out each choice is 0, so a short input also gives a complete
// set.
class Choices {
public:
    explicit Choices(Bytes input) : left(input) {}

    // `limit` must not be 0. A draw is a single byte, so it never yields more than 255 however
    // large the limit.
    int Below(size_t limit) {
        if (left.empty()) {
            return 0;
        }
        const uint8_t byte = left.back();
        left = left.first(left.size() - 1);
        return static_cast<int>(byte % limit);
    }
    bool Flag() { return Below(2) != 0; }

private:
    Bytes left;
};

// A real model's bins, colours and markers, on a sensor small enough for a file to cover.
ModelInfo ChooseModel(Choices& choose) {
    // Built on the first call and kept. The caller gets a copy, so the new sensor size does not
    // reach the list.
    static const std::vector<ModelInfo> models = [] {
        std::vector<ModelInfo> all;
        for (const uint16_t productId : g_iSupportedPID) {
            all.push_back(CreateCameraByPID(productId)->model);
        }
        return all;
    }();
    ModelInfo model = models[choose.Below(models.size())];
    // Widths run from 32 to 120 in steps of 8, and heights from 8 to 54 in steps of 2. With a
    // width that is a multiple of 8, the hot-pixel bitmap comes out in whole bytes.
    model.iMaxWidth = 32 + 8 * choose.Below(12);
    model.iMaxHeight = 8 + 2 * choose.Below(24);
    return model;
}

FrameGeometry ChooseGeometry(Choices& choose, const ModelInfo& model) {
    // An entry of 0 counts as bin 1, because the index bin - 1 and the divisions below need at
    // least 1.
    const int bin = std::max<int>(model.ucBins[choose.Below(kMaxBin)], 1);
    const int sensorBin = choose.Flag() ? model.sensorBins[bin - 1] : 1;
    const ImgFormat format = std::array{FMT_8BIT, FMT_BGR24, FMT_16BIT}[choose.Below(3)];
    // The steps make width times bin a multiple of 8, and height times bin even. Bin 3 gives steps
    // of 8 and 2: on a sensor 40 pixels wide, 40 / 3 / 8 is 1, so the only width is 8, which
    // covers 24 columns.
    const int columnStep = 8 / std::gcd(bin, 8);
    const int rowStep = 2 / std::gcd(bin, 2);
    return {
        .width = columnStep * (1 + choose.Below(model.iMaxWidth / bin / columnStep)),
        .height = rowStep * (1 + choose.Below(model.iMaxHeight / bin / rowStep)),
        .sensorBin = sensorBin,
        .softwareBin = bin / sensorBin,
        .layout = format == FMT_16BIT ? model.frameStyle.layout16 : SampleLayout::k8Bit,
        .format = format,
    };
}

SensorWindow ChooseWindow(Choices& choose, const ModelInfo& model, const FrameGeometry& geometry) {
    // The + 1 lets a region touch the far edge, and keeps the limit at 1 when it fills the sensor.
    // A region that covers 24 of 32 columns can start at 0 to 8.
    return {
        .startX = choose.Below(model.iMaxWidth - geometry.width * geometry.Bin() + 1),
        .startY = choose.Below(model.iMaxHeight - geometry.height * geometry.Bin() + 1),
        .wireWidth = geometry.WireWidth(),
        .wireHeight = geometry.WireHeight(),
        .sensorBin = geometry.sensorBin,
        .bBinSum = model.bBinSum,
        .offsets = model.binBayerOffsets[geometry.Bin() - 1],
    };
}

std::vector<uint8_t> NoisyFrame(const FrameGeometry& geometry) {
    std::vector<uint8_t> frame(geometry.FrameBytes());
    // The generator starts from its default seed each time, so the same input meets the same noise
    // again.
    std::ranges::generate(frame, std::minstd_rand());
    return frame;
}

// A level that a sensor of any depth can give, in any layout.
std::vector<uint8_t> FlatFrame(const FrameGeometry& geometry) {
    std::vector<uint8_t> frame(geometry.FrameBytes());
    for (size_t i = 0; i < frame.size(); i += geometry.SampleBytes()) {
        frame[i] = 0xC0;
    }
    return frame;
}

struct Pipeline : FramePipeline {
    explicit Pipeline(const ModelInfo& model) {
        bColor = model.bColor;
        iBitDepth = model.iBitDepth;
        style = model.frameStyle;
        imgProc.SetBayer(model.iBayer);
    }

    // The buffers have no slack, so the sanitizer sees the first byte too many.
    std::vector<uint8_t> Image(std::vector<uint8_t> frame, const FrameGeometry& geometry,
                               const OutputOptions& options) {
        std::vector<uint8_t> image(geometry.ImageBytes());
        Process(frame, geometry, options, image);
        return image;
    }
};

void CorrectFrames(Pipeline& pipeline, const ModelInfo& model, Choices& choose) {
    // Has no dark frame and no hot-pixel table loaded, so it shows what the same options give
    // without corrections.
    Pipeline uncorrected(model);
    for (int region = 0; region < kRegions; ++region) {
        const FrameGeometry geometry = ChooseGeometry(choose, model);
        OutputOptions options{.bRawOutput = choose.Flag(),
                              .bMonoBin = choose.Flag(),
                              .bFlipRow = choose.Flag(),
                              .bFlipColumn = choose.Flag(),
                              .subtractDark = true,
                              .useHotPixelMap = true};
        // A frame can meet the maps of the region before.
        pipeline.Image(NoisyFrame(geometry), geometry, options);

        const SensorWindow window = ChooseWindow(choose, model, geometry);
        pipeline.darkFrame.AdjustDarkBuff(window);
        pipeline.hotPixels.AdjustHPCTable(window);
        pipeline.Image(NoisyFrame(geometry), geometry, options);

        // Subtracting a dark frame could make an even level uneven, so only the hot-pixel map
        // stays on for the comparison.
        options.subtractDark = false;
        Require(pipeline.Image(FlatFrame(geometry), geometry, options) ==
                    uncorrected.Image(FlatFrame(geometry), geometry, options),
                "covering pixels with their neighbours leaves an even frame as it is");
    }
}

}  // namespace

bool FuzzDarkFile(Bytes input) {
    Choices choose(input);
    const ModelInfo model = ChooseModel(choose);
    std::istringstream file(std::string(input.begin(), input.end()));
    std::vector<uint8_t> pixels;
    if (ReadDarkFile(file, model.iMaxWidth, model.iMaxHeight, pixels) != DarkFileResult::kLoaded) {
        Require(pixels.empty(), "a refused file gives no pixels");
        return false;
    }
    // The search wants the pixels as one unbroken run of the input, so a byte that the reader made
    // up would show.
    Require(std::ssize(pixels) == model.iMaxWidth * model.iMaxHeight &&
                !std::ranges::search(input, pixels).empty(),
            "a dark frame covers the sensor, and all of it comes from the file");

    Pipeline pipeline(model);
    pipeline.darkFrame.Load(std::move(pixels), model.iMaxWidth,
                            ChooseWindow(choose, model, ChooseGeometry(choose, model)));
    CorrectFrames(pipeline, model, choose);
    return true;
}

bool FuzzHotPixelTable(Bytes input) {
    Choices choose(input);
    const ModelInfo model = ChooseModel(choose);
    // One bit for each pixel: a sensor of 32 x 8 needs 32 bytes. The model is chosen first because
    // its sensor decides what size the table has to unpack to.
    const size_t bitmapBytes = static_cast<size_t>(model.iMaxWidth) * model.iMaxHeight / 8;
    const std::optional<size_t> length = HPCTableLength(input);
    const auto bitmap = length ? Uncompress(input, *length, bitmapBytes) : std::nullopt;
    if (!bitmap) {
        return false;
    }
    Require(bitmap->size() == bitmapBytes, "the bitmap covers the sensor");

    Pipeline pipeline(model);
    pipeline.hotPixels.Load(*bitmap, model.iMaxWidth, model.iMaxHeight);
    CorrectFrames(pipeline, model, choose);
    return true;
}

}  // namespace oru::fuzz

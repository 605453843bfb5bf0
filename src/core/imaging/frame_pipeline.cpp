/*
 * Turns a received frame into the caller's image, working in the frame's own buffer until the last
 * step. Process runs the stages in a fixed order: markers are covered and samples unpacked first,
 * so that the corrections see only picture data in native words. The corrections work at the size
 * on the wire, and binning then brings the picture to the caller's size for the flip and the
 * conversion. CanWorkIn is asked beforehand whether frame and image may share one buffer.
 */
#include "core/imaging/frame_pipeline.h"

#include <cstring>

#include "core/imaging/samples.h"

namespace oru {
namespace {

constexpr size_t kWordBytes = 4;

// How far away the bytes that cover a marker lie: at `wanted`, or right beside it in a frame that
// is too short for that. 0 when there are none at all.
size_t CoverDistance(size_t markerBytes, size_t wanted, size_t frameBytes) {
    // A marker of 4 bytes with a wanted distance of 1280 needs a frame of 1284 bytes; in a shorter
    // one the 4 bytes beside it are used.
    for (const size_t distance : {wanted, markerBytes}) {
        if (distance + markerBytes <= frameBytes) {
            return distance;
        }
    }
    return 0;
}

void RepairMarkers(std::span<uint8_t> frame, const FrameGeometry& geometry, const FrameStyle& style,
                   int rowDistance) {
    const size_t width = geometry.WireWidth();
    const size_t rowBytes = width * geometry.SampleBytes();
    const size_t sameColours = rowDistance * rowBytes;
    // The frame consists of whole rows, so a source row that starts inside it also ends inside it.
    if (style.badFirstRow && sameColours < frame.size()) {
        std::memcpy(frame.data(), &frame[sameColours], rowBytes);
    }

    // A pair of markers is placed, and covered, in whole 32-bit words. A lone head is covered from
    // its own columns, whatever the width.
    const size_t unit = style.tailBytes > 0 ? kWordBytes : 1;
    // A frame of 10003 bytes with a tail marker of 4 has it in bytes 9996 to 9999; the last three
    // bytes are left as they are.
    const size_t end = frame.size() / unit * unit;
    const size_t nearest = sameColours / unit * unit;
    const size_t headSource = style.headSourceWidths > 0 ? style.headSourceWidths * width : nearest;
    if (const size_t distance = CoverDistance(style.headBytes, headSource, end)) {
        // In a very narrow frame the distance can be shorter than the marker, so source and target
        // may overlap and memcpy would not do.
        std::memmove(frame.data(), frame.data() + distance, style.headBytes);
    }
    if (const size_t distance = CoverDistance(style.tailBytes, nearest, end)) {
        // The tail has nothing behind it, so its cover comes from further up the frame.
        uint8_t* tail = frame.data() + end - style.tailBytes;
        std::memmove(tail, tail - distance, style.tailBytes);
    }
}

template <SampleLayout kLayout>
void UnpackAs(std::span<uint8_t> frame, int shift = 0) {
    const std::span<uint16_t> words = AsWords(frame);
    for (size_t i = 0; i < words.size(); ++i) {
        // Each word is written back to the two bytes it was read from, so no later sample is
        // disturbed.
        words[i] = WireSample(frame, i, kLayout) >> shift;
    }
}

void Unpack(std::span<uint8_t> frame, SampleLayout layout) {
    using enum SampleLayout;
    switch (layout) {
    case kBigEndian16:
        return UnpackAs<kBigEndian16>(frame);
    case kBigEndian10:
        // Moves the ten bits down from the top of the word: 0xFFC0 becomes 1023.
        return UnpackAs<kBigEndian10>(frame, 16 - 10);
    case kHighByteThenNibble:
        return UnpackAs<kHighByteThenNibble>(frame);
    case k8Bit:
    case kLittleEndian16:
        return;
    }
}

void GreyToBGR(std::span<const uint8_t> grey, std::span<uint8_t> image) {
    for (size_t i = 0; i < image.size() / 3; ++i) {
        image[3 * i] = image[3 * i + 1] = image[3 * i + 2] = grey[i];
    }
}

}  // namespace

void FramePipeline::Process(std::span<uint8_t> frame, const FrameGeometry& geometry,
                            const OutputOptions& options, std::span<uint8_t> image) {
    // Has to come first, or hot pixel repair and binning would spread marker bytes into the pixels
    // around them.
    RepairMarkers(frame, geometry, style, SameColourDistance());
    Unpack(frame, geometry.layout);
    Correct(frame, geometry, options);

    // Only a colour camera has colours to keep, and it gives them up when mono binning is asked
    // for and the model honours it.
    const bool keepColours = bColor && !(options.bMonoBin && style.honoursMonoBin);
    const auto bin = keepColours ? ImageProc::BinColor : ImageProc::BinMono;
    bin(frame, geometry.width, geometry.height, geometry.softwareBin, geometry.Is16Bit());
    // From here on the picture has the caller's size and lies at the front of `frame`, which may
    // be longer.
    ImageProc::Flip(frame, geometry.width, geometry.height, geometry.Is16Bit(), options.bFlipColumn,
                    options.bFlipRow);
    Convert(frame, geometry, options, image);
}

bool FramePipeline::CanWorkIn(std::span<const uint8_t> image, const FrameGeometry& geometry,
                              const OutputOptions& options) const {
    // The stages address 16-bit samples as words in place, so the buffer must be aligned for them.
    // Software binning rules sharing out because the frame is then larger than the image, four
    // times for a bin of 2. So does a conversion, which reads the frame while it writes.
    const bool aligned = reinterpret_cast<uintptr_t>(image.data()) % geometry.SampleBytes() == 0;
    // A frame that may yet be rejected must not reach the caller's buffer.
    return aligned && geometry.softwareBin == 1 && IsRaw(geometry, options) &&
           !style.checksHeadWord;
}

bool FramePipeline::IsRaw(const FrameGeometry& geometry, const OutputOptions& options) const {
    // 16-bit output is raw even from a colour camera, and BGR24 never is.
    return geometry.format == FMT_16BIT ||
           (geometry.format == FMT_8BIT && (!bColor || options.bRawOutput));
}

// Subtraction comes before gamma: the curve is not linear, so a difference taken after it would
// depend on the brightness.
void FramePipeline::Correct(std::span<uint8_t> frame, const FrameGeometry& geometry,
                            const OutputOptions& options) const {
    if (options.subtractDark && !geometry.Is16Bit()) {
        darkFrame.SubtractDark(frame, geometry);
    }
    if (!geometry.Is16Bit() || style.gammaOn16Bit) {
        gamma.Apply(frame, geometry.Is16Bit());
    }
    if (options.useHotPixelMap) {
        hotPixels.RemoveHotPixels(frame, geometry, SameColourDistance(), iBitDepth);
    }
    // Depends on no option, as an empty dark frame changes nothing.
    darkFrame.RemoveHotPixels(frame, geometry, SameColourDistance());
}

void FramePipeline::Convert(std::span<const uint8_t> frame, const FrameGeometry& geometry,
                            const OutputOptions& options, std::span<uint8_t> image) const {
    if (IsRaw(geometry, options)) {
        // When both are one buffer the picture is already in place, and memcpy must not be given
        // overlapping ranges.
        if (image.data() != frame.data()) {
            std::memcpy(image.data(), frame.data(), image.size());
        }
    } else if (bColor) {
        const DebayerMode mode =
            geometry.format == FMT_BGR24 ? DebayerMode::kBGR : DebayerMode::kLuminance;
        imgProc.Debayer(frame, image, geometry.width, geometry.height, mode, options.bFlipColumn,
                        options.bFlipRow);
    } else {
        GreyToBGR(frame, image);
    }
}

}  // namespace oru

#pragma once

#include <cstdint>
#include <span>

#include "core/imaging/dark_frame.h"
#include "core/imaging/frame_geometry.h"
#include "core/imaging/frame_style.h"
#include "core/imaging/gamma_tables.h"
#include "core/imaging/hot_pixel_map.h"
#include "core/imaging/image_proc.h"

namespace oru {

// The caller's choices as they stand when a frame is fetched.
struct OutputOptions {
    bool bRawOutput = true;
    bool bMonoBin = false;
    bool bFlipRow = false;
    bool bFlipColumn = false;
    bool subtractDark = false;
    bool useHotPixelMap = false;
};

// The road from a received frame to the caller's image. Each stage guards its own data, so other
// threads may change it while a frame is on its way.
struct FramePipeline {
    // Repairs the markers, unpacks, corrects, bins and flips `frame` in place, and converts it
    // into `image`. The spans hold exactly geometry.FrameBytes() and geometry.ImageBytes().
    void Process(std::span<uint8_t> frame, const FrameGeometry& geometry,
                 const OutputOptions& options, std::span<uint8_t> image);

    // Whether the frame may be received straight into `image` and passed to Process as both, which
    // saves a copy.
    bool CanWorkIn(std::span<const uint8_t> image, const FrameGeometry& geometry,
                   const OutputOptions& options) const;

    // Set once, before the first frame.
    bool bColor = false;
    int iBitDepth = 0;
    FrameStyle style;

    DarkFrame darkFrame;
    GammaTables gamma;
    HotPixelMap hotPixels;
    ImageProc imgProc;

private:
    int SameColourDistance() const { return bColor ? 2 : 1; }
    bool IsRaw(const FrameGeometry& geometry, const OutputOptions& options) const;
    void Correct(std::span<uint8_t> frame, const FrameGeometry& geometry,
                 const OutputOptions& options) const;
    void Convert(std::span<const uint8_t> frame, const FrameGeometry& geometry,
                 const OutputOptions& options, std::span<uint8_t> image) const;
};

}  // namespace oru

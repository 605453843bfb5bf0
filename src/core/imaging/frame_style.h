#pragma once

#include "core/imaging/frame_geometry.h"

namespace oru {

// What a model's frames need on their way out. The defaults suit the FPGA cameras.
struct FrameStyle {
    SampleLayout layout16 = SampleLayout::kLittleEndian16;
    // Markers stand in place of this many bytes. They are covered with the nearest row of the same
    // colours, unless headSourceWidths is set: then the head comes from that many times the width
    // further on, counted in bytes whatever the sample size.
    int headBytes = 4;
    int tailBytes = 4;
    int headSourceWidths = 0;
    bool badFirstRow = false;  // the whole row is covered like a marker
    bool gammaOn16Bit = true;
    bool honoursMonoBin = true;
    // The ring takes the frames unchecked, so the head word is checked when they are fetched.
    bool checksHeadWord = false;
};

}  // namespace oru

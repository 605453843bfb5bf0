// The simulator's names of the models, which ORU_SIM_CAMERAS takes as well as product IDs. A name
// is "ORU" and the name of the model's product ID in src/platform/usb_ids.h, such as ORUPineMono or
// ORUPineMonoFrost, so that every model has one and no two share it. The model's short name, which
// also names its stored settings, is taken too: ORUPineMono-F, ORUOakColor Apex.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "sim.h"

namespace oru::sim {

struct ModelName {
    std::string_view name;
    std::string_view shortName;  // the library's
    uint16_t productId;
};

// Every model of the library, in the order of usb_ids.h.
ORU_SIM_API std::span<const ModelName> ModelNames();

struct CameraList {
    std::vector<uint16_t> productIds;
    std::string error;  // empty when every entry was understood; then it names no camera
};

// Reads a list such as "ORUPineMono,ORUPineMono-F,1013": model names or short names, in any case,
// or product IDs in hex, with commas between. An entry that is neither makes the whole list void,
// with an error that lists the names.
ORU_SIM_API CameraList ReadCameraList(std::string_view text);

}  // namespace oru::sim

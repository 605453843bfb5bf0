// The names by which ORU_SIM_CAMERAS plugs in a model, besides its product ID in hex. A user may
// type the model's display name, as ORUGetCameraProperty gives it, with or without the maker's name
// in front: "KYR ORUPineMono-Frost" or ORUPineMono-Frost. The short name, which also names the
// stored settings, is taken too (ORUPineMono-F), and so is "ORU" and the name of the product ID in
// src/platform/usb_ids.h (ORUPineMonoFrost), which every model has and no two share.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "sim.h"

namespace oru::sim {

struct ModelName {
    std::string_view name;         // "ORU" and the name of the product ID
    std::string_view displayName;  // the library's, which starts with the maker's name
    std::string_view shortName;    // the library's
    uint16_t productId;

    // The display name without the maker's: what a user would type.
    constexpr std::string_view typedName() const {
        return displayName.substr(displayName.find(' ') + 1);
    }
};

// Every model of the library, in the order of usb_ids.h.
ORU_SIM_API std::span<const ModelName> ModelNames();

struct CameraList {
    std::vector<uint16_t> productIds;
    std::string error;  // empty when every entry was understood; then it names no camera
    // A line for each entry that plugs in a camera the library opens but does not list: a Balsa or
    // a Beech under a product ID of its rebrandings. Empty when there is none.
    std::string unlistedNote;
};

// Reads a list such as "ORUPineMono,KYR ORUPineMono-Frost,ORUPineMono-F,1013": any of a model's
// names, in any case, or product IDs in hex, with commas between. An entry that is none of these
// makes the whole list void, with an error that names the model whose names it is nearest to, by
// its typed name, and lists the typed names.
ORU_SIM_API CameraList ReadCameraList(std::string_view text);

}  // namespace oru::sim

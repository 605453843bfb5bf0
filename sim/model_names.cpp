#include "model_names.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <iterator>

#include "platform/usb_ids.h"

namespace oru::sim {
namespace {

// clang-format off
constexpr ModelName kModelNames[] = {
    // Pine family
    {"ORUAspenColor", pid::kAspenColor},
    {"ORUAspenMono", pid::kAspenMono},
    {"ORUHazelColor", pid::kHazelColor},
    {"ORUHollyColor", pid::kHollyColor},
    {"ORUHollyColorApex", pid::kHollyColorApex},
    {"ORUHollyColorFrost", pid::kHollyColorFrost},
    {"ORUHollyMono", pid::kHollyMono},
    {"ORUHollyMonoApex", pid::kHollyMonoApex},
    {"ORUHollyMonoFrost", pid::kHollyMonoFrost},
    {"ORULarchColor", pid::kLarchColor},
    {"ORULarchColorFrost", pid::kLarchColorFrost},
    {"ORULaurelColor", pid::kLaurelColor},
    {"ORULaurelColorFrost", pid::kLaurelColorFrost},
    {"ORULindenColor", pid::kLindenColor},
    {"ORUMapleColor", pid::kMapleColor},
    {"ORUPineColor", pid::kPineColor},
    {"ORUPineColorApex", pid::kPineColorApex},
    {"ORUPineColorFrost", pid::kPineColorFrost},
    {"ORUPineMono", pid::kPineMono},
    {"ORUPineMonoApex", pid::kPineMonoApex},
    {"ORUPineMonoFrost", pid::kPineMonoFrost},
    {"ORUPineMonoPico", pid::kPineMonoPico},
    {"ORURowanColor", pid::kRowanColor},
    {"ORURowanColorApex", pid::kRowanColorApex},
    {"ORURowanColorFrost", pid::kRowanColorFrost},
    {"ORUSpruceColor", pid::kSpruceColor},
    {"ORUSpruceColorApex", pid::kSpruceColorApex},

    // Juniper family
    {"ORUCherryMono", pid::kCherryMono},
    {"ORUCherryMonoApex", pid::kCherryMonoApex},
    {"ORUHemlockColor", pid::kHemlockColor},
    {"ORUHemlockColorApex", pid::kHemlockColorApex},
    {"ORUHemlockColorFrost", pid::kHemlockColorFrost},
    {"ORUHemlockMono", pid::kHemlockMono},
    {"ORUHemlockMonoApex", pid::kHemlockMonoApex},
    {"ORUHemlockMonoFrost", pid::kHemlockMonoFrost},
    {"ORUHemlockMonoPico", pid::kHemlockMonoPico},
    {"ORUJuniperColor", pid::kJuniperColor},
    {"ORUJuniperColorApex", pid::kJuniperColorApex},
    {"ORUJuniperDuo", pid::kJuniperDuo},
    {"ORUJuniperMono", pid::kJuniperMono},
    {"ORUJuniperMonoApex", pid::kJuniperMonoApex},
    {"ORUMyrtleColorApex", pid::kMyrtleColorApex},
    {"ORUOliveColor", pid::kOliveColor},
    {"ORUOliveColorApex", pid::kOliveColorApex},

    // Poplar family
    {"ORUChestnutColorApex", pid::kChestnutColorApex},
    {"ORUChestnutMonoApex", pid::kChestnutMonoApex},
    {"ORUEbonyColor", pid::kEbonyColor},
    {"ORUMagnoliaColorApex", pid::kMagnoliaColorApex},
    {"ORUOakColor", pid::kOakColor},
    {"ORUOakColorApex", pid::kOakColorApex},
    {"ORUPoplarColor", pid::kPoplarColor},
    {"ORUPoplarColorApex", pid::kPoplarColorApex},
    {"ORUPoplarMono", pid::kPoplarMono},
    {"ORUPoplarMonoApex", pid::kPoplarMonoApex},
    {"ORUQuinceColor", pid::kQuinceColor},
    {"ORUQuinceColorApex", pid::kQuinceColorApex},
    {"ORURedwoodColorApex", pid::kRedwoodColorApex},
    {"ORUSumacColor", pid::kSumacColor},
    {"ORUSumacColorApex", pid::kSumacColorApex},
    {"ORUTeakColorApex", pid::kTeakColorApex},
    {"ORUWalnutColor", pid::kWalnutColor},
    {"ORUWalnutColorApex", pid::kWalnutColorApex},
    {"ORUWillowMonoApex", pid::kWillowMonoApex},
    {"ORUYewColor", pid::kYewColor},
    {"ORUYewColorApex", pid::kYewColorApex},

    // Acacia family
    {"ORUAcaciaColor", pid::kAcaciaColor},
    {"ORUAcaciaColorApex", pid::kAcaciaColorApex},
    {"ORUAcaciaColorFrost", pid::kAcaciaColorFrost},
    {"ORUAcaciaDuo", pid::kAcaciaDuo},
    {"ORUAcaciaMono", pid::kAcaciaMono},
    {"ORUAcaciaMonoApex", pid::kAcaciaMonoApex},
    {"ORUAcaciaMonoFrost", pid::kAcaciaMonoFrost},
    {"ORUAlmondColorApex", pid::kAlmondColorApex},
    {"ORUBirchColor", pid::kBirchColor},
    {"ORUBirchColorApex", pid::kBirchColorApex},
    {"ORUCedarColorApex", pid::kCedarColorApex},
    {"ORUHornbeamMono", pid::kHornbeamMono},

    // Elm family
    {"ORUAlderColor", pid::kAlderColor},
    {"ORUBalsaColor", pid::kBalsaColor},
    {"ORUBeechColor", pid::kBeechColor},
    {"ORUBeechMono", pid::kBeechMono},
    {"ORUElmColor", pid::kElmColor},
    {"ORUElmColorBrisk", pid::kElmColorBrisk},
    {"ORUElmColorPico", pid::kElmColorPico},
    {"ORUElmMono", pid::kElmMono},
    {"ORUElmMonoBrisk", pid::kElmMonoBrisk},
    {"ORUElmMonoPico", pid::kElmMonoPico},
    {"ORUGinkgoMono", pid::kGinkgoMono},
};
// clang-format on

constexpr size_t kLineLength = 100;

std::string_view Trimmed(std::string_view text) {
    const auto isSpace = [](unsigned char c) { return std::isspace(c) != 0; };
    while (!text.empty() && isSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

bool SameName(std::string_view a, std::string_view b) {
    const auto lower = [](unsigned char c) { return std::tolower(c); };
    return std::ranges::equal(a, b, {}, lower, lower);
}

// One to four hexadecimal digits, after an optional 0x.
bool ReadProductId(std::string_view entry, uint16_t& productId) {
    if (entry.size() > 2 && entry[0] == '0' && (entry[1] == 'x' || entry[1] == 'X')) {
        entry.remove_prefix(2);
    }
    const char* const end = entry.data() + entry.size();
    const auto [stop, error] = std::from_chars(entry.data(), end, productId, 16);
    return !entry.empty() && entry.size() <= 4 && error == std::errc{} && stop == end;
}

std::string UnknownEntry(std::string_view entry) {
    std::string message = "ORU_SIM_CAMERAS: \"" + std::string(entry) +
                          "\" is neither a model's name nor a product ID in hex.\n"
                          "The simulator plugs in no camera. It knows these models:\n";
    std::string line;
    for (const ModelName& model : kModelNames) {
        if (!line.empty() && line.size() + 1 + model.name.size() > kLineLength) {
            message += line + '\n';
            line.clear();
        }
        line += (line.empty() ? "    " : " ") + std::string(model.name);
    }
    return message + line + '\n';
}

}  // namespace

std::span<const ModelName> ModelNames() {
    return kModelNames;
}

CameraList ReadCameraList(std::string_view text) {
    CameraList list;
    while (!text.empty()) {
        const size_t comma = std::min(text.find(','), text.size());
        const std::string_view entry = Trimmed(text.substr(0, comma));
        text.remove_prefix(std::min(comma + 1, text.size()));
        if (entry.empty()) {
            continue;
        }
        const auto named = std::ranges::find_if(
            kModelNames, [&](const ModelName& model) { return SameName(model.name, entry); });
        uint16_t productId = 0;
        if (named != std::end(kModelNames)) {
            list.productIds.push_back(named->productId);
        } else if (ReadProductId(entry, productId)) {
            list.productIds.push_back(productId);
        } else {
            return {.productIds = {}, .error = UnknownEntry(entry)};
        }
    }
    return list;
}

}  // namespace oru::sim

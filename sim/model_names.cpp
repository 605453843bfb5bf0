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
    {"ORUAspenColor", "ORUAspenColor", pid::kAspenColor},
    {"ORUAspenMono", "ORUAspenMono", pid::kAspenMono},
    {"ORUHazelColor", "ORUHazelColor", pid::kHazelColor},
    {"ORUHollyColor", "ORUHollyColor", pid::kHollyColor},
    {"ORUHollyColorApex", "ORUHollyColor-Apex", pid::kHollyColorApex},
    {"ORUHollyColorFrost", "ORUHollyColor-F", pid::kHollyColorFrost},
    {"ORUHollyMono", "ORUHollyMono", pid::kHollyMono},
    {"ORUHollyMonoApex", "ORUHollyMono-Apex", pid::kHollyMonoApex},
    {"ORUHollyMonoFrost", "ORUHollyMono-F", pid::kHollyMonoFrost},
    {"ORULarchColor", "ORULarchColor", pid::kLarchColor},
    {"ORULarchColorFrost", "ORULarchColor-F", pid::kLarchColorFrost},
    {"ORULaurelColor", "ORULaurelColor", pid::kLaurelColor},
    {"ORULaurelColorFrost", "ORULaurelColor-F", pid::kLaurelColorFrost},
    {"ORULindenColor", "ORULindenColor", pid::kLindenColor},
    {"ORUMapleColor", "ORUMapleColor", pid::kMapleColor},
    {"ORUPineColor", "ORUPineColor", pid::kPineColor},
    {"ORUPineColorApex", "ORUPineColor-Apex", pid::kPineColorApex},
    {"ORUPineColorFrost", "ORUPineColor-F", pid::kPineColorFrost},
    {"ORUPineMono", "ORUPineMono", pid::kPineMono},
    {"ORUPineMonoApex", "ORUPineMono-Apex", pid::kPineMonoApex},
    {"ORUPineMonoFrost", "ORUPineMono-F", pid::kPineMonoFrost},
    {"ORUPineMonoPico", "ORUPineMono Pico", pid::kPineMonoPico},
    {"ORURowanColor", "ORURowanColor", pid::kRowanColor},
    {"ORURowanColorApex", "ORURowanColor-Apex", pid::kRowanColorApex},
    {"ORURowanColorFrost", "ORURowanColor-F", pid::kRowanColorFrost},
    {"ORUSpruceColor", "ORUSpruceColor", pid::kSpruceColor},
    {"ORUSpruceColorApex", "ORUSpruceColor-Apex", pid::kSpruceColorApex},

    // Juniper family
    {"ORUCherryMono", "ORUCherryMono", pid::kCherryMono},
    {"ORUCherryMonoApex", "ORUCherryMono Apex", pid::kCherryMonoApex},
    {"ORUHemlockColor", "ORUHemlockColor", pid::kHemlockColor},
    {"ORUHemlockColorApex", "ORUHemlockColor-Apex", pid::kHemlockColorApex},
    {"ORUHemlockColorFrost", "ORUHemlockColor-F", pid::kHemlockColorFrost},
    {"ORUHemlockMono", "ORUHemlockMono", pid::kHemlockMono},
    {"ORUHemlockMonoApex", "ORUHemlockMono-Apex", pid::kHemlockMonoApex},
    {"ORUHemlockMonoFrost", "ORUHemlockMono-F", pid::kHemlockMonoFrost},
    {"ORUHemlockMonoPico", "ORUHemlockMono Pico", pid::kHemlockMonoPico},
    {"ORUJuniperColor", "ORUJuniperColor", pid::kJuniperColor},
    {"ORUJuniperColorApex", "ORUJuniperColor-Apex", pid::kJuniperColorApex},
    {"ORUJuniperDuo", "ORUJuniperDuo", pid::kJuniperDuo},
    {"ORUJuniperMono", "ORUJuniperMono", pid::kJuniperMono},
    {"ORUJuniperMonoApex", "ORUJuniperMono-Apex", pid::kJuniperMonoApex},
    {"ORUMyrtleColorApex", "ORUMyrtleColor-Apex", pid::kMyrtleColorApex},
    {"ORUOliveColor", "ORUOliveColor", pid::kOliveColor},
    {"ORUOliveColorApex", "ORUOliveColor-Apex", pid::kOliveColorApex},

    // Poplar family
    {"ORUChestnutColorApex", "ORUChestnutColor Apex", pid::kChestnutColorApex},
    {"ORUChestnutMonoApex", "ORUChestnutMono Apex", pid::kChestnutMonoApex},
    {"ORUEbonyColor", "ORUEbonyColor", pid::kEbonyColor},
    {"ORUMagnoliaColorApex", "ORUMagnoliaColor Apex", pid::kMagnoliaColorApex},
    {"ORUOakColor", "ORUOakColor", pid::kOakColor},
    {"ORUOakColorApex", "ORUOakColor Apex", pid::kOakColorApex},
    {"ORUPoplarColor", "ORUPoplarColor", pid::kPoplarColor},
    {"ORUPoplarColorApex", "ORUPoplarColor-Apex", pid::kPoplarColorApex},
    {"ORUPoplarMono", "ORUPoplarMono", pid::kPoplarMono},
    {"ORUPoplarMonoApex", "ORUPoplarMono-Apex", pid::kPoplarMonoApex},
    {"ORUQuinceColor", "ORUQuinceColor", pid::kQuinceColor},
    {"ORUQuinceColorApex", "ORUQuinceColor Apex", pid::kQuinceColorApex},
    {"ORURedwoodColorApex", "ORURedwoodColor Apex", pid::kRedwoodColorApex},
    {"ORUSumacColor", "ORUSumacColor", pid::kSumacColor},
    {"ORUSumacColorApex", "ORUSumacColor Apex", pid::kSumacColorApex},
    {"ORUTeakColorApex", "ORUTeakColor Apex", pid::kTeakColorApex},
    {"ORUWalnutColor", "ORUWalnutColor", pid::kWalnutColor},
    {"ORUWalnutColorApex", "ORUWalnutColor Apex", pid::kWalnutColorApex},
    {"ORUWillowMonoApex", "ORUWillowMono Apex", pid::kWillowMonoApex},
    {"ORUYewColor", "ORUYewColor", pid::kYewColor},
    {"ORUYewColorApex", "ORUYewColor Apex", pid::kYewColorApex},

    // Acacia family
    {"ORUAcaciaColor", "ORUAcaciaColor", pid::kAcaciaColor},
    {"ORUAcaciaColorApex", "ORUAcaciaColor-Apex", pid::kAcaciaColorApex},
    {"ORUAcaciaColorFrost", "ORUAcaciaColor-F", pid::kAcaciaColorFrost},
    {"ORUAcaciaDuo", "ORUAcaciaDuo", pid::kAcaciaDuo},
    {"ORUAcaciaMono", "ORUAcaciaMono", pid::kAcaciaMono},
    {"ORUAcaciaMonoApex", "ORUAcaciaMono-Apex", pid::kAcaciaMonoApex},
    {"ORUAcaciaMonoFrost", "ORUAcaciaMono-F", pid::kAcaciaMonoFrost},
    {"ORUAlmondColorApex", "ORUAlmondColor-Apex", pid::kAlmondColorApex},
    {"ORUBirchColor", "ORUBirchColor", pid::kBirchColor},
    {"ORUBirchColorApex", "ORUBirchColor-Apex", pid::kBirchColorApex},
    {"ORUCedarColorApex", "ORUCedarColor-Apex", pid::kCedarColorApex},
    {"ORUHornbeamMono", "ORUHornbeamMono", pid::kHornbeamMono},

    // Elm family
    {"ORUAlderColor", "ORUAlderColor", pid::kAlderColor},
    {"ORUBalsaColor", "ORUBalsaColor", pid::kBalsaColor},
    {"ORUBeechColor", "ORUBeechColor", pid::kBeechColor},
    {"ORUBeechMono", "ORUBeechMono", pid::kBeechMono},
    {"ORUElmColor", "ORUElmColor", pid::kElmColor},
    {"ORUElmColorBrisk", "ORUElmColor-Brisk", pid::kElmColorBrisk},
    {"ORUElmColorPico", "ORUElmColor-Pico", pid::kElmColorPico},
    {"ORUElmMono", "ORUElmMono", pid::kElmMono},
    {"ORUElmMonoBrisk", "ORUElmMono-Brisk", pid::kElmMonoBrisk},
    {"ORUElmMonoPico", "ORUElmMono-Pico", pid::kElmMonoPico},
    {"ORUGinkgoMono", "ORUGinkgoMono", pid::kGinkgoMono},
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
                          "The simulator plugs in no camera. It knows these models, and also "
                          "their short names, as ORUPineMono-F:\n";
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
        const auto named = std::ranges::find_if(kModelNames, [&](const ModelName& model) {
            return SameName(model.name, entry) || SameName(model.shortName, entry);
        });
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

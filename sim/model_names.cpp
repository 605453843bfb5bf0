/*
 * Turns the text of a camera list into product IDs, or into an error that helps the user to mend
 * the text. Each entry between commas is trimmed, then compared with the names in a fixed table,
 * then read as a hexadecimal ID and looked up in that table and in a small one of rebrandings. The
 * first entry that matches nothing ends the reading, and an edit distance over all the names picks
 * the model to suggest. Most helpers pass views about, so entries point into the caller's text and
 * names into the table's literals, and strings are built only for messages.
 */
#include "model_names.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <iterator>
#include <numeric>

#include "platform/usb_ids.h"

namespace oru::sim {
namespace {

// The product ID's constant gives the model's name.
#define MODEL(id, displayName, shortName) \
    { "ORU" #id, displayName, shortName, pid::k##id }

// clang-format off
constexpr ModelName kModelNames[] = {
    // Pine family
    MODEL(AspenColor, "KYR ORUAspenColor", "ORUAspenColor"),
    MODEL(AspenMono, "KYR ORUAspenMono", "ORUAspenMono"),
    MODEL(HazelColor, "KYR ORUHazelColor", "ORUHazelColor"),
    MODEL(HollyColor, "KYR ORUHollyColor", "ORUHollyColor"),
    MODEL(HollyColorApex, "KYR ORUHollyColor-Apex", "ORUHollyColor-Apex"),
    MODEL(HollyColorFrost, "KYR ORUHollyColor-Frost", "ORUHollyColor-F"),
    MODEL(HollyMono, "KYR ORUHollyMono", "ORUHollyMono"),
    MODEL(HollyMonoApex, "KYR ORUHollyMono-Apex", "ORUHollyMono-Apex"),
    MODEL(HollyMonoFrost, "KYR ORUHollyMono-Frost", "ORUHollyMono-F"),
    MODEL(LarchColor, "KYR ORULarchColor", "ORULarchColor"),
    MODEL(LarchColorFrost, "KYR ORULarchColor-Frost", "ORULarchColor-F"),
    MODEL(LaurelColor, "KYR ORULaurelColor", "ORULaurelColor"),
    MODEL(LaurelColorFrost, "KYR ORULaurelColor-Frost", "ORULaurelColor-F"),
    MODEL(LindenColor, "KYR ORULindenColor", "ORULindenColor"),
    MODEL(MapleColor, "KYR ORUMapleColor", "ORUMapleColor"),
    MODEL(PineColor, "KYR ORUPineColor", "ORUPineColor"),
    MODEL(PineColorApex, "KYR ORUPineColor-Apex", "ORUPineColor-Apex"),
    MODEL(PineColorFrost, "KYR ORUPineColor-Frost", "ORUPineColor-F"),
    MODEL(PineMono, "KYR ORUPineMono", "ORUPineMono"),
    MODEL(PineMonoApex, "KYR ORUPineMono-Apex", "ORUPineMono-Apex"),
    MODEL(PineMonoFrost, "KYR ORUPineMono-Frost", "ORUPineMono-F"),
    MODEL(PineMonoPico, "KYR ORUPineMono Pico", "ORUPineMono Pico"),
    MODEL(RowanColor, "KYR ORURowanColor", "ORURowanColor"),
    MODEL(RowanColorApex, "KYR ORURowanColor-Apex", "ORURowanColor-Apex"),
    MODEL(RowanColorFrost, "KYR ORURowanColor-Frost", "ORURowanColor-F"),
    MODEL(SpruceColor, "KYR ORUSpruceColor", "ORUSpruceColor"),
    MODEL(SpruceColorApex, "KYR ORUSpruceColor Apex", "ORUSpruceColor-Apex"),

    // Juniper family
    MODEL(CherryMono, "KYR ORUCherryMono", "ORUCherryMono"),
    MODEL(CherryMonoApex, "KYR ORUCherryMono Apex", "ORUCherryMono Apex"),
    MODEL(HemlockColor, "KYR ORUHemlockColor", "ORUHemlockColor"),
    MODEL(HemlockColorApex, "KYR ORUHemlockColor-Apex", "ORUHemlockColor-Apex"),
    MODEL(HemlockColorFrost, "KYR ORUHemlockColor-Frost", "ORUHemlockColor-F"),
    MODEL(HemlockMono, "KYR ORUHemlockMono", "ORUHemlockMono"),
    MODEL(HemlockMonoApex, "KYR ORUHemlockMono-Apex", "ORUHemlockMono-Apex"),
    MODEL(HemlockMonoFrost, "KYR ORUHemlockMono-Frost", "ORUHemlockMono-F"),
    MODEL(HemlockMonoPico, "KYR ORUHemlockMono Pico", "ORUHemlockMono Pico"),
    MODEL(JuniperColor, "KYR ORUJuniperColor", "ORUJuniperColor"),
    MODEL(JuniperColorApex, "KYR ORUJuniperColor Apex", "ORUJuniperColor-Apex"),
    MODEL(JuniperDuo, "KYR ORUJuniperDuo", "ORUJuniperDuo"),
    MODEL(JuniperMono, "KYR ORUJuniperMono", "ORUJuniperMono"),
    MODEL(JuniperMonoApex, "KYR ORUJuniperMono Apex", "ORUJuniperMono-Apex"),
    MODEL(MyrtleColorApex, "KYR ORUMyrtleColor Apex", "ORUMyrtleColor-Apex"),
    MODEL(OliveColor, "KYR ORUOliveColor", "ORUOliveColor"),
    MODEL(OliveColorApex, "KYR ORUOliveColor Apex", "ORUOliveColor-Apex"),

    // Poplar family
    MODEL(ChestnutColorApex, "KYR ORUChestnutColor Apex", "ORUChestnutColor Apex"),
    MODEL(ChestnutMonoApex, "KYR ORUChestnutMono Apex", "ORUChestnutMono Apex"),
    MODEL(EbonyColor, "KYR ORUEbonyColor", "ORUEbonyColor"),
    MODEL(MagnoliaColorApex, "KYR ORUMagnoliaColor Apex", "ORUMagnoliaColor Apex"),
    MODEL(OakColor, "KYR ORUOakColor", "ORUOakColor"),
    MODEL(OakColorApex, "KYR ORUOakColor Apex", "ORUOakColor Apex"),
    MODEL(PoplarColor, "KYR ORUPoplarColor", "ORUPoplarColor"),
    MODEL(PoplarColorApex, "KYR ORUPoplarColor Apex", "ORUPoplarColor-Apex"),
    MODEL(PoplarMono, "KYR ORUPoplarMono", "ORUPoplarMono"),
    MODEL(PoplarMonoApex, "KYR ORUPoplarMono Apex", "ORUPoplarMono-Apex"),
    MODEL(QuinceColor, "KYR ORUQuinceColor", "ORUQuinceColor"),
    MODEL(QuinceColorApex, "KYR ORUQuinceColor Apex", "ORUQuinceColor Apex"),
    MODEL(RedwoodColorApex, "KYR ORURedwoodColor Apex", "ORURedwoodColor Apex"),
    MODEL(SumacColor, "KYR ORUSumacColor", "ORUSumacColor"),
    MODEL(SumacColorApex, "KYR ORUSumacColor Apex", "ORUSumacColor Apex"),
    MODEL(TeakColorApex, "KYR ORUTeakColor Apex", "ORUTeakColor Apex"),
    MODEL(WalnutColor, "KYR ORUWalnutColor", "ORUWalnutColor"),
    MODEL(WalnutColorApex, "KYR ORUWalnutColor Apex", "ORUWalnutColor Apex"),
    MODEL(WillowMonoApex, "KYR ORUWillowMono Apex", "ORUWillowMono Apex"),
    MODEL(YewColor, "KYR ORUYewColor", "ORUYewColor"),
    MODEL(YewColorApex, "KYR ORUYewColor Apex", "ORUYewColor Apex"),

    // Acacia family
    MODEL(AcaciaColor, "KYR ORUAcaciaColor", "ORUAcaciaColor"),
    MODEL(AcaciaColorApex, "KYR ORUAcaciaColor Apex", "ORUAcaciaColor-Apex"),
    MODEL(AcaciaColorFrost, "KYR ORUAcaciaColor-Frost", "ORUAcaciaColor-F"),
    MODEL(AcaciaDuo, "KYR ORUAcaciaDuo", "ORUAcaciaDuo"),
    MODEL(AcaciaMono, "KYR ORUAcaciaMono", "ORUAcaciaMono"),
    MODEL(AcaciaMonoApex, "KYR ORUAcaciaMono Apex", "ORUAcaciaMono-Apex"),
    MODEL(AcaciaMonoFrost, "KYR ORUAcaciaMono-Frost", "ORUAcaciaMono-F"),
    MODEL(AlmondColorApex, "KYR ORUAlmondColor Apex", "ORUAlmondColor-Apex"),
    MODEL(BirchColor, "KYR ORUBirchColor-Frost", "ORUBirchColor"),
    MODEL(BirchColorApex, "KYR ORUBirchColor Apex", "ORUBirchColor-Apex"),
    MODEL(CedarColorApex, "KYR ORUCedarColor Apex", "ORUCedarColor-Apex"),
    MODEL(HornbeamMono, "KYR ORUHornbeamMono", "ORUHornbeamMono"),

    // Elm family
    MODEL(AlderColor, "KYR ORUAlderColor", "ORUAlderColor"),
    MODEL(BalsaColor, "KYR ORUBalsaColor", "ORUBalsaColor"),
    MODEL(BeechColor, "KYR ORUBeechColor", "ORUBeechColor"),
    MODEL(BeechMono, "KYR ORUBeechMono", "ORUBeechMono"),
    MODEL(ElmColor, "KYR ORUElmColor", "ORUElmColor"),
    MODEL(ElmColorBrisk, "KYR ORUElmColor-Brisk", "ORUElmColor-Brisk"),
    MODEL(ElmColorPico, "KYR ORUElmColor Pico", "ORUElmColor-Pico"),
    MODEL(ElmMono, "KYR ORUElmMono", "ORUElmMono"),
    MODEL(ElmMonoBrisk, "KYR ORUElmMono-Brisk", "ORUElmMono-Brisk"),
    MODEL(ElmMonoPico, "KYR ORUElmMono Pico", "ORUElmMono-Pico"),
    MODEL(GinkgoMono, "KYR ORUGinkgoMono", "ORUGinkgoMono"),
};
// clang-format on
#undef MODEL

// Balsas and Beeches sold under other names, and the models they are. The library opens them,
// though it lists none.
struct Rebranding {
    // The ID as the user types it. It goes into the list unchanged and is not replaced by
    // `modelId`.
    uint16_t productId;
    // Must be the ID of a row in kModelNames, because UnlistedEntry uses the result of ModelOf
    // without testing it for null.
    uint16_t modelId;
};
// ReadCameraList looks here only after ModelOf has found nothing, so an ID that also had a row in
// kModelNames would never get its note.
constexpr Rebranding kRebrandings[] = {
    {pid::kBalsaColorA, pid::kBalsaColor}, {pid::kBalsaColorB, pid::kBalsaColor},
    {pid::kBeechColorA, pid::kBeechColor}, {pid::kBeechColorB, pid::kBeechColor},
    {pid::kBeechMonoA, pid::kBeechMono},   {pid::kBeechMonoB, pid::kBeechMono},
};

// The limit for the wrapped names in UnknownEntry, counted without the line break. The fixed text
// above them has its breaks written in.
constexpr size_t kLineLength = 100;

// Shortens the view from both ends and copies nothing, so the result lives only as long as the
// caller's characters. Text of nothing but spaces comes back empty, which ReadCameraList relies on
// to skip blank entries.
std::string_view Trimmed(std::string_view text) {
    // The parameter is unsigned because std::isspace is undefined for negative values, which a
    // plain char can hold for bytes above 0x7F.
    const auto isSpace = [](unsigned char c) { return std::isspace(c) != 0; };
    while (!text.empty() && isSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Takes an unsigned char for the same reason as the test in Trimmed: std::tolower must not be
// given a negative char.
unsigned char Lower(unsigned char c) {
    return static_cast<unsigned char>(std::tolower(c));
}

bool SameName(std::string_view a, std::string_view b) {
    // Both views know their size, so texts of different lengths are unequal at once and a prefix
    // never passes for the whole name. Only case is forgiven; a space and a hyphen stay different.
    return std::ranges::equal(a, b, {}, Lower, Lower);
}

// Every name that the list takes for the model.
std::array<std::string_view, 4> NamesOf(const ModelName& model) {
    // For the PineMonoFrost row these are ORUPineMonoFrost, KYR ORUPineMono-Frost,
    // ORUPineMono-Frost and ORUPineMono-F. Some models repeat a name here, which costs a
    // comparison and changes no result.
    return {model.name, model.displayName, model.typedName(), model.shortName};
}

// The entry must be trimmed already, as spaces at its ends count as characters. "orupinemonopico"
// matches through `name` and "ORUPineMono Pico" through the typed name, but "ORUPineMono-Pico"
// matches none of the four.
bool HasName(const ModelName& model, std::string_view entry) {
    return std::ranges::any_of(NamesOf(model),
                               [&](std::string_view name) { return SameName(name, entry); });
}

// One to four hexadecimal digits, after an optional 0x.
bool ReadProductId(std::string_view entry, uint16_t& productId) {
    // std::from_chars does not accept a 0x prefix in base 16, so it is cut off here. A bare "0x"
    // is left as it is and fails below, since the parse stops at the x.
    if (entry.size() > 2 && entry[0] == '0' && (entry[1] == 'x' || entry[1] == 'X')) {
        entry.remove_prefix(2);
    }
    const char* const end = entry.data() + entry.size();
    // The parse may write `productId` even when the function then returns false: "10zz" stores
    // 0x10 and stops at the z. Callers must look at the result before they use the number.
    const auto [stop, error] = std::from_chars(entry.data(), end, productId, 16);
    // Reaching `end` rules out trailing characters. The length test also refuses padded numbers
    // such as 00001013, whose value would fit in 16 bits.
    return !entry.empty() && entry.size() <= 4 && error == std::errc{} && stop == end;
}

// Returns a pointer into the static table, which stays valid for the whole run, or null when the
// ID has no row.
const ModelName* ModelOf(uint16_t productId) {
    const auto model = std::ranges::find(kModelNames, productId, &ModelName::productId);
    return model != std::end(kModelNames) ? &*model : nullptr;
}

// Null for an ID that is no rebranding. Otherwise the pointer is into the static table and needs
// no release.
const Rebranding* RebrandingOf(uint16_t productId) {
    const auto rebranding = std::ranges::find(kRebrandings, productId, &Rebranding::productId);
    return rebranding != std::end(kRebrandings) ? &*rebranding : nullptr;
}

// Ends in a line break, because ReadCameraList appends these notes one after another. The fixed
// "an" fits since the typed names all start with ORU.
std::string UnlistedEntry(std::string_view entry, const Rebranding& rebranding) {
    return "ORU_SIM_CAMERAS: \"" + std::string(entry) + "\" is an " +
           std::string(ModelOf(rebranding.modelId)->typedName()) +
           " sold under another name. The library opens such a camera, but lists no camera under "
           "its product ID.\n";
}

// The edits, of one character each and in any case, that turn one text into the other.
size_t EditDistance(std::string_view from, std::string_view to) {
    // One row of the usual edit-distance table is enough. Before each turn of the outer loop,
    // row[j] holds the edits from the part of `from` read so far to the first j characters of
    // `to`.
    std::vector<size_t> row(to.size() + 1);
    // From an empty text, the first j characters take j insertions.
    std::iota(row.begin(), row.end(), size_t{0});
    for (const char f : from) {
        // `diagonal` takes the old row[0], the cost before this character. The increment then
        // makes row[0] the cost of deleting all the characters read so far.
        size_t diagonal = row[0]++;
        for (size_t j = 1; j <= to.size(); ++j) {
            // Replacing is free where the characters agree but for case, so "HAZ" to "hay" costs
            // 1.
            const size_t replaced = diagonal + (Lower(f) == Lower(to[j - 1]) ? 0 : 1);
            // Saved before the next line overwrites it, as it is the diagonal for the next j.
            diagonal = row[j];
            // The three choices are to delete from `from`, to insert from `to`, or to replace or
            // keep. At this point row[j] is still the previous row's value, while row[j - 1] is
            // already this row's.
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, replaced});
        }
    }
    return row.back();
}

// The text without the maker's name and the spaces after it, where it starts with them.
std::string_view WithoutMaker(std::string_view text, std::string_view maker) {
    // The strict size test guarantees a character after the maker's name for the test on the next
    // line. "KYR" alone and "KYRORUPineMono" therefore come back unchanged.
    if (text.size() > maker.size() && SameName(text.substr(0, maker.size()), maker) &&
        std::isspace(static_cast<unsigned char>(text[maker.size()])) != 0) {
        // Trimming copes with several spaces: "KYR   ORUPineMono" gives "ORUPineMono".
        return Trimmed(text.substr(maker.size()));
    }
    return text;
}

// The fewest edits from the entry to any of the model's names. A maker's name in front, on either
// side, is weighed with and without it, so that a short name with the maker's in front is as near
// to the short name as without.
size_t Distance(std::string_view entry, const ModelName& model) {
    // The display name up to its first space, so "KYR". ModelName::typedName() cuts at the same
    // space.
    const std::string_view maker = model.displayName.substr(0, model.displayName.find(' '));
    size_t nearest = SIZE_MAX;
    for (const std::string_view name : NamesOf(model)) {
        // "KYR ORUPineMono-G" is 5 edits from the short name ORUPineMono-F as typed, but 1 without
        // the maker's name. Where there is no maker's name to cut, both versions are the same and
        // the minimum is unaffected.
        for (const std::string_view from : {entry, WithoutMaker(entry, maker)}) {
            for (const std::string_view to : {name, WithoutMaker(name, maker)}) {
                nearest = std::min(nearest, EditDistance(from, to));
            }
        }
    }
    return nearest;
}

// Of several models equally near, the first in the table wins, so the order of kModelNames decides
// ties. Distances are worked out again during the search, which matters little as only an error
// message needs them. The table is never empty, so the result can be dereferenced.
std::string_view NearestName(std::string_view entry) {
    const auto nearest = std::ranges::min_element(
        kModelNames, {}, [&](const ModelName& model) { return Distance(entry, model); });
    return nearest->typedName();
}

// The top says what went wrong; the typed names follow, as the list would have them.
std::string UnknownEntry(std::string_view entry) {
    std::string message = "ORU_SIM_CAMERAS: \"" + std::string(entry) +
                          "\" is no model's name or product ID. Did you mean " +
                          std::string(NearestName(entry)) +
                          "?\n"
                          "The simulator plugs in no camera. It takes these names, also with the "
                          "maker's in front, and the\nshort names and product IDs of "
                          "docs/models.md, in any case:\n";
    // Three spaces here and one in front of each name indent the lines by four.
    std::string line = "   ";
    for (const ModelName& model : kModelNames) {
        // Compares addresses, so the loop must go by reference; a copy of the model would never be
        // the table's last element.
        const bool last = &model == std::end(kModelNames) - 1;
        const std::string name = std::string(" ").append(model.typedName()).append(last ? "" : ",");
        // Tested before the name is added, with its space and comma counted in, so a full line is
        // sent off first and the name opens the next.
        if (line.size() + name.size() > kLineLength) {
            message += line + '\n';
            line = "   ";
        }
        line += name;
    }
    // The loop sends off a line only when the next name does not fit, so the last one is still
    // waiting here.
    return message + line + '\n';
}

}  // namespace

// The span views the static table, so callers may keep it and its string views for the whole run.
std::span<const ModelName> ModelNames() {
    return kModelNames;
}

// Each entry that is understood adds one ID, in the order typed, and repeats are kept: the same
// name twice gives two elements. Empty text gives an empty list without an error.
CameraList ReadCameraList(std::string_view text) {
    CameraList list;
    while (!text.empty()) {
        // Without a comma, find gives npos, and the minimum turns that into the end of the text.
        const size_t comma = std::min(text.find(','), text.size());
        const std::string_view entry = Trimmed(text.substr(0, comma));
        // Steps over the comma too. The last entry has none, so the step is held to the text's
        // size, as removing more than that is undefined. `entry` still points at the caller's
        // characters and is not affected.
        text.remove_prefix(std::min(comma + 1, text.size()));
        if (entry.empty()) {
            // Blank entries are no error, so "ORUPineMono,,1013," gives two cameras.
            continue;
        }
        const auto named = std::ranges::find_if(
            kModelNames, [&](const ModelName& model) { return HasName(model, entry); });
        uint16_t productId = 0;
        // Worked out for every entry, but `productId` counts only where this is true.
        const bool isProductId = ReadProductId(entry, productId);
        if (named != std::end(kModelNames)) {
            list.productIds.push_back(named->productId);
        } else if (isProductId && ModelOf(productId) != nullptr) {
            list.productIds.push_back(productId);
        } else if (const Rebranding* rebranding = isProductId ? RebrandingOf(productId) : nullptr) {
            // Told once for each ID.
            if (std::ranges::find(list.productIds, productId) == list.productIds.end()) {
                list.unlistedNote += UnlistedEntry(entry, *rebranding);
            }
            // Added only after the search above, which would otherwise find this very entry and
            // leave out its note.
            list.productIds.push_back(productId);
        } else {
            // Drops the IDs and notes gathered so far, so an error never comes with half a list.
            // Later entries are not looked at.
            return {.productIds = {}, .error = UnknownEntry(entry), .unlistedNote = {}};
        }
    }
    return list;
}

}  // namespace oru::sim

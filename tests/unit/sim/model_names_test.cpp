// The names by which ORU_SIM_CAMERAS chooses a model.
#include "sim/model_names.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <span>
#include <sstream>
#include <string>

#include "api/model_factory.h"
#include "cameras/elm/balsa_models.h"
#include "cameras/elm/beech_models.h"
#include "platform/usb_ids.h"

namespace oru {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

std::string Lower(std::string_view text) {
    std::string lower(text);
    std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower;
}

std::string Upper(std::string_view text) {
    std::string upper(text);
    std::ranges::transform(upper, upper.begin(), [](unsigned char c) { return std::toupper(c); });
    return upper;
}

std::vector<std::string_view> NamesOf(const sim::ModelName& model) {
    return {model.name, model.displayName, model.typedName(), model.shortName};
}

TEST(ModelNamesTest, NameEveryModelOfTheFactoryAsTheLibraryDoes) {
    std::multiset<uint16_t> named;
    std::map<std::string, uint16_t> owners;
    for (const sim::ModelName& model : sim::ModelNames()) {
        named.insert(model.productId);

        // The model's class, such as CCameraPineMono_Frost for ORUPineMonoFrost, names the edition
        // as the display names do not all do: the plain Birch's says Frost.
        const auto camera = CreateCameraByPID(model.productId);
        ASSERT_NE(camera, nullptr) << model.name;
        std::string className = camera->model.name.className;
        std::erase(className, '_');
        EXPECT_EQ(model.name, "ORU" + className.substr(std::string_view("CCamera").size()));
        EXPECT_EQ(model.displayName, camera->model.name.pszDisplayName) << model.name;
        EXPECT_EQ(model.shortName, camera->model.name.pszShortName) << model.name;

        // The maker's name is one word in front.
        EXPECT_NE(model.typedName(), model.displayName) << model.name;
        EXPECT_TRUE(model.typedName().starts_with("ORU")) << model.displayName;

        for (const std::string_view name : NamesOf(model)) {
            const auto [owner, added] = owners.emplace(Lower(name), model.productId);
            EXPECT_EQ(owner->second, model.productId) << name << " names two models";
        }
    }
    EXPECT_EQ(named, std::multiset<uint16_t>(g_iSupportedPID.begin(), g_iSupportedPID.end()));
}

TEST(ModelNamesTest, EveryNameOfAModelInAnyCasePlugsItIn) {
    for (const sim::ModelName& model : sim::ModelNames()) {
        for (const std::string_view name : NamesOf(model)) {
            for (const std::string& spelling : {std::string(name), Lower(name), Upper(name)}) {
                const sim::CameraList list = sim::ReadCameraList(spelling);
                EXPECT_THAT(list.error, IsEmpty()) << spelling;
                EXPECT_THAT(list.productIds, ElementsAre(model.productId)) << spelling;
            }
        }
    }
}

TEST(ModelNamesTest, ListTakesNamesAndProductIdsInHex) {
    const sim::CameraList list = sim::ReadCameraList(
        "ORUPineMono, KYR ORUPineMono-Frost,ORUPineMono-Frost,1013,0x5101,,ORUElmColorBrisk ,"
        "ORUPineMono-F,kyr orujunipermono apex");
    EXPECT_THAT(list.error, IsEmpty());
    EXPECT_THAT(list.productIds,
                ElementsAre(pid::kPineMono, pid::kPineMonoFrost, pid::kPineMonoFrost,
                            pid::kPineMono, pid::kBalsaColorA, pid::kElmColorBrisk,
                            pid::kPineMonoFrost, pid::kJuniperMonoApex));
    EXPECT_THAT(sim::ReadCameraList("").productIds, IsEmpty());
    EXPECT_THAT(sim::ReadCameraList("ORUBalsaColor,ORUBeechMono,1013").unlistedNote, IsEmpty());
}

// The library opens these under the rebranded product IDs too, and lists none: the note says so
// once for each ID, naming the entry and the model.
TEST(ModelNamesTest, ListTakesTheProductIdsOfRebrandedCamerasAndNotesThatNoneIsListed) {
    const sim::CameraList list = sim::ReadCameraList("ORUPineMono,5101, 0x5104,5101,5106");
    EXPECT_THAT(list.error, IsEmpty());
    EXPECT_THAT(list.productIds, ElementsAre(pid::kPineMono, pid::kBalsaColorA, pid::kBeechColorB,
                                             pid::kBalsaColorA, pid::kBeechMonoB));
    const std::string noneListed =
        " sold under another name. The library opens such a camera, but lists no camera under its "
        "product ID.\n";
    EXPECT_EQ(list.unlistedNote, "ORU_SIM_CAMERAS: \"5101\" is an ORUBalsaColor" + noneListed +
                                     "ORU_SIM_CAMERAS: \"0x5104\" is an ORUBeechColor" +
                                     noneListed + "ORU_SIM_CAMERAS: \"5106\" is an ORUBeechMono" +
                                     noneListed);
    // An unknown entry voids the list, and its note with it.
    EXPECT_THAT(sim::ReadCameraList("5101,5107").unlistedNote, IsEmpty());

    // Every rebranding of the library, and the model the note names for it.
    const struct {
        std::span<const Rebranding> rebrandings;
        std::string model;
    } models[] = {
        {CCameraBalsaColor::kEdition.controller.rebrandings, "ORUBalsaColor"},
        {CCameraBeechColor::kEdition.controller.rebrandings, "ORUBeechColor"},
        {CCameraBeechMono::kEdition.controller.rebrandings, "ORUBeechMono"},
    };
    for (const auto& [rebrandings, model] : models) {
        ASSERT_THAT(rebrandings, Not(IsEmpty()));
        for (const Rebranding& rebranding : rebrandings) {
            std::ostringstream hex;
            hex << std::hex << rebranding.productId;
            const sim::CameraList one = sim::ReadCameraList(hex.str());
            EXPECT_THAT(one.productIds, ElementsAre(rebranding.productId))
                << rebranding.pszDisplayName;
            EXPECT_EQ(one.unlistedNote,
                      "ORU_SIM_CAMERAS: \"" + hex.str() + "\" is an " + model + noneListed);
        }
    }
}

TEST(ModelNamesTest, UnknownEntryPlugsNothingNamesTheNearestAndListsTheTypedNames) {
    struct Case {
        const char* entry;
        const char* nearest;  // null where any would do
    };
    const Case cases[] = {
        {"ORUPinMono", "ORUPineMono"},                 // a letter left out
        {"orupinemonno", "ORUPineMono"},               // one too many, in another case
        {"ORUHollyMono-Frist", "ORUHollyMono-Frost"},  // one replaced
        {"KYR ORUElmMono Pic", "ORUElmMono Pico"},
        // The nearest of all its names, and the maker's name in front of any
        {"ORUPineMon", "ORUPineMono"},
        {"kyr orupinemono-f", "ORUPineMono-Frost"},  // the short name, with the maker's
        {"KYR ORUHollyColor-F", "ORUHollyColor-Frost"},
        {"ORUBirchColr", "ORUBirchColor-Frost"},  // the plain Birch's short name, a letter short
        {"kyr  orujunipermono apx", "ORUJuniperMono Apex"},
        {"ffff", nullptr},  // no model's product ID
        {"10130", nullptr},
        {"0x", nullptr},
        {"12g4", nullptr},
        {"-1", nullptr},
    };
    for (const Case& c : cases) {
        const sim::CameraList list = sim::ReadCameraList(std::string("ORUPineMono,") + c.entry);
        EXPECT_THAT(list.productIds, IsEmpty()) << c.entry;

        std::istringstream lines(list.error);
        std::string first;
        std::getline(lines, first);
        const std::string named = std::string("ORU_SIM_CAMERAS: \"") + c.entry +
                                  "\" is no model's name or product ID. Did you mean ";
        EXPECT_THAT(first, testing::StartsWith(named)) << c.entry;
        if (c.nearest != nullptr) {
            EXPECT_EQ(first, named + c.nearest + "?");
        }

        // The typed names follow, in order, and no others.
        std::string listed;
        for (std::string line; std::getline(lines, line);) {
            EXPECT_LE(line.size(), 100U) << line;
            if (line.starts_with("    ")) {
                listed += (listed.empty() ? "" : " ") + line.substr(4);
            }
        }
        std::string expected;
        for (const sim::ModelName& model : sim::ModelNames()) {
            expected += (expected.empty() ? "" : ", ") + std::string(model.typedName());
        }
        EXPECT_EQ(listed, expected) << c.entry;
    }
}

}  // namespace
}  // namespace oru

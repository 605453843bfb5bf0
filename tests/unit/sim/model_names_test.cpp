// The names by which ORU_SIM_CAMERAS chooses a model.
#include "sim/model_names.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>

#include "api/model_factory.h"
#include "platform/usb_ids.h"

namespace oru {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

std::string Lower(std::string_view text) {
    std::string lower(text);
    std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower;
}

TEST(ModelNamesTest, NameEveryModelOfTheFactoryOnce) {
    std::multiset<uint16_t> named;
    std::set<std::string> names;
    for (const sim::ModelName& model : sim::ModelNames()) {
        named.insert(model.productId);
        EXPECT_TRUE(names.insert(Lower(model.name)).second) << model.name;

        // The model's class, such as CCameraPineMono_Frost for ORUPineMonoFrost, names the edition
        // as the display names do not all do: the plain Birch's says Frost.
        const auto camera = CreateCameraByPID(model.productId);
        ASSERT_NE(camera, nullptr) << model.name;
        std::string className = camera->model.name.className;
        std::erase(className, '_');
        EXPECT_EQ(model.name, "ORU" + className.substr(std::string_view("CCamera").size()));
        EXPECT_EQ(model.shortName, camera->model.name.pszShortName) << model.name;
        EXPECT_TRUE(names.insert(Lower(model.shortName)).second || model.shortName == model.name)
            << model.shortName;
    }
    EXPECT_EQ(named, std::multiset<uint16_t>(g_iSupportedPID.begin(), g_iSupportedPID.end()));
}

TEST(ModelNamesTest, ListTakesNamesAndShortNamesInAnyCaseAndProductIdsInHex) {
    const sim::CameraList list = sim::ReadCameraList(
        "ORUPineMono, orupinemonofrost,1013,0x5101,,ORUElmColorBrisk ,"
        "ORUPineMono-F,ORUOakColor Apex");
    EXPECT_THAT(list.error, IsEmpty());
    EXPECT_THAT(list.productIds,
                ElementsAre(pid::kPineMono, pid::kPineMonoFrost, pid::kPineMono, pid::kBalsaColorA,
                            pid::kElmColorBrisk, pid::kPineMonoFrost, pid::kOakColorApex));
    EXPECT_THAT(sim::ReadCameraList("").productIds, IsEmpty());
}

TEST(ModelNamesTest, UnknownEntryPlugsNothingAndListsTheNames) {
    for (const char* entry : {"ORUPineMon", "10130", "0x", "12g4", "-1"}) {
        const sim::CameraList list = sim::ReadCameraList(std::string("ORUPineMono,") + entry);
        EXPECT_THAT(list.productIds, IsEmpty()) << entry;
        EXPECT_THAT(list.error, HasSubstr(std::string("\"") + entry + "\" is neither")) << entry;
        for (const sim::ModelName& model : sim::ModelNames()) {
            EXPECT_THAT(list.error, HasSubstr(" " + std::string(model.name))) << entry;
        }
    }
}

}  // namespace
}  // namespace oru

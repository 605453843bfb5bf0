/*
 * Saves three values under one name, saves one of them again and reads them back, to show that a
 * save merges with what is stored. The name must be unused when the test starts.
 */
#include "platform/settings_store.h"

#include <gmock/gmock.h>

namespace oru {
namespace {

using testing::ElementsAre;
using Type = StoredValue::Type;

TEST(SettingsStore, ASaveChangesOnlyTheValuesItNames) {
    const std::string name = "ORU Store Test";
    ASSERT_FALSE(ReadStoredValues(name));
    // A line break, a zero and an equals sign would upset a store that wrote bytes raw into text
    // lines.
    ASSERT_TRUE(WriteStoredValues(name, {{"Gain", {Type::kDword, {1, 0, 0, 0}}},
                                         {"Path", {Type::kBinary, {'\n', 0, '='}}},
                                         {"Empty", {Type::kBinary, {}}}}));
    ASSERT_TRUE(WriteStoredValues(name, {{"Gain", {Type::kDword, {2, 0, 0, 0x80}}}}));

    const StoredValues values = ReadStoredValues(name).value();
    EXPECT_EQ(values.at("Gain").type, Type::kDword);
    EXPECT_THAT(values.at("Gain").bytes, ElementsAre(2, 0, 0, 0x80));
    EXPECT_EQ(values.at("Path").type, Type::kBinary);
    EXPECT_THAT(values.at("Path").bytes, ElementsAre('\n', 0, '='));
    EXPECT_THAT(values.at("Empty").bytes, ElementsAre());
    EXPECT_FALSE(ReadStoredValues("ORU Other Model"));
}

}  // namespace
}  // namespace oru

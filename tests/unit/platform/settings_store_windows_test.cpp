/*
 * Writes values straight into the registry key, as another program would, then saves and reads
 * through the store, which must leave foreign values in place and pass over the huge one.
 */
#include "platform/settings_store.h"

#include <gmock/gmock.h>
#include <windows.h>

namespace oru {
namespace {

using testing::ElementsAre;
using testing::Key;

TEST(SettingsRegistry, SharesTheUsersKeyWithOtherPrograms) {
    constexpr const char* kKey = "SOFTWARE\\ORU Registry Test";
    const std::vector<uint8_t> huge(100'000);
    const uint64_t exposure = 0x0102;
    RegSetKeyValueA(HKEY_CURRENT_USER, kKey, "A huge one", REG_BINARY, huge.data(), huge.size());
    RegSetKeyValueA(HKEY_CURRENT_USER, kKey, "Exposure", REG_QWORD, &exposure, sizeof exposure);

    EXPECT_TRUE(WriteStoredValues("ORU Registry Test",
                                  {{"Gain", {StoredValue::Type::kDword, {0x2C, 1, 0, 0}}}}));
    DWORD gain = 0;
    DWORD size = sizeof gain;
    RegGetValueA(HKEY_CURRENT_USER, kKey, "Gain", RRF_RT_REG_DWORD, nullptr, &gain, &size);
    // value_or keeps a failed read from throwing, so the key is still deleted; the checks wait
    // until after that.
    const StoredValues values = ReadStoredValues("ORU Registry Test").value_or(StoredValues());
    RegDeleteKeyA(HKEY_CURRENT_USER, kKey);

    // 0x2C is 44, and the second byte adds 256.
    EXPECT_EQ(gain, 300U);
    ASSERT_THAT(values, ElementsAre(Key("Exposure"), Key("Gain")));
    EXPECT_THAT(values.at("Exposure").bytes, ElementsAre(2, 1, 0, 0, 0, 0, 0, 0));
}

}  // namespace
}  // namespace oru

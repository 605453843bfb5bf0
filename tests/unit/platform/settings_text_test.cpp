/*
 * Parses damaged settings text and formats the result again: bad lines are dropped one by one, and
 * whatever survives must be stable when saved and read once more.
 */
#include "platform/settings_text.h"

#include <gmock/gmock.h>

#include <random>

namespace oru {
namespace {

using testing::ElementsAre;
using testing::Key;

TEST(SettingsText, KeepsTheGoodLinesOfADamagedFile) {
    const StoredValues values = ParseSettingsText(
        "Gain=dword:300\r\n"
        "no equals sign\n"
        "=dword:1\n"
        "Big=dword:4294967296\n"
        "Word=dword:12x\n"
        "Empty=dword:\n"
        "Odd=binary:123\n"
        "Hex=binary:0g\n"
        "Sign=binary:-1\n"
        "Type=text:1\n"
        "TargetTemp=dword:-10\n"
        "Path=binary:2f0aFF");

    // Values come sorted by name, not in the file's order. 4294967296 is 2^32, one more than a
    // dword holds, while -10 is kept as 0xFFFFFFF6, lowest byte first.
    ASSERT_THAT(values, ElementsAre(Key("Gain"), Key("Path"), Key("TargetTemp")));
    EXPECT_THAT(values.at("Gain").bytes, ElementsAre(0x2C, 0x01, 0, 0));
    EXPECT_THAT(values.at("TargetTemp").bytes, ElementsAre(0xF6, 0xFF, 0xFF, 0xFF));
    EXPECT_THAT(values.at("Path").bytes, ElementsAre('/', '\n', 0xFF));
}

TEST(SettingsText, WhatItReadsFromGarbageSurvivesAnotherSave) {
    const std::string good = "Gain=dword:300\nHPC=binary:01\nBMPPATH=binary:2f746d70\n";
    std::mt19937 random(1);
    for (int round = 0; round < 5000; ++round) {
        // At least one character is left, so the remainder by text.size() below never divides by
        // zero.
        std::string text = good.substr(0, 1 + random() % good.size());
        for (int hits = 0; hits < 3; ++hits) {
            text[random() % text.size()] = static_cast<char>(random());
        }
        const std::string saved = FormatSettingsText(ParseSettingsText(text));
        ASSERT_EQ(FormatSettingsText(ParseSettingsText(saved)), saved);
    }
}

}  // namespace
}  // namespace oru

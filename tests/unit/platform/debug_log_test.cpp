/*
 * Checks the log lines that FormatLogLine builds from a printf-like format and typed arguments:
 * ordinary conversions, arguments that do not suit the format, and the length limit. Message
 * strips the prefix of an empty name, so that a case compares just the formatted text.
 */
#include "platform/debug_log.h"

#include <gtest/gtest.h>

namespace oru {
namespace {

std::string Message(std::string_view format, std::initializer_list<LogArg> args) {
    return FormatLogLine("", format, args).substr(std::string_view("[]: ").size());
}

TEST(DebugLog, FormatsLikePrintf) {
    EXPECT_EQ(FormatLogLine("A::B", "text\n", {}), "[A::B]: text\n");
    EXPECT_EQ(Message("%d %ld %u %llu", {-5, int64_t{1} << 40, 4000000000U, UINT64_MAX}),
              "-5 1099511627776 4000000000 18446744073709551615");
    EXPECT_EQ(Message("%x %X %02X|%3d|%-3d|", {0xAB, 0xAB, uint8_t{5}, 7, 7}), "ab AB 05|  7|7  |");
    EXPECT_EQ(Message("%x %u", {-2, -1}), "fffffffe 4294967295");
    EXPECT_EQ(Message("%f %2.2f", {0.5F, 12.346}), "0.500000 12.35");
    EXPECT_EQ(Message("%s%c %d%%", {"50%d", 'V', Shared<int>(80)}), "50%dV 80%");
}

TEST(DebugLog, SurvivesArgumentsThatDoNotSuitTheFormat) {
    EXPECT_EQ(Message("%s %d %.1f %x", {7, "text", 3, 1.5}), "7 text 3.0 1.5");
    EXPECT_EQ(Message("%d %d", {1}), "1 %d");
    EXPECT_EQ(Message("%n %*d %l", {1, 2}), "%n %*d %l");
    EXPECT_EQ(Message("100%", {}), "100%");
}

TEST(DebugLog, CutsTheLineTo255Characters) {
    // The prefix "[A]: " takes 5 of the 255 characters, which leaves 250 for the text; the newline
    // falls to the cut.
    EXPECT_EQ(FormatLogLine("A", "%s\n", {std::string(1000, 'x')}),
              "[A]: " + std::string(250, 'x'));
}

}  // namespace
}  // namespace oru

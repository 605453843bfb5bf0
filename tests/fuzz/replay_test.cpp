// The inputs that the fuzzers start from. Those named "refused…" must not get as far as a frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "fuzz/targets.h"

namespace oru::fuzz {
namespace {

void Replay(const char* folder, bool (*target)(Bytes)) {
    int inputs = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(ORU_FUZZ_INPUTS) / folder)) {
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        std::ifstream file(entry.path(), std::ios::binary);
        const std::vector<uint8_t> input(std::istreambuf_iterator<char>(file), {});
        EXPECT_NO_THROW(EXPECT_EQ(target(input), !name.starts_with("refused")));
        ++inputs;
    }
    EXPECT_GT(inputs, 0);
}

TEST(FuzzReplay, DarkFile) {
    Replay("dark_file", FuzzDarkFile);
}

TEST(FuzzReplay, HotPixelTable) {
    Replay("hot_pixel_table", FuzzHotPixelTable);
}

TEST(FuzzReplay, FrameStream) {
    Replay("frame_stream", FuzzFrameStream);
}

TEST(FuzzReplay, Settings) {
    Replay("settings", FuzzSettings);
}

}  // namespace
}  // namespace oru::fuzz

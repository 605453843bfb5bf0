/*
 * Runs the settings store against real files. The fixture points XDG_CONFIG_HOME and HOME into a
 * new temporary folder, so a test starts with nothing stored and does not touch the user's own
 * settings; the destructor puts the variables back and removes the folder. The tests save and read
 * through the store, and inspect the folder directly where the place or the content of a file
 * matters.
 */
#include "platform/settings_store.h"

#include <gmock/gmock.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/debug_log.h"

namespace oru {
namespace {

namespace fs = std::filesystem;

StoredValues Gain(uint8_t gain) {
    return {{"Gain", {StoredValue::Type::kDword, {gain, 0, 0, 0}}}};
}

class SettingsFile : public testing::Test {
protected:
    SettingsFile() {
        for (const char* variable : {"XDG_CONFIG_HOME", "HOME"}) {
            const char* value = std::getenv(variable);
            // getenv returns null for an unset variable, and a std::string cannot be built from
            // null.
            environment[variable] = value != nullptr ? value : "";
        }
        std::string pattern = fs::temp_directory_path() / "oru-settings-XXXXXX";
        // mkdtemp writes the final name over the X's, so it needs the writable buffer of
        // `pattern`.
        root = mkdtemp(pattern.data());
        setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
        setenv("HOME", (root / "home").c_str(), 1);
    }

    ~SettingsFile() override {
        for (const auto& [variable, value] : environment) {
            setenv(variable.c_str(), value.c_str(), 1);
        }
        fs::remove_all(root);
    }

    fs::path root;
    std::map<std::string, std::string> environment;
};

TEST_F(SettingsFile, LiesUnderTheConfigurationFolderOrElseUnderHome) {
    ASSERT_TRUE(WriteStoredValues("Model A", Gain(1)));
    EXPECT_TRUE(fs::is_regular_file(root / "config/oru/Model A"));

    setenv("XDG_CONFIG_HOME", "", 1);
    ASSERT_TRUE(WriteStoredValues("Model A", Gain(1)));
    EXPECT_TRUE(fs::is_regular_file(root / "home/.config/oru/Model A"));
}

TEST_F(SettingsFile, AFailedSaveIsReportedAndLeavesNoDraft) {
    // A folder that is not empty stands where the file belongs, so the save cannot put its file
    // there.
    fs::create_directories(root / "config/oru/Model/in the way");

    EXPECT_FALSE(WriteStoredValues("Model", Gain(1)));
    EXPECT_FALSE(ReadStoredValues("Model"));
    // The one entry is the blocking folder; a draft left behind would make it two.
    EXPECT_EQ(std::distance(fs::directory_iterator(root / "config/oru"), {}), 1);
}

// Its lines would be lost in a save of the part that was read.
TEST_F(SettingsFile, OneTooLargeToReadWholeIsNeitherReadNorReplaced) {
    const fs::path path = root / "config/oru/Model";
    fs::create_directories(path.parent_path());
    const std::string line = "Spare=binary:" + std::string(1000, 'a') + "\n";
    std::string text = "Gain=dword:7\n";
    while (text.size() <= kMaxSettingsFileBytes) {
        text += line;
    }
    std::ofstream(path, std::ios::binary) << text;

    // The message is expected on stderr, so debug printing is on for just these two calls.
    g_bDebugPrint = true;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(ReadStoredValues("Model"));
    EXPECT_FALSE(WriteStoredValues("Model", Gain(1)));
    g_bDebugPrint = false;
    EXPECT_THAT(testing::internal::GetCapturedStderr(),
                testing::HasSubstr("[SettingsFile::Read]: " + path.string() + " is too large"));
    std::ostringstream kept;
    kept << std::ifstream(path, std::ios::binary).rdbuf();
    EXPECT_TRUE(kept.str() == text);
}

TEST_F(SettingsFile, AReaderNeverSeesHalfASave) {
    ASSERT_TRUE(WriteStoredValues("Model", Gain(0)));
    std::atomic<bool> done = false;
    // Declared after `done`, the thread is joined before the flag goes away, even when the
    // assertion in the loop returns early.
    const std::jthread writer([&] {
        for (uint8_t gain = 1; gain <= 30; ++gain) {
            WriteStoredValues("Model", Gain(gain));
        }
        done = true;
    });
    while (!done) {
        ASSERT_TRUE(ReadStoredValues("Model").value().contains("Gain"));
    }
}

}  // namespace
}  // namespace oru

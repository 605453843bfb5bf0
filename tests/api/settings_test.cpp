// The settings that a model keeps between runs, in the system's real store.
#include <map>
#include <random>

#include "platform/settings_store.h"
#include "support/camera_test.h"

namespace oru::test {
namespace {

constexpr const char* kKey = "ORUPineColor-F";

// Four bytes, lowest first: 10000 becomes 10 27 00 00 in hexadecimal, and -1 becomes four bytes of
// FF.
StoredValue Dword(int64_t number) {
    StoredValue value{StoredValue::Type::kDword, {}};
    for (int shift = 0; shift < 32; shift += 8) {
        value.bytes.push_back(static_cast<uint8_t>(number >> shift));
    }
    return value;
}

StoredValue Binary(std::vector<uint8_t> bytes) {
    return {StoredValue::Type::kBinary, std::move(bytes)};
}

// Plugs the camera in without connecting, so that a test can fill the store before the settings
// are read.
class Settings : public CameraTest {
protected:
    void SetUp() override { Plug(pid::kPineColorFrost); }

    void SaveByStoppingVideo() {
        SetRegion(64, 32);
        StartVideo();
        StopVideo();
    }

    // Closing comes before writing, because a close can itself save and would then disturb the
    // values under test.
    void ConnectWith(const StoredValues& values) {
        ORUCloseCamera(id);
        ASSERT_TRUE(WriteStoredValues(kKey, values));
        Connect();
    }

    // A key that does not exist reads as no values, so an empty result covers both cases.
    static StoredValues Stored() { return ReadStoredValues(kKey).value_or(StoredValues{}); }
};

TEST_F(Settings, ControlsComeBackAfterVideoButOnlyForTheSameModel) {
    const std::map<ORUControlID, int32_t> values = {
        {ORU_CTL_GAIN, 123},
        {ORU_CTL_EXPOSURE, 4567},
        {ORU_CTL_WB_R, 61},
        {ORU_CTL_WB_B, 62},
        {ORU_CTL_OFFSET, 33},
        {ORU_CTL_BANDWIDTH, 55},
        {ORU_CTL_FLIP, 2},
        {ORU_CTL_AUTOEXPMAXGAIN, 444},
        {ORU_CTL_AUTOEXPMAXEXPMS, 9},
        {ORU_CTL_AUTOEXPTARGETBRIGHTNESS, 77},
        {ORU_CTL_HIGHSPEEDMODE, 1},
        {ORU_CTL_TARGETTEMP, -15},
    };
    Connect();
    Init();
    for (const auto& [control, value] : values) {
        Set(control, value);
    }
    EXPECT_TRUE(Stored().empty());
    SaveByStoppingVideo();
    Set(ORU_CTL_GAIN, 5);  // too late: after video, closing saves nothing
    Close();

    Connect();
    Init();
    // Gain has to be 123 here: the 5 was set after the save and went with the connection.
    for (const auto& [control, value] : values) {
        EXPECT_EQ(Get(control), value) << "control " << control;
    }
    // Another model has settings of its own, so it shows the default gain of 200.
    Open(pid::kPineColor);
    EXPECT_EQ(Get(ORU_CTL_GAIN), 200);
}

TEST_F(Settings, AreWrittenUnderTheirNamesAndTypes) {
    // Bandwidth is kept apart for the two link speeds: the 70 set below goes to FPSPercentageUSB3,
    // and the 45 stored here has to survive the save.
    ConnectWith({{"FPSPercentageUSB2", Dword(45)}});
    Init();
    Set(ORU_CTL_BANDWIDTH, 70);
    Set(ORU_CTL_FLIP, ORU_MIRROR_HORIZ);
    SetRegion(64, 32);
    SingleExposure();
    Close();

    StoredValues expected = {{"BMPPATH", Binary({})}};
    for (const auto& [name, number] : std::map<std::string, int>{{"Exposure", 10000},
                                                                 {"Gain", 200},
                                                                 {"Brightness", 1},
                                                                 {"Fclk", 18562},
                                                                 {"FPSPercentageUSB3", 70},
                                                                 {"FPSPercentageUSB2", 45},
                                                                 {"CoolPowerPctg", 0},
                                                                 {"TargetTemp", 0},
                                                                 {"OverCLKPerc", 0},
                                                                 {"Pattern", 0},
                                                                 {"AutoGainMax", 300},
                                                                 {"DestBrightness", 100},
                                                                 {"WB_Red", 52},
                                                                 {"WB_Blue", 95},
                                                                 {"AutoExpMaxMs", 30000}}) {
        expected[name] = Dword(number);
    }
    for (const char* name :
         {"AutoBL", "OO", "EE", "OE", "EO", "FlipColumn", "AutoFPS", "AutoExp", "AutoGain",
          "AutoWB", "HighSpeed", "HPC", "HardwareBin", "CutDark", "DebugPrint"}) {
        expected[name] = Binary({0});
    }
    // Horizontal mirroring is held in FlipRow. RawOutput is 1 without having been set.
    expected["FlipRow"] = expected["RawOutput"] = Binary({1});

    StoredValues stored = Stored();
    // The count catches surplus values; a missing one shows in the loop, where operator[] makes an
    // empty entry for it.
    EXPECT_EQ(stored.size(), expected.size());
    for (const auto& [name, value] : expected) {
        EXPECT_EQ(stored[name].type, value.type) << name;
        EXPECT_EQ(stored[name].bytes, value.bytes) << name;
    }
}

// A Gain of 601 goes to the limit of 600, but a Gain of one or five bytes has the wrong size and
// gives the default of 200. Exposure is also taken as eight bytes; with the top bit set it lands
// on the upper limit of 100,000 and not on the lower one of 32, so it does not count as negative.
TEST_F(Settings, OddValuesFallBackOnTheDefaultOrTheRange) {
    // Each case adds to those before it.
    const struct {
        const char* name;
        StoredValue value;
        ORUControlID control;
        int32_t expected;
    } cases[] = {
        {"Exposure", Dword(500'000), ORU_CTL_EXPOSURE, 100'000},
        {"Exposure", Dword(0), ORU_CTL_EXPOSURE, 32},
        {"Exposure", Binary({0, 1, 0, 0, 0, 0, 0, 0}), ORU_CTL_EXPOSURE, 256},
        {"Exposure", Binary({0, 1, 0, 0, 0, 0, 0, 0x80}), ORU_CTL_EXPOSURE, 100'000},
        {"Gain", Dword(-1), ORU_CTL_GAIN, 0},
        {"Gain", Dword(601), ORU_CTL_GAIN, 600},
        {"Gain", Binary({7}), ORU_CTL_GAIN, 200},
        {"Gain", Binary({7, 0, 0, 0, 0}), ORU_CTL_GAIN, 200},
        {"FPSPercentageUSB3", Dword(0), ORU_CTL_BANDWIDTH, 40},
        {"AutoExpMax", Dword(5), ORU_CTL_AUTOEXPMAXEXPMS, 5000},
        {"AutoExpMax", Dword(0x7FFFFFFF), ORU_CTL_AUTOEXPMAXEXPMS, 60'000},
        {"AutoExpMaxMs", Dword(250), ORU_CTL_AUTOEXPMAXEXPMS, 250},
        {"TargetTemp", Dword(-100), ORU_CTL_TARGETTEMP, -40},
        {"FlipRow", Dword(1), ORU_CTL_FLIP, 0},
        {"FlipRow", Binary({0xFF}), ORU_CTL_FLIP, 1},
        {"HardwareBin", Binary({1}), ORU_CTL_HARDWAREBIN, 0},
    };
    // AutoExpMaxMs is tried with AutoExpMax still in the store, and wins. AutoExpMax counts
    // seconds: 5 gives 5000 ms, and 0x7FFFFFFF must end at 60,000 although a thousand times that
    // number overflows 32 bits.
    for (const auto& c : cases) {
        ConnectWith({{c.name, c.value}});
        EXPECT_EQ(Get(c.control), c.expected) << c.name;
    }
}

// Settings of other programs, or of later versions, outlast every save.
TEST_F(Settings, AreReadWholeAndKeptWholeThoughTheyFillAMebibyte) {
    StoredValues values;
    // Counting from 1000 gives all names the same length, and W sorts after S, so WB_Red follows
    // the 520 fillers.
    for (int i = 0; i < 520; ++i) {
        values["Spare" + std::to_string(1000 + i)] = Binary(std::vector<uint8_t>(1000, 0xA5));
    }
    values["WB_Red"] = Dword(61);  // the last line of the file
    ConnectWith(values);
    // A read that stopped short of the end would give the default of 52.
    EXPECT_EQ(Get(ORU_CTL_WB_R), 61);
    Init();
    SaveByStoppingVideo();
    Close();

    const StoredValues stored = Stored();
    for (const auto& [name, value] : values) {
        ASSERT_TRUE(stored.contains(name)) << name;
        EXPECT_EQ(stored.at(name).bytes, value.bytes) << name;
    }
}

TEST_F(Settings, ACameraWorksWhateverIsStored) {
    Connect();
    Init();
    SaveByStoppingVideo();
    StoredValues values = Stored();
    values.erase("DebugPrint");  // it would stay on for the tests that follow

    std::mt19937 random(1);
    // -1 stands for random bytes. The generator has a fixed seed, so a failure repeats.
    for (const int fill : {0x00, 0xFF, 0x7F, -1}) {
        SCOPED_TRACE(fill);
        for (auto& [name, value] : values) {
            // BMPPATH is saved empty and would leave nothing to fill. The other values keep their
            // type and size, so they pass for real settings with impossible numbers.
            value.bytes.resize(name == "BMPPATH" ? 255 : value.bytes.size());
            for (uint8_t& byte : value.bytes) {
                byte = static_cast<uint8_t>(fill < 0 ? random() : fill);
            }
        }
        ConnectWith(values);
        // A junk offset or mirroring would change the picture, so both are put back before the
        // pattern is looked for.
        Set(ORU_CTL_OFFSET, 1);
        Set(ORU_CTL_EXPOSURE, 1000);  // computed from the stored clock
        Init();
        Set(ORU_CTL_FLIP, ORU_MIRROR_NONE);
        SetRegion(64, 32);
        EXPECT_TRUE(PatternFrameOf(SingleExposure()));
    }
}

}  // namespace
}  // namespace oru::test

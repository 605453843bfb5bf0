// The control list, and setting and reading controls.
#include <climits>
#include <cstring>
#include <string>

#include "support/camera_test.h"

namespace oru::test {
namespace {

using testing::ElementsAre;

// Listed turns the control list into text so that a whole list can be compared at once, and
// ValueAndAuto reads a control back as a pair, so that one comparison covers both the value and
// the automatic flag.
class Controls : public CameraTest {
protected:
    // One line per control: ID, name, minimum..maximum=default, then "auto" or "fixed".
    std::vector<std::string> Listed() const {
        // The count has to come first, because records are refused until the controls have been
        // counted since the camera was opened.
        int32_t count = 0;
        EXPECT_EQ(ORUGetNumOfControls(id, &count), ORU_RC_OK);
        std::vector<std::string> lines;
        for (int index = 0; index < count; ++index) {
            ORUControlCaps c{};
            EXPECT_EQ(ORUGetControlCaps(id, index, &c), ORU_RC_OK);
            lines.push_back((testing::Message()
                             << c.iCtlID << " " << c.szCtlName << " " << c.iCtlMin << ".."
                             << c.iCtlMax << "=" << c.iCtlDefault << (c.bCtlAuto ? " auto" : "")
                             << (c.bCtlSettable ? "" : " fixed"))
                                .GetString());
        }
        return lines;
    }

    std::pair<int32_t, int32_t> ValueAndAuto(ORUControlID control) const {
        // Starts from -1 so that a value the call did not write does not pass for a real 0.
        std::pair<int32_t, int32_t> read{-1, -1};
        EXPECT_EQ(ORUGetControlValue(id, control, &read.first, &read.second), ORU_RC_OK);
        return read;
    }
};

TEST_F(Controls, ACooledColourCameraListsItsControlsInOrder) {
    Open(pid::kPineColorFrost);
    // The order is not that of the IDs: the temperature and cooler controls, 8 and 15 to 17, come
    // at the end.
    EXPECT_THAT(
        Listed(),
        ElementsAre("0 Gain 0..600=200 auto", "1 Exposure 32..2000000000=10000 auto",
                    "3 WB_R 1..99=52 auto", "4 WB_B 1..99=95 auto", "5 Offset 0..240=1",
                    "6 BandWidth 40..100=50 auto", "9 Flip 0..3=0", "10 AutoExpMaxGain 0..600=300",
                    "11 AutoExpMaxExpMS 1..60000=100", "12 AutoExpTargetBrightness 50..160=100",
                    "14 HighSpeedMode 0..1=0", "18 MonoBin 0..1=0",
                    "8 Temperature -500..1000=20 fixed", "15 CoolPowerPerc 0..100=0 fixed",
                    "16 TargetTemp -40..30=0", "17 CoolerOn 0..1=0"));

    int32_t presets[4]{};
    EXPECT_EQ(ORUGetGainOffset(id, presets, presets + 1, presets + 2, presets + 3), ORU_RC_OK);
    EXPECT_THAT(presets, ElementsAre(10, 18, 300, 75));
}

TEST_F(Controls, AnIndexOutsideTheListAsLastCountedLeavesTheRecordAlone) {
    Open(pid::kPineMono);
    // True only if the call is refused and the record is still zero in each byte, so a partly
    // filled record counts as a failure too.
    const auto refuses = [&](int index) {
        const ORUControlCaps blank{};
        ORUControlCaps caps{};
        return ORUGetControlCaps(id, index, &caps) == ORU_RC_BAD_CONTROL &&
               std::memcmp(&caps, &blank, sizeof caps) == 0;
    };
    // Nothing has been counted since the open, so even index 0 is outside the list.
    EXPECT_TRUE(refuses(0));
    // Listed does the counting here. From now on indexes 0 to 9 are valid, and 10 is the first one
    // outside.
    ASSERT_EQ(Listed().size(), 10U);
    EXPECT_TRUE(refuses(-1));
    EXPECT_TRUE(refuses(10));
    Close();
    Connect();
    // The count does not outlive a close, so index 0 is refused again.
    EXPECT_TRUE(refuses(0));
}

TEST_F(Controls, ValuesAreLimitedToTheirRangeAndReadBack) {
    Open(pid::kPineColor);
    // Each case holds the value and flag to set and the pair expected back. Out-of-range values
    // move to the nearest limit and the call still succeeds. The automatic flag reads back as 0
    // for gamma, which ignores the request, and writing the temperature succeeds without effect.
    const struct {
        ORUControlID control;
        int32_t value, isAuto;
        std::pair<int32_t, int32_t> expected;
    } cases[] = {
        {ORU_CTL_GAIN, 601, 1, {600, 1}},
        {ORU_CTL_GAIN, INT_MIN, 2, {0, 0}},  // only 1 means automatic
        {ORU_CTL_EXPOSURE, -5, 1, {32, 1}},
        {ORU_CTL_EXPOSURE, INT_MAX, 0, {2'000'000'000, 0}},
        {ORU_CTL_GAMMA, 0, 1, {1, 0}},
        {ORU_CTL_WB_R, 100, 1, {99, 1}},
        {ORU_CTL_WB_B, 0, 0, {1, 0}},
        {ORU_CTL_OFFSET, 1000, 0, {240, 0}},
        {ORU_CTL_BANDWIDTH, 10, 0, {40, 0}},
        {ORU_CTL_FLIP, 5, 0, {3, 0}},
        {ORU_CTL_FLIP, 2, 0, {2, 0}},
        {ORU_CTL_AUTOEXPMAXGAIN, 700, 0, {600, 0}},
        {ORU_CTL_AUTOEXPMAXEXPMS, 70'000, 0, {60'000, 0}},
        {ORU_CTL_AUTOEXPTARGETBRIGHTNESS, 0, 0, {50, 0}},
        {ORU_CTL_HIGHSPEEDMODE, 7, 0, {1, 0}},
        {ORU_CTL_HIGHSPEEDMODE, -1, 0, {0, 0}},
        {ORU_CTL_MONOBIN, 1, 0, {1, 0}},
        {ORU_CTL_TEMPERATURE, 5, 0, {-125, 0}},
    };
    // The control counts tenths of a degree, so -12.5 reads as -125.
    camera.SetTemperature(-12.5);
    for (const auto& c : cases) {
        EXPECT_EQ(ORUSetControlValue(id, c.control, c.value, c.isAuto), ORU_RC_OK);
        EXPECT_EQ(ValueAndAuto(c.control), c.expected) << "control " << c.control;
    }
    // Red was set to 99 before blue was set to 1, so a write that mixed up the two would show
    // here.
    EXPECT_EQ(Get(ORU_CTL_WB_R), 99);  // setting blue left red alone
}

TEST_F(Controls, ControlsThatACameraLacksAreRefused) {
    Open(pid::kPineMono);
    // 15, 16 and 17 are the cooler controls, which the cooled camera in the first test does list.
    for (const int control : {-1, 15, 16, 17, 19, 21, 22, INT_MAX}) {
        int32_t value = 77;
        int32_t isAuto = 1;
        EXPECT_EQ(ORUSetControlValue(id, control, 1, 0), ORU_RC_BAD_CONTROL) << control;
        EXPECT_EQ(ORUGetControlValue(id, control, &value, &isAuto), ORU_RC_BAD_CONTROL) << control;
        // A refused read leaves the value at 77 but clears the automatic flag, which was 1 before
        // the call.
        EXPECT_EQ(std::pair(value, isAuto), std::pair(77, 0));
    }
    // This control is refused with a different code from the ones above.
    EXPECT_EQ(ORUSetControlValue(id, ORU_CTL_OVERCLK, 5, 0), ORU_RC_FAILED);
    // White balance is accepted although this is a mono camera.
    EXPECT_EQ(ORUSetControlValue(id, ORU_CTL_WB_R, 60, 0), ORU_RC_OK);
}

TEST_F(Controls, EachFlipMirrorsItsOwnAxis) {
    // The scene repeats a tile of 2 x 2 pixels, with 1 2 above 3 4, so a pixel's value tells
    // whether its column and row are even or odd.
    Open({.productId = pid::kPineMono, .scene = sim::Scene::Pixels(2, {1, 2, 3, 4})});
    SetRegion(64, 32);
    StartVideo();
    for (const ORUFlip flip : {0, 1, 2, 3}) {
        Set(ORU_CTL_FLIP, flip);
        // Mirroring 64 columns puts column 53 at 10, and mirroring 32 rows puts row 21 there. Even
        // becomes odd on the mirrored axis, so the 1 turns into 2 for flip 1, 3 for flip 2 and 4
        // for both. The first frame after each change must already show it.
        EXPECT_EQ(VideoFrame().At(10, 10), 1 + flip);
    }
}

}  // namespace
}  // namespace oru::test

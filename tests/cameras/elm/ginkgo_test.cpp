#include "support/camera_test.h"

namespace oru::test {
namespace {

class GinkgoTest : public CameraTest {
protected:
    GinkgoTest() { Open(pid::kGinkgoMono); }
};

TEST_F(GinkgoTest, StartsUpInOrder) {
    EXPECT_EQ(Trace([&] { Init(); }, Reads::kShown),
              "cAD W0029=0000 W003F=0003 W0040=0006 W004A=0060 W004E=000C W0062=1498 W0035=0058 "
              "W0062=1498 W0009=040F CA4 W0009=040F CAB CA4 W0009=040F "
              "W0001=000C W0002=0014 W0003=03FF W0004=04FF W000B=0001 ");
}

TEST_F(GinkgoTest, SixteenBitsRunOnTheSlowClockWithFewerGains) {
    const auto codes = [&] {
        std::vector<uint32_t> result;
        for (const int gain : {0, 37, 50, 76, 100}) {
            Set(ORU_CTL_GAIN, gain);
            result.push_back(Sensor16(0x35));
        }
        return result;
    };
    EXPECT_THAT(codes(), testing::ElementsAre(10, 32, 88, 602, 615));
    EXPECT_EQ(Trace([&] { SetRegion(320, 241, 2, ORU_PIX_16BIT); }),
              "CA3 W0009=0380 +200 CAC W0001=011B W0002=0154 W0003=01E1 W0004=027F W000B=0001 ");
    EXPECT_THAT(codes(), testing::ElementsAre(10, 29, 83, 96, 605));
}

TEST_F(GinkgoTest, VideoResumesOnlyAfterAPauseForTheClock) {
    StartVideo();
    EXPECT_THAT(Trace([&] { SetRegion(640, 480); }),
                testing::StartsWith("CAB CA4 W0009=0700 +200 W0001="));
    EXPECT_EQ(VideoFrame().width, 640);
}

TEST_F(GinkgoTest, TwoControlsSelectTheClock) {
    EXPECT_EQ(Trace([&] { Set(ORU_CTL_EXPOSURE, 10'000); }), "W0009=013B ");
    EXPECT_EQ(Trace([&] { Set(ORU_CTL_BANDWIDTH, 1); }), "CA3 W0009=009D ");
    EXPECT_EQ(Trace([&] { Set(ORU_CTL_HIGHSPEEDMODE, 1); }), "CA4 W0009=013B ");
}

TEST_F(GinkgoTest, AWindowSetInLongExposureModeReleasesTheSensorFirst) {
    EXPECT_EQ(Trace([&] { SetStartPos(8, 8); }), "");
    EXPECT_EQ(Trace([&] { Set(ORU_CTL_EXPOSURE, 2'000'000); }), "CA3 ");
    EXPECT_EQ(Trace([&] { SetRegion(640, 480); }),
              "CAB CA4 CAF +500 W000B=0001 W001E=8000 "
              "W0001=011C W0002=0154 W0003=01DF W0004=027F W000B=0001 ");
    EXPECT_EQ(Trace([&] { SetStartPos(9, 1001); }), "W0001=022C W0002=001C ");
}

TEST_F(GinkgoTest, FreezesTheBlackLevelOnceItHasSettled) {
    SetRegion(64, 32);
    Set(ORU_CTL_EXPOSURE, 35'000);
    camera.SetSensor16(0x60, 0x01FD);
    camera.SetSensor16(0x61, 2);
    camera.SetSensor16(0x63, 0x01FB);
    camera.SetSensor16(0x64, 0x01FF);
    const std::string trace = CaptureTrace([&] {
        StartVideo();
        ASSERT_TRUE(WaitUntil([&] { return Sensor16(0x64) == 0xFFFF; }));
    });
    EXPECT_EQ(trace, "CAF W001E=8000 CA9 W0062=0499 W0060=0002 W0061=0002 W0063=FFFF W0064=FFFF ");
    EXPECT_GE(camera.Count().frames, 24U);
    EXPECT_EQ(Trace([&] { Set(ORU_CTL_GAIN, 0); }), "W0035=000A W0062=1498 ");
}

TEST_F(GinkgoTest, DeliversAFrameThatIsShorterThanTheHeadWord) {
    SetRegion(3, 1);
    EXPECT_EQ(SingleExposure().bytes.size(), 3U);
    EXPECT_EQ(VideoFrame().bytes.size(), 3U);
}

TEST_F(GinkgoTest, AFailedGainWriteLeavesGainOne) {
    camera.FailRequests({.value = 0x35});
    EXPECT_EQ(ORUSetControlValue(id, ORU_CTL_GAIN, 70, false), ORU_RC_FAILED);
    EXPECT_EQ(Get(ORU_CTL_GAIN), 1);
}

}  // namespace
}  // namespace oru::test

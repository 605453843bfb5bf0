#include <numeric>

#include "support/camera_test.h"

namespace oru::test {
namespace {

using testing::EndsWith;
using testing::HasSubstr;
using testing::StartsWith;

using HollyTest = CameraTest;

TEST_F(HollyTest, StartsUpInOrder) {
    Plug(pid::kHollyColor);
    Connect();
    const std::string trace = Trace([&] { Init(); });

    EXPECT_THAT(trace, HasSubstr("S3009=01 +20 S310C=01 S33BE=21 "));
    EXPECT_THAT(trace,
                HasSubstr("S33B9=00 S3018=00 S3059=00 S300D=00 S3004=00 S31A4=01 S31A5=01 "
                          "F0=00 +20 CAF S3008=01 S305E=00 F0=20 F0=30 F10=40 F10=41 "
                          "F1=01 F12=80 F13=80 F14=80 F15=80 F1=00 "
                          "F1=01 F12=B3 F13=80 F14=80 F15=E6 F1=00 S3016=00 S3015=0A S3101=30 "
                          "S3007=01 S301B=1E S301F=B4 S3020=00 S3007=00 F40=00 S3007=01 "));
    EXPECT_EQ(Get(ORU_CTL_BANDWIDTH), 60);
}

TEST_F(HollyTest, FailedBufferTestFailsInitialisation) {
    Plug({.productId = pid::kHollyMonoApex, .ddrTestFails = true});
    Connect();
    EXPECT_THAT(Trace([&] { EXPECT_EQ(ORUInitCamera(id), ORU_RC_FAILED); }),
                EndsWith("F24=80 +20 "));
}

TEST_F(HollyTest, ProgramsTheWindowInEachReadout) {
    const std::string unbinned =
        "S300E=00 S3010=00 F1=01 F2=00 F3=00 F1=00 F1=01 F6=0F F7=00 F1=00 "
        "S31A2=00 S31A3=06 S319E=00 S319F=08 "
        "F1=01 F8=00 F9=06 F1=00 F1=01 F4=00 F5=08 F1=00 S3101=30 ";
    const std::string binned =
        "S300E=23 S3010=01 F1=01 F2=00 F3=00 F1=00 F1=01 F6=0B F7=00 F1=00 "
        "S31A2=00 S31A3=06 S319E=00 S319F=08 "
        "F1=01 F8=00 F9=03 F1=00 F1=01 F4=00 F5=04 F1=00 S3101=32 ";
    const struct {
        bool hardwareBin, highSpeed;
        ORUImgType type;
        std::string rest;
    } cases[] = {
        {false, false, ORU_PIX_8BIT, "S300D=02 S3059=02 F10=41 " + unbinned},
        {false, true, ORU_PIX_8BIT, "S300D=00 F10=40 S3059=00 " + unbinned},
        {false, true, ORU_PIX_16BIT, "S300D=02 S3059=02 F10=51 " + unbinned},
        {true, true, ORU_PIX_8BIT, "S300D=09 S3059=02 F10=41 " + binned},
    };
    Open(pid::kHollyMono);
    for (const auto& c : cases) {
        Set(ORU_CTL_HARDWAREBIN, c.hardwareBin);
        Set(ORU_CTL_HIGHSPEEDMODE, c.highSpeed);
        // 2048 x 1536 unbinned starts at 524, 272.
        EXPECT_THAT(Trace([&] { SetRegion(512, 384, 4, c.type); }),
                    StartsWith("S3007=01 S319C=0C S319D=02 S31A0=10 S31A1=01 S3007=00 " + c.rest));
    }
    EXPECT_EQ(Trace([&] { Set(ORU_CTL_HIGHSPEEDMODE, 0); }), "");
}

TEST_F(HollyTest, HardwareBinNeedsItsAlignmentAndKeepsWindowAndVideo) {
    Open(pid::kHollyMono);
    SetRegion(1548, 1040, 2);
    EXPECT_EQ(ORUSetControlValue(id, ORU_CTL_HARDWAREBIN, 1, 0), ORU_RC_FAILED);

    SetRegion(64, 32, 4);
    SetStartPos(25, 13);
    VideoFrame();
    Set(ORU_CTL_HARDWAREBIN, 1);
    EXPECT_EQ(Sensor(0x319C, 2), 100U);
    EXPECT_EQ(Sensor(0x31A0, 2), 52U);
    EXPECT_EQ(Fpga(4, 2), 128U);
    EXPECT_TRUE(WaitUntil([&] { return camera.Streaming(); }));
    EXPECT_NE(ORUSetROIFormat(id, 1548, 1040, 2, ORU_PIX_8BIT), ORU_RC_OK);
    EXPECT_NE(ORUSetROIFormat(id, 64, 33, 4, ORU_PIX_8BIT), ORU_RC_OK);
}

TEST_F(HollyTest, WritesGainAndOffset) {
    Open(pid::kHollyMono);
    const std::tuple<ORUControlID, int, const char*> cases[] = {
        {ORU_CTL_GAIN, 30, "S3007=01 S301B=00 S301F=1E S3020=00 S3007=00 "},
        {ORU_CTL_GAIN, 31, "S3007=01 S301B=1E S301F=01 S3020=00 S3007=00 "},
        {ORU_CTL_GAIN, 600, "S3007=01 S301B=1E S301F=E0 S3020=01 S3007=00 "},
        {ORU_CTL_OFFSET, 700, "S3016=02 S3015=58 "},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Trace([&] { Set(std::get<0>(c), std::get<1>(c)); }), std::get<2>(c));
    }
}

TEST_F(HollyTest, FitsTheLineOrTheOutputRateToTheLink) {
    const struct {
        uint16_t productId;
        bool usb3;
        int bandwidth;
        bool highSpeed, binned;
        ORUImgType type;
        uint32_t lineClocks, outputDivider;
    } cases[] = {
        {pid::kHollyMono, false, 80, false, false, ORU_PIX_8BIT, 2396, 0},
        {pid::kHollyMono, true, 80, false, false, ORU_PIX_8BIT, 419, 0},
        {pid::kHollyMono, true, 100, true, false, ORU_PIX_8BIT, 214, 0},
        {pid::kHollyMono, true, 60, true, false, ORU_PIX_16BIT, 713, 0},
        {pid::kHollyColorFrost, true, 100, false, true, ORU_PIX_8BIT, 73, 0},
        {pid::kHollyColorFrost, false, 40, false, true, ORU_PIX_16BIT, 1178, 0},
        {pid::kHollyMonoApex, true, 100, true, false, ORU_PIX_8BIT, 156, 9},
        {pid::kHollyMonoApex, true, 60, false, true, ORU_PIX_8BIT, 216, 187},
        {pid::kHollyMonoApex, false, 80, false, false, ORU_PIX_8BIT, 312, 2720},
    };
    for (const auto& c : cases) {
        Open({.productId = c.productId, .usb3 = c.usb3});
        Set(ORU_CTL_BANDWIDTH, c.bandwidth);
        Set(ORU_CTL_HARDWAREBIN, c.binned);
        SetRegion(c.binned ? 1544 : 3096, c.binned ? 1040 : 2080, c.binned ? 2 : 1, c.type);
        Set(ORU_CTL_HIGHSPEEDMODE, c.highSpeed);
        EXPECT_EQ(Fpga(19, 2), c.lineClocks);
        EXPECT_EQ(Fpga(36, 2), c.outputDivider);
    }
}

TEST_F(HollyTest, ProgramsTheShutter) {
    const struct {
        uint16_t productId;
        ORUCameraMode mode;
        int us;
        uint32_t frameLines, startLine, fpgaExposure;
        bool overFrame;
    } cases[] = {
        {pid::kHollyMono, ORU_CAPMODE_FREERUN, 10, 2109, 2107, 0, false},
        {pid::kHollyMono, ORU_CAPMODE_FREERUN, 32'713, 2109, 2, 0, false},
        {pid::kHollyMono, ORU_CAPMODE_FREERUN, 32'714, 2109, 0, 0, false},
        {pid::kHollyMono, ORU_CAPMODE_FREERUN, 2'000'000, 128'879, 0, 0, true},
        {pid::kHollyMono, ORU_CAPMODE_FREERUN, 2'000'000'000, 0xFFFFF, 0, 0, true},
        {pid::kHollyMono, ORU_CAPMODE_SW_EDGE, 500'000, 2109, 2, 0, true},
        {pid::kHollyMono, ORU_CAPMODE_SW_LEVEL, 2'000'000, 128'879, 0, 0, false},
        {pid::kHollyMonoApex, ORU_CAPMODE_FREERUN, 10'000, 2109, 1468, 10'156, false},
        {pid::kHollyMonoApex, ORU_CAPMODE_FREERUN, 2'000'000, 2109, 2, 2'000'156, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.us);
        Open(c.productId);
        ASSERT_EQ(ORUSetCameraMode(id, c.mode), ORU_RC_OK);
        Set(ORU_CTL_EXPOSURE, c.us);
        EXPECT_EQ(Fpga(16, 3), c.frameLines);
        EXPECT_EQ(Sensor(0x3034, 3), c.startLine);
        EXPECT_EQ(Fpga(44, 4), c.fpgaExposure);
        EXPECT_EQ((Fpga(40) & 2) != 0, c.overFrame);
    }
}

TEST_F(HollyTest, TheHardwareBinsSwitchLengthensTheFrameAtEveryBin) {
    Open(pid::kHollyMono);
    Set(ORU_CTL_HARDWAREBIN, 1);
    EXPECT_EQ(Trace([&] { Set(ORU_CTL_EXPOSURE, 10'000); }),
              "F40=00 S3007=01 F1=01 F16=4D F17=08 F18=00 F1=00 S3034=C9 S3035=05 S3036=00 "
              "S3041=00 S3042=00 S3007=00 ");
    SetRegion(1544, 1040, 2);
    EXPECT_EQ(Fpga(16, 3), 2125U);
}

TEST_F(HollyTest, ALongExposureDependsOnHostAndFrameBuffer) {
    const struct {
        uint16_t productId;
        bool usb3;
        int us;
        std::string entry, held, running, exposure;
    } cases[] = {
        {pid::kHollyMono, true, 2'000'000, "F0=30 ", "F0=B0 ", "F0=A0 ",
         "+800 F11=11 +1200 F11=01 "},
        {pid::kHollyMono, false, 2'000'000, "F0=70 ", "F0=F0 ", "F0=E0 ", "+2000 "},
        {pid::kHollyColorApex, true, 1'000'000, "F0=70 ", "F0=F0 ", "F0=E0 ", "+1000 F11=01 "},
        {pid::kHollyMonoApex, false, 1'100'000, "F0=70 ", "F0=F0 ", "F0=E0 ",
         "+800 F11=11 +200 F11=01 "},
    };
    for (const auto& c : cases) {
        Open({.productId = c.productId, .usb3 = c.usb3});
        SetRegion(64, 64);
        EXPECT_THAT(Trace([&] { Set(ORU_CTL_EXPOSURE, c.us); }), StartsWith(c.entry + c.held));
        EXPECT_EQ(CaptureTrace([&] { SingleExposure(); }),
                  "CAA " + c.held + "CA9 S3000=06 +2 S3000=00 +10 " + c.running + "F11=01 " +
                      c.exposure + "F11=00 " + c.held + "CAA ");
        EXPECT_THAT(Trace([&] { Set(ORU_CTL_EXPOSURE, 999'999); }), StartsWith("F0=B0 F0=30 "));
    }
}

TEST_F(HollyTest, ATriggerBringsABinnedFrameAndFixesTheExposure) {
    Open({.productId = pid::kHollyMono, .scene = sim::Scene::Flat(7)});
    Set(ORU_CTL_HARDWAREBIN, 1);
    SetRegion(64, 32, 4);
    ASSERT_EQ(ORUSetCameraMode(id, ORU_CAPMODE_EXT_EDGE), ORU_RC_OK);
    StartVideo();
    EXPECT_EQ(ORUSetControlValue(id, ORU_CTL_EXPOSURE, 500, 0), ORU_RC_FAILED);
    camera.FireTrigger();
    EXPECT_THAT(VideoFrame().bytes, testing::Each(28));
}

TEST_F(HollyTest, CoversTheFirstRowWithOneOfTheSameColours) {
    std::vector<uint16_t> samples(16 * 8);
    std::iota(samples.begin(), samples.end(), 0);
    for (const auto& [productId, row] : {std::pair(pid::kHollyMono, 1), {pid::kHollyColor, 2}}) {
        Open({.productId = productId, .scene = sim::Scene::Pixels(16, samples)});
        SetRegion(16, 8);
        const Image image = SingleExposure();
        for (int x = 0; x < 16; ++x) {
            EXPECT_EQ(image.At(x, 0), row * 16 + x);
        }
    }
}

}  // namespace
}  // namespace oru::test

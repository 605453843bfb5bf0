#include "support/camera_test.h"

namespace oru::test {
namespace {

using testing::HasSubstr;
using testing::StartsWith;

using CherryTest = CameraTest;

TEST_F(CherryTest, StartsUpInOrder) {
    Plug(pid::kCherryMono);
    Connect();
    const std::string exposure =
        "S3034=01 F1=01 F16=A8 F17=04 F18=00 F1=00 S3240=25 S3241=00 S3242=00 S3034=00 ";
    EXPECT_THAT(Trace([&] { Init(); }),
                HasSubstr("S3005=55 S3230=31 F0=00 +20 F0=20 F0=30 F10=40 F10=41 "
                          "F1=01 F12=80 F13=80 F14=80 F15=80 F1=00 CAF S35C0=0A S35C1=00 "
                          "F10=41 S35C0=0A S35C1=00 F1=01 F19=AD F20=00 F1=00 " +
                          exposure + "S3034=01 S3510=01 S3514=3C S3515=00 S3034=00 " + exposure +
                          "S3000=01 "));

    Plug({.productId = pid::kCherryMonoApex, .ddrTestFails = true});
    Connect();
    EXPECT_EQ(ORUInitCamera(id), ORU_RC_FAILED);
}

TEST_F(CherryTest, CutsSizeAndStartToMultiplesOfEight) {
    Open(pid::kCherryMono);
    // 800 x 600 at 400, 248.
    EXPECT_THAT(Trace([&] { SetRegion(800, 602, 1, ORU_PIX_16BIT); }),
                StartsWith("F10=51 S35C0=0A S35C1=00 "
                           "S3034=01 S3120=90 S3121=01 S3122=F8 S3123=00 S3034=00 "
                           "F10=51 S35C0=0A S35C1=00 "
                           "S3034=01 S3124=20 S3125=03 S3126=58 S3127=02 S3034=00 "
                           "F1=01 F2=00 F3=00 F1=00 F1=01 F6=21 F7=00 F1=00 "
                           "F1=01 F8=58 F9=02 F1=00 F1=01 F4=20 F5=03 F1=00 F1=01 F19="));
    const auto start = [&] { return std::pair(Sensor(0x3120, 2), Sensor(0x3122, 2)); };
    SetStartPos(13, 7);
    EXPECT_EQ(start(), std::pair(8U, 0U));

    SetRegion(804, 552, 2);
    EXPECT_EQ(BlankImage().width, 800);
    EXPECT_EQ(Sensor(0x3124, 2), 1600U);
    EXPECT_EQ(start(), std::pair(0U, 0U));

    EXPECT_EQ(ORUSetROIFormat(id, 804, 600, 1, ORU_PIX_8BIT), ORU_RC_ROI_REJECTED);
    EXPECT_EQ(ORUSetROIFormat(id, 800, 6, 1, ORU_PIX_8BIT), ORU_RC_ROI_REJECTED);
    EXPECT_EQ(ORUSetROIFormat(id, 4, 64, 2, ORU_PIX_8BIT), ORU_RC_ROI_REJECTED);
}

TEST_F(CherryTest, WritesGainAndOffset) {
    Open(pid::kCherryMono);
    const std::tuple<ORUControlID, int, const char*> cases[] = {
        {ORU_CTL_GAIN, 140, "S3034=01 S3510=00 S3514=8C S3515=00 S3034=00 "},
        {ORU_CTL_GAIN, 141, "S3034=01 S3510=01 S3514=01 S3515=00 S3034=00 "},
        {ORU_CTL_GAIN, 700, "S3034=01 S3510=01 S3514=E0 S3515=01 S3034=00 "},
        {ORU_CTL_OFFSET, 120, "S35C0=B0 S35C1=04 "},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Trace([&] { Set(std::get<0>(c), std::get<1>(c)); }), std::get<2>(c));
    }
}

TEST_F(CherryTest, FitsTheLineOrTheOutputRateToTheLink) {
    const struct {
        uint16_t productId;
        bool usb3;
        int bandwidth;
        ORUImgType type;
        uint32_t lineClocks, outputDivider;
    } cases[] = {
        {pid::kCherryMono, true, 80, ORU_PIX_8BIT, 173, 0},
        {pid::kCherryMono, true, 40, ORU_PIX_16BIT, 381, 0},
        {pid::kCherryMono, false, 80, ORU_PIX_8BIT, 860, 0},
        {pid::kCherryMonoApex, true, 40, ORU_PIX_16BIT, 173, 400},
        {pid::kCherryMonoApex, false, 80, ORU_PIX_8BIT, 173, 2702},
    };
    for (const auto& c : cases) {
        Open({.productId = c.productId, .usb3 = c.usb3});
        SetRegion(1608, 1104, 1, c.type);
        Set(ORU_CTL_BANDWIDTH, c.bandwidth);
        EXPECT_EQ(Fpga(19, 2), c.lineClocks);
        EXPECT_EQ(Fpga(36, 2), c.outputDivider);
        Set(ORU_CTL_BANDWIDTH, 100, true);
        EXPECT_EQ(Get(ORU_CTL_BANDWIDTH), 80);
    }
}

TEST_F(CherryTest, ProgramsTheShutter) {
    const struct {
        uint16_t productId;
        bool usb3;
        int us;
        uint32_t frameLines, startLine;
    } cases[] = {
        {pid::kCherryMono, true, 32, 1192, 1189},
        {pid::kCherryMono, false, 32, 1192, 1191},  // less than a line
        {pid::kCherryMono, true, 10'310, 1192, 1},
        {pid::kCherryMono, true, 10'311, 1203, 12},
        {pid::kCherryMono, true, 688'000, 79'549, 12},  // a line more than in double precision
        {pid::kCherryMono, true, 1'000'000, 115'618, 12},
        {pid::kCherryMono, true, 2'000'000'000, 0xFFFFF, 12},
        {pid::kCherryMonoApex, true, 999'999, 115'618, 12},
        {pid::kCherryMonoApex, true, 1'000'000, 2359, 12},
    };
    for (const auto& c : cases) {
        Open({.productId = c.productId, .usb3 = c.usb3});
        Set(ORU_CTL_EXPOSURE, c.us);
        EXPECT_EQ(Fpga(16, 3), c.frameLines) << c.us;
        EXPECT_EQ(Sensor(0x3240, 3), c.startLine) << c.us;
    }
    EXPECT_THAT(Trace([&] { Set(ORU_CTL_EXPOSURE, 999'999); }), StartsWith("F0=70 F0=30 S3034="));
}

TEST_F(CherryTest, TimesALongExposure) {
    const struct {
        uint16_t productId;
        bool usb3;
        int us;
        std::string middle, end;
    } cases[] = {
        {pid::kCherryMono, true, 1'000'000, "+600 ", "F11=01 "},
        {pid::kCherryMono, true, 1'400'000, "+800 F11=11 +200 ", "F11=01 "},
        {pid::kCherryMono, false, 2'000'000, "+1600 ", ""},
        {pid::kCherryMonoApex, false, 2'100'000, "+800 F11=11 +800 ", "F11=01 "},
    };
    for (const auto& c : cases) {
        Open({.productId = c.productId, .usb3 = c.usb3});
        SetRegion(64, 64);
        Set(ORU_CTL_EXPOSURE, c.us);
        camera.SetFpga(25, 0);  // a cooler's fan shares the register
        EXPECT_EQ(CaptureTrace([&] { SingleExposure(); }),
                  "CAA F0=F0 S3000=01 CA9 S3000=00 +10 F0=E0 F11=01 +100 S3598=3F +50 F25=01 " +
                      c.middle + "F25=00 +150 S3598=20 +100 " + c.end +
                      "F11=00 F0=F0 S3000=01 CAA ");
    }
}

TEST_F(CherryTest, ReadsOnAfterIncompleteFramesWithoutCountingThem) {
    Open(pid::kCherryMono);
    SetRegion(64, 64);
    camera.Inject(sim::Fault::kShort, 4);
    VideoFrame();
    EXPECT_EQ(Get(ORU_CTL_BANDWIDTH), 80);
    EXPECT_EQ(camera.Count().pipeResets, 1);  // that of the start
}

}  // namespace
}  // namespace oru::test

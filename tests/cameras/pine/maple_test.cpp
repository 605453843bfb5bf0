#include "cameras/pine/maple_models.h"
#include "support/camera_test.h"

namespace oru::test {
namespace {

using testing::EndsWith;
using testing::HasSubstr;
using testing::StartsWith;

using MapleTest = CameraTest;

TEST_F(MapleTest, StartsUpInOrder) {
    Plug(pid::kMapleColor);
    Connect();
    EXPECT_THAT(Trace([&] { Init(); }),
                HasSubstr("S3DE7=01 S3005=10 S300C=01 S300D=00 S3016=01 S301C=10 S3089=10 S308A=02 "
                          "S308B=10 S308C=02 S3300=03 S300B=00 F0=00 +20 S300A=01 F0=30 F10=01 "
                          "F1=01 F2=00 F3=00 F6=0B F7=00 F12=80 F13=80 F14=80 F15=80 F1=00 CAF "
                          "F1=01 F12=85 F15=F3 F1=00 S3008=01 S3255=00 S3254=F0 S3008=00 "
                          "F1=01 F19=70 F20=08 F1=00 "));  // until the first region, a USB 2 line
}

TEST_F(MapleTest, ReadsTheUnbinnedWindow) {
    Open(pid::kMapleColor);
    // 600 x 480 unbinned starts at 732, 532.
    EXPECT_THAT(
        Trace([&] { SetRegion(200, 160, 3, ORU_PIX_16BIT); }),
        StartsWith("S3008=01 S3310=DC S3311=02 S3312=14 S3313=02 S3008=00 "
                   "S3016=01 S300C=01 F10=11 F1=01 S3008=01 "
                   "S3D02=6E S300C=01 S3016=01 S4012=53 S4013=0A S3168=D8 S3DE6=AE "
                   "S3316=E0 S3317=01 S3314=58 S3315=02 S3008=00 F8=E0 F9=01 F4=58 F5=02 F1=00 "));
    EXPECT_EQ(Trace([&] { Set(ORU_CTL_HIGHSPEEDMODE, 1); }), "");
}

TEST_F(MapleTest, HighSpeedEndsWithOffsetAndStartPosition) {
    Open(pid::kMapleColor);
    SetRegion(64, 64);
    SetStartPos(7, 3);
    const std::string trace = Trace([&] { Set(ORU_CTL_HIGHSPEEDMODE, 1); });
    EXPECT_THAT(trace, HasSubstr("S3016=02 S300C=02 F10=00 F1=01 S3008=01 S3D02=70 "));
    EXPECT_THAT(trace, EndsWith("S3008=01 S3255=00 S3254=F0 S3008=00 "
                                "S3008=01 S3310=04 S3311=00 S3312=02 S3313=00 S3008=00 "));
    EXPECT_EQ(Fpga(19, 2), 155U);
}

TEST_F(MapleTest, LimitsTheGain) {
    Open(pid::kMapleColor);
    EXPECT_EQ(Trace([&] { Set(ORU_CTL_GAIN, 500); }), "S3008=01 S3204=E0 S3205=01 S3008=00 ");
}

TEST_F(MapleTest, FitsTheLineToTheLink) {
    const struct {
        bool usb3;
        int bandwidth;
        ORUImgType type;
        uint32_t lineClocks;
    } cases[] = {{true, 100, ORU_PIX_8BIT, 225},
                 {true, 80, ORU_PIX_8BIT, 246},
                 {true, 100, ORU_PIX_16BIT, 393},
                 {false, 80, ORU_PIX_8BIT, 2160}};
    for (const auto& c : cases) {
        Open({.productId = pid::kMapleColor, .usb3 = c.usb3});
        SetRegion(2064, 1544, 1, c.type);
        Set(ORU_CTL_BANDWIDTH, c.bandwidth);
        EXPECT_EQ(Fpga(19, 2), c.lineClocks);
    }
}

TEST_F(MapleTest, ProgramsTheShutter) {
    Open(pid::kMapleColor);  // lines of 246 clocks, and a frame of 10496 µs
    const struct {
        int us;
        uint32_t frameLines, startLine, longSet;
    } cases[] = {{32, 1582, 1580, 0},
                 {10'000, 1582, 75, 0},
                 {10'496, 1582, 1, 0},
                 {10'497, 1592, 10, 0},
                 {110'497, 16'683, 10, 1},
                 {110'496, 16'683, 10, 0},
                 {2'000'000'000, 0xFFFFF, 10, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.us);
        Set(ORU_CTL_EXPOSURE, c.us);
        EXPECT_EQ(Fpga(16, 3), c.frameLines);
        EXPECT_EQ(Sensor(0x308D, 3), c.startLine);
        EXPECT_EQ(Sensor(0x3024), c.longSet);
    }
}

TEST_F(MapleTest, TimesALongExposure) {
    Open(pid::kMapleColor);
    EXPECT_EQ(Trace([&] { Set(ORU_CTL_EXPOSURE, 1'000'000); }),
              "F0=E1 S3008=01 F1=01 F16=8A F17=4D F18=02 F1=00 S309C=2C S40B3=FF "
              "S40B5=57 S40B6=06 S40B8=FF S40B9=0F S40BA=57 S40BB=06 S40BC=FF S40BD=0F S3024=01 "
              "S308D=0A S308E=00 S308F=00 S3008=00 ");
    SetRegion(64, 64);
    EXPECT_EQ(CaptureTrace([&] { SingleExposure(); }),
              "CAA F0=F1 S3000=01 CA9 S3000=00 +10 F0=E1 F11=01 +1000 F11=00 F0=F1 S3000=01 CAA ");
    EXPECT_THAT(Trace([&] { Set(ORU_CTL_EXPOSURE, 999'999); }), StartsWith("F0=21 S3008=01 "));
}

TEST_F(MapleTest, ReadsTheSensorsOwnThermometer) {
    Plug({.productId = pid::kMapleColor, .ambient = 124.712});  // the raw value 400
    CCameraMapleColor maple;
    EXPECT_EQ(maple.GetSensorTempInside(), 0.0F);

    ASSERT_TRUE(maple.OpenCamera(1));
    EXPECT_EQ(Trace([&] { EXPECT_FLOAT_EQ(maple.GetSensorTempInside(), 124.712F); }, Reads::kShown),
              "S3008=01 S301D=01 s301E s301F S301D=00 S3008=00 ");
    maple.CloseCamera();
}

}  // namespace
}  // namespace oru::test

/*
 * Checks the register traffic of the Ebony camera for start-up, window, gain, shutter and long
 * exposures, and that hot pixel correction moves with the window. This sensor keeps the high byte
 * of a value at the lower address, so values are read back with SensorHighFirst, while the FPGA
 * registers stay low byte first. The frame length goes to both chips, and the tests compare the
 * two.
 */
#include "support/camera_test.h"

namespace oru::test {
namespace {

using testing::HasSubstr;
using testing::StartsWith;

using EbonyTest = CameraTest;

TEST_F(EbonyTest, StartsUpInOrder) {
    Plug(pid::kEbonyColor);
    Connect();
    const std::string trace = Trace([&] { Init(); });
    EXPECT_THAT(trace, HasSubstr("+10 S0103=01 S0100=00 "));
    EXPECT_THAT(trace, HasSubstr("S3633=43 S0100=00 S3228=11 S5002=06 S5000=06 F0=00 +20 CAF "));
    // The frame is 0x452 = 1106 lines in F16 and in S320E alike. The exposure is written in
    // sixteenths of a line: 0x3DE0 / 16 = 990 lines.
    EXPECT_THAT(trace,
                HasSubstr("F15=F3 F1=00 S3908=0A S3907=00 F1=01 F19=CA F20=00 F1=00 "
                          "F1=01 F36=05 F37=00 F1=00 F1=01 F16=52 F17=04 F18=00 F1=00 "
                          "S320F=52 S320E=04 S3E02=E0 S3E01=3D S3E00=00 S3E08=00 S3E09=00 "));
}

TEST_F(EbonyTest, ProgramsTheWindowLowByteFirst) {
    Open(pid::kEbonyColor);
    // 1800 x 1020 at 60, 30.
    EXPECT_THAT(
        Trace([&] { SetRegion(600, 340, 3, ORU_PIX_16BIT); }),
        StartsWith("F10=11 F1=01 F2=08 F3=00 F1=00 F1=01 F6=08 F7=00 F1=00 "
                   "S3211=3C S3210=00 S3213=26 S3212=00 S320B=FC S320A=03 S3209=08 S3208=07 "
                   "F1=01 F4=08 F5=07 F1=00 F1=01 F8=FC F9=03 F1=00 "));
    SetStartPos(35, 17);
    // Column 35 x 3 = 105 lands on 102, and row 17 x 3 = 51 lands on 50, plus the offset of 8.
    EXPECT_EQ(SensorHighFirst(0x3210, 2), 102U);
    EXPECT_EQ(SensorHighFirst(0x3212, 2), 58U);
    SetRegion(600, 340);
    SetStartPos(103, 0);
    EXPECT_EQ(SensorHighFirst(0x3210, 2), 100U);
}

TEST_F(EbonyTest, HotPixelsFollowTheWindow) {
    Plug({.productId = pid::kEbonyColor, .scene = sim::Scene::Flat(10)});
    // The hot pixel is at column 220, row 110 of the 1920-wide sensor, which is column 20, row 10
    // of a region starting at 200, 100. There the 250 is replaced by its neighbours' 10. With the
    // region at 0, 0 the same image pixel is another sensor pixel, so its 250 must survive.
    camera.SetHotPixels({110 * 1920 + 220});
    Connect();
    Init();
    SetRegion(64, 32);
    SetStartPos(200, 100);
    std::vector<uint16_t> samples(64 * 32, 10);
    samples[10 * 64 + 20] = 250;
    camera.SetScene(sim::Scene::Pixels(64, samples));
    EXPECT_EQ(SingleExposure().bytes[10 * 64 + 20], 10);
    SetStartPos(0, 0);
    EXPECT_EQ(SingleExposure().bytes[10 * 64 + 20], 250);
}

TEST_F(EbonyTest, WritesGainAndOutputRateAndReadsNoTemperature) {
    Open({.productId = pid::kEbonyColor, .usb3 = false});
    EXPECT_EQ(Fpga(36, 2), 2702U);
    for (const auto& [gain, code] : {std::pair{75, 0xE0U}, {80, 0x00}, {400, 0x40}}) {
        Set(ORU_CTL_GAIN, gain);
        EXPECT_EQ(Sensor(0x3E08), code);
    }
    // The register is filled first, so a driver that did read it would not return 0.
    camera.SetSensor(0x4C10, 0x55);
    EXPECT_EQ(Get(ORU_CTL_TEMPERATURE), 0);
}

TEST_F(EbonyTest, ProgramsTheShutter) {
    Open(pid::kEbonyColor);
    // A line lasts 10.1 us and the exposure ends at least 4 lines before the frame does. 11,161 us
    // is 1105 lines, so the frame follows the exposure from there on and 1101 lines are exposed.
    const struct {
        int us;
        uint32_t fpgaLines, sensorLines, exposedLines;
    } cases[] = {{32, 1106, 1106, 3},
                 {11'160, 1106, 1106, 1102},
                 {11'161, 1105, 1105, 1101},
                 {499'999, 49'504, 49'504, 49'500},
                 {500'000, 1106, 1122, 1132}};
    for (const auto& c : cases) {
        Set(ORU_CTL_EXPOSURE, c.us);
        EXPECT_EQ(Fpga(16, 3), c.fpgaLines) << c.us;
        EXPECT_EQ(SensorHighFirst(0x320E, 2), c.sensorLines) << c.us;
        EXPECT_EQ(SensorHighFirst(0x3E00, 3), 16 * c.exposedLines) << c.us;
    }
}

TEST_F(EbonyTest, EntersAndLeavesLongExposureModeAtHalfASecond) {
    Open(pid::kEbonyColor);
    EXPECT_THAT(Trace([&] { Set(ORU_CTL_EXPOSURE, 500'000); }),
                StartsWith("F0=70 F0=F0 S3231=02 S3230=00 S3222=02 S3224=82 S3223=E8 F1=01 "));
    EXPECT_THAT(Trace([&] { Set(ORU_CTL_EXPOSURE, 499'999); }),
                StartsWith("F0=70 F0=30 S3231=04 S3230=00 S3222=00 S3224=92 S3223=C0 F1=01 "));
}

TEST_F(EbonyTest, TimesALongExposureToTheNearestStepFromTwoSecondsOn) {
    Open(pid::kEbonyColor);
    SetRegion(64, 64);
    // From 2 s on the wait goes in steps of 200 ms: 2050 is nearer to 2000, and 2100, halfway,
    // goes up to 2200.
    for (const auto& [us, ms] :
         {std::pair{500'000, 500}, {1'950'000, 1950}, {2'050'000, 2000}, {2'100'000, 2200}}) {
        Set(ORU_CTL_EXPOSURE, us);
        EXPECT_EQ(CaptureTrace([&] { SingleExposure(); }),
                  "CA9 S0100=01 F0=E0 S3800=00 S0100=00 S3800=10 S3800=40 F11=01 +" +
                      std::to_string(ms) + " S3223=C8 S0100=01 F11=00 F0=F0 S0100=00 CAA ");
    }
}

}  // namespace
}  // namespace oru::test

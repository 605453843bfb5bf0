/*
 * Checks the Poplar and Willow cameras through the public calls, by the trace of their register
 * writes or by reading registers back. Sensor writes that belong together stand between S302B=01
 * and S302B=00, and FPGA writes between F1=01 and F1=00. Most tests run a table over several
 * models, because the models differ in readout modes, gain stages and in how they fit the link.
 * The last ones follow long exposures, in which the sensor rests, through their normal end, an
 * early stop and a lost frame.
 */
#include "support/camera_test.h"

namespace oru::test {
namespace {

using testing::EndsWith;
using testing::HasSubstr;
using testing::StartsWith;

using PoplarTest = CameraTest;

// The plain camera fits the link by lengthening its line; the other two keep the line and set the
// FPGA's output divider.
constexpr uint16_t kPlain = pid::kPoplarMono;
constexpr uint16_t kApex = pid::kPoplarColorApex;
constexpr uint16_t kWillow = pid::kWillowMonoApex;

TEST_F(PoplarTest, StartsUpInOrder) {
    Plug(kPlain);
    Connect();
    const std::string trace = Trace([&] { Init(); });

    // Several separate matches: each fixes the order inside one run of writes and leaves the order
    // of the runs open.
    EXPECT_THAT(trace, HasSubstr("S3033=10 S303C=02 S3033=10 S303C=02 +20 S3000=12 "));
    EXPECT_THAT(trace, HasSubstr("S3146=00 F0=00 +20 F0=20 F0=30 F10=40 F10=41 "
                                 "F1=01 F12=80 F13=80 F14=80 F15=80 F1=00 "
                                 "S302B=01 S3042=08 S302B=00 F10=41 S302B=01 S3004=00 S3005=0B "));
    EXPECT_THAT(trace, HasSubstr("S3ED1=10 S302B=00 "
                                 "S302B=01 S3084=FB S3085=0B S3086=FB S3087=0B S302B=00 "
                                 "F1=01 F19=54 F20=03 F1=00 F1=01 F16="));
    // 0x4D0 = 1232 is the analogue code of gain 200, that is 80 above the switch at 120.
    EXPECT_THAT(trace, HasSubstr("S302B=01 S3092=01 S300A=D0 S300B=04 S3012=00 S302B=00 "));
    EXPECT_THAT(trace, HasSubstr("S36BD=00 S302B=00 S3000=01 "));
    EXPECT_EQ(Get(ORU_CTL_BANDWIDTH), 80);
}

TEST_F(PoplarTest, FailedBufferTestFailsInitialisation) {
    Plug({.productId = kWillow, .ddrTestFails = true});
    Connect();
    // EndsWith is the point here: after the failed test nothing more may be written.
    EXPECT_THAT(Trace([&] { EXPECT_EQ(ORUInitCamera(id), ORU_RC_FAILED); }),
                EndsWith("F24=80 +20 "));
}

TEST_F(PoplarTest, CentresANewWindow) {
    // Both regions come to 640 x 480 on the sensor, so the FPGA's size writes are the same for the
    // two cameras.
    const std::string fpgaSize = "F1=01 F8=E0 F9=01 F1=00 F1=01 F4=80 F5=02 F1=00 ";
    Open(kPlain);
    std::string trace = Trace([&] { SetRegion(320, 240, 2); });
    // 640 columns centred on 4144 start at 1752, plus a margin of 48 gives 0x708 = 1800 and an end
    // of 0x988 = 2440. The row goes to the sensor in steps of 4, 0x124 = 292, and what is left
    // over goes to the FPGA in F6.
    EXPECT_THAT(trace, StartsWith("S302B=01 S3035=01 S30DD=01 S3036=08 S3037=07 S3038=88 S3039=09 "
                                  "S30E0=24 S30E1=01 S30DE=60 S30DF=01 S302B=00 F1=01 F16=11 "));
    EXPECT_THAT(trace, HasSubstr("F10=41 S302B=01 S3130=1E S3131=02 S3132=0E S3133=02 S302B=00 "
                                 "F1=01 F2=30 F3=00 F1=00 F1=01 F6=02 F7=00 F1=00 " +
                                 fpgaSize));

    Open(kWillow);
    trace = Trace([&] { SetRegion(640, 480); });
    // Here the margin is 96 columns. The centred column 3824 is first lowered to 3816, a multiple
    // of 12, which gives 0xF48 = 3912.
    EXPECT_THAT(trace, StartsWith("F1=01 F2=30 F3=00 F1=00 F1=01 F6=04 F7=00 F1=00 "
                                  "S302B=01 S3035=01 S30DD=01 S30E2=0B S3036=48 S3037=0F "
                                  "S3038=C8 S3039=11 S30E0=85 S30E1=02 S302B=00 "));
    EXPECT_THAT(trace, HasSubstr("F10=01 S302B=01 S3035=01 S30DD=01 S30E2=0B S30DE=0B S30DF=05 "
                                 "S3130=1E S3131=02 S3132=0E S3133=02 S302B=00 " +
                                 fpgaSize));
}

TEST_F(PoplarTest, AlignsTheCropAndKeepsItOnTheSensor) {
    // The column goes down to a multiple of 12 and a narrow region still gets a window of 36: 23
    // becomes 12, so 48 + 12 = 60 to 96. A place beyond the edge is pulled back until the region
    // fits: 5000 ends at 4192, the last column's end. The position is the row divided by 4, so 7
    // gives 1.
    const struct {
        uint16_t productId;
        int width, height, x, y;
        uint32_t start, end, position, cut;
    } cases[] = {{kPlain, 4144, 2822, 5000, 8, 48, 4192, 0, 0},
                 {kPlain, 640, 1410, 5000, 5000, 3552, 4192, 353, 352},
                 {kPlain, 8, 1416, 23, 7, 60, 96, 1, 351},
                 {kWillow, 8288, 5644, 0, 0, 96, 8384, 0, 0},
                 {kWillow, 16, 2, 13, 5641, 108, 144, 1410, 1410}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        Open(c.productId);
        SetRegion(c.width, c.height);
        SetStartPos(c.x, c.y);
        EXPECT_EQ(Sensor(0x3036, 2), c.start);
        EXPECT_EQ(Sensor(0x3038, 2), c.end);
        EXPECT_EQ(Sensor(0x30E0, 2), c.position);
        EXPECT_EQ(Sensor(0x30DE, 2), c.cut);
        // The next row may need another model, so this one is closed and unplugged first.
        Close();
        camera.Unplug();
    }
}

TEST_F(PoplarTest, ReadoutModeFollowsHighSpeedAndFormat) {
    // On the Apex model high speed works for 8-bit output only, and 16-bit keeps mode 0x0B. Willow
    // has a fast mode for both formats. The mode numbers are not shared: 0x06 is fast on one and
    // normal on the other.
    const struct {
        uint16_t productId;
        bool highSpeed;
        ORUImgType type;
        uint32_t mode, format, lineClocks;
    } cases[] = {{kApex, false, ORU_PIX_8BIT, 0x0B, 0x01, 852},
                 {kApex, true, ORU_PIX_8BIT, 0x06, 0x00, 729},
                 {kApex, true, ORU_PIX_16BIT, 0x0B, 0x11, 852},
                 {kWillow, false, ORU_PIX_16BIT, 0x06, 0x10, 752},
                 {kWillow, true, ORU_PIX_8BIT, 0x01, 0x00, 600},
                 {kWillow, true, ORU_PIX_16BIT, 0x01, 0x10, 600}};
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        Open(c.productId);
        SetRegion(64, 64, 1, c.type);
        SetStartPos(24, 40);
        Set(ORU_CTL_HIGHSPEEDMODE, c.highSpeed);
        EXPECT_EQ(Sensor(0x3005), c.mode);
        EXPECT_EQ(Fpga(10), c.format);
        EXPECT_EQ(Fpga(19, 2), c.lineClocks);
        // Row 40 / 4 = 10, so the start position has survived the mode switch.
        EXPECT_EQ(Sensor(0x30E0, 2), 10U);
        Close();
        camera.Unplug();
    }
}

TEST_F(PoplarTest, HighSpeedWaitsForEightBitOutput) {
    Open(kApex);
    SetRegion(64, 64, 1, ORU_PIX_16BIT);
    // The setting is remembered although nothing is sent; the change to 8-bit below brings it into
    // effect.
    EXPECT_EQ(Trace([&] { Set(ORU_CTL_HIGHSPEEDMODE, 1); }), "");
    SetRegion(64, 64);
    EXPECT_EQ(Sensor(0x3005), 0x06U);
}

TEST_F(PoplarTest, SplitsTheGainIntoStages) {
    struct Case {
        int gain;
        uint32_t mode, analogue, digital;
    };
    // The analogue code is 2048 - 2048 / 10^(g / 200), rounded down, so g = 270 gives 1956. On
    // Poplar g starts again at 0 from 120 on, when S3092 becomes 1; on Willow S3092 is 1 from gain
    // 0. Beyond the highest code each digital step adds 60: 391 is one step plus g = 211, or 1867.
    // Three steps are the limit, so 900 gives no more than 570 would.
    const auto check = [&](uint16_t productId, std::initializer_list<Case> cases) {
        Open(productId);
        for (const Case& c : cases) {
            Set(ORU_CTL_GAIN, c.gain);
            EXPECT_EQ(Sensor(0x3092), c.mode) << c.gain;
            EXPECT_EQ(Sensor(0x300A, 2), c.analogue) << c.gain;
            EXPECT_EQ(Sensor(0x3012), c.digital) << c.gain;
        }
    };
    check(kPlain, {{119, 0, 1527, 0},
                   {120, 1, 0, 0},
                   {390, 1, 1956, 0},
                   {391, 1, 1867, 1},
                   {900, 1, 1956, 3}});
    check(kWillow, {{0, 1, 0, 0}, {270, 1, 1956, 0}, {271, 1, 1867, 1}, {450, 1, 1956, 3}});
}

TEST_F(PoplarTest, FitsTheLineOrTheOutputRateToTheLink) {
    // The sensor counts the same line in a faster clock, 3.6 times the FPGA's: 1039 x 3.6 = 3740.
    // The two registers have to change together, or the chips would disagree on the line's length.
    const struct {
        uint16_t productId;
        bool usb3;
        ORUImgType type;
        int bandwidth;
        uint32_t lineClocks, sensorClocks, divider;
    } cases[] = {{kPlain, true, ORU_PIX_8BIT, 40, 1039, 3740, 0},
                 {kPlain, false, ORU_PIX_8BIT, 80, 4757, 17125, 0},
                 {kPlain, false, ORU_PIX_16BIT, 40, 12687, 45673, 0},
                 {kApex, true, ORU_PIX_8BIT, 80, 852, 3067, 67},
                 {kApex, false, ORU_PIX_8BIT, 80, 852, 3067, 2702},
                 {kWillow, true, ORU_PIX_8BIT, 80, 752, 2707, 74}};
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        Open({.productId = c.productId, .usb3 = c.usb3});
        SetRegion(Property().iMaxWidth, Property().iMaxHeight, 1, c.type);
        Set(ORU_CTL_BANDWIDTH, c.bandwidth);
        EXPECT_EQ(Fpga(19, 2), c.lineClocks);
        EXPECT_EQ(Sensor(0x3084, 2), c.sensorClocks);
        EXPECT_EQ(Fpga(36, 2), c.divider);
        Close();
        camera.Unplug();
    }
}

TEST_F(PoplarTest, ProgramsTheShutter) {
    struct Case {
        int us;
        uint32_t frameLines, start, blanking;
    };
    const auto check = [&](const sim::Options& options, std::initializer_list<Case> cases) {
        Open(options);
        for (const Case& c : cases) {
            Set(ORU_CTL_EXPOSURE, c.us);
            EXPECT_EQ(Fpga(16, 3), c.frameLines) << c.us;
            EXPECT_EQ(Sensor(0x302C, 2), c.start) << c.us;
            EXPECT_EQ(Sensor(0x332C, 2), c.blanking) << c.us;
        }
    };
    // The exposure is the frame's lines less the start: 1444 - 1210 = 234 lines of 42.6 us for 10
    // ms. From 60,506 us on the start stays at 5 and the frame grows, so 2 s needs 46,948 + 5
    // lines. There the blanking is the frame less 1466. The last row shows both limits.
    check({.productId = kPlain}, {{32, 1444, 1443, 255},
                                  {10'000, 1444, 1210, 255},
                                  {60'505, 1444, 25, 255},
                                  {60'506, 1425, 5, 255},
                                  {2'000'000, 46953, 5, 45487},
                                  {2'000'000'000, 0xFFFFF, 5, 0xFFFE}});
    // On the slow link the plain camera changes over at 1.5 s. The frame stays at 6311 lines and
    // only the blanking jumps, to 6311 - 1466 = 4845.
    check({.productId = kPlain, .usb3 = false},
          {{1'499'999, 6311, 5, 255}, {1'500'000, 6311, 5, 4845}});
    check({.productId = kWillow}, {{10'000, 5840, 5575, 255}, {2'000'000, 6096, 15, 390}});
}

TEST_F(PoplarTest, EntersAndLeavesLongExposureMode) {
    for (const bool usb3 : {true, false}) {
        Open({.productId = kApex, .usb3 = usb3});
        // The frame keeps its 0x5A4 = 1444 lines, and the blanking goes to its highest value,
        // 0xFFFE.
        EXPECT_EQ(Trace([&] { Set(ORU_CTL_EXPOSURE, 1'000'000); }),
                  "F0=B0 F0=F0 F1=01 F16=A4 F17=05 F18=00 F1=00 S302B=01 S302C=19 S302D=00 "
                  "S332C=FE S332D=FF S334A=FE S334B=FF S35B6=FE S35B7=FF S35B8=F9 S35B9=FF "
                  "S36BC=FE S36BD=FF S302B=00 ");
        // On USB 3 both long-exposure bits of F0 are cleared, bit 6 first. On USB 2 bit 6 stays
        // set and only bit 7 goes, which leaves 0x70.
        EXPECT_THAT(Trace([&] { Set(ORU_CTL_EXPOSURE, 1000); }),
                    StartsWith(usb3 ? "F0=B0 F0=30 " : "F0=F0 F0=70 "));
        // A normal frame must still come through after the mode has been left.
        SetRegion(64, 64);
        EXPECT_TRUE(PatternFrameOf(SingleExposure()));
    }
}

TEST_F(PoplarTest, RestsTheSensorDuringALongExposure) {
    const auto expose = [&](const sim::Options& options, int us) {
        Open(options);
        SetRegion(64, 64);
        Set(ORU_CTL_EXPOSURE, us);
        return CaptureTrace([&] { SingleExposure(); });
    };
    // Bit 7 of FPGA register 25 is the fan of an idle cooler.
    EXPECT_EQ(expose({.productId = kWillow, .usb3 = false}, 1'500'000),
              "CAA F0=F0 S3000=01 CA9 S3033=10 S303C=02 S3000=12 S310B=00 +15 "
              "S3000=02 S35E5=9A S3000=00 +10 S3033=10 +50 F0=E0 "
              "F11=01 +50 S3001=10 +50 S3111=01 +50 F25=81 +800 F11=11 +200 "
              "F25=80 +200 S3111=00 +50 F11=01 F11=00 F0=F0 S3000=01 CAA ");
    // At 1 s the plain camera rests without the F11=11 step. The three waits of 50 ms before
    // F25=01 count too: 150 + 600 + 200 + 50 = 1000.
    EXPECT_THAT(expose({.productId = kPlain}, 1'000'000),
                HasSubstr("F25=01 +600 F25=00 +200 S3111=00 +50 F11=01 F11=00 "));

    const std::string slowLink = expose({.productId = kPlain, .usb3 = false}, 2'000'000);
    // On the slow link F11 goes straight to 00, without the F11=01 that comes before it on USB 3.
    EXPECT_THAT(slowLink, HasSubstr("F25=01 +1600 F25=00 +200 S3111=00 +50 F11=00 F0="));
}

TEST_F(PoplarTest, WakesTheSensorWhenALongExposureIsStopped) {
    Open(kPlain);
    SetRegion(64, 64);
    // 2000 s, so the exposure cannot end by itself during the test.
    Set(ORU_CTL_EXPOSURE, 2'000'000'000);
    const std::string trace = CaptureTrace([&] {
        ASSERT_EQ(ORUStartExposure(id), ORU_RC_OK);
        // Bit 4 of F11 is set in the middle of the rest, so the stop arrives while the sensor is
        // asleep.
        ASSERT_TRUE(WaitUntil([&] { return (Fpga(11) & 0x10) != 0; }));
        ASSERT_EQ(ORUStopExposure(id), ORU_RC_OK);
    });
    // The closing steps and their waits are those of an exposure that ran to its end.
    EXPECT_THAT(trace, EndsWith("F25=00 +200 S3111=00 +50 F11=01 F11=00 F0=F0 S3000=01 CAA "));
    EXPECT_EQ(ExposureResult(), ORU_SNAP_DONE);
}

TEST_F(PoplarTest, ALostLongExposureResetsThePortUnlessItCanBeReloaded) {
    // The plain camera cannot send the frame again, so it reports an error and resets the port
    // once. The Apex model reloads the frame and ends normally without a reset.
    for (const auto& [productId, status, resets] :
         {std::tuple{kPlain, ORU_SNAP_ERROR, 1}, {kApex, ORU_SNAP_DONE, 0}}) {
        Open(productId);
        SetRegion(64, 64);
        Set(ORU_CTL_EXPOSURE, 2'000'000);
        camera.Inject(sim::Fault::kShort);
        ASSERT_EQ(ORUStartExposure(id), ORU_RC_OK);
        EXPECT_EQ(ExposureResult(), status);
        EXPECT_EQ(camera.Count().portResets, resets);
        // Whichever way the loss was handled, the next exposure has to succeed.
        EXPECT_TRUE(PatternFrameOf(SingleExposure()));
    }
}

}  // namespace
}  // namespace oru::test

// The Quince, Sumac, Teak and Walnut sensors.
#include "support/camera_test.h"

namespace oru::test {
namespace {

using testing::EndsWith;
using testing::HasSubstr;
using testing::StartsWith;

constexpr uint16_t kQuince = pid::kQuinceColor;
constexpr uint16_t kQuinceApex = pid::kQuinceColorApex;
constexpr uint16_t kSumac = pid::kSumacColor;
constexpr uint16_t kSumacApex = pid::kSumacColorApex;
// Teak appears here only as its Apex model. Its cases therefore show F10 without the 0x40 that the
// plain models set, and a link divider in place of a longer line.
constexpr uint16_t kTeak = pid::kTeakColorApex;
constexpr uint16_t kWalnut = pid::kWalnutColor;
constexpr uint16_t kWalnutApex = pid::kWalnutColorApex;

using QuinceTest = CameraTest;

// In a trace, S is a sensor register write, F an FPGA register write with a decimal number, and +
// a wait in milliseconds; register values are hexadecimal. Writes to the sensor are grouped
// between S3001=01 and S3001=00, and many FPGA ones between F1=01 and F1=00, so a value that spans
// several registers is changed inside one group.
TEST_F(QuinceTest, StartsUpInOrder) {
    const struct {
        uint16_t productId;
        const char *powerUp, *offsetAndMode;
    } cases[] = {
        {kQuince,
         "S3E04=0E +20 S3000=00 +20 S3002=01 S3018=04 S3050=01 S341C=47 S341D=00 S319D=01 S3001=00 "
         "F0=00 +20 CAF F0=20 F0=30 F10=40 F10=41 F1=01 F12=80 ",
         "S3001=01 S3302=01 S3303=00 S3001=00 "
         "S3001=01 S3018=04 S3050=01 S341C=47 S341D=00 S319D=01 F10=41 S3001=00 "},
        {kSumacApex, "S3A28=2F S3000=00 S3002=01 S3018=04 S3050=01 S319D=01 S3001=00 F0=00 ",
         "S3001=01 S3302=01 S3303=00 S3001=00 S3001=01 S3018=04 F10=01 S3050=01 S319D=01 "
         "S3001=00 "},
        {kTeak,
         "S3921=0E S3002=01 S301C=04 S3020=00 S3021=00 S3022=02 S3031=01 S3032=01 S3001=00 F0=00 ",
         "S3001=01 S30DC=01 S30DD=00 S3001=00 "
         "S3001=01 S301C=04 S3020=01 S3021=01 S3022=02 S3031=00 S3032=01 F10=01 S3001=00 "},
        {kWalnut,
         "S3921=0E S3002=01 S301C=04 S3020=00 S3021=00 S3022=00 S3031=01 S3032=01 S3001=00 F0=00 ",
         "S3001=01 S30DC=01 S30DD=00 S3001=00 "
         "S3001=01 S301C=04 S3020=00 S3021=00 S3022=00 F10=41 S3031=01 S3032=01 S3001=00 "}};
    for (const auto& c : cases) {
        Plug(c.productId);
        Connect();
        const std::string trace = Trace([&] { Init(); });
        // HasSubstr wants the fragment without gaps: a write added or moved inside it fails the
        // test, while writes before and after it are free.
        EXPECT_THAT(trace, HasSubstr(c.powerUp));
        EXPECT_THAT(trace, HasSubstr(c.offsetAndMode));
        EXPECT_THAT(trace, HasSubstr("S3001=00 F0=30 S3000=01 "));
    }
}

TEST_F(QuinceTest, FailedBufferTestFailsInitialisation) {
    // EndsWith also proves that initialisation stops there: after the failed test nothing more may
    // be written to the sensor or the FPGA.
    Plug({.productId = kTeak, .ddrTestFails = true});
    Connect();
    EXPECT_THAT(Trace([&] { EXPECT_EQ(ORUInitCamera(id), ORU_RC_FAILED); }),
                EndsWith("F24=80 +20 "));
}

// Values are split low byte first, so F8=E0 F9=01 is 480 rows and F4=80 F5=02 is 640 columns. F64
// to F66 hold 0x012C00 = 76800, the 640 x 480 bytes of the frame divided by 4; Sumac has no such
// write. Quince centres the window and rounds the start down: (3840 - 640) / 2 = 1600 becomes
// 0x063C = 1596, a multiple of 12. Teak stays at 0, and its width register holds 0x0500 = 1280,
// twice the columns asked for.
TEST_F(QuinceTest, ProgramsANewWindow) {
    const struct {
        uint16_t productId;
        std::string trace;
    } cases[] = {
        {kQuince,
         "F1=01 F2=08 F3=00 F1=00 F1=01 F6=00 F7=00 F1=00 "
         "S3001=01 S3018=04 S302C=3C S302D=06 S3074=48 S3075=03 S308E=49 S308F=03 "
         "S30CE=64 S30CF=00 S30C6=12 S30C7=00 S30D8=D8 S30D9=07 S3001=00 "
         "F10=41 F1=01 F64=00 F65=2C F66=01 F67=00 F1=00 "
         "S3001=01 S302E=A0 S302F=02 S3076=E0 S3077=01 S3090=E0 S3091=01 S3308=E0 S3309=01 "
         "S30D8=D8 S30D9=07 S3001=00 "},
        {kSumac,
         "F1=01 F2=00 F3=00 F1=00 F1=01 F6=0A F7=00 F1=00 "
         "S3001=01 S3018=04 S302C=20 S302D=04 S3074=44 S3075=02 S3001=00 "
         "F10=41 S3001=01 S302E=80 S302F=02 S3076=F6 S3077=01 S3001=00 "},
        {kTeak,
         "F1=01 F2=00 F3=00 F1=00 F1=01 F6=0C F7=00 F1=00 "
         "S3001=01 S301C=04 S303C=00 S303D=00 S3044=00 S3045=00 S3001=00 "
         "F10=01 F1=01 F64=00 F65=2C F66=01 F67=00 F1=00 "
         "S3001=01 S303E=00 S303F=05 S3046=F0 S3047=03 S3001=00 "},
        {kWalnut,
         "F1=01 F2=00 F3=00 F1=00 F1=01 F6=16 F7=00 F1=00 "
         "S3001=01 S301C=04 S303C=4C S303D=06 S3044=52 S3045=03 S3001=00 "
         "F10=41 F1=01 F64=00 F65=2C F66=01 F67=00 F1=00 "
         "S3001=01 S303E=80 S303F=02 S3046=F6 S3047=01 S3001=00 "}};
    for (const auto& c : cases) {
        Open(c.productId);
        EXPECT_THAT(Trace([&] { SetRegion(640, 480); }),
                    StartsWith(c.trace + "F1=01 F8=E0 F9=01 F1=00 F1=01 F4=80 F5=02 F1=00 "));
    }
}

// The 9000 cases are pulled back until the window fits: on Walnut 2864 + 1000 = 3864 columns and
// 1678 + 502 = 2180 rows. Teak's registers count twice the position, so 13 is rounded down to 12
// and written as 24, and 1840 means column 920, which leaves room for 1000 of 1920. Quince has a
// lowest start as well, 48 and 176, even when 0 is asked for.
TEST_F(QuinceTest, AlignsTheStartAndKeepsItOnTheSensor) {
    struct Move {
        int x, y;
        uint32_t sensorX, sensorY;
    };
    const auto check = [&](uint16_t productId, int regX, int regY,
                           std::initializer_list<Move> moves) {
        Open(productId);
        SetRegion(1000, 502);
        for (const Move& move : moves) {
            SetStartPos(move.x, move.y);
            EXPECT_EQ(Sensor(regX, 2), move.sensorX) << productId << " at " << move.x;
            EXPECT_EQ(Sensor(regY, 2), move.sensorY) << productId << " at " << move.y;
        }
    };
    check(kQuince, 0x302C, 0x3074,
          {{0, 0, 48, 176}, {100, 303, 96, 300}, {9000, 9000, 2832, 1656}});
    check(kSumac, 0x302C, 0x3074, {{13, 7, 48, 64}, {9000, 9000, 1716, 1076}});
    check(kTeak, 0x303C, 0x3044, {{13, 7, 24, 12}, {9000, 9000, 1840, 1156}});
    check(kWalnut, 0x303C, 0x3044, {{13, 7, 12, 6}, {9000, 9000, 2864, 1678}});
}

TEST_F(QuinceTest, TeakKeepsAStartThatStillFits) {
    Open(kTeak);
    SetRegion(640, 480);
    SetStartPos(600, 400);
    // Column 600 plus 800 is within 1920, so the start is kept and the doubled register reads
    // 1200.
    SetRegion(800, 600);
    EXPECT_EQ(Sensor(0x303C, 2), 1200U);
    // The check uses 600 + 720 = 1320, but at bin 2 the window covers 1440 columns. The start
    // therefore becomes 1920 - 1440 = 480, written as 960.
    SetRegion(720, 300, 2);  // fits by its binned width, and is moved back
    EXPECT_EQ(Sensor(0x303C, 2), 960U);
    // Now 480 + 1680 exceeds 1920, so the window is centred on both axes, although the rows alone
    // would still fit: (1920 - 1680) / 2 = 120 and (1080 - 600) / 2 = 240, both doubled in the
    // registers.
    SetRegion(1680, 600);
    EXPECT_EQ(Sensor(0x303C, 2), 240U);
    EXPECT_EQ(Sensor(0x3044, 2), 480U);
}

// High speed clears the sensor's depth registers, which start-up sets to 1, and brings the line
// down to 176 clocks from the 213 of normal speed at full bandwidth. The start of 120 must survive
// the mode being programmed again.
TEST_F(QuinceTest, HighSpeedShortensTheLine) {
    Open(kQuinceApex);
    SetRegion(64, 64, 1, ORU_PIX_16BIT);
    SetStartPos(120, 400);
    EXPECT_THAT(Trace([&] { Set(ORU_CTL_HIGHSPEEDMODE, 1); }),
                StartsWith("S3001=01 S3018=04 S3050=00 S341C=FF S341D=01 S319D=00 F10=10 "));
    EXPECT_EQ(Fpga(19, 2), 176U);
    EXPECT_EQ(Sensor(0x302C, 2), 120U);

    // These do not offer the control, and honour the flag from the next change of format on.
    for (const auto& [productId, reg, lineClocks] :
         {std::tuple{kSumacApex, 0x319D, 202U}, {kWalnutApex, 0x3032, 155U}}) {
        Open(productId);
        EXPECT_EQ(Trace([&] { Set(ORU_CTL_HIGHSPEEDMODE, 1); }), "");
        SetRegion(64, 64, 1, ORU_PIX_16BIT);
        EXPECT_EQ(Sensor(reg), 0U);
        EXPECT_EQ(Fpga(10), 0x10U);
        EXPECT_EQ(Fpga(19, 2), lineClocks);
    }
}

TEST_F(QuinceTest, WalnutBinsInTheSensorAtBinsTwoAndFour) {
    Open(kWalnutApex);
    Set(ORU_CTL_EXPOSURE, 1000);
    EXPECT_EQ(Trace([&] { Set(ORU_CTL_HARDWAREBIN, 1); }), "");
    // At bin 4 the sensor bins by two and the rest is left to software, so 1920 x 1080 arrives for
    // an image of 960 x 540. Bin 3 is read unbinned, 2880 x 1620, in mode 4.
    const struct {
        int bin;
        uint32_t mode, columns, rows, sensorRows, firstRow, frameLines, start;
    } cases[] = {{2, 5, 960, 540, 1104, 12, 1136, 1001},
                 {3, 4, 2880, 1620, 1642, 22, 1676, 1606},
                 {4, 5, 1920, 1080, 1104, 12, 1136, 1001}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bin);
        SetRegion(960, 540, c.bin);
        EXPECT_EQ(Sensor(0x301C), c.mode);
        EXPECT_EQ(Sensor(0x303E, 2), c.columns);
        EXPECT_EQ(Fpga(8, 2), c.rows);
        EXPECT_EQ(Sensor(0x3046, 2), c.sensorRows);
        EXPECT_EQ(Fpga(6, 2), c.firstRow);
        EXPECT_EQ(Sensor(0x3024, 3), c.frameLines);
        EXPECT_EQ(Sensor(0x3050, 3), c.start);
    }

    // With the sensor binning, a width of 100 is refused and 104, a multiple of 8, is taken. The
    // rule holds from both sides: the format is rejected while the control is on, and the control
    // fails while such a format is set.
    EXPECT_EQ(ORUSetROIFormat(id, 100, 64, 2, ORU_PIX_8BIT), ORU_RC_ROI_REJECTED);
    Set(ORU_CTL_HARDWAREBIN, 0);
    // The rejected format left bin 4 in place, so with software binning alone the full 960 x 4
    // columns are read.
    EXPECT_EQ(Fpga(4, 2), 3840U);
    SetRegion(100, 64, 2);
    EXPECT_EQ(ORUSetControlValue(id, ORU_CTL_HARDWAREBIN, 1, 0), ORU_RC_FAILED);
    SetRegion(104, 64, 2);
    EXPECT_THAT(
        Trace([&] { Set(ORU_CTL_HARDWAREBIN, 1); }),
        StartsWith(
            "S3001=01 S301C=05 S3020=01 S3021=01 S3022=01 S3031=00 S3032=01 F10=01 S3001=00 "));
}

// The gain register takes a third of the control value, rounded down: 601 gives 200 = C8. Sumac,
// Teak and Walnut switch a second register at 80 and count from there, so 79 gives 26 = 1A with
// 00, and 720 gives (720 - 80) / 3 = 213 = D5 with 01. Quince limits the offset, and 150 is
// written as 100 = 64.
TEST_F(QuinceTest, WritesGainAndOffsetInAHold) {
    const struct {
        uint16_t productId;
        ORUControlID control;
        int value;
        std::string writes;
    } cases[] = {{kQuince, ORU_CTL_GAIN, 601, "S30E8=C8 S30E9=00 "},
                 {kSumac, ORU_CTL_GAIN, 720, "S3019=01 S30E8=D5 S30E9=00 "},
                 {kSumacApex, ORU_CTL_GAIN, 79, "S3019=00 S30E8=1A S30E9=00 "},
                 {kTeak, ORU_CTL_GAIN, 79, "S3034=00 S3084=1A S3085=00 "},
                 {kTeak, ORU_CTL_GAIN, 720, "S3034=01 S3084=D5 S3085=00 "},
                 {kWalnut, ORU_CTL_GAIN, 80, "S3034=01 S3084=00 S3085=00 "},
                 {kQuince, ORU_CTL_OFFSET, 150, "S3302=64 S3303=00 "},
                 {kSumacApex, ORU_CTL_OFFSET, 200, "S3302=C8 S3303=00 "},
                 {kTeak, ORU_CTL_OFFSET, 150, "S30DC=96 S30DD=00 "},
                 {kWalnutApex, ORU_CTL_OFFSET, 7, "S30DC=07 S30DD=00 "}};
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        Open(c.productId);
        EXPECT_EQ(Trace([&] { Set(c.control, c.value); }), "S3001=01 " + c.writes + "S3001=00 ");
    }
}

// The plain models slow down by stretching the line, 213 to 491 clocks on Quince between 100 and
// 40 percent, and keep the divider at 0; the Apex models set the divider. The sensor counts the
// same line in a faster clock, 1.85625 times the FPGA's value rounded down: 213 gives 395.
TEST_F(QuinceTest, FitsTheLineOrTheOutputRateToTheLink) {
    const struct {
        uint16_t productId;
        bool usb3;
        int bandwidth, reg;
        uint32_t lineClocks, sensorClocks, divider;
    } cases[] = {{kQuince, true, 100, 0x3034, 213, 395, 0},
                 {kQuince, true, 40, 0x3034, 491, 911, 0},
                 {kQuince, false, 100, 0x3034, 1729, 3209, 0},
                 {kQuinceApex, true, 100, 0x3034, 213, 395, 12},
                 {kSumacApex, false, 80, 0x3034, 404, 749, 2702},
                 {kTeak, true, 100, 0x3028, 155, 287, 12},
                 {kWalnut, false, 80, 0x3028, 2176, 4039, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        Open({.productId = c.productId, .usb3 = c.usb3});
        Set(ORU_CTL_BANDWIDTH, c.bandwidth);
        EXPECT_EQ(Fpga(19, 2), c.lineClocks);
        EXPECT_EQ(Sensor(c.reg, 2), c.sensorClocks);
        EXPECT_EQ(Fpga(36, 2), c.divider);
    }
}

// The two sensors divide the link's rate by the frame's size in different steps, and at some sizes
// that decides the last clock of the line.
TEST_F(QuinceTest, FitsTheLineOfAWindowToTheLinkInTheSensorsOwnSteps) {
    const struct {
        uint16_t productId;
        int reg;
        uint32_t lineClocks, sensorClocks;
    } cases[] = {{kQuince, 0x3034, 445, 826}, {kWalnut, 0x3028, 444, 824}};
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        Open(c.productId);
        SetRegion(3840, 1048);
        Set(ORU_CTL_BANDWIDTH, 43);
        EXPECT_EQ(Fpga(19, 2), c.lineClocks);
        EXPECT_EQ(Sensor(c.reg, 2), c.sensorClocks);
    }
}

// The exposure runs from the start line to the end of the frame. The start cannot go below 6, so a
// longer exposure lengthens the frame: 23,700 us needs 2225 lines and gets 2225 + 6 = 2231. The
// frame length stops at 24 bits. From one second on, the Apex models get a short frame here
// instead, as 2887 lines on Walnut Apex against 322586 for five seconds on the plain one.
TEST_F(QuinceTest, ProgramsTheShutter) {
    struct Case {
        int us;
        uint32_t frameLines, start;
    };
    const auto check = [&](uint16_t productId, int regLines, int regStart,
                           std::initializer_list<Case> cases) {
        Open(productId);
        for (const Case& c : cases) {
            Set(ORU_CTL_EXPOSURE, c.us);
            EXPECT_EQ(Fpga(16, 3), c.frameLines) << c.us;
            EXPECT_EQ(Sensor(regLines, 3), c.frameLines) << c.us;
            EXPECT_EQ(Sensor(regStart, 3), c.start) << c.us;
        }
    };
    check(kQuince, 0x3030, 0x3058,
          {{32, 2216, 2207}, {23'600, 2216, 6}, {23'700, 2231, 6}, {2'000'000'000, 0xFFFFFF, 6}});
    check(kQuinceApex, 0x3030, 0x3058, {{1'000'000, 3160, 6}});
    check(kSumacApex, 0x3030, 0x3058, {{10'000, 1576, 1075}, {1'000'000, 2077, 6}});
    check(kWalnut, 0x3024, 0x3050, {{5'000'000, 322586, 6}});
    check(kWalnutApex, 0x3024, 0x3050, {{10'000, 2236, 1585}, {1'000'000, 2887, 6}});
}

// The lowest start, 6, is written doubled as 0C, and no frame length goes to the sensor; F16 to
// F18 carry it. Two seconds set the top two bits of F0 one at a time, 30 to 70 to F0, and the
// short exposure clears them in the reverse order.
TEST_F(QuinceTest, TeakDoublesTheShutterAndLeavesTheFrameLengthToTheFpga) {
    Open(kTeak);
    EXPECT_EQ(Trace([&] { Set(ORU_CTL_EXPOSURE, 2'000'000); }),
              "F0=70 F0=F0 F1=01 F16=DA F17=0D F18=00 F1=00 "
              "S3001=01 S3050=0C S3051=00 S3052=00 S3001=00 ");
    EXPECT_EQ(Trace([&] { Set(ORU_CTL_EXPOSURE, 10'000); }),
              "F0=70 F0=30 F1=01 F16=C4 F17=08 F18=00 F1=00 "
              "S3001=01 S3050=AE S3051=03 S3052=00 S3001=00 ");
}

// The waits after the first F11=01 add up to the exposure: 600 + 200 + 4000 + 200 = 5000 ms for
// Sumac. In the cases above one second, bit 0 of register 25 is set after 600 ms and cleared 200
// ms before the end.
TEST_F(QuinceTest, TimesALongExposure) {
    const struct {
        uint16_t productId;
        bool usb3;
        int us;
        std::string bulk;  // bit 7 of FPGA register 25 is the fan of an idle cooler
    } cases[] = {{kQuince, true, 1'000'000, "+800 F25=00 "},
                 {kSumacApex, true, 5'000'000, "+600 F25=81 +200 F11=11 +4000 F25=80 "},
                 {kWalnut, false, 1'200'000, "+600 F25=01 +200 F11=11 +200 F25=00 "},
                 {kTeak, true, 1'200'000, "+600 F25=81 +400 F25=80 "}};
    for (const auto& c : cases) {
        Open({.productId = c.productId, .usb3 = c.usb3});
        SetRegion(64, 64);
        Set(ORU_CTL_EXPOSURE, c.us);
        EXPECT_EQ(CaptureTrace([&] { SingleExposure(); }),
                  "CAA F0=F0 S3000=01 CA9 S3004=00 S3000=00 +30 F0=E0 +25 F11=01 " + c.bulk +
                      "+200 F11=01 F11=00 F0=F0 S3000=01 CAA ");
    }
}

}  // namespace
}  // namespace oru::test

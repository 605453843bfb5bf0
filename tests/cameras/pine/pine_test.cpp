#include "support/camera_test.h"

namespace oru::test {
namespace {

using testing::EndsWith;
using testing::HasSubstr;
using testing::StartsWith;

using PineTest = CameraTest;

TEST_F(PineTest, StartsUpInOrder) {
    Plug(pid::kPineMono);
    Connect();
    const std::string trace = Trace([&] { Init(); });

    EXPECT_THAT(trace, HasSubstr("S3003=01 +20 S300E=00 S300F=00 "));
    EXPECT_THAT(trace, HasSubstr("S33B3=04 S305C=20 S305D=00 S305E=20 S305F=00 S3046=F1 S3005=01 "
                                 "S303A=08 S3007=40 F0=00 +20 CAF S3002=01 S304B=00 F0=20 F0=30 "
                                 "F10=40 F10=41 F10=41 F1=01 F12=80 F13=80 F14=80 F15=80 F1=00 "
                                 "F26=04 S300B=00 S300A=01 S3009=11 "
                                 "S3001=01 S3009=11 S3014=2E S3001=00 "));
}

TEST_F(PineTest, CooledEditionStartsUpAsItsTwinWithTheCoolerSwitchedOff) {
    const std::pair<uint16_t, uint16_t> twins[] = {{pid::kPineMono, pid::kPineMonoFrost},
                                                   {pid::kPineColor, pid::kPineColorFrost}};
    for (const auto& [plain, cooled] : twins) {
        Plug(plain);
        Connect();
        std::string expected = Trace([&] { Init(); });
        Close();
        camera.Unplug();
        // Power 0: the fan off and the weakest drive code, before the controls come back.
        const size_t cooler = expected.find("F26=04 ") + 7;
        ASSERT_NE(cooler, std::string::npos + 7);
        expected.insert(cooler, "F25=80 CB2(FF) ");

        Plug(cooled);
        Connect();
        EXPECT_EQ(Trace([&] { Init(); }), expected) << cooled;
        // A second start-up switches the fan off again, but the drive code has not changed.
        EXPECT_THAT(Trace([&] { Init(); }),
                    testing::AllOf(HasSubstr("F26=04 F25=80 "), testing::Not(HasSubstr("CB2"))));
        Close();
        camera.Unplug();
    }
}

TEST_F(PineTest, FailedBufferTestFailsInitialisation) {
    Plug({.productId = pid::kPineMonoApex, .ddrTestFails = true});
    Connect();
    EXPECT_THAT(Trace([&] { EXPECT_EQ(ORUInitCamera(id), ORU_RC_FAILED); }),
                EndsWith("S304B=00 F24=80 +20 F24=80 +20 F24=80 +20 F24=80 +20 F24=80 +20 "));
}

TEST_F(PineTest, CentresAndAlignsTheWindow) {
    Open(pid::kPineColor);
    // 640 x 480 unbinned starts at 648, 308.
    EXPECT_THAT(Trace([&] { SetRegion(320, 240, 2, ORU_PIX_16BIT); }),
                StartsWith("S3001=01 S3040=88 S3041=02 S303C=34 S303D=01 S3001=00 "
                           "S3046=F1 S3005=01 F10=51 S3129=00 S317C=00 S31EC=0E S3006=00 "
                           "F1=01 F2=00 F3=00 F1=00 F1=01 F6=09 F7=00 F1=00 "
                           "S3042=80 S3043=02 S303E=E0 S303F=01 "
                           "F1=01 F8=E0 F9=01 F1=00 F1=01 F4=80 F5=02 F1=00 S3009=11 "));

    SetRegion(640, 480);
    const struct {
        int x, y;
        uint32_t startX, startY;
    } moves[] = {{5, 3, 4, 2}, {-8, -8, 0, 0}, {INT32_MAX, INT32_MAX, 1296, 616}};
    for (const auto& move : moves) {
        SetStartPos(move.x, move.y);
        EXPECT_EQ(Sensor(0x3040, 2), move.startX);
        EXPECT_EQ(Sensor(0x303C, 2), move.startY);
    }
}

TEST_F(PineTest, RefusedRegionsSendNothing) {
    Open(pid::kPineMono);
    const int refused[][3] = {{644, 480, 1},   {640, 481, 1},       {1944, 480, 1}, {0, 480, 1},
                              {320, 240, 3},   {640, 480, 0},       {640, 480, -1}, {8, 550, 2},
                              {640, 480, 257}, {0x40000004, 240, 2}};
    for (const auto& [width, height, bin] : refused) {
        const auto set = [&, w = width, h = height, b = bin] {
            EXPECT_EQ(ORUSetROIFormat(id, w, h, b, ORU_PIX_8BIT), ORU_RC_ROI_REJECTED) << w;
        };
        EXPECT_EQ(Trace(set), "");
    }
}

TEST_F(PineTest, GainSwitchesConversionAboveTheThreshold) {
    const struct {
        uint16_t productId;
        int gain;
        uint32_t rate, code;
    } cases[] = {{pid::kPineMono, 60, 0x01, 20},
                 {pid::kPineMono, 61, 0x11, 0},
                 {pid::kPineMono, 700, 0x11, 180},
                 {pid::kSpruceColor, 80, 0x01, 26},
                 {pid::kSpruceColor, 81, 0x11, 0}};
    for (const auto& c : cases) {
        Open(c.productId);
        Set(ORU_CTL_GAIN, c.gain);
        SetRegion(64, 64);  // the clock choice writes the same register
        EXPECT_EQ(Sensor(0x3009), c.rate) << c.gain;
        EXPECT_EQ(Sensor(0x3014), c.code) << c.gain;
    }
}

TEST_F(PineTest, FitsTheLineOrTheOutputRateToTheLink) {
    const struct {
        uint16_t productId;
        bool usb3;
        int bandwidth;
        bool highSpeed;
        uint32_t lineClocks, outputDivider;
    } cases[] = {
        {pid::kPineMono, true, 100, false, 203, 0},
        {pid::kPineMono, false, 80, false, 1021, 0},
        {pid::kPineMonoFrost, true, 100, true, 196, 0},
        {pid::kSpruceColor, true, 100, true, 245, 0},
        {pid::kPineMonoApex, true, 100, false, 218, 27},
        {pid::kPineColorApex, true, 40, true, 105, 453},
        {pid::kSpruceColorApex, false, 80, false, 218, 2702},
    };
    for (const auto& c : cases) {
        Open({.productId = c.productId, .usb3 = c.usb3});
        Set(ORU_CTL_BANDWIDTH, c.bandwidth);
        Set(ORU_CTL_HIGHSPEEDMODE, c.highSpeed);
        EXPECT_EQ(Fpga(19, 2), c.lineClocks);
        EXPECT_EQ(Fpga(36, 2), c.outputDivider);
        EXPECT_EQ(Sensor(0x3046), c.highSpeed ? 0xF0U : 0xF1U);
    }
}

TEST_F(PineTest, SwitchingTheBandwidthToAutomaticStartsAtTheHostsFigure) {
    for (const auto& [usb3, start] : {std::pair{true, 100}, {false, 80}}) {
        Open({.productId = pid::kPineMono, .usb3 = usb3});
        Set(ORU_CTL_BANDWIDTH, 30);
        EXPECT_EQ(Get(ORU_CTL_BANDWIDTH), 40);
        Set(ORU_CTL_BANDWIDTH, 55, true);
        EXPECT_EQ(Get(ORU_CTL_BANDWIDTH), start);
        Set(ORU_CTL_BANDWIDTH, 55, true);  // already automatic
        EXPECT_EQ(Get(ORU_CTL_BANDWIDTH), 55);
        Close();
    }
}

TEST_F(PineTest, ProgramsTheShutter) {
    const struct {
        uint16_t productId;
        int us;
        uint32_t frameLines, startLine, fpgaExposure;
        bool isLong;
    } cases[] = {
        {pid::kPineMono, 32, 1114, 1111, 0, false},
        {pid::kPineMono, 10'000, 1114, 199, 0, false},
        {pid::kPineMono, 20'000, 1829, 1, 0, false},
        {pid::kPineMono, 1'000'000, 91'439, 1, 0, true},  // lines of 203 / 18.562 µs
        {pid::kPineMono, 2'000'000'000, 0xFFFFFF, 1, 0, true},
        {pid::kPineMonoApex, 10'000, 1114, 196, 10'109, false},
        {pid::kPineMonoApex, 2'000'000, 1114, 1, 2'000'109, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.us);
        Open(c.productId);
        Set(ORU_CTL_EXPOSURE, c.us);
        EXPECT_EQ(Fpga(16, 3), c.frameLines);
        EXPECT_EQ(Sensor(0x3020, 3), c.startLine);
        EXPECT_EQ(Fpga(44, 4), c.fpgaExposure);
        EXPECT_EQ(Fpga(0) & 0xC0, c.isLong ? 0xC0U : 0U);
        EXPECT_EQ(Fpga(40) & 0x02, c.isLong ? 0x02U : 0U);
    }
}

TEST_F(PineTest, TimesALongExposureInWholeSteps) {
    Open(pid::kPineMono);
    SetRegion(64, 64);
    Set(ORU_CTL_EXPOSURE, 1'500'000);
    EXPECT_EQ(CaptureTrace([&] { SingleExposure(); }),
              "CAA F0=F0 S3000=01 CA9 S3000=00 +50 F0=E0 F11=01 +1400 F11=00 "
              "F0=F0 S3000=01 CAA ");
}

TEST_F(PineTest, EdgeTriggerLetsTheFpgaTimeWhatOutlastsAFrame) {
    Open(pid::kPineMono);
    Set(ORU_CTL_EXPOSURE, 2'000'000);
    ASSERT_EQ(ORUSetCameraMode(id, ORU_CAPMODE_EXT_EDGE), ORU_RC_OK);
    Set(ORU_CTL_EXPOSURE, 20'000);
    EXPECT_EQ(Fpga(16, 3), 1114U);
    EXPECT_EQ(Fpga(40) & 0x02, 0x02U);

    StartVideo();
    EXPECT_EQ(ORUSetControlValue(id, ORU_CTL_EXPOSURE, 5000, 0), ORU_RC_FAILED);
}

}  // namespace
}  // namespace oru::test

/*
 * Covers the Elm cameras, whose Fx2 and Fx3 editions differ in start-up, window rules, clock and
 * recovery. A test opens one edition or several in turn, sets controls through the exported
 * functions, and compares the traced requests or the sensor registers with fixed values. Tests of
 * automatic controls and lost frames instead start video and poll, because there the change comes
 * from the running capture and not from the call.
 */
#include "support/camera_test.h"

namespace oru::test {
namespace {

using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::StartsWith;

using ElmTest = CameraTest;

TEST_F(ElmTest, Fx2StartsUpInOrderWithoutASequencerProgram) {
    Plug(pid::kElmMono);
    Connect();
    const std::string trace = Trace([&] { Init(); }, Reads::kShown);
    EXPECT_THAT(trace, StartsWith("CA4 CAB CAA W301A=0001 +100 W3088=8000 W309E=0000 "));
    // This stretch and the next are searched for separately, so their order relative to each other
    // isn't checked, only the order within them.
    EXPECT_THAT(trace, HasSubstr("W30BA=0008 W301A=10DC +250 W301A=10D8 W3012=000A W302C=0001 "));
    EXPECT_THAT(trace, HasSubstr("W3100=0000 w30B2 W301E=0000 W3012=03E7 W301A=10DA +66 W302C=0001 "
                                 "W302A=0008 W302E=0006 W3030=0019 +10 W301A=10DC "
                                 "W300C=056E W3012=0251 W3012=0251 W300C=056E W3012=0251 "
                                 "W30B0=1330 W305E=0024 W3012=0251 W3002=0002 "));
}

TEST_F(ElmTest, Fx3StartsUpInOrder) {
    Plug({.productId = pid::kElmColorPico, .usb3 = false});
    Connect();
    EXPECT_THAT(Trace([&] { Init(); }),
                HasSubstr("W3012=000A W30B0=5300 +100 W3064=1802 W31E0=0003 W30B4=0011 W3100=0000 "
                          "W305A=0022 W3058=003E W301E=0000 W3012=015B W301A=10DA +28 W302C=0001 "
                          "W302A=0004 W302E=0006 W3030=0029 +10 W301A=10DC W300C=056E W3012=019C "
                          "W300C=056E W3012=019C W30B0=1330 W3056=0024 W305C=0024 W305A=0022 "
                          "W3058=003E W3012=019C W3002=0002 W3004=0000 W3006=03C1 W3008=04FF CAB "
                          "CB5(0,19) W300C=056E W3012=019C W300A=03DA "));
    EXPECT_EQ(Get(ORU_CTL_BANDWIDTH), 86);
}

TEST_F(ElmTest, EachControllerHasItsOwnRuleForTheWindow) {
    Open(pid::kElmColor);
    // 104 x 100 is 10'400 pixels, no multiple of 1024, while 100 x 256 is 25 x 1024. The Brisk
    // edition decides the other way round: there 104, a multiple of 8, is accepted and 100 is not.
    EXPECT_EQ(ORUSetROIFormat(id, 104, 100, 1, ORU_PIX_8BIT), ORU_RC_ROI_REJECTED);
    SetRegion(100, 256);
    Open(pid::kElmColorBrisk);
    EXPECT_EQ(ORUSetROIFormat(id, 100, 256, 1, ORU_PIX_8BIT), ORU_RC_ROI_REJECTED);
    SetRegion(104, 100);

    SetRegion(320, 240);
    StartVideo();
    // Column 1001 would put 320 pixels past the edge, so it is held at 1280 - 320 = 960 = 0x03C0.
    // Row 3 is rounded down to 2 and then shifted by the 2 rows at which the full window starts
    // too, giving 4. The writes sit between 10D8 and 10DC in 0x301A.
    EXPECT_EQ(Trace([&] { SetStartPos(1001, 3); }),
              "W301A=10D8 W3002=0004 W3004=03C0 W3006=00F3 W3008=04FF W301A=10DC ");
}

TEST_F(ElmTest, GainRunsThroughFourBands) {
    // Going up a band doubles the gain, so the code falls back: 62 at gain 15 is followed by 32 in
    // the next band. Past the last band change only the codes grow, and the mono camera goes
    // further than the colour one, 248 against 136 at gain 100, where blue already needs 234.
    const struct {
        int gain;
        uint32_t band, mono, green, red, blue;
    } cases[] = {
        {0, 0x1300, 32, 32, 30, 55},       {15, 0x1300, 62, 62, 58, 107},
        {16, 0x1310, 32, 32, 30, 55},      {40, 0x1320, 48, 48, 45, 82},
        {63, 0x1330, 62, 62, 58, 107},     {70, 0x1330, 88, 76, 71, 131},
        {100, 0x1330, 248, 136, 128, 234},
    };
    Open(pid::kElmMono);
    for (const auto& c : cases) {
        Set(ORU_CTL_GAIN, c.gain);
        EXPECT_THAT((std::array{Sensor16(0x30B0), Sensor16(0x305E)}), ElementsAre(c.band, c.mono));
    }
    Open(pid::kElmColorBrisk);
    for (const auto& c : cases) {
        Set(ORU_CTL_GAIN, c.gain);
        EXPECT_THAT(
            (std::array{Sensor16(0x30B0), Sensor16(0x3056), Sensor16(0x305A), Sensor16(0x3058)}),
            ElementsAre(c.band, c.green, c.red, c.blue));
    }
    // The gain is still 100 from the last case, so blue is rewritten with the same 0x00EA = 234
    // while red rises.
    EXPECT_EQ(Trace([&] { Set(ORU_CTL_WB_R, 100); }), "W305A=00F7 W3058=00EA ");
    // The register takes 16 times the offset: 20 x 16 = 0x0140.
    EXPECT_EQ(Trace([&] { Set(ORU_CTL_OFFSET, 20); }), "W301E=0140 ");
}

TEST_F(ElmTest, ClockAndLineFollowWindowAndBandwidth) {
    constexpr ORUImgType k8 = ORU_PIX_8BIT;
    constexpr ORUImgType k16 = ORU_PIX_16BIT;
    constexpr uint16_t kFx2 = pid::kElmMono;
    constexpr uint16_t kFx3 = pid::kElmMonoBrisk;
    const struct {
        uint16_t productId;
        bool usb3;
        int width, height, bin;
        ORUImgType type;
        int highSpeed, overclock, bandwidth;
        // The three dividers and the multiplier, the line length, and the lines of 10 ms.
        std::array<uint32_t, 6> registers;
    } cases[] = {
        {kFx2, false, 1280, 960, 1, k8, 0, 0, 80, {1, 8, 6, 25, 1390, 179}},
        {kFx2, true, 1280, 960, 1, k8, 1, 0, 40, {1, 8, 3, 25, 3709, 134}},
        {kFx2, false, 640, 480, 2, k16, 1, 0, 50, {2, 8, 3, 25, 2967, 84}},
        {kFx2, false, 960, 480, 1, k8, 1, 0, 60, {1, 8, 6, 66, 2385, 276}},
        {kFx2, false, 1024, 480, 1, k16, 1, 0, 70, {2, 8, 6, 63, 2049, 151}},
        {kFx2, false, 800, 640, 1, k16, 0, 0, 40, {2, 8, 6, 40, 1830, 109}},
        {kFx2, false, 400, 256, 1, k16, 1, 0, 40, {1, 8, 3, 25, 2162, 231}},
        {kFx2, false, 320, 240, 1, k16, 1, 0, 40, {1, 8, 6, 80, 2751, 290}},
        {kFx3, true, 1280, 960, 1, k8, 0, 0, 100, {1, 4, 6, 41, 1460, 280}},
        {kFx3, true, 1280, 960, 1, k8, 1, 30, 50, {1, 4, 6, 107, 2807, 381}},
        {kFx3, true, 640, 480, 2, k16, 0, 30, 70, {1, 4, 6, 53, 2029, 261}},
        {kFx3, false, 1280, 960, 1, k8, 1, 0, 86, {1, 4, 6, 83, 2797, 296}},
        {kFx3, false, 1280, 960, 1, k16, 1, 30, 40, {1, 4, 6, 107, 12287, 87}},
        {kFx3, false, 320, 240, 1, k8, 0, 10, 40, {1, 4, 6, 45, 1390, 323}},
    };
    for (const auto& c : cases) {
        Open({.productId = c.productId, .usb3 = c.usb3});
        Set(ORU_CTL_EXPOSURE, 10'000);
        Set(ORU_CTL_HIGHSPEEDMODE, c.highSpeed);
        if (c.productId == kFx3) {
            Set(ORU_CTL_OVERCLK, c.overclock);
        }
        Set(ORU_CTL_BANDWIDTH, c.bandwidth);
        SetRegion(c.width, c.height, c.bin, c.type);
        EXPECT_EQ((std::array{Sensor16(0x302C), Sensor16(0x302A), Sensor16(0x302E),
                              Sensor16(0x3030), Sensor16(0x300C), Sensor16(0x3012)}),
                  c.registers);
        Close();
        camera.Unplug();
    }
}

TEST_F(ElmTest, SlowExposuresSwitchTheClockAndFreezeTheLine) {
    Open(pid::kElmMono);
    SetRegion(64, 32);
    // The slow clock is 24 MHz: 1390 / 24 is 57.9 us a line, and 100 ms holds 0x06BE = 1726 of
    // them. From here on high speed is refused, and so is a bandwidth just above.
    EXPECT_EQ(Trace([&] { Set(ORU_CTL_EXPOSURE, 100'000); }),
              "W301A=10D8 +200 W30B0=5330 W301A=10DC CA3 W3012=06BE ");
    EXPECT_EQ(ORUSetControlValue(id, ORU_CTL_HIGHSPEEDMODE, 1, false), ORU_RC_FAILED);
    Set(ORU_CTL_EXPOSURE, 100'001);
    EXPECT_EQ(ORUSetControlValue(id, ORU_CTL_BANDWIDTH, 40, false), ORU_RC_FAILED);
    // The way back reprograms the clock: 48 x 80 / (1 x 8 x 12) = 40 MHz, hence 34.75 us a line
    // and 0x059E = 1438 lines. The 0x0B3D before it is the count for 80 MHz.
    EXPECT_EQ(Trace([&] { Set(ORU_CTL_EXPOSURE, 50'000); }),
              "CA4 W30B0=1330 W3012=0B3D W301A=10DA +100 W302C=0001 W302A=0008 W302E=000C "
              "W3030=0050 +10 W301A=10DC W300C=056E W3012=059E W3012=059E W3012=059E ");
    EXPECT_THAT(Trace([&] { Set(ORU_CTL_EXPOSURE, 3'800'000); }), EndsWith("CA3 W3012=2FFF "));
}

TEST_F(ElmTest, OnlyTheFx3EditionsDoubtTheThermometer) {
    // Values are in tenths of a degree. The reading of 50 has to come first: it is what the Fx3
    // edition keeps reporting when 95 is rejected, and both editions repeat their last accepted
    // value when the request fails.
    for (const auto& [productId, hot] : {std::pair(pid::kElmMono, 950), {pid::kElmMonoPico, 500}}) {
        Open(productId);
        camera.SetTemperature(50);
        EXPECT_EQ(Get(ORU_CTL_TEMPERATURE), 500);
        camera.SetTemperature(95);
        EXPECT_EQ(Get(ORU_CTL_TEMPERATURE), hot);
        camera.FailRequests({.code = 0xA7});
        EXPECT_EQ(Get(ORU_CTL_TEMPERATURE), hot);
    }
}

TEST_F(ElmTest, AutomaticControlsReadTheHighByteOf16BitSamples) {
    // On the wire: a bright high byte with an empty nibble, and red at half of the others.
    Open({.productId = pid::kElmColorPico,
          .scene = sim::Scene::Pixels(2, {0x00F0, 0x0078, 0x00F0, 0x00F0})});
    SetRegion(320, 320, 1, ORU_PIX_16BIT);
    Set(ORU_CTL_EXPOSURE, 10'000, true);
    Set(ORU_CTL_WB_R, 40, true);
    StartVideo();
    // The high byte is 240, so the exposure must fall. The low byte is 0 and would drive it up
    // instead.
    EXPECT_TRUE(WaitUntil([&] { return Get(ORU_CTL_EXPOSURE) < 5000 && Get(ORU_CTL_WB_R) > 40; }));
}

TEST_F(ElmTest, Fx2LowersAnAutomaticBandwidthWhenFramesDrop) {
    Open(pid::kElmMono);
    SetRegion(64, 32);
    camera.Inject(sim::Fault::kBadHead, sim::kAlways);
    StartVideo();
    // The bandwidth was never set by hand, which would end its automatic mode.
    EXPECT_TRUE(WaitUntil([&] { return Get(ORU_CTL_BANDWIDTH) == 40; }));
}

TEST_F(ElmTest, Fx3ResetsASilentCamera) {
    Open(pid::kElmMonoBrisk);
    SetRegion(64, 32);
    Set(ORU_CTL_EXPOSURE, 100);
    camera.Inject(sim::Fault::kSilence);
    // Silence costs one port reset, after which the same video goes on and delivers the frame.
    EXPECT_THAT(CaptureTrace([&] { VideoFrame(); }), EndsWith("W301A=10DC +100 CAA +10 CA9 "));
    EXPECT_EQ(camera.Count().portResets, 1);
}

}  // namespace
}  // namespace oru::test

#include "support/camera_test.h"

namespace oru::test {
namespace {

using testing::EndsWith;
using testing::HasSubstr;
using testing::StartsWith;

// The firmware versions on either side of the change of FPGA.
constexpr uint8_t kEarly = 17;
constexpr uint8_t kLater = 18;

class HemlockTest : public CameraTest {
protected:
    void Open(uint16_t productId, uint8_t version, bool usb3 = true) {
        firmware = version;
        CameraTest::Open({.productId = productId, .usb3 = usb3, .firmware = version});
    }
    std::string StartUp(uint16_t productId, uint8_t version) {
        Plug({.productId = productId, .firmware = version});
        Connect();
        return Trace([&] { Init(); });
    }
    uint32_t LineClocks() const { return firmware == kEarly ? Sensor(0x21A, 2) : Fpga(19, 2); }
    uint32_t FrameLines() const { return firmware == kEarly ? Sensor(0x217, 2) : Fpga(16, 3); }

    uint8_t firmware = 0;
};

TEST_F(HemlockTest, StartsUpInOrder) {
    const std::string later = StartUp(pid::kHemlockColor, kLater);
    EXPECT_THAT(later, HasSubstr("S0200=01 +20 S0228=30 S0292=20 "));
    EXPECT_THAT(later, HasSubstr("S0831=10 S021C=00 S0214=00 S0300=03 S0213=00 F0=00 +20 "
                                 "S0212=01 S022E=00 F0=20 F0=30 F10=40 F10=41 "
                                 "F1=01 F12=80 F13=80 F14=80 F15=80 F1=00 CAE "
                                 "F1=01 F12=99 F13=80 F14=80 F15=FD F1=00 S0459=00 S0458=01 "
                                 "S021C=11 S0214=01 S02BC=10 S02BF=20 S02C0=02 S02C6=03 S02D2=0F "
                                 "S0412=20 S0413=20 S041A=08 S0568=11 S0575=0F F10=41 "
                                 "S0221=00 S0292=20 S0294=20 F1=01 F19=E6 F20=00 F1=00 "
                                 "S020C=01 F1=01 F16=55 F17=06 F18=00 F1=00 S022A=00 S029A=0A "
                                 "S029B=00 S020C=00 S020C=01 S0404=C8 S0405=00 S020C=00 "));

    const std::string early = StartUp(pid::kHemlockColor, kEarly);
    EXPECT_THAT(early, HasSubstr("S0213=00 F0=00 +20 F1=01 F10=01 F12=80 F13=80 F14=80 F15=80 CAE "
                                 "F12=99 F15=FD S0459=00 "));
    EXPECT_THAT(early, HasSubstr("S0575=0F F1=01 F10=00 S0221=00 S0292=20 S0294=20 "
                                 "S020C=01 S021A=CE S021B=01 S020C=00 "
                                 "S020C=01 S0217=4E S0218=06 S022A=00 S029A=0A S029B=00 "));

    const std::string pico = StartUp(pid::kHemlockMonoPico, kLater);
    EXPECT_THAT(pico, HasSubstr("S0831=10 S02A9=30 S02C2=A0 S0205=20 S021C=41 "));
    EXPECT_THAT(pico, HasSubstr("CAE S0459=00 S0458=01 F10=41 S0221=00 "));
}

TEST_F(HemlockTest, OnlyTheLaterFpgaHasItsBufferTested) {
    for (const auto& [version, result] : {std::pair{kEarly, ORU_RC_OK}, {kLater, ORU_RC_FAILED}}) {
        Plug({.productId = pid::kHemlockMonoApex, .firmware = version, .ddrTestFails = true});
        Connect();
        EXPECT_EQ(ORUInitCamera(id), result);
    }
}

TEST_F(HemlockTest, ProgramsTheWindow) {
    const std::string size = "S0217=06 S0218=02 S0307=E0 S0308=01 S0305=80 S0306=02 ";
    const std::pair<uint8_t, std::string> cases[] = {
        {kEarly, "F1=11 F10=01 " + size + "F2=00 F3=00 F6=0B F7=00 F8=E0 F9=01 F4=80 F5=02 "},
        {kLater, "F10=51 " + size +
                     "F1=01 F2=00 F3=00 F1=00 F1=01 F6=0B F7=00 F1=00 "
                     "F1=01 F8=E0 F9=01 F1=00 F1=01 F4=80 F5=02 F1=00 "},
    };
    for (const auto& [version, expected] : cases) {
        Open(pid::kHemlockMono, version);
        Set(ORU_CTL_HIGHSPEEDMODE, 1);  // 16-bit output overrules it
        const std::string trace = Trace([&] { SetRegion(320, 240, 2, ORU_PIX_16BIT); });
        // 640 x 480 unbinned starts at 648, 368.
        EXPECT_THAT(trace, StartsWith("S020C=01 S0301=88 S0302=02 S0303=70 S0304=01 S020C=00 "));
        EXPECT_THAT(trace, HasSubstr("S0575=0F " + expected));
    }
    SetRegion(640, 480);
    SetStartPos(7, 901);
    EXPECT_EQ(Sensor(0x301, 2), 4U);
    EXPECT_EQ(Sensor(0x303, 2), 736U);
}

TEST_F(HemlockTest, SetsGainOffsetAndTheFastConverter) {
    Open(pid::kHemlockMono, kEarly);
    EXPECT_EQ(Trace([&] { Set(ORU_CTL_GAIN, 500); }), "S020C=01 S0404=90 S0405=01 S020C=00 ");
    EXPECT_EQ(Trace([&] { Set(ORU_CTL_OFFSET, 240); }), "S0459=00 S0458=F0 ");
    const std::string trace = Trace([&] { Set(ORU_CTL_HIGHSPEEDMODE, 1); });
    EXPECT_THAT(trace, StartsWith("S021C=10 S0214=00 S02BC=30 S02BF=40 S02C0=01 S02C6=01 S02D2=05 "
                                  "S0412=40 S0413=40 S041A=0F S0568=22 S0575=0B F1=00 F10=00 "
                                  "S0221=00 "));
    EXPECT_THAT(trace, EndsWith("S020C=00 S0459=00 S0458=F0 "));
    EXPECT_EQ(ORUSetControlValue(id, ORU_CTL_HARDWAREBIN, 1, 0), ORU_RC_FAILED);
}

TEST_F(HemlockTest, FitsTheLineOrTheOutputRateToTheLink) {
    const struct {
        uint16_t productId;
        uint8_t firmware;
        bool usb3;
        int bandwidth;
        bool highSpeed;
        uint32_t lineClocks, outputDivider;
    } cases[] = {
        {pid::kHemlockMono, kLater, false, 80, false, 2013, 0},
        {pid::kHemlockMono, kLater, true, 100, false, 230, 0},
        {pid::kHemlockMonoFrost, kLater, true, 100, true, 182, 0},
        {pid::kHemlockMono, kEarly, false, 80, false, 4026, 0},
        {pid::kHemlockMono, kEarly, true, 100, false, 462, 0},
        {pid::kHemlockMono, kEarly, true, 100, true, 360, 0},
        {pid::kHemlockMonoPico, kLater, false, 80, false, 1084, 0},
        {pid::kHemlockMonoPico, kLater, true, 100, true, 780, 0},
        {pid::kHemlockMonoApex, kLater, true, 100, false, 125, 6},
        {pid::kHemlockMonoApex, kLater, false, 100, false, 125, 2110},
        {pid::kHemlockColorApex, kLater, true, 40, true, 100, 400},
        {pid::kHemlockMonoApex, kEarly, true, 40, false, 125, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        Open(c.productId, c.firmware, c.usb3);
        Set(ORU_CTL_BANDWIDTH, c.bandwidth);
        Set(ORU_CTL_HIGHSPEEDMODE, c.highSpeed);
        EXPECT_EQ(LineClocks(), c.lineClocks);
        EXPECT_EQ(Fpga(36, 2), c.outputDivider);
    }
}

TEST_F(HemlockTest, ProgramsTheShutter) {
    const struct {
        uint16_t productId;
        uint8_t firmware;
        int us;
        uint32_t lineClocks, frameLines, startLine;
        bool presets, isLong;
        bool usb3 = true;
    } cases[] = {
        {pid::kHemlockMono, kLater, 32, 230, 1254, 1252, false, false},
        // A frame of 68008 us on a USB 2 host.
        {pid::kHemlockMono, kLater, 10'000, 2013, 1254, 1070, false, false, false},
        {pid::kHemlockMono, kLater, 68'008, 2013, 1254, 10, false, false, false},
        {pid::kHemlockMono, kLater, 68'009, 2013, 1264, 10, false, false, false},
        {pid::kHemlockMono, kEarly, 10'000, 4026, 1254, 1070, false, false, false},
        {pid::kHemlockMono, kLater, 5000, 230, 1254, 450, false, false},
        {pid::kHemlockMono, kLater, 7782, 230, 1254, 10, false, false},
        {pid::kHemlockMono, kLater, 7783, 230, 1264, 10, false, false},
        {pid::kHemlockMono, kLater, 3'999'999, 230, 645'659, 10, true, false},
        {pid::kHemlockMono, kLater, 4'000'000, 5376, 27'632, 10, true, true},
        {pid::kHemlockMono, kLater, 100'000'000, 36'864, 100'717, 10, true, true},
        {pid::kHemlockMonoApex, kLater, 7831, 125, 1254, 10, false, false},
        {pid::kHemlockMonoApex, kLater, 7832, 125, 1260, 10, false, false},
        {pid::kHemlockMonoApex, kLater, 4'000'000, 125, 640'007, 10, true, true},
        {pid::kHemlockMonoApex, kLater, 2'000'000'000, 125, 0xFFFFFF, 10, true, true},
        {pid::kHemlockMono, kEarly, 399'999, 462, 64'293, 10, true, false},
        {pid::kHemlockMono, kEarly, 400'000, 2048, 2728, 10, true, true},
        {pid::kHemlockMono, kEarly, 9'000'000, 4096, 30'595, 10, true, true},
        {pid::kHemlockMono, kEarly, 143'999'999, 32'768, 61'181, 10, true, true},
        {pid::kHemlockMono, kEarly, 144'000'000, 65'535, 30'596, 10, true, true},
        {pid::kHemlockMonoFrost, kEarly, 2'000'000'000, 65'535, 0xFFFF, 10, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        Open(c.productId, c.firmware, c.usb3);
        Set(ORU_CTL_EXPOSURE, c.us);
        EXPECT_EQ(LineClocks(), c.lineClocks);
        EXPECT_EQ(FrameLines(), c.frameLines);
        EXPECT_EQ(Sensor(0x29A, 2), c.startLine);
        EXPECT_EQ(Sensor(0x22A), c.presets ? 1U : 0U);
        EXPECT_EQ(Fpga(0) & 0xC0, c.isLong && c.firmware == kLater ? 0xC0U : 0U);
        EXPECT_EQ(Sensor(0x292), c.isLong && c.firmware == kEarly ? 0x05U : 0x20U);
    }

    Open(pid::kHemlockMono, kLater);
    EXPECT_EQ(Trace([&] { Set(ORU_CTL_EXPOSURE, 200'000); }),
              "S020C=01 F1=01 F16=22 F17=7E F18=00 F1=00 "
              "S0244=E6 S0245=04 S0246=00 S0247=10 S0248=7E S0249=00 "
              "S024A=E6 S024B=04 S024C=00 S024D=10 S024E=7E S024F=00 "
              "S025C=FF S022A=01 S029A=0A S029B=00 S020C=00 ");
}

TEST_F(HemlockTest, LeavesLongExposuresWithTheLineOfTheCurrentSettings) {
    const auto leave = [&] { return Trace([&] { Set(ORU_CTL_EXPOSURE, 1500); }); };
    const auto enterAndChangeRegion = [&](ORUImgType type) {
        Set(ORU_CTL_EXPOSURE, 5'000'000);
        SetRegion(640, 480, 1, type);
    };
    Open(pid::kHemlockMono, kLater, false);
    enterAndChangeRegion(ORU_PIX_16BIT);
    Set(ORU_CTL_BANDWIDTH, 50);
    EXPECT_EQ(LineClocks(), 5376U);
    EXPECT_THAT(leave(), StartsWith("F0=70 F0=30 F1=01 F19=F3 F20=07 F1=00 "));  // 2035

    Open(pid::kHemlockMono, kEarly, false);
    enterAndChangeRegion(ORU_PIX_16BIT);
    EXPECT_EQ(ORUSetControlValue(id, ORU_CTL_BANDWIDTH, 50, 0), ORU_RC_FAILED);
    EXPECT_THAT(leave(), StartsWith("S020C=01 S021A=F0 S021B=09 S020C=00 "  // 2544
                                    "S0221=00 S0292=20 S0294=20 "));

    // The exposure outlasts a frame of the new region, though not one of the old.
    Open(pid::kHemlockMonoApex, kEarly);
    enterAndChangeRegion(ORU_PIX_8BIT);
    leave();
    EXPECT_EQ(FrameLines(), 892U);
}

TEST_F(HemlockTest, AReadoutSwitchKeepsTheSlowClockOfALongExposure) {
    Open(pid::kHemlockMono, kEarly);
    Set(ORU_CTL_EXPOSURE, 5'000'000);
    Set(ORU_CTL_HIGHSPEEDMODE, 1);
    EXPECT_EQ(Sensor(0x292), 0x05U);
    EXPECT_EQ(FrameLines(), 33'994U);
}

}  // namespace
}  // namespace oru::test

/*
 * Checks the register writes that bring up, window, time and expose a Redwood camera, and the
 * cooler start-up of three Apex models. The fixture hands the base class the sensor addresses that
 * differ between sensors, and the base's helpers then run tables of settings against expected
 * registers. Tests about order compare the trace of writes, while the others look at the values
 * left behind. Settings last within a test, so a control set between two tables changes what the
 * second one expects.
 */
#include "mode_table_test.h"
#include "platform/debug_log.h"

namespace oru::test {
namespace {

using testing::HasSubstr;

class Redwood : public ModeTableTest {
protected:
    Redwood()
        : ModeTableTest({.mode = 0x01, .windowY = 0x08, .windowHeight = 0x0A, .shutter = 0x18}) {}
};

TEST_F(Redwood, StartsUpInOrder) {
    const std::string trace = InitTrace(pid::kRedwoodColorApex);
    EXPECT_THAT(trace, HasSubstr("+10 S01EE=01 S0000=04 +10 S0003=10 "));
    EXPECT_THAT(trace, HasSubstr("S0121=01 S0003=10 S0007=01 S00A7=01 S01D8=04 S0048=0F S0051=08 "
                                 "F0=00 +20 CAF F0=20 F0=30 F10=00 F10=01 F39=00 F1=01 F12=80 "
                                 "F13=80 F14=80 F15=80 F1=00 "));
    EXPECT_THAT(trace, HasSubstr("S0121=01 S0001=00 S0002=80 "));
    EXPECT_THAT(trace, HasSubstr("F0=30 S01EE=05 S0000=05 "));
}

#ifndef _WIN32  // on Windows the log goes to the debugger
// The cameras whose FPGA drives the cooler take their lower drive limit when they start up.
TEST_F(Redwood, FpgaCooledCamerasLimitTheirCoolerWhenStarted) {
    for (const uint16_t productId :
         {pid::kRedwoodColorApex, pid::kMagnoliaColorApex, pid::kChestnutMonoApex}) {
        Plug(productId);
        Connect();
        // The flag is global, so it is cleared again right after Init; the capture starts before
        // Init because the lines wanted are logged during it.
        g_bDebugPrint = true;
        testing::internal::CaptureStderr();
        Init();
        g_bDebugPrint = false;
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_THAT(log, HasSubstr("[CCameraCool::InitCooling]: DA_Min:")) << productId;
        EXPECT_LT(log.find("InitCooling"), log.find("set clk")) << productId;
        // The camera must be closed and unplugged before the next model of the loop is plugged in.
        Close();
        camera.Unplug();
    }
}
#endif

TEST_F(Redwood, ProgramsTheWindowInOrder) {
    Open(pid::kRedwoodColorApex);
    // The start column is written in steps of 16: A4 = 164 stands for column 2624. F64 to F66 hold
    // 0x01E848 = 125000, which is 1000 x 500 bytes divided by 4.
    EXPECT_EQ(WindowTrace(1000, 500),
              "F1=01 F6=2D F7=00 F1=00 F1=01 F2=18 F3=00 F1=00 S00A7=01 S0007=01 S00A8=A4 "
              "S00A9=00 S0008=47 S0009=07 F10=01 S0007=01 F1=01 F64=48 F65=E8 F66=01 F67=00 "
              "F1=00 S01D8=04 S000A=F4 S000B=01 S01DD=00 S01DE=04 F1=01 F8=F4 F9=01 F1=00 F1=01 "
              "F4=E8 F5=03 F1=00 ");
}

// A centred window starts on a multiple of 16 columns: 1124 becomes 1120, and the FPGA skips
// 1120 / 2 + 18 columns of the 2 x 2 binned rows.
TEST_F(Redwood, CentresAHardwareBinnedWindowOnTheColumnStep) {
    Open(pid::kRedwoodColorApex);
    Set(ORU_CTL_HARDWAREBIN, 1);
    SetRegion(1000, 1000, 4);
    EXPECT_EQ(Fpga(2, 2), 578U);
    EXPECT_EQ(Sensor(0x00A8, 2), 70U);
    EXPECT_EQ(Sensor(0x0008, 2), 113U);
}

TEST_F(Redwood, ProgramsEachReadoutMode) {
    Open(pid::kRedwoodColorApex);
    // A row's input is bin, hardware bin, high speed and format. At bin 4 the sensor bins by two
    // and software does the rest, hence 640 columns for an image of 320. Hardware bin changes
    // nothing at bin 1, and high speed nothing once the sensor bins. Otherwise high speed cuts the
    // line from 1350 to 370 clocks.
    CheckModes({
        {{1}, {0x00, 0x01, 24, 45, 320, 131, 240, 1350, 288, 136}},
        {{1, false, false, ORU_PIX_16BIT}, {0x00, 0x11, 24, 45, 320, 131, 240, 1350, 288, 136}},
        {{2}, {0x00, 0x01, 24, 45, 640, 239, 480, 1350, 528, 256}},
        {{2, true}, {0x05, 0x00, 114, 25, 320, 237, 242, 490, 268, 227}},
        {{3, true, false, ORU_PIX_16BIT}, {0x07, 0x10, 107, 23, 320, 345, 242, 250, 264, 91}},
        {{4, true}, {0x05, 0x00, 218, 25, 640, 453, 482, 490, 508, 467}},
        {{1, false, true, ORU_PIX_16BIT}, {0x00, 0x10, 24, 45, 320, 131, 240, 370, 288, 116}},
        {{2, true, true}, {0x05, 0x00, 114, 25, 320, 237, 242, 490, 268, 227}},
        {{1, true}, {0x00, 0x01, 24, 45, 320, 131, 240, 1350, 288, 136}},
    });
}

TEST_F(Redwood, FitsTimingToLinkAndExposure) {
    // The link changes the divider and never the line of 1350 clocks, or 67.5 us. The shutter is
    // half the unexposed lines less 1: 10,000 us is 148 lines, and (4224 - 148) / 2 - 1 = 2037. An
    // exposure of 285,120 us fills the 4224 lines exactly and stops at the lowest value, 1. At one
    // second the mode turns to 3 and the sensor gets a short frame.
    CheckTiming({
        {{pid::kRedwoodColorApex, true, 100, 32}, {1350, 6, 4224, 2111, 0}},
        {{pid::kRedwoodColorApex, false, 40, 10'000, ORU_PIX_16BIT}, {1350, 5660, 4224, 2037, 0}},
        {{pid::kRedwoodColorApex, true, 70, 285'120}, {1350, 119, 4224, 1, 0}},
        {{pid::kRedwoodColorApex, false, 80, 999'999}, {1350, 2702, 14815, 1, 0}},
        {{pid::kRedwoodColorApex, true, 100, 1'000'000}, {1350, 6, 4299, 1, 3}},
    });
}

TEST_F(Redwood, WritesGainAndOffset) {
    Open(pid::kRedwoodColorApex);
    // The code is 4095 x (1 - 10^(-gain / 200)), rounded down: 99 gives 2785 = 0AE1. From 100 on,
    // S002F is set and 100 is subtracted, so the code restarts at 0. Above 460, each 10 in S0040
    // takes over another 60: 700 leaves 600 - 4 x 60 = 360, or 0FBE.
    CheckControl(ORU_CTL_GAIN, {
                                   {99, "S0030=E1 S0031=0A S0032=E1 S0033=0A S002F=00 S0040=00 "},
                                   {100, "S0030=00 S0031=00 S0032=00 S0033=00 S002F=01 S0040=00 "},
                                   {461, "S0030=7E S0031=0F S0032=7E S0033=0F S002F=01 S0040=10 "},
                                   {700, "S0030=BE S0031=0F S0032=BE S0033=0F S002F=01 S0040=40 "},
                               });
    // The offset is written times ten, 50 as 01F4 = 500, but as 0138 = 312 when the sensor bins by
    // three.
    CheckControl(ORU_CTL_OFFSET, {{50, "S0042=F4 S0043=01 S0044=F4 S0045=01 "}});
    Set(ORU_CTL_HARDWAREBIN, 1);
    SetRegion(320, 240, 3);
    CheckControl(ORU_CTL_OFFSET, {{50, "S0042=38 S0043=01 S0044=38 S0045=01 "}});
}

TEST_F(Redwood, RunsShortAndLongExposures) {
    Open(pid::kRedwoodColorApex);
    EXPECT_THAT(ExposureTrace(10'000),
                testing::Eq("CAA F0=30 S01EE=05 S0000=05 CA9 S01EE=01 S0000=05 +10 S0000=04 F0=20 "
                            "F0=30 S01EE=05 S0000=05 CAA "));
    // From the first F11=01 the waits add up to the exposure: 600 + 200 + 200 + 100 + 100 = 1200
    // ms.
    EXPECT_THAT(ExposureTrace(1'200'000),
                HasSubstr("+15 F11=01 +600 S01EE=05 +200 F25=81 +200 F25=80 +100 S01EE=01 +100 "
                          "F11=01 F11=00 "));
}

}  // namespace
}  // namespace oru::test

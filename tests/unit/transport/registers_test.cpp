#include <thread>

#include "unit/transport/transport_test.h"

namespace oru::test {
namespace {

TEST_F(TransportTest, RoutinesSendTheirRequestsInOrder) {
    const std::pair<std::function<void()>, const char*> cases[] = {
        {[&] { fx3.SetFrameBlockCount(49152); }, "CB5(0,1) "},
        {[&] { fx3.SetFrameBlockCount(49153); }, "CB5(0,2) "},
        {[&] { fx3.SetFrameBlockCount(4'000'000); }, "CB5(0,52) "},
        {[&] {
             fx3.WriteSensorField({0x3020, 3}, 0x7F012345);
         },
         "S3020=45 S3021=23 S3022=01 "},
        {[&] {
             fx3.WriteSensorField({0x0202, 2, ByteOrder::kHighFirst}, 0x1234);
         },
         "S0202=12 S0203=34 "},
        {[&] {
             fx3.WriteSensorTable8({{0x3000, 0x1FF}, {REG_SLEEP, 20}, {0x3002, 0}});
         },
         "S3000=FF +20 S3002=00 "},
        {[&] {
             fx3.WriteSensorTable16({{0x301A, 0x10D8}, {REG_SLEEP, 5}});
         },
         "W301A=10D8 +5 "},
        {[&] { SensorHold(fx3, 0x3001).Release(); }, "S3001=01 S3001=00 "},
        {[&] { fx3.SetFPGAStartX(0x102); }, "F1=01 F2=02 F3=01 F1=00 "},
        {[&] { fx3.SetFPGAChannelAdjust(1, 2, 3, 0x80); },
         "F1=01 F12=01 F13=02 F14=03 F15=80 F1=00 "},
        {[&] { fx3.SetFPGAVMAX(0x1000000); }, "F1=01 F16=FF F17=FF F18=FF F1=00 "},
        {[&] { fx3.SetFPGAExposure(0); }, "F1=01 F44=20 F45=00 F46=00 F47=00 F1=00 "},
        {[&] { fx3.SetFPGAExposure(2'000'000'001); }, "F1=01 F44=00 F45=94 F46=35 F47=77 F1=00 "},
        {[&] { fx3.SetTrigOutDuration1(~0u); }, "F1=01 F60=00 F61=94 F62=35 F63=77 F1=00 "},
        {[&] { fx3.SetFPGAFrameSize(~0u); }, "F1=01 F64=FE F65=FF F66=FF F67=FF F1=00 "},
    };
    for (const auto& [action, expected] : cases) {
        EXPECT_EQ(Trace(action), expected);
    }
}

TEST_F(TransportTest, OutputDividerStaysInRange) {
    const std::pair<float, uint32_t> cases[] = {{200, 1},  {100, 1},       {50, 256},  {40, 384},
                                                {70, 109}, {0.3f, 0xFFFE}, {0, 0xFFFE}};
    for (const auto& [rate, divider] : cases) {
        fx3.SetFPGABandWidth(rate);
        EXPECT_EQ(Fpga(36, 2), divider) << rate;
    }
}

TEST_F(TransportTest, FirmwareVersionHasItsMajorNumberInTheHighNibble) {
    uint8_t version = 0;
    for (const auto& [sent, expected] : {std::pair<uint8_t, int>{3, 48}, {0x31, 0x31}, {16, 16}}) {
        Open({.firmware = sent});
        EXPECT_TRUE(fx3.GetFirmwareVer(&version));
        EXPECT_EQ(version, expected);
    }
    Open({});
    camera.FailRequests({});
    EXPECT_FALSE(fx3.GetFirmwareVer(&version));
    EXPECT_EQ(version, 16);
}

TEST_F(TransportTest, FpgaVersionLayoutFollowsTheType) {
    for (uint8_t reg = 29; uint8_t value : {0x12, 0x34, 0x56, 0x78, 0x9A}) {
        camera.SetFpga(reg++, value);
    }
    camera.SetFpga(28, 2);
    EXPECT_TRUE(fx3.GetFPGAVer());
    EXPECT_EQ(fx3.usFPGAVer, 0x12);
    EXPECT_THAT(fx3.ucFPGAVerDigits, testing::ElementsAre(3, 4, 5, 6));
    camera.SetFpga(28, 3);
    EXPECT_TRUE(fx3.GetFPGAVer());
    EXPECT_EQ(fx3.usFPGAVer, 0x3412);
    EXPECT_THAT(fx3.ucFPGAVerDigits, testing::ElementsAre(7, 8, 9, 10));
}

TEST_F(TransportTest, SensorBitFieldsKeepTheOtherBits) {
    const struct {
        uint8_t low, high;
        uint16_t value;
        uint32_t expected;
    } cases[] = {{4, 7, 0x1F, 0xA2F5}, {8, 3, 0xFF, 0xA205}, {0, 15, 1, 1}, {13, 15, 2, 0x4205}};
    for (const auto& c : cases) {
        camera.SetSensor16(0x3100, 0xA205);
        EXPECT_TRUE(fx3.WriteSensorRegBits16(0x3100, c.low, c.high, c.value));
        EXPECT_EQ(Sensor16(0x3100), c.expected);
    }
}

TEST_F(TransportTest, ShadowStandsInForAFailedRead) {
    camera.SetFpga(11, 0x03);
    fx3.SendSoftTrigger(false);
    EXPECT_EQ(Fpga(11), 0x02u);
    camera.FailRequests({.code = request::kReadFpga});
    EXPECT_TRUE(fx3.SendSoftTrigger(true));
    EXPECT_EQ(Fpga(11), 0x03u);
}

TEST_F(TransportTest, PinnedTriggerBitSurvivesEveryWrite) {
    fx3.PinFPGATriggerBit(true);
    fx3.WriteFPGAReg(fpga::kControl, 0x21);
    fx3.ClearFPGABits(fpga::kTriggered);
    EXPECT_EQ(Fpga(0), 0xA1u);
    fx3.PinFPGATriggerBit(false);
    fx3.ClearFPGABits(fpga::kTriggered);
    EXPECT_EQ(Fpga(0), 0x21u);
}

TEST_F(TransportTest, BufferTestTriesFiveTimes) {
    EXPECT_EQ(Trace([&] { EXPECT_TRUE(fx3.FPGADDRTest()); }), "");
    Open({.ddrTestFails = true});
    EXPECT_EQ(Trace([&] { EXPECT_FALSE(fx3.FPGADDRTest()); }),
              "F24=80 +20 F24=80 +20 F24=80 +20 F24=80 +20 F24=80 +20 ");
}

// A stalled read is an answer, and the test goes on. A camera that is sent nothing more is spared
// the other tries and their pauses; its table's pause is not slept either.
TEST_F(TransportTest, BufferTestAndTablePausesEndWhereTheCameraIsSentNothingMore) {
    const auto fiveTries = "F24=80 +20 F24=80 +20 F24=80 +20 F24=80 +20 F24=80 +20 ";
    camera.FailRequests({.code = request::kReadFpga});
    EXPECT_EQ(Trace([&] { EXPECT_FALSE(fx3.FPGADDRTest()); }), fiveTries);

    camera.ClearFaults();
    camera.FailRequests({.timesOut = true});
    const CCameraFX3::OneTryIfSilent change(fx3);
    EXPECT_EQ(Trace([&] { EXPECT_FALSE(fx3.FPGADDRTest()); }), "F24=80 ");
    EXPECT_EQ(camera.Count().unansweredRequests, 2);
    EXPECT_EQ(fx3.FPGAShadow(fpga::kBufferControl), fpga::kRestartBufferTest.mask);
    EXPECT_EQ(Trace([&] {
                  fx3.WriteSensorTable8({{0x3000, 1}, {REG_SLEEP, 20}, {0x3002, 0}});
              }),
              "");
    EXPECT_EQ(camera.Count().unansweredRequests, 2);
}

// RefusesRequests says beforehand what the next request will meet, in each scope and nesting, and
// asking does not use up a change's try.
TEST_F(TransportTest, RefusesRequestsForetellsWhetherTheNextRequestGoesOut) {
    const auto goesOut = [&] {
        const size_t before = camera.RequestCount();
        fx3.WriteFPGAReg(fpga::kBufferControl, 0);
        return camera.RequestCount() > before;
    };
    const auto foretold = [&](bool refused) {
        EXPECT_EQ(fx3.RefusesRequests(), refused);
        EXPECT_EQ(fx3.RefusesRequests(), refused);
        EXPECT_EQ(goesOut(), !refused);
    };
    {
        const CCameraFX3::OneTryIfSilent change(fx3);
        foretold(false);
        foretold(false);  // after the try, to a camera that answers
    }
    camera.FailRequests({.timesOut = true});
    foretold(false);
    foretold(false);
    ASSERT_TRUE(fx3.IsUnresponsive());
    foretold(false);  // outside any scope every request still waits for its time-out
    {
        const CCameraFX3::NoWaitForSilence stopping(fx3);
        foretold(true);
    }
    {
        const CCameraFX3::OneTryIfSilent change(fx3);
        {
            const CCameraFX3::NoWaitForSilence stopping(fx3);
            foretold(true);
        }
        foretold(false);  // the try, which the stop inside the change left unused
        foretold(true);
        const CCameraFX3::OneTryIfSilent inner(fx3);
        foretold(true);
    }
    fx3.CloseDevice();
    EXPECT_FALSE(fx3.RefusesRequests());  // a closed device is not known to be silent
    EXPECT_FALSE(goesOut());
}

TEST_F(TransportTest, ClosedDeviceFailsWithoutTouchingTheBus) {
    ASSERT_TRUE(fx3.LongExpOn());
    fx3.CloseDevice();
    const size_t before = camera.RequestCount();
    uint16_t value = 1;
    EXPECT_FALSE(fx3.ReadSensorReg16(0x3000, &value));
    EXPECT_EQ(value, 0);
    EXPECT_FALSE(fx3.LongExpOff());
    EXPECT_TRUE(fx3.bLongExpSignal);
    EXPECT_FALSE(fx3.ResetDevice());
    EXPECT_FALSE(fx3.ResetEndPoint());
    EXPECT_EQ(camera.RequestCount(), before);
}

TEST_F(TransportTest, GroupsOfRequestsAreNotInterleaved) {
    const auto work = [&] {
        for (int i = 0; i < 500; ++i) {
            fx3.SetFPGAWidth(i);
            fx3.UpdateFPGAReg(39, 0, 1);
            const SensorHold hold(fx3, 0x3001);
            std::this_thread::yield();
        }
    };
    { const std::jthread first(work), second(work); }
    const std::vector<sim::Request> requests = camera.Requests();
    ASSERT_EQ(requests.size(), 2u * 500 * 8);
    for (size_t at = 0; at < requests.size();) {
        const size_t groupSize = requests[at].value == fpga::kLatch ? 4 : 2;
        for (size_t i = 1; i < groupSize; ++i) {
            ASSERT_EQ(requests.at(at + i).thread, requests[at].thread) << at;
        }
        at += groupSize;
    }
}

}  // namespace
}  // namespace oru::test

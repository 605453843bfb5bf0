// The rules by which the simulator judges the library. If these were lax, other tests would pass
// for the wrong reason.
#include <cstring>

#include "platform/clock.h"
#include "platform/usb_device.h"
#include "sim/registers.h"
#include "support/image.h"
#include "support/sim_test.h"

namespace oru::test {
namespace {

class SimulatorTest : public SimTest {
protected:
    static constexpr int kWidth = 64;
    static constexpr int kHeight = 32;

    void SetUp() override {
        Plug(pid::kPineMono);
        ASSERT_TRUE(usb.Open(ListUsbDevices(kDefaultInterfaceClass).at(0)));
        WriteFpga(sim::fpga::kWidth, kWidth);
        WriteFpga(sim::fpga::kHeight, kHeight);
    }

    void Send(uint8_t code, uint16_t value = 0, uint16_t index = 0) {
        EXPECT_TRUE(usb.ControlOut({code, value, index}, {}));
    }
    void WriteFpga(uint8_t reg, uint8_t value) { Send(sim::kWriteFpga, reg, value); }

    Image Read(int waitMs = 10000) {
        Image image{kWidth, kHeight, ORU_PIX_8BIT, std::vector<uint8_t>(kWidth * kHeight)};
        BulkTransfer transfer;
        usb.Begin(transfer, image.bytes);
        usb.Wait(transfer, waitMs, {});
        image.bytes.resize(usb.Finish(transfer).bytes);
        return image;
    }
    bool IsSilent() { return Read(30).bytes.empty(); }

    UsbDevice usb;
};

TEST_F(SimulatorTest, SendsMarkedFramesOnlyWhileStartedAndNotHeld) {
    EXPECT_TRUE(IsSilent());
    WriteFpga(0, 0x10);
    Send(sim::kStartStream);
    EXPECT_TRUE(IsSilent());
    WriteFpga(0, 0);
    EXPECT_EQ(PatternFrameOf(Read()), 0U);

    Image second = Read();
    EXPECT_EQ(PatternFrameOf(second), 1U);
    EXPECT_EQ(std::memcmp(second.bytes.data(), "\x7E\x5A\x01\x00", 4), 0);
    EXPECT_EQ(std::memcmp(&second.bytes.back() - 3, "\x01\x00\xF0\x3C", 4), 0);
    second.bytes[1000] ^= 1;
    EXPECT_FALSE(PatternFrameOf(second));
}

TEST_F(SimulatorTest, LongExposureGivesOneFrameThatCanBeReloaded) {
    WriteFpga(0, 0xC0);
    Send(sim::kStartStream);
    WriteFpga(11, 1);
    EXPECT_TRUE(IsSilent());
    camera.Inject(sim::Fault::kShort);
    WriteFpga(11, 0);
    EXPECT_EQ(Read().bytes.size(), kWidth * kHeight / 2U);
    EXPECT_TRUE(IsSilent());
    WriteFpga(24, 1);
    EXPECT_EQ(PatternFrameOf(Read()), 0U);
}

TEST_F(SimulatorTest, TraceShowsWritesAndPausesInOrder) {
    const uint32_t start = TickMs();
    const std::string trace = Trace([&] {
        Send(sim::kWriteSensor8, 0x3001, 1);
        SleepMs(2000);
        uint8_t byte = 0;
        usb.ControlIn({sim::kReadFpga, 35}, {&byte, 1});
        WriteFpga(16, 0x5A);
        Send(sim::kWriteSensor16, 0x301A, 0x10D8);
        Send(sim::kStopStream);
        SleepMs(20);
    });
    EXPECT_EQ(trace, "S3001=01 +2000 F16=5A W301A=10D8 CAA +20 ");
    EXPECT_GE(TickMs() - start, 2020U);
}

}  // namespace
}  // namespace oru::test

// What a real libusb punishes, or leaves undefined, stops the simulated one at once, so that no
// test can pass on a misuse that would crash on a real system.
#include <libusb.h>

#include <array>
#include <functional>

#include "support/sim_test.h"

namespace oru::test {
namespace {

constexpr unsigned char kBulkIn = 0x81;  // of a camera on a USB 3 host

// A camera that is open, with its interface claimed, on a context of its own.
struct RawDevice {
    RawDevice() {
        libusb_init(&context);
        libusb_device** list = nullptr;
        if (libusb_get_device_list(context, &list) > 0) {
            libusb_open(list[0], &handle);
            libusb_claim_interface(handle, 0);
        }
        // The 1 drops the list's reference to each device; the open handle keeps its own.
        libusb_free_device_list(list, 1);
    }

    // `handle` keeps its old value, which the misuses after a close rely on. There is no
    // destructor, so a test that wants an orderly end must free, close and exit by itself.
    void Close() { libusb_close(handle); }

    // A transfer filled for the camera's bulk-in endpoint, and not submitted.
    libusb_transfer* Read() {
        libusb_transfer* transfer = libusb_alloc_transfer(0);
        // The time-out of 0 means none, so a submitted read stays in flight until it is cancelled
        // or data comes.
        libusb_fill_bulk_transfer(
            transfer, handle, kBulkIn, buffer.data(), kBufferBytes, [](libusb_transfer*) {},
            nullptr, 0);
        return transfer;
    }

    // It waits in vain, since the camera does not stream.
    libusb_transfer* PendingRead() {
        libusb_transfer* transfer = Read();
        libusb_submit_transfer(transfer);
        return transfer;
    }

    // Submitted, cancelled, and its callback called.
    libusb_transfer* FinishedRead() {
        libusb_transfer* transfer = PendingRead();
        bool completed = false;
        // libusb takes a plain function pointer, which cannot capture, so the flag travels through
        // user_data. It lies on this stack, and the function must not return before the callback
        // has run.
        transfer->user_data = &completed;
        transfer->callback = [](libusb_transfer* done) {
            *static_cast<bool*>(done->user_data) = true;
        };
        libusb_cancel_transfer(transfer);
        // A cancel merely asks for the end. The callback runs while events are handled, so the
        // loop handles them, at most 0.1 seconds a turn, until the flag is set.
        while (!completed) {
            timeval wait{0, 100'000};
            libusb_handle_events_timeout_completed(context, &wait, nullptr);
        }
        return transfer;
    }

    libusb_context* context = nullptr;
    libusb_device_handle* handle = nullptr;
    static constexpr int kBufferBytes = 16 * 1024;
    // A member, so that the memory outlives the call that fills a transfer with it.
    std::array<unsigned char, kBufferBytes> buffer{};
};

// One forbidden act with the message it must die with. `name` becomes part of a test's name, so it
// may hold just letters and digits; `message` is matched as a regular expression, so special
// characters would need escaping.
struct Misuse {
    const char* name;
    std::function<void(RawDevice&)> act;
    const char* message;
};

const Misuse kMisuses[] = {
    {"FreeingAfterTheClose",
     [](RawDevice& device) {
         device.Close();
         // The transfer is made after the close, with the stale handle; allocating and filling do
         // not use the handle, so the free is the call that stops the program.
         libusb_free_transfer(device.Read());
     },
     "libusb_free_transfer: the transfer's device handle is closed"},
    {"SubmittingAfterTheClose",
     [](RawDevice& device) {
         device.Close();
         libusb_submit_transfer(device.Read());
     },
     "libusb_submit_transfer: the device handle is closed"},
    {"CancellingAfterTheClose",
     [](RawDevice& device) {
         device.Close();
         libusb_cancel_transfer(device.Read());
     },
     "libusb_cancel_transfer: the device handle is closed"},
    {"FreeingInFlight", [](RawDevice& device) { libusb_free_transfer(device.PendingRead()); },
     "libusb_free_transfer: the transfer is still in flight"},
    {"FreeingTwice",
     [](RawDevice& device) {
         libusb_transfer* transfer = device.Read();
         libusb_free_transfer(transfer);
         libusb_free_transfer(transfer);
     },
     "libusb_free_transfer: not a transfer, or one already freed"},
    {"ClosingInFlight",
     [](RawDevice& device) {
         device.PendingRead();
         device.Close();
     },
     "libusb_close: a transfer of the handle is still in flight"},
    {"ClosingBeforeTheFree",
     [](RawDevice& device) {
         // This read has completed, unlike the one in ClosingInFlight, but it is not freed, which
         // is a misuse with a message of its own.
         device.FinishedRead();
         device.Close();
     },
     "libusb_close: a transfer of the handle is not yet freed"},
    {"UsingTheHandleAfterTheClose",
     [](RawDevice& device) {
         device.Close();
         libusb_clear_halt(device.handle, kBulkIn);
     },
     "libusb_clear_halt: the device handle is closed"},
    {"ClosingTwice",
     [](RawDevice& device) {
         device.Close();
         device.Close();
     },
     "libusb_close: the device handle is closed"},
    {"EndingTheContextOfAnOpenDevice", [](RawDevice& device) { libusb_exit(device.context); },
     "libusb_exit: a device of the context is still referenced, or open"},
};

class LibusbRules : public SimTest, public testing::WithParamInterface<Misuse> {
protected:
    void SetUp() override {
        // In this style the child process runs the test program anew for the one death test,
        // instead of going on from a fork that lacks the parent's other threads. SetUp runs there
        // too, and plugs in the child's camera.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        Plug(pid::kPineMono);
    }
};

TEST_P(LibusbRules, StopTheProgramWithAMessage) {
    // The device is opened inside the statement, so it exists in the child alone and the parent
    // has nothing to clean up.
    EXPECT_DEATH(
        {
            RawDevice device;
            GetParam().act(device);
        },
        GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(Each, LibusbRules, testing::ValuesIn(kMisuses),
                         [](const auto& each) { return each.param.name; });

// The order that libusb asks for passes: cancel, wait for the completion, free, close.
TEST_F(SimTest, LibusbRulesLetTheDocumentedOrderPass) {
    Plug(pid::kPineMono);
    RawDevice device;
    libusb_transfer* transfer = device.Read();
    bool completed = false;
    transfer->user_data = &completed;
    transfer->callback = [](libusb_transfer* done) { *static_cast<bool*>(done->user_data) = true; };
    ASSERT_EQ(libusb_submit_transfer(transfer), LIBUSB_SUCCESS);
    // A transfer in flight cannot be submitted again; the second call returns an error and leaves
    // the first submission as it was.
    EXPECT_EQ(libusb_submit_transfer(transfer), LIBUSB_ERROR_BUSY);
    // Success means that the cancellation has been requested. The transfer may not be freed until
    // its callback has reported the end.
    ASSERT_EQ(libusb_cancel_transfer(transfer), LIBUSB_SUCCESS);
    while (!completed) {
        timeval wait{0, 100'000};
        libusb_handle_events_timeout_completed(device.context, &wait, nullptr);
    }
    EXPECT_EQ(transfer->status, LIBUSB_TRANSFER_CANCELLED);
    // Once it has completed there is nothing to cancel, which is reported as an error and does not
    // stop the program.
    EXPECT_EQ(libusb_cancel_transfer(transfer), LIBUSB_ERROR_NOT_FOUND);
    libusb_free_transfer(transfer);
    device.Close();
    // The context goes last, because it may not end while a device of it is open.
    libusb_exit(device.context);
}

}  // namespace
}  // namespace oru::test

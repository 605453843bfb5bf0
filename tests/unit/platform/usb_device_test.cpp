/*
 * Drives UsbDevice against simulated cameras, from listing and opening to bulk reads, stalls,
 * resets and unplugging. Link plugs a camera in and opens the device on it; Read queues a transfer
 * as soon as it is built, and Await or Brings collects it. Most tests queue their reads before
 * Stream starts the camera, so that frame 0 meets the first read. A Read refers to the device
 * inside its Link, so the Link must outlive it.
 */
#include "platform/usb_device.h"

#include <gmock/gmock.h>

#include <list>
#include <thread>

#include "platform/clock.h"
#include "platform/usb_ids.h"
#include "sim/sim.h"

namespace oru {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::Field;

constexpr size_t kMiB = 1 << 20;
constexpr int kRowBytes = 4096;
constexpr int kPatienceMs = 30'000;
constexpr VendorRequest kStartStream{0xA9};

// A simulated camera, and the device under test opened on it.
struct Link {
    // The camera is plugged in before the list is taken, because members are initialised in the
    // order of their declaration. The list is in port order, and back() picks its last device.
    explicit Link(sim::Options options = {.productId = pid::kPineMono})
        : camera(sim::Plug(options)), info(ListUsbDevices(kDefaultInterfaceClass).back()) {
        EXPECT_TRUE(device.Open(info));
    }

    bool Stream(size_t frameBytes) {
        // Frames are sent in whole rows, so `frameBytes` should be a multiple of 4096. For 18 MiB
        // there are 4608 rows, 0x1200, and registers 8 and 9 get 0x00 and 0x12.
        const size_t rows = frameBytes / kRowBytes;
        camera.SetFpga(0, 0);
        camera.SetFpga(5, kRowBytes >> 8);
        camera.SetFpga(8, static_cast<uint8_t>(rows));
        camera.SetFpga(9, static_cast<uint8_t>(rows >> 8));
        return device.ControlOut(kStartStream, {});
    }

    sim::Camera camera;
    UsbDeviceInfo info;
    UsbDevice device;
};

struct Read {
    Read(Link& link, size_t bytes) : device(link.device), data(bytes) {
        device.Begin(transfer, data);
    }

    BulkResult Await() {
        // Wait tells whether the read has ended, Finish whether it ended well. A failed read
        // therefore still passes this check.
        EXPECT_TRUE(device.Wait(transfer, kPatienceMs, {}));
        return device.Finish(transfer);
    }

    // That the read ends well, with the first `bytes` of that frame. Markers are not compared.
    testing::AssertionResult Brings(uint32_t frame, size_t bytes) {
        const BulkResult result = Await();
        if (!result.ok || result.bytes != bytes) {
            return testing::AssertionFailure() << "ok " << result.ok << ", bytes " << result.bytes;
        }
        // The step of 61 does not divide the row length, so the samples move across the columns
        // from row to row: i = 4152 is column 56 of row 1.
        for (size_t i = 4; i < bytes - 4; i += 61) {
            if (data[i] != sim::PatternSample(i % kRowBytes, i / kRowBytes, frame, false)) {
                return testing::AssertionFailure() << "wrong byte at " << i;
            }
        }
        return testing::AssertionSuccess();
    }

    UsbDevice& device;
    std::vector<uint8_t> data;
    // Declared after `data`, so it is destroyed first, while the buffer it reads into still
    // exists.
    BulkTransfer transfer;
};

auto At(const char* path) {
    return Field(&UsbDeviceInfo::locationPath, path);
}

TEST(Usb, ListsTheMakersDevicesOfAClassInPortOrderWithoutOpeningThem) {
    const sim::Camera cameras[] = {
        sim::Plug({.productId = pid::kPineMono, .bus = 2, .port = 1}),
        sim::Plug({.productId = pid::kPineColor, .port = 10, .accessible = false}),
        sim::Plug({.productId = pid::kPineMono, .port = 9}),
        sim::Plug({.productId = pid::kPineMono, .vendorId = 0x1234, .port = 3}),
        sim::Plug({.productId = pid::kElmColor, .port = 4})};

    // Ports sort as numbers: as text, "usb-1-10" would come before "usb-1-9". The inaccessible
    // camera is listed too, while the one of another vendor and the one of another interface class
    // are not.
    EXPECT_THAT(ListUsbDevices(kDefaultInterfaceClass),
                ElementsAre(At("usb-1-9"), At("usb-1-10"), At("usb-2-1")));
    EXPECT_THAT(ListUsbDevices(InterfaceClassOf(pid::kElmColor)), ElementsAre(At("usb-1-4")));
    for (const sim::Camera& camera : cameras) {
        EXPECT_EQ(camera.Count().opens, 0);
    }
    EXPECT_EQ(IdentityPath({0, 0, "PCI#USB(2)", "address"}), "PCI#USB(2)");
    EXPECT_EQ(IdentityPath({0, 0, "", "address"}), "address");
}

TEST(Usb, OpenRefusesADeviceThatIsTakenForbiddenOrReplaced) {
    Link link;
    UsbDevice other;
    EXPECT_FALSE(other.Open(link.info));
    link.device.Close();
    link.camera.SetAccessible(false);
    EXPECT_FALSE(other.Open(link.info));
    // Neither refused attempt may leave a handle open.
    EXPECT_EQ(link.camera.Count().openHandles, 0);
    link.camera.Unplug();
    sim::Plug({.productId = pid::kPineColor});
    // The old info describes a camera that is gone, and must not open the different model that is
    // now plugged in.
    EXPECT_FALSE(other.Open(link.info));

    EXPECT_FALSE(link.device.ControlOut(kStartStream, {}));
    EXPECT_FALSE(Read(link, kMiB).Await().ok);
}

TEST(Usb, SixCamerasShareTheSystemsTransferMemory) {
    constexpr size_t kFrame = 18 * kMiB;
    // The elements of a std::list stay where they are as it grows, which the references from reads
    // to devices rely on. `links` comes first so that it is destroyed last.
    std::list<Link> links;
    std::list<Read> reads;
    for (int i = 0; i < 6; ++i) {
        reads.emplace_back(links.emplace_back(), kFrame);
        EXPECT_GT(links.back().camera.Count().queuedTransfers, 0);
    }
    // The six reads ask for 108 MiB together, so each can have just a part of its buffer submitted
    // at a time.
    EXPECT_LT(sim::SubmittedBytes(), 15 * kMiB) << "control transfers need some of it too";

    // The last to come must get its frame while the others still sit on their shares.
    auto link = links.rbegin();
    for (auto read = reads.rbegin(); read != reads.rend(); ++read, ++link) {
        ASSERT_TRUE(link->Stream(kFrame));
        EXPECT_TRUE(read->Brings(0, kFrame));
    }
}

TEST(Usb, AReadWaitsForMemoryAndMakesDoWithLittle) {
    Link link;
    ASSERT_TRUE(link.Stream(2 * kMiB));
    sim::SetTransferLimit(0);
    Read read(link, 2 * kMiB);
    // With no memory to submit anything, the wait runs out after 20 ms; the read stays pending and
    // is not failed.
    EXPECT_FALSE(link.device.Wait(read.transfer, 20, {}));
    EXPECT_EQ(link.device.LastError(), kUsbErrorPending);

    // This is far below the 2 MiB of the frame, so the read has to go through in small pieces,
    // reusing the memory as they complete.
    sim::SetTransferLimit(100'000);
    EXPECT_TRUE(read.Brings(0, 2 * kMiB));
}

TEST(Usb, AShortPacketEndsALargeReadAndTheNextFrameGoesToTheNextRead) {
    // With late cancellations the next frame runs into the pieces of the read that has ended.
    for (const auto cancelDelay : {0ms, 300ms}) {
        for (const size_t frame : {3 * kMiB, 6 * kMiB}) {
            SCOPED_TRACE(testing::Message() << cancelDelay.count() << " ms, " << frame);
            Link link;
            link.camera.DelayCancels(cancelDelay);
            link.camera.Inject(sim::Fault::kShort);
            Read first(link, frame), second(link, frame), third(link, frame);
            ASSERT_TRUE(link.Stream(frame));

            // The injected fault cuts the first frame to half its length. The read ends there with
            // success, and its unused remainder must not swallow the start of frame 1.
            EXPECT_TRUE(first.Brings(0, frame / 2));
            EXPECT_TRUE(second.Brings(1, frame));
            EXPECT_TRUE(third.Brings(2, frame));
        }
    }
}

TEST(Usb, NothingTouchesABufferAfterItsReadIsFinishedAbortedOrDestroyed) {
    Link link;
    link.camera.DelayCancels(30ms);
    const auto queued = [&] { return link.camera.Count().queuedTransfers; };

    Read finished(link, 20 * kMiB);
    // Nothing streams, so the read is unfinished. Finish has to cancel it and wait out the delayed
    // cancellations before it returns, or the count below would not be 0.
    EXPECT_FALSE(link.device.Finish(finished.transfer).ok);
    EXPECT_EQ(queued(), 0);

    { const Read destroyed(link, kMiB); }
    EXPECT_EQ(queued(), 0);

    Read inFlight(link, 8 * kMiB), behindTheWindow(link, kMiB);
    link.device.Abort();
    EXPECT_EQ(queued(), 0);
    // After an abort both reads still come to an end, as failures, so a thread waiting for one is
    // not left hanging.
    EXPECT_FALSE(inFlight.Await().ok);
    EXPECT_FALSE(behindTheWindow.Await().ok);
}

TEST(Usb, FinishingOneReadLeavesTheOthersQueued) {
    Link link;
    Read first(link, kMiB), second(link, kMiB), third(link, kMiB);
    EXPECT_FALSE(link.device.Finish(second.transfer).ok);

    ASSERT_TRUE(link.Stream(kMiB));
    EXPECT_TRUE(first.Brings(0, kMiB));
    // The cancelled read takes no frame: the third one gets frame 1, not frame 2.
    EXPECT_TRUE(third.Brings(1, kMiB));
}

TEST(Usb, AWaitEndsWithAStopACloseOrAnUnplug) {
    Link link;
    const auto waitWhile = [&](const std::stop_token& stop, auto event) {
        // The second round closes the device, so the third has to open it again. In the second it
        // is still open, and Open must succeed then too.
        EXPECT_TRUE(link.device.Open(link.info));
        Read read(link, 8 * kMiB);
        const auto start = std::chrono::steady_clock::now();
        const std::jthread other([&] {
            std::this_thread::sleep_for(20ms);
            event();
        });
        const bool ended = link.device.Wait(read.transfer, kPatienceMs, stop);
        // Well below the 30 seconds of patience, so the event and not the time-out must have ended
        // the wait.
        EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
        EXPECT_FALSE(link.device.Finish(read.transfer).ok);
        return ended;
    };

    std::stop_source source;
    // A stop leaves the read itself unfinished, hence false; a close or an unplug ends the read,
    // hence true.
    EXPECT_FALSE(waitWhile(source.get_token(), [&] { source.request_stop(); }));
    EXPECT_TRUE(waitWhile({}, [&] { link.device.Close(); }));
    EXPECT_TRUE(waitWhile({}, [&] { link.camera.Unplug(); }));
}

TEST(Usb, AStallFailsReadsUntilThePipeIsReset) {
    Link link;
    link.camera.Inject(sim::Fault::kStall);
    ASSERT_TRUE(link.Stream(3 * kMiB));
    EXPECT_FALSE(Read(link, 3 * kMiB).Await().ok);
    // The second failure shows that the stall lasts beyond the read that met it.
    EXPECT_FALSE(Read(link, 3 * kMiB).Await().ok);

    link.device.ResetPipe();
    // Frame 0 was lost to the stall, so the first good read brings frame 1.
    EXPECT_TRUE(Read(link, 3 * kMiB).Brings(1, 3 * kMiB));
}

// Only two requests in a row that time out tell a device that has stopped answering. A stalled
// request is an answer, and a listing of the devices clears the mark.
TEST(Usb, TwoTimeOutsInARowMarkADeviceThatHasStoppedAnswering) {
    Link link;
    constexpr uint8_t kGuideOn = 0xB0;
    const auto send = [&](sim::RequestFailure failure) {
        link.camera.FailRequests(failure);
        EXPECT_FALSE(link.device.ControlOut({kGuideOn}, {}));
        return link.device.Unresponsive();
    };
    const sim::RequestFailure timeOut{.code = kGuideOn, .count = 1, .timesOut = true};
    const sim::RequestFailure stall{.code = kGuideOn, .count = 1};

    // The time-outs in a row count 1, then 0 after the stall, then 1 and 2; the last call alone
    // reports the mark.
    EXPECT_FALSE(send(timeOut));
    EXPECT_FALSE(send(stall));
    EXPECT_FALSE(send(timeOut));
    EXPECT_TRUE(send(timeOut));
    ListUsbDevices(kDefaultInterfaceClass);
    EXPECT_FALSE(link.device.Unresponsive());
}

TEST(Usb, APortResetCancelsReadsAndKeepsTheDeviceUsable) {
    for (const bool newAddress : {false, true}) {
        Link link({.productId = pid::kPineMono, .resetChangesAddress = newAddress});
        Read pending(link, 8 * kMiB);
        link.device.ResetPort();
        EXPECT_FALSE(pending.Await().ok);
        EXPECT_EQ(link.camera.Count().portResets, 1);

        // There is no new Open: the same device object must work again, even where the camera has
        // returned under another address.
        ASSERT_TRUE(link.Stream(kMiB));
        EXPECT_TRUE(Read(link, kMiB).Brings(0, kMiB));
    }
}

TEST(Usb, ADeviceThatComesBackLongAfterAResetIsFoundOnItsOwnPort) {
    Link link;
    // The same model on another port, a tempting but wrong match when the device looks for its
    // camera again.
    const sim::Camera twin = sim::Plug({.productId = pid::kPineMono});
    link.camera.Unplug();
    link.device.ResetPort();
    // The camera was absent during the reset, so the request has nothing to go to.
    EXPECT_FALSE(link.Stream(kMiB));

    link.camera.Replug();
    SleepMs(200);
    // The request itself must find the camera that has come back, without a call to Open.
    ASSERT_TRUE(link.Stream(kMiB));
    EXPECT_TRUE(Read(link, kMiB).Brings(0, kMiB));
    EXPECT_EQ(twin.Count().opens, 0);
}

}  // namespace
}  // namespace oru

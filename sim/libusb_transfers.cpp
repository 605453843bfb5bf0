// libusb's calls for moving data.
#include <cstdlib>
#include <utility>

#include "bus.h"

using oru::sim::Attachment;
using oru::sim::Bus;
using oru::sim::Clock;
using oru::sim::Refuse;
using oru::sim::RequireOpen;

namespace {

// The transfer must be one that libusb_alloc_transfer made and that is not yet freed.
Bus::TransferState& StateOf(libusb_transfer* transfer, const char* call) {
    // Looks up the pointer without reading through it, so a freed transfer can be recognised. The
    // caller must hold the bus lock.
    const auto known = Bus::Get().transfers.find(transfer);
    if (known == Bus::Get().transfers.end()) {
        Refuse(call, "not a transfer, or one already freed");
    }
    return known->second;
}

// As in libusb, the callbacks of one context never run side by side.
void RunCallbacks(libusb_context& context, std::unique_lock<std::mutex>& lock) {
    // Takes the list away, so transfers that finish during the callbacks wait for the next round.
    const std::vector<libusb_transfer*> finished = std::exchange(context.finished, {});
    // From here on the transfer is the program's again: its callback may free or resubmit it.
    for (libusb_transfer* transfer : finished) {
        // Done for the whole batch under the lock, before the first callback: one callback may
        // free or resubmit another transfer of the batch, and both calls look at this flag.
        StateOf(transfer, "a completion").inFlight = false;
    }
    context.inCallbacks = true;
    // The callbacks call back into libusb, whose functions take this mutex; holding it would lock
    // up. `inCallbacks` keeps other threads from starting a round meanwhile.
    lock.unlock();
    for (libusb_transfer* transfer : finished) {
        transfer->callback(transfer);
    }
    lock.lock();
    context.inCallbacks = false;
    // Threads waiting in libusb_handle_events_timeout_completed compare this number to see that a
    // round has passed.
    ++context.rounds;
    Bus::Get().changed.notify_all();
}

// A request that the camera does not answer.
int WaitOut(std::unique_lock<std::mutex>& lock, unsigned timeoutMs, oru::sim::Device& device) {
    ++device.counters.unansweredRequests;
    const auto timesOut = Clock::now() + std::chrono::milliseconds(timeoutMs);
    // The condition looks at the clock alone, so notifications do not cut the wait short. The lock
    // is given back while waiting, and other threads can use the bus.
    Bus::Get().changed.wait_until(lock, timesOut, [&] { return Clock::now() >= timesOut; });
    return LIBUSB_ERROR_TIMEOUT;
}

int CheckEndpoint(libusb_device_handle* handle, uint8_t endpoint) {
    const Attachment& attachment = *handle->device->attachment;
    if (!attachment.present) {
        return LIBUSB_ERROR_NO_DEVICE;
    }
    // The claim must belong to this very handle; one made through another handle of the same
    // device does not count.
    const bool usable = attachment.claimedBy == handle && endpoint == attachment.Endpoint();
    return usable ? LIBUSB_SUCCESS : LIBUSB_ERROR_NOT_FOUND;
}

}  // namespace

extern "C" {

int libusb_control_transfer(libusb_device_handle* handle, uint8_t type, uint8_t code,
                            uint16_t value, uint16_t index, unsigned char* data, uint16_t length,
                            unsigned int timeout) {
    const oru::sim::Request request{.code = code,
                                    .value = value,
                                    .index = index,
                                    .thread = oru::sim::ThisThread(),
                                    .pauseMs = oru::sim::TakePause()};
    Bus& bus = Bus::Get();
    std::unique_lock lock(bus.mutex);
    RequireOpen(handle, "libusb_control_transfer");
    Attachment& attachment = *handle->device->attachment;
    if (!attachment.present) {
        return LIBUSB_ERROR_NO_DEVICE;
    }
    // An answered request reports its full length, as the device fills it completely or stalls. No
    // answer at all leaves the switch and waits out the timeout below.
    switch (bus.AnswerControl(attachment, type, request, {data, length})) {
    case Bus::Answer::kDone:
        return length;
    case Bus::Answer::kStall:
        return LIBUSB_ERROR_PIPE;
    case Bus::Answer::kNone:
        break;
    }
    return WaitOut(lock, timeout, *attachment.device);
}

libusb_transfer* libusb_alloc_transfer(int /*isoPackets*/) {
    // Zeroed memory gives a null `dev_handle`, which libusb_free_transfer relies on for a transfer
    // that was never filled in.
    auto* transfer = static_cast<libusb_transfer*>(std::calloc(1, sizeof(libusb_transfer)));
    if (transfer != nullptr) {
        const std::scoped_lock lock(Bus::Get().mutex);
        // The simulation's own state is kept beside the transfer, because the struct belongs to
        // the program.
        Bus::Get().transfers.emplace(transfer, Bus::TransferState());
    }
    return transfer;
}

// libusb reads the transfer's device handle here, so the handle must still be open.
void libusb_free_transfer(libusb_transfer* transfer) {
    if (transfer == nullptr) {
        return;
    }
    constexpr const char* kCall = "libusb_free_transfer";
    Bus& bus = Bus::Get();
    const std::scoped_lock lock(bus.mutex);
    if (StateOf(transfer, kCall).inFlight) {
        Refuse(kCall, "the transfer is still in flight");
    }
    if (transfer->dev_handle != nullptr && transfer->dev_handle->closed) {
        Refuse(kCall, "the transfer's device handle is closed");
    }
    // The entry has to go together with the memory: a later allocation may get the same address
    // and needs a fresh state.
    bus.transfers.erase(transfer);
    std::free(transfer);
}

int libusb_submit_transfer(libusb_transfer* transfer) {
    constexpr const char* kCall = "libusb_submit_transfer";
    Bus& bus = Bus::Get();
    const std::scoped_lock lock(bus.mutex);
    const bool inFlight = StateOf(transfer, kCall).inFlight;
    RequireOpen(transfer->dev_handle, kCall);
    // Submitting twice is an ordinary error, reported to the caller, unlike the misuse checked
    // above.
    if (inFlight) {
        return LIBUSB_ERROR_BUSY;
    }
    Attachment& attachment = *transfer->dev_handle->device->attachment;
    // Control transfers go to endpoint 0 and need no claimed interface, so they branch off before
    // CheckEndpoint.
    if (transfer->type == LIBUSB_TRANSFER_TYPE_CONTROL) {
        return attachment.present ? bus.SubmitControl(attachment, transfer)
                                  : LIBUSB_ERROR_NO_DEVICE;
    }
    if (transfer->type != LIBUSB_TRANSFER_TYPE_BULK) {
        return LIBUSB_ERROR_NOT_SUPPORTED;
    }
    if (const int error = CheckEndpoint(transfer->dev_handle, transfer->endpoint)) {
        return error;
    }
    return bus.Submit(attachment, transfer);
}

int libusb_cancel_transfer(libusb_transfer* transfer) {
    constexpr const char* kCall = "libusb_cancel_transfer";
    Bus& bus = Bus::Get();
    const std::scoped_lock lock(bus.mutex);
    // Called for its check alone; the state is not needed here.
    StateOf(transfer, kCall);
    RequireOpen(transfer->dev_handle, kCall);
    return bus.Cancel(transfer);
}

int libusb_clear_halt(libusb_device_handle* handle, unsigned char endpoint) {
    // The system clears a halt with a request of its own, which it gives this long.
    constexpr unsigned kSystemTimeoutMs = 5000;
    std::unique_lock lock(Bus::Get().mutex);
    RequireOpen(handle, "libusb_clear_halt");
    if (const int error = CheckEndpoint(handle, endpoint)) {
        return error;
    }
    oru::sim::Device& device = *handle->device->attachment->device;
    if (!device.answering) {
        // A camera that has stopped answering fails this request too, and its pipe stays as it
        // was.
        return WaitOut(lock, kSystemTimeoutMs, device);
    }
    ++device.counters.pipeResets;
    // Drops the rest of the current frame along with the stall. Pending triggers survive.
    device.frames.ResetPipe();
    return LIBUSB_SUCCESS;
}

int libusb_handle_events_timeout_completed(libusb_context* given, timeval* timeout,
                                           int* completed) {
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(timeout->tv_sec) +
                                       std::chrono::microseconds(timeout->tv_usec);
    Bus& bus = Bus::Get();
    std::unique_lock lock(bus.mutex);
    libusb_context& context = bus.ContextOrDefault(given);
    // Ends as well when another thread finishes a round, since that round may have completed what
    // this caller waits for.
    for (const uint64_t round = context.rounds; context.rounds == round;) {
        Clock::time_point wake = deadline;
        // While another thread runs callbacks, this one neither advances the bus nor looks at
        // `completed`; it waits for the round to end.
        if (!context.inCallbacks) {
            // Checked under the lock, before waiting. An interrupt is used up by the one call that
            // sees it.
            if ((completed != nullptr && *completed != 0) ||
                std::exchange(context.interrupted, false)) {
                break;
            }
            // Advance moves the bus on and tells when it next has something to do, so the wait
            // ends there or at the deadline, whichever is earlier.
            wake = std::min(wake, bus.Advance());
            if (!context.finished.empty()) {
                RunCallbacks(context, lock);
                break;
            }
        }
        // Tested after the bus was advanced, so a timeout of zero still delivers what has already
        // finished.
        if (Clock::now() >= deadline) {
            break;
        }
        bus.changed.wait_until(lock, wake);
    }
    return LIBUSB_SUCCESS;
}

void libusb_interrupt_event_handler(libusb_context* context) {
    Bus& bus = Bus::Get();
    const std::scoped_lock lock(bus.mutex);
    // The flag stays set when no thread is waiting, so the next call to handle events returns at
    // once.
    bus.ContextOrDefault(context).interrupted = true;
    bus.changed.notify_all();
}

}  // extern "C"

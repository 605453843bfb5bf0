/*
 * Opens one USB device through libusb and carries out control requests on it, while a thread of
 * its own handles libusb's events. Open creates the object, and Connect finds the device, opens
 * it, chooses an interface, claims it and starts the thread. That thread runs the completion
 * callbacks, so Control can submit a transfer and sleep until OnDone wakes it. Control must not be
 * called on the event thread, which would then wait for itself.
 */
#include "platform/usb_connection.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "platform/clock.h"
#include "platform/debug_log.h"
#include "platform/thread_priority.h"
#include "platform/transfer_status.h"

namespace oru {
namespace {

// An idle event thread looks at its stop request at least this often, every 250 ms.
constexpr int kEventWaitUs = 250'000;
constexpr int kEventErrorPauseMs = 10;
// How much longer than its time-out a control transfer may take before it is cancelled.
constexpr std::chrono::milliseconds kControlGrace{1000};

// The completion of a control transfer, handed from the event thread to the caller under a mutex,
// so that the caller frees the transfer only after libusb is done with it.
struct ControlCompletion {
    std::mutex mutex;
    std::condition_variable signal;
    bool done = false;

    static void LIBUSB_CALL OnDone(libusb_transfer* transfer) {
        auto& completion = *static_cast<ControlCompletion*>(transfer->user_data);
        const std::lock_guard lock(completion.mutex);
        completion.done = true;
        // Notifying under the lock keeps the caller from returning, and destroying this object on
        // its stack, before notify_one is through.
        completion.signal.notify_one();
    }
};

struct FreeTransfer {
    void operator()(libusb_transfer* transfer) const { libusb_free_transfer(transfer); }
};

const char* Explain(int error) {
    switch (error) {
    case LIBUSB_ERROR_ACCESS:
        return "no permission, or in use by another program";
    case LIBUSB_ERROR_BUSY:
        return "in use by another program";
    case LIBUSB_ERROR_NO_DEVICE:
        return "not connected";
    case LIBUSB_ERROR_NOT_SUPPORTED:
        return "no suitable driver is installed";
    default:
        return "the system refused";
    }
}

// An endpoint with address 0x81 and attributes 0x02 passes: the top address bit means IN, and the
// low two attribute bits give the type.
bool IsBulkIn(const libusb_endpoint_descriptor& endpoint) {
    return (endpoint.bEndpointAddress & LIBUSB_ENDPOINT_DIR_MASK) == LIBUSB_ENDPOINT_IN &&
           (endpoint.bmAttributes & LIBUSB_TRANSFER_TYPE_MASK) == LIBUSB_TRANSFER_TYPE_BULK;
}

}  // namespace

std::unique_ptr<UsbConnection> UsbConnection::Open(const UsbDeviceInfo& wanted) {
    std::unique_ptr<UsbConnection> connection(new UsbConnection);
    if (const int error = connection->Connect(wanted); error != LIBUSB_SUCCESS) {
        DebugLog("UsbConnection::Open", "cannot open %s: %s (%s)\n", IdentityPath(wanted),
                 Explain(error), libusb_error_name(error));
        // The destructor releases whatever Connect had obtained before it failed.
        return nullptr;
    }
    return connection;
}

UsbConnection::~UsbConnection() {
    // Each step checks its own state, because Connect may have failed at any point. The interrupt
    // ends the thread's current wait early, and the join comes before the handle is closed.
    if (eventThread.joinable()) {
        eventThread.request_stop();
        libusb_interrupt_event_handler(bus.Context());
        eventThread.join();
    }
    if (claimed) {
        libusb_release_interface(handle, interfaceNumber);
    }
    if (handle != nullptr) {
        libusb_close(handle);
    }
}

int UsbConnection::Connect(const UsbDeviceInfo& wanted) {
    libusb_device* device = bus.Find(wanted);
    if (device == nullptr) {
        return LIBUSB_ERROR_NO_DEVICE;
    }
    if (const int error = libusb_open(device, &handle); error != LIBUSB_SUCCESS) {
        return error;
    }
    // This must precede the claim, since it sets interfaceNumber. If it finds no endpoint, the
    // claim goes ahead with the number the object started with.
    FindBulkInEndpoint(device);
    if (const int error = libusb_claim_interface(handle, interfaceNumber);
        error != LIBUSB_SUCCESS) {
        return error;
    }
    claimed = true;
    // Started last, so that no earlier return leaves a thread running.
    eventThread = std::jthread([this](const std::stop_token& stop) { HandleEvents(stop); });
    return LIBUSB_SUCCESS;
}

// Blocks until the transfer has ended, then returns the number of data bytes moved, without the
// setup packet, or a negative libusb code.
int UsbConnection::Control(uint8_t requestType, VendorRequest request, std::span<uint8_t> data,
                           unsigned timeoutMs) {
    const auto length = static_cast<uint16_t>(data.size());
    // libusb takes the setup packet and the data as one buffer, with the data right behind the
    // packet.
    std::vector<uint8_t> buffer(LIBUSB_CONTROL_SETUP_SIZE + length);
    libusb_fill_control_setup(buffer.data(), requestType, request.code, request.value,
                              request.index, length);
    const bool in = (requestType & LIBUSB_ENDPOINT_DIR_MASK) == LIBUSB_ENDPOINT_IN;
    if (!in) {
        std::ranges::copy(data, buffer.begin() + LIBUSB_CONTROL_SETUP_SIZE);
    }
    const std::unique_ptr<libusb_transfer, FreeTransfer> transfer(libusb_alloc_transfer(0));
    if (!transfer) {
        return LIBUSB_ERROR_NO_MEM;
    }
    ControlCompletion completion;
    libusb_fill_control_transfer(transfer.get(), handle, buffer.data(), ControlCompletion::OnDone,
                                 &completion, timeoutMs);
    if (const int error = libusb_submit_transfer(transfer.get()); error != LIBUSB_SUCCESS) {
        // A transfer that was not submitted gets no callback, so there is nothing to wait for.
        return error;
    }
    std::unique_lock lock(completion.mutex);
    // With timeoutMs 500, libusb should end the transfer at 500 ms, and the cancel below comes
    // only at 1500 ms. A timeoutMs of 0 means no limit to libusb, but here the wait still ends
    // after one second.
    const auto limit = std::chrono::milliseconds(timeoutMs) + kControlGrace;
    if (!completion.signal.wait_for(lock, limit, [&] { return completion.done; })) {
        // OnDone needs this mutex on the event thread, so it is not held during the call into
        // libusb. If the transfer completes just before the cancel, done is already set and its
        // real status is used.
        lock.unlock();
        libusb_cancel_transfer(transfer.get());
        lock.lock();
        // libusb always completes a cancelled transfer, and only then may it be freed.
        completion.signal.wait(lock, [&] { return completion.done; });
    }
    if (const int error = ErrorOf(*transfer); error != LIBUSB_SUCCESS) {
        // Only the time-out above cancels a control transfer.
        return error == LIBUSB_ERROR_INTERRUPTED ? LIBUSB_ERROR_TIMEOUT : error;
    }
    // A device may send less than was asked for; only the bytes that arrived are copied, and the
    // rest of data stays as it was.
    const int moved = std::clamp(transfer->actual_length, 0, static_cast<int>(length));
    if (in) {
        std::copy_n(buffer.begin() + LIBUSB_CONTROL_SETUP_SIZE, moved, data.begin());
    }
    return moved;
}

void UsbConnection::FindBulkInEndpoint(libusb_device* device) {
    libusb_config_descriptor* config = nullptr;
    // A device with no active configuration is judged by its first one.
    if (libusb_get_active_config_descriptor(device, &config) != LIBUSB_SUCCESS &&
        libusb_get_config_descriptor(device, 0, &config) != LIBUSB_SUCCESS) {
        return;
    }
    for (int i = 0; i < config->bNumInterfaces && endpoint == 0; ++i) {
        if (config->interface[i].num_altsetting == 0) {
            continue;
        }
        const libusb_interface_descriptor& setting = config->interface[i].altsetting[0];
        for (const auto& candidate : std::span(setting.endpoint, setting.bNumEndpoints)) {
            if (IsBulkIn(candidate)) {
                interfaceNumber = setting.bInterfaceNumber;
                // A non-zero endpoint also ends the outer loop, so the first match in descriptor
                // order wins. An IN address has its top bit set and cannot be 0.
                endpoint = candidate.bEndpointAddress;
                break;
            }
        }
    }
    libusb_free_config_descriptor(config);
}

void UsbConnection::HandleEvents(const std::stop_token& stop) {
    // This thread refills the window of transfers. If it is late, the camera's buffer overflows.
    RaiseThreadPriority();
    while (!stop.stop_requested()) {
        timeval wait{0, kEventWaitUs};
        const int result = libusb_handle_events_timeout_completed(bus.Context(), &wait, nullptr);
        // An interrupted wait is normal, as the destructor causes one. Other errors may recur at
        // once, and the pause keeps this high-priority thread from spinning on them.
        if (result != LIBUSB_SUCCESS && result != LIBUSB_ERROR_INTERRUPTED) {
            SleepMs(kEventErrorPauseMs, stop);
        }
    }
}

}  // namespace oru

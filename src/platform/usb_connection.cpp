#include "platform/usb_connection.h"

#include "platform/clock.h"
#include "platform/debug_log.h"
#include "platform/thread_priority.h"

namespace oru {
namespace {

constexpr int kEventWaitUs = 250'000;
constexpr int kEventErrorPauseMs = 10;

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
        return nullptr;
    }
    return connection;
}

UsbConnection::~UsbConnection() {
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
    FindBulkInEndpoint(device);
    if (const int error = libusb_claim_interface(handle, interfaceNumber);
        error != LIBUSB_SUCCESS) {
        return error;
    }
    claimed = true;
    eventThread = std::jthread([this](const std::stop_token& stop) { HandleEvents(stop); });
    return LIBUSB_SUCCESS;
}

void UsbConnection::FindBulkInEndpoint(libusb_device* device) {
    libusb_config_descriptor* config = nullptr;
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
        if (result != LIBUSB_SUCCESS && result != LIBUSB_ERROR_INTERRUPTED) {
            SleepMs(kEventErrorPauseMs, stop);
        }
    }
}

}  // namespace oru

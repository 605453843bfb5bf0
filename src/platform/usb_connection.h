#pragma once

#include <memory>
#include <span>
#include <thread>

#include "platform/usb_bus.h"

namespace oru {

// An open device with its interface claimed, and the thread that delivers its completions. No
// transfer may be pending when it is destroyed.
class UsbConnection {
public:
    // Null on failure, and the log says why.
    static std::unique_ptr<UsbConnection> Open(const UsbDeviceInfo& wanted);
    ~UsbConnection();

    libusb_device_handle* Handle() const { return handle; }
    // 0 when there is none, as on a controller that has no firmware yet.
    uint8_t BulkInEndpoint() const { return endpoint; }

    // A control transfer to the device. It returns the bytes moved, or a libusb error code. It
    // ends by the time-out, if not before: a transfer that libusb fails to time out is cancelled.
    int Control(uint8_t requestType, VendorRequest request, std::span<uint8_t> data,
                unsigned timeoutMs);

private:
    UsbConnection() = default;
    int Connect(const UsbDeviceInfo& wanted);
    void FindBulkInEndpoint(libusb_device* device);
    void HandleEvents(const std::stop_token& stop);

    UsbBus bus;
    libusb_device_handle* handle = nullptr;
    int interfaceNumber = 0;
    bool claimed = false;
    uint8_t endpoint = 0;
    std::jthread eventThread;
};

}  // namespace oru

#pragma once

#include <libusb.h>

#include <memory>
#include <vector>

#include "platform/usb_device.h"

namespace oru {

// A libusb context, and the maker's devices that were present when it was made. Every listing and
// every open device has its own, so cameras share nothing and nothing is left when the last closes.
class UsbBus {
public:
    struct Device {
        UsbDeviceInfo info;
        std::vector<uint8_t> position;  // the bus, then the ports on the way from its root
        std::unique_ptr<libusb_device, decltype(&libusb_unref_device)> device;
    };

    UsbBus();

    libusb_context* Context() const { return context.get(); }
    // In the order of their ports.
    const std::vector<Device>& Devices() const { return devices; }
    // The device with that identity path and those IDs, or null.
    libusb_device* Find(const UsbDeviceInfo& wanted) const;

private:
    void AddIfOurs(libusb_device* device);

    std::unique_ptr<libusb_context, decltype(&libusb_exit)> context{nullptr, libusb_exit};
    std::vector<Device> devices;
};

// How many times ListUsbDevices() has run in this process.
uint64_t UsbListings();

}  // namespace oru

/*
 * Takes a snapshot of the attached devices that carry the maker's vendor ID, and looks devices up
 * in it. The UsbBus constructor creates a libusb context, passes each listed device through
 * AddIfOurs and sorts what was kept; Find then compares IDs and identity paths. If libusb cannot
 * start or list devices, the snapshot is simply empty. ListUsbDevices builds a temporary UsbBus
 * and copies out the entries of one interface class.
 */
#include "platform/usb_bus.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>

#include "platform/debug_log.h"
#include "platform/usb_ids.h"

namespace oru {
namespace {

constexpr int kMaxPortDepth = 7;

std::atomic<uint64_t> g_listings = 0;

std::vector<uint8_t> PositionOf(libusb_device* device) {
    std::array<uint8_t, 1 + kMaxPortDepth> position{libusb_get_bus_number(device)};
    const int ports = libusb_get_port_numbers(device, &position[1], kMaxPortDepth);
    // A failed port query is negative; max turns it into no ports, and the bus number stands
    // alone.
    return {position.begin(), position.begin() + 1 + std::max(ports, 0)};
}

// Position {1, 4, 2}, which is bus 1, port 4, then port 2 of a hub, gives usb-1-4.2. Without a
// port the path is empty, and IdentityPath falls back to the interface path.
std::string LocationPath(const std::vector<uint8_t>& position) {
    if (position.size() < 2) {
        return {};
    }
    std::string path = "usb";
    for (size_t i = 0; i < position.size(); ++i) {
        path += i < 2 ? '-' : '.';
        path += std::to_string(position[i]);
    }
    return path;
}

// The system assigns the address when a device is attached, so this path can change after
// replugging.
std::string InterfacePath(libusb_device* device) {
    return "bus-" + std::to_string(libusb_get_bus_number(device)) + "-device-" +
           std::to_string(libusb_get_device_address(device));
}

}  // namespace

UsbBus::UsbBus() {
    libusb_context* created = nullptr;
    if (const int error = libusb_init(&created); error != LIBUSB_SUCCESS) {
        DebugLog("UsbBus::UsbBus", "no access to USB: %s\n", libusb_error_name(error));
        return;
    }
    context.reset(created);

    libusb_device** list = nullptr;
    const auto count = libusb_get_device_list(created, &list);
    if (count < 0) {
        return;
    }
    const auto freeList = [](libusb_device** owned) { libusb_free_device_list(owned, 1); };
    const std::unique_ptr<libusb_device*, decltype(freeList)> owner(list, freeList);
    for (libusb_device* device : std::span(list, static_cast<size_t>(count))) {
        AddIfOurs(device);
    }
    // Positions compare element by element, so a hub's port {1, 4} sorts before {1, 4, 2} behind
    // it.
    std::ranges::sort(devices, {}, &Device::position);
}

void UsbBus::AddIfOurs(libusb_device* device) {
    // libusb answers from its cache, without a request to the device.
    libusb_device_descriptor descriptor{};
    if (libusb_get_device_descriptor(device, &descriptor) != LIBUSB_SUCCESS ||
        descriptor.idVendor != kVendorId) {
        return;
    }
    const std::vector<uint8_t> position = PositionOf(device);
    const UsbDeviceInfo info{descriptor.idVendor, descriptor.idProduct, LocationPath(position),
                             InterfacePath(device)};
    // The added reference keeps the device valid once the list is freed. As devices is declared
    // after context, these references are dropped before libusb_exit runs.
    devices.push_back({info, position, {libusb_ref_device(device), libusb_unref_device}});
}

libusb_device* UsbBus::Find(const UsbDeviceInfo& wanted) const {
    const auto found = std::ranges::find_if(devices, [&](const Device& present) {
        return present.info.vendorId == wanted.vendorId &&
               present.info.productId == wanted.productId &&
               IdentityPath(present.info) == IdentityPath(wanted);
    });
    return found == devices.end() ? nullptr : found->device.get();
}

// The result refers into the argument and is valid only as long as that is. The search ignores the
// case of the location path.
const std::string& IdentityPath(const UsbDeviceInfo& device) {
    const auto lower = [](unsigned char letter) { return std::tolower(letter); };
    const bool namesPort =
        !std::ranges::search(device.locationPath, std::string_view("usb"), {}, lower).empty();
    return namesPort ? device.locationPath : device.interfacePath;
}

uint64_t UsbListings() {
    return g_listings;
}

std::vector<UsbDeviceInfo> ListUsbDevices(int interfaceClass) {
    ++g_listings;
    const UsbBus bus;
    std::vector<UsbDeviceInfo> listed;
    for (const UsbBus::Device& device : bus.Devices()) {
        if (InterfaceClassOf(device.info.productId) == interfaceClass) {
            listed.push_back(device.info);
        }
    }
    return listed;
}

}  // namespace oru

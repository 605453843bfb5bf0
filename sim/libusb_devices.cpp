// libusb's calls for finding, describing and opening devices.
#include <cstdio>
#include <utility>

#include "bus.h"
#include "platform/usb_ids.h"

using oru::sim::Attachment;
using oru::sim::Bus;
using oru::sim::Refuse;
using oru::sim::RequireOpen;

namespace {

// One interface with one bulk-in endpoint.
struct Configuration : libusb_config_descriptor {
    // The descriptors point at each other inside this one object, so a single delete frees them
    // all. It must not be copied or moved once linked.
    libusb_interface onlyInterface;
    libusb_interface_descriptor setting;
    libusb_endpoint_descriptor endpoint;
};

const oru::sim::Options& OptionsOf(const libusb_device* device) {
    return device->attachment->device->options;
}

}  // namespace

extern "C" {

int libusb_init(libusb_context** context) {
    // Null asks for the default context, which is not made here; later calls look it up through
    // ContextOrDefault.
    if (context != nullptr) {
        *context = new libusb_context;
    }
    return LIBUSB_SUCCESS;
}

// Devices and handles keep their context, so none may outlive it.
void libusb_exit(libusb_context* context) {
    if (context == nullptr) {
        return;
    }
    {
        // The lock covers the check alone and is given back before the context is deleted.
        const std::scoped_lock lock(Bus::Get().mutex);
        if (context->devices > 0) {
            Refuse("libusb_exit", "a device of the context is still referenced, or open");
        }
    }
    delete context;
}

ssize_t libusb_get_device_list(libusb_context* context, libusb_device*** list) {
    Bus& bus = Bus::Get();
    const std::scoped_lock lock(bus.mutex);
    if (!bus.listingNote.empty()) {
        // The note is emptied as it is printed, so it appears once.
        std::fputs(std::exchange(bus.listingNote, {}).c_str(), stderr);
        std::fflush(stderr);  // it may be buffered, under Wine
    }
    *list = new libusb_device*[bus.attachments.size() + 1]();
    // Newest first: a real system promises no order either.
    std::transform(bus.attachments.rbegin(), bus.attachments.rend(), *list, [&](const auto& a) {
        ++bus.ContextOrDefault(context).devices;
        // Each listing makes new objects, so two listings give different pointers for the same
        // attachment. Each one counts towards its context until its last reference goes.
        return new libusb_device{&bus.ContextOrDefault(context), a};
    });
    // The array has one slot more than this, left null, and libusb_free_device_list stops there.
    return std::ssize(bus.attachments);
}

void libusb_free_device_list(libusb_device** list, int unref) {
    // With `unref` at 0 the devices stay with the caller, who must drop them one by one; only the
    // array goes.
    for (libusb_device** device = list; unref != 0 && device != nullptr && *device != nullptr;
         ++device) {
        // This takes the bus lock itself, so the caller must not hold it.
        libusb_unref_device(*device);
    }
    delete[] list;
}

libusb_device* libusb_ref_device(libusb_device* device) {
    const std::scoped_lock lock(Bus::Get().mutex);
    ++device->references;
    return device;
}

void libusb_unref_device(libusb_device* device) {
    const std::scoped_lock lock(Bus::Get().mutex);
    if (device != nullptr && --device->references == 0) {
        // The context is reached through the device, so its count has to go down before the
        // delete.
        --device->context->devices;
        delete device;
    }
}

int libusb_get_device_descriptor(libusb_device* device, libusb_device_descriptor* descriptor) {
    *descriptor = {};
    descriptor->bLength = LIBUSB_DT_DEVICE_SIZE;
    descriptor->bDescriptorType = LIBUSB_DT_DEVICE;
    // Binary-coded versions: 0x0300 is USB 3.0 and 0x0200 is USB 2.0.
    descriptor->bcdUSB = OptionsOf(device).usb3 ? 0x0300 : 0x0200;
    descriptor->idVendor = OptionsOf(device).vendorId.value_or(oru::kVendorId);
    descriptor->idProduct = OptionsOf(device).productId;
    descriptor->bNumConfigurations = 1;
    return LIBUSB_SUCCESS;
}

int libusb_get_config_descriptor(libusb_device* device, uint8_t index,
                                 libusb_config_descriptor** descriptor) {
    // There is one configuration, so 0 is the only index that exists.
    if (index != 0) {
        return LIBUSB_ERROR_NOT_FOUND;
    }
    auto* config = new Configuration{};
    config->bConfigurationValue = 1;
    config->bNumInterfaces = 1;
    // From here on the pointers are tied to this object's address. The caller owns it and gives it
    // back through libusb_free_config_descriptor.
    config->interface = &config->onlyInterface;
    config->onlyInterface = {&config->setting, 1};
    config->setting.bInterfaceClass = LIBUSB_CLASS_VENDOR_SPEC;
    config->setting.bNumEndpoints = 1;
    config->setting.endpoint = &config->endpoint;
    config->endpoint.bEndpointAddress = device->attachment->Endpoint();
    config->endpoint.bmAttributes = LIBUSB_TRANSFER_TYPE_BULK;
    config->endpoint.wMaxPacketSize = device->attachment->PacketBytes();
    *descriptor = config;
    return LIBUSB_SUCCESS;
}

int libusb_get_active_config_descriptor(libusb_device* device,
                                        libusb_config_descriptor** descriptor) {
    return libusb_get_config_descriptor(device, 0, descriptor);
}

void libusb_free_config_descriptor(libusb_config_descriptor* descriptor) {
    // Must go back to the type that was allocated: the base is a plain C struct without a virtual
    // destructor. Only descriptors made above may be passed; null does nothing.
    delete static_cast<Configuration*>(descriptor);
}

uint8_t libusb_get_bus_number(libusb_device* device) {
    return OptionsOf(device).bus;
}

uint8_t libusb_get_device_address(libusb_device* device) {
    return device->attachment->address;
}

int libusb_get_port_numbers(libusb_device* device, uint8_t* ports, int capacity) {
    if (capacity < 1) {
        return LIBUSB_ERROR_OVERFLOW;
    }
    // The device sits directly on one port, so the path has a single entry.
    ports[0] = OptionsOf(device).port;
    return 1;
}

int libusb_open(libusb_device* device, libusb_device_handle** handle) {
    const std::scoped_lock lock(Bus::Get().mutex);
    // A device object can outlive its attachment's stay on the bus, so presence is checked at each
    // open.
    if (!device->attachment->present) {
        return LIBUSB_ERROR_NO_DEVICE;
    }
    if (!OptionsOf(device).accessible) {
        return LIBUSB_ERROR_ACCESS;
    }
    ++device->attachment->device->counters.opens;
    ++device->attachment->device->counters.openHandles;
    // The handle holds a reference of its own, so the device stays valid after the list is freed.
    // libusb_close gives it back.
    ++device->references;
    *handle = new libusb_device_handle{device};
    return LIBUSB_SUCCESS;
}

// Every transfer submitted on the handle must have completed and been freed: libusb frees the
// handle here, and reads it again when a transfer is freed.
void libusb_close(libusb_device_handle* handle) {
    constexpr const char* kCall = "libusb_close";
    if (handle == nullptr) {
        return;
    }
    Bus& bus = Bus::Get();
    {
        const std::scoped_lock lock(bus.mutex);
        RequireOpen(handle, kCall);
        // Looks through the transfers of the whole bus, since the handle keeps no list of its own.
        // Completed is not enough; they must be freed as well.
        for (const auto& [transfer, state] : bus.transfers) {
            if (state.handle == handle) {
                Refuse(kCall, state.inFlight ? "a transfer of the handle is still in flight"
                                             : "a transfer of the handle is not yet freed");
            }
        }
    }
    // Called between the two locked blocks because it takes the lock itself. The result is
    // ignored: a handle that never claimed the interface gets LIBUSB_ERROR_NOT_FOUND, which is
    // fine here.
    libusb_release_interface(handle, 0);
    libusb_device* device = handle->device;
    {
        const std::scoped_lock lock(bus.mutex);
        --device->attachment->device->counters.openHandles;
        // The handle is marked and kept rather than deleted, so that a later call with it can
        // still read `closed`.
        handle->closed = true;
        bus.closedHandles.push_back(handle);
    }
    // Gives back the reference taken in libusb_open. It may delete the device, and it needs the
    // lock to be free.
    libusb_unref_device(device);
}

libusb_device* libusb_get_device(libusb_device_handle* handle) {
    const std::scoped_lock lock(Bus::Get().mutex);
    RequireOpen(handle, "libusb_get_device");
    // No reference is added, so the pointer holds only as long as the handle or another reference
    // does.
    return handle->device;
}

int libusb_claim_interface(libusb_device_handle* handle, int number) {
    const std::scoped_lock lock(Bus::Get().mutex);
    RequireOpen(handle, "libusb_claim_interface");
    Attachment& attachment = *handle->device->attachment;
    if (!attachment.present) {
        return LIBUSB_ERROR_NO_DEVICE;
    }
    if (number != 0) {
        return LIBUSB_ERROR_NOT_FOUND;
    }
    // Claiming again with the same handle succeeds; only another handle finds the interface busy.
    if (attachment.claimedBy != nullptr && attachment.claimedBy != handle) {
        return LIBUSB_ERROR_BUSY;
    }
    attachment.claimedBy = handle;
    return LIBUSB_SUCCESS;
}

int libusb_release_interface(libusb_device_handle* handle, int number) {
    const std::scoped_lock lock(Bus::Get().mutex);
    RequireOpen(handle, "libusb_release_interface");
    Attachment& attachment = *handle->device->attachment;
    if (number != 0 || attachment.claimedBy != handle) {
        return LIBUSB_ERROR_NOT_FOUND;
    }
    attachment.claimedBy = nullptr;
    // Transfers cannot go on without the claim, so those of the attachment end as cancelled.
    Bus::Get().FinishAll(attachment, LIBUSB_TRANSFER_CANCELLED);
    // The claim is dropped even when the device has gone; only the result tells the difference.
    return attachment.present ? LIBUSB_SUCCESS : LIBUSB_ERROR_NO_DEVICE;
}

int libusb_reset_device(libusb_device_handle* handle) {
    Bus& bus = Bus::Get();
    const std::scoped_lock lock(bus.mutex);
    RequireOpen(handle, "libusb_reset_device");
    Attachment& attachment = *handle->device->attachment;
    if (!attachment.present) {
        // In libusb this code from a reset means that the handle is no longer good and the device
        // must be found and opened again.
        return LIBUSB_ERROR_NOT_FOUND;
    }
    ++attachment.device->counters.portResets;
    if (attachment.device->options.resetChangesAddress) {
        // The device comes back as if newly plugged in. The caller has to close this handle, which
        // still points at the old attachment.
        bus.Reenumerate(attachment.device);
        return LIBUSB_ERROR_NOT_FOUND;
    }
    // The address stays, so the handle and the claim remain usable. Transfers under way end with
    // an error, and the port reset lifts a stall or silence of the frame source.
    bus.FinishAll(attachment, LIBUSB_TRANSFER_ERROR);
    attachment.device->frames.ResetPort();
    return LIBUSB_SUCCESS;
}

const char* libusb_error_name(int code) {
    // The order follows the codes, counted down from 0, and must not change: -4 picks the entry at
    // 4, LIBUSB_ERROR_NO_DEVICE.
    static constexpr const char* kNames[] = {"LIBUSB_SUCCESS",
                                             "LIBUSB_ERROR_IO",
                                             "LIBUSB_ERROR_INVALID_PARAM",
                                             "LIBUSB_ERROR_ACCESS",
                                             "LIBUSB_ERROR_NO_DEVICE",
                                             "LIBUSB_ERROR_NOT_FOUND",
                                             "LIBUSB_ERROR_BUSY",
                                             "LIBUSB_ERROR_TIMEOUT",
                                             "LIBUSB_ERROR_OVERFLOW",
                                             "LIBUSB_ERROR_PIPE",
                                             "LIBUSB_ERROR_INTERRUPTED",
                                             "LIBUSB_ERROR_NO_MEM",
                                             "LIBUSB_ERROR_NOT_SUPPORTED"};
    // Positive codes and those past the table, such as -99, share the last name.
    return code <= 0 && -code < std::ssize(kNames) ? kNames[-code] : "LIBUSB_ERROR_OTHER";
}

}  // extern "C"

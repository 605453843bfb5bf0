#include "real_usb/emulated_camera.h"

#include <sys/ioctl.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "platform/usb_ids.h"

namespace oru::test {
namespace {

constexpr const char* kDeviceNode = "/dev/bus/usb/002/005";
constexpr uint8_t kBulkIn = 0x82;
constexpr size_t kSetupBytes = 8;

// In umockdev's record format. The bulk-in endpoint is not the first, and not number 1.
constexpr const char* kDescription =
    "P: /devices/usb2/2-1\n"
    "N: bus/usb/002/005\n"
    "E: SUBSYSTEM=usb\n"
    "E: DEVTYPE=usb_device\n"
    "E: DEVNAME=/dev/bus/usb/002/005\n"
    "A: busnum=2\\n\n"
    "A: devnum=5\\n\n"
    "A: speed=5000\\n\n"
    "A: bConfigurationValue=1\\n\n"
    "H: descriptors="
    "1201000300000009%02X%02X%02X%02X000100000001"  // device
    "090220000101008032"                            // configuration
    "0904000002FF000000"                            // interface
    "07050102000400"                                // bulk out
    "07058202000400\n";                             // bulk in

}  // namespace

EmulatedCamera::EmulatedCamera()
    : testbed(umockdev_testbed_new()), handler(umockdev_ioctl_base_new()) {
    g_signal_connect(handler.get(), "handle-ioctl", G_CALLBACK(OnIoctl), this);
    g_autofree gchar* description = g_strdup_printf(kDescription, kVendorId & 0xFF, kVendorId >> 8,
                                                    pid::kPineMono & 0xFF, pid::kPineMono >> 8);
    g_autoptr(GError) error = nullptr;
    if (!umockdev_testbed_add_from_string(testbed.get(), description, &error) ||
        !umockdev_testbed_attach_ioctl(testbed.get(), kDeviceNode, handler.get(), &error)) {
        throw std::runtime_error(error->message);
    }
}

EmulatedCamera::~EmulatedCamera() {
    umockdev_testbed_detach_ioctl(testbed.get(), kDeviceNode, nullptr);
}

bool EmulatedCamera::IsIdle() {
    const std::lock_guard lock(mutex);
    return !claimed && waiting.empty() && completed.empty();
}

std::string EmulatedCamera::ScratchFolder() const {
    g_autofree gchar* root = umockdev_testbed_get_root_dir(testbed.get());
    return root;
}

gboolean EmulatedCamera::OnIoctl(UMockdevIoctlBase*, UMockdevIoctlClient* client,
                                 EmulatedCamera* self) {
    const std::lock_guard lock(self->mutex);
    const int error = self->Ioctl(umockdev_ioctl_client_get_request(client),
                                  umockdev_ioctl_client_get_arg(client));
    umockdev_ioctl_client_complete(client, error == 0 ? 0 : -1, error);
    return TRUE;
}

int EmulatedCamera::Ioctl(unsigned long request, UMockdevIoctlData* argument) {
    switch (request) {
    case USBDEVFS_GET_CAPABILITIES: {
        const uint32_t capabilities = USBDEVFS_CAP_ZERO_PACKET | USBDEVFS_CAP_BULK_CONTINUATION |
                                      USBDEVFS_CAP_NO_PACKET_SIZE_LIM |
                                      USBDEVFS_CAP_BULK_SCATTER_GATHER;
        const Data result(umockdev_ioctl_data_resolve(argument, 0, sizeof capabilities, nullptr));
        std::memcpy(result->data, &capabilities, sizeof capabilities);
        return 0;
    }
    case USBDEVFS_CLAIMINTERFACE:
    case USBDEVFS_RELEASEINTERFACE:
        claimed = request == USBDEVFS_CLAIMINTERFACE;
        return 0;
    case USBDEVFS_CLEAR_HALT:
    case USBDEVFS_RESET:
        frameOffset = 0;
        return 0;
    case USBDEVFS_SUBMITURB:
        return Submit(argument);
    case USBDEVFS_DISCARDURB:
        return Discard(argument);
    case USBDEVFS_REAPURBNDELAY:
        return Reap(argument);
    default:
        return ENOTTY;
    }
}

int EmulatedCamera::Submit(UMockdevIoctlData* argument) {
    Urb urb;
    urb.header.reset(umockdev_ioctl_data_resolve(argument, 0, sizeof(usbdevfs_urb), nullptr));
    urb.buffer.reset(umockdev_ioctl_data_resolve(urb.header.get(), offsetof(usbdevfs_urb, buffer),
                                                 urb.Fields().buffer_length, nullptr));
    if (urb.Fields().type == USBDEVFS_URB_TYPE_CONTROL) {
        AnswerControl(urb);
        completed.push_back(std::move(urb));
        return 0;
    }
    if (!claimed || urb.Fields().endpoint != kBulkIn) {
        return ENOENT;
    }
    waiting.push_back(std::move(urb));
    return 0;
}

int EmulatedCamera::Discard(UMockdevIoctlData* argument) {
    gulong address = 0;
    std::memcpy(&address, argument->data, sizeof address);
    const auto urb = std::ranges::find(
        waiting, address, [](const Urb& queued) { return queued.header->client_addr; });
    if (urb == waiting.end()) {
        return EINVAL;
    }
    urb->Fields().status = -ENOENT;
    completed.push_back(std::move(*urb));
    waiting.erase(urb);
    return 0;
}

int EmulatedCamera::Reap(UMockdevIoctlData* argument) {
    if (completed.empty()) {
        // Not more than one piece in two calls, or libusb would never leave its reaping loop.
        SendFrameData();
        return EAGAIN;
    }
    lastReaped = std::move(completed.front());
    completed.pop_front();
    const Data result(umockdev_ioctl_data_resolve(argument, 0, sizeof(void*), nullptr));
    umockdev_ioctl_data_set_ptr(result.get(), 0, lastReaped.header.get());
    return 0;
}

void EmulatedCamera::AnswerControl(Urb& urb) {
    const std::span<uint8_t> packet(urb.buffer->data, urb.Fields().buffer_length);
    const std::span<uint8_t> data = packet.subspan(kSetupBytes);
    const uint8_t code = packet[1];
    const uint8_t value = packet[2];
    const uint8_t index = packet[4];
    urb.Fields().actual_length = static_cast<int>(data.size());
    std::ranges::fill(data, 0);

    switch (code) {
    case 0xA9:  // start streaming
    case 0xAA:  // stop
        streaming = code == 0xA9;
        frameOffset = 0;
        break;
    case 0xB4:  // on a USB 3 host?
        data[0] = 1;
        break;
    case 0xBC:
        data[0] = fpga[value];
        break;
    case 0xBD:
        fpga[value] = index;
        break;
    }
}

void EmulatedCamera::SendFrameData() {
    const bool stopped = !streaming || (fpga[0] & 0x10) != 0;
    const size_t rowBytes = (fpga[4] | fpga[5] << 8) * (fpga[10] & 0x10 ? 2 : 1);
    const size_t frameBytes = rowBytes * (fpga[8] | fpga[9] << 8);
    if (stopped || waiting.empty() || frameOffset >= frameBytes) {
        return;
    }
    Urb& urb = waiting.front();
    const size_t length = std::min<size_t>(urb.Fields().buffer_length, frameBytes - frameOffset);
    uint8_t* out = urb.buffer->data;
    for (size_t i = 0; i < length; ++i) {
        out[i] = RowValue((frameOffset + i) / rowBytes);
    }
    if (frameOffset == 0) {
        const uint16_t head[] = {0x5A7E, ++frameCount};
        std::memcpy(out, head, sizeof head);
    }
    frameOffset = (frameOffset + length) % frameBytes;
    if (frameOffset == 0) {
        const uint16_t tail[] = {frameCount, 0x3CF0};
        std::memcpy(out + length - sizeof tail, tail, sizeof tail);
    }
    urb.Fields().actual_length = static_cast<int>(length);
    completed.push_back(std::move(urb));
    waiting.pop_front();
}

}  // namespace oru::test

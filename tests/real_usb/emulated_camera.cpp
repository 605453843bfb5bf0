/*
 * Plays a USB camera to libusb: umockdev provides the device node, and the usbfs ioctls made on it
 * arrive at OnIoctl(), which passes them to a simulated device. Each node has an attachment, in
 * which a URB waits in `reads` or `unanswered`, moves to `completed` with its status, and goes
 * back to the host through Reap(). There is no thread that streams; frames advance when the host
 * reaps and finds nothing. One mutex guards the attachments and the device. An attachment outlives
 * its unplugging, so that the host can still collect its URBs.
 */
#include "real_usb/emulated_camera.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "platform/usb_ids.h"

namespace oru::test {
namespace {

constexpr uint8_t kBus = 2;
constexpr uint8_t kFirstAddress = 5;
constexpr size_t kSetupBytes = 8;
constexpr uint8_t kVendorRequest = 0x40;  // the type bits of bmRequestType

// What a Linux kernel of today offers. Reaping after a disconnect is how libusb learns the fate of
// each URB that was in flight when the device went.
constexpr uint32_t kCapabilities =
    USBDEVFS_CAP_ZERO_PACKET | USBDEVFS_CAP_BULK_CONTINUATION | USBDEVFS_CAP_NO_PACKET_SIZE_LIM |
    USBDEVFS_CAP_BULK_SCATTER_GATHER | USBDEVFS_CAP_REAP_AFTER_DISCONNECT;

// Low byte first, as USB descriptors store words: 0x1234 becomes "3412".
std::string Hex16(uint16_t value) {
    char text[5];
    std::snprintf(text, sizeof text, "%02X%02X", value & 0xFF, value >> 8);
    return text;
}

std::string Hex8(uint8_t value) {
    char text[3];
    std::snprintf(text, sizeof text, "%02X", value);
    return text;
}

// usbfs makes the descriptor of a device that has gone poll with an error, and only that tells
// libusb to end the transfers it still has. umockdev's node is a plain file, which never does. The
// write end of a pipe without readers does, so it takes the place of the file; umockdev still
// routes the ioctls of that descriptor to the handler, which answers ENODEV.
void BreakDescriptorsOf(const std::string& file) {
    DIR* folder = opendir("/proc/self/fd");
    if (folder == nullptr) {
        return;
    }
    // The matches are collected before any is replaced, because replacing them changes the very
    // folder being read.
    std::vector<int> found;
    while (const dirent* entry = readdir(folder)) {
        // readlink() writes no terminator. The zeroed buffer and the byte held back from it
        // provide one.
        char target[4096] = {};
        const std::string link = std::string("/proc/self/fd/") + entry->d_name;
        if (entry->d_name[0] != '.' && readlink(link.c_str(), target, sizeof target - 1) > 0 &&
            file == target) {
            found.push_back(std::atoi(entry->d_name));
        }
    }
    closedir(folder);
    for (const int descriptor : found) {
        int ends[2];
        if (pipe2(ends, O_CLOEXEC) != 0) {
            throw std::runtime_error("no pipe");
        }
        // Without its only reader, the write end polls with an error.
        close(ends[0]);
        // dup3() puts the pipe under the old descriptor number, so libusb goes on using that
        // number and now meets the error. The spare copy can then be closed.
        dup3(ends[1], descriptor, O_CLOEXEC);
        close(ends[1]);
    }
}

}  // namespace

EmulatedCamera::EmulatedCamera(const sim::Options& options)
    : testbed(umockdev_testbed_new()), handler(umockdev_ioctl_base_new()), device([&] {
          sim::Options placed = options;
          placed.bus = kBus;
          // Port 0 becomes 1, as the port is part of the device's name in sysfs.
          placed.port = std::max<uint8_t>(placed.port, 1);
          return placed;
      }()) {
    // Connected before the node appears, so that the first ioctl already finds its handler.
    g_signal_connect(handler.get(), "handle-ioctl", G_CALLBACK(OnIoctl), this);
    Enumerate(kFirstAddress);
}

EmulatedCamera::~EmulatedCamera() {
    // Entries are never erased, so this also covers the nodes of earlier plugs.
    for (const auto& [node, attachment] : attachments) {
        umockdev_testbed_detach_ioctl(testbed.get(), node.c_str(), nullptr);
    }
}

// Bus 2 and port 1 give "/devices/usb2/2-1". The path stays the same over a replug; only the
// address and the node change.
std::string EmulatedCamera::SysPath() const {
    return "/devices/usb" + std::to_string(kBus) + "/" + std::to_string(kBus) + "-" +
           std::to_string(device.options.port);
}

// In umockdev's record format. The bulk-in endpoint is not the first, and its number and packet
// size follow the speed, so that the host has to read the descriptors.
void EmulatedCamera::Enumerate(uint8_t address) {
    char node[32];
    std::snprintf(node, sizeof node, "/dev/bus/usb/%03u/%03u", kBus, address);
    const sim::Options& options = device.options;
    const std::string packet = Hex16(PacketBytes());
    // `node + 5` leaves out "/dev/", since the N: line takes a name relative to it.
    const std::string description =
        "P: " + SysPath() + "\nN: " + std::string(node + 5) +
        "\nE: SUBSYSTEM=usb\nE: DEVTYPE=usb_device\nE: DEVNAME=" + node +
        "\nA: busnum=" + std::to_string(kBus) + "\\n\nA: devnum=" + std::to_string(address) +
        "\\n\nA: speed=" + (options.usb3 ? "5000" : "480") +
        "\\n\nA: bConfigurationValue=1\\n\nH: descriptors="
        // device
        "1201" +
        Hex16(options.usb3 ? 0x0300 : 0x0200) + "000000" + (options.usb3 ? "09" : "40") +
        Hex16(options.vendorId.value_or(kVendorId)) + Hex16(options.productId) +
        "000100000001"
        // configuration, interface, bulk out, bulk in
        "090220000101008032"
        "0904000002FF000000"
        "07050102" +
        packet + "00" + "0705" + Hex8(Endpoint()) + "02" + packet + "00\n";

    {
        // The entry has to exist before the node does, or the first ioctl would get ENODEV.
        // `current` points into `attachments`, so an entry must keep its address when others are
        // added. The lock ends before the calls into the testbed.
        const std::lock_guard lock(mutex);
        Attachment& attachment = attachments[node];
        attachment.node = node;
        attachment.address = address;
        current = &attachment;
    }
    g_autoptr(GError) error = nullptr;
    if (!umockdev_testbed_add_from_string(testbed.get(), description.c_str(), &error) ||
        !umockdev_testbed_attach_ioctl(testbed.get(), node, handler.get(), &error)) {
        throw std::runtime_error(error->message);
    }
}

// Does nothing if the camera is already out. Under the lock the attachment is marked as gone, its
// URBs are completed and its descriptors broken, so a client woken by the error finds them ready
// to reap. Only then does the removal become public.
void EmulatedCamera::Unplug() {
    std::string file;
    {
        const std::lock_guard lock(mutex);
        if (current == nullptr) {
            return;
        }
        Attachment& attachment = *current;
        current = nullptr;
        attachment.present = false;
        // Once the device is absent, a release is refused with ENODEV. The claim has to end here,
        // or IsIdle() would never be true again.
        attachment.claimed = false;
        // As the host controller gives them back when its port is empty.
        Complete(attachment, attachment.reads, -ESHUTDOWN);
        Complete(attachment, attachment.unanswered, -ESHUTDOWN);
        device.regs.streamOn = false;
        device.frames.Stop();
        device.frames.ResetPort();
        // The links in /proc name the real file, which lies inside the testbed's folder, so its
        // root goes in front of the node.
        g_autofree gchar* root = umockdev_testbed_get_root_dir(testbed.get());
        file = root + attachment.node;
        BreakDescriptorsOf(file);
    }
    // The removal is announced while the entry still exists, and the entry goes after that.
    const std::string entry = "/sys" + SysPath();
    umockdev_testbed_uevent(testbed.get(), entry.c_str(), "remove");
    umockdev_testbed_remove_device(testbed.get(), entry.c_str());
}

// Does nothing while the camera is plugged in. Otherwise it comes back one above the highest
// address used so far, 6 after 5, so handles to the old node still lead to the old attachment and
// get ENODEV.
void EmulatedCamera::Replug() {
    uint8_t address = 0;
    {
        const std::lock_guard lock(mutex);
        if (current != nullptr) {
            return;
        }
        for (const auto& [node, attachment] : attachments) {
            address = std::max(address, attachment.address);
        }
    }
    // The lock has been given up by now, because Enumerate() takes it itself.
    Enumerate(static_cast<uint8_t>(address + 1));
    umockdev_testbed_uevent(testbed.get(), ("/sys" + SysPath()).c_str(), "add");
}

void EmulatedCamera::SetAnswering(bool answering) {
    const std::lock_guard lock(mutex);
    // Requests that were parked while the device was silent are not answered when it speaks again.
    // They leave `unanswered` only by a discard or an unplug.
    device.answering = answering;
}

void EmulatedCamera::FireTrigger() {
    const std::lock_guard lock(mutex);
    device.FireTrigger();
}

void EmulatedCamera::Inject(sim::Fault fault, int frames) {
    const std::lock_guard lock(mutex);
    device.frames.Inject(fault, frames);
}

sim::Counters EmulatedCamera::Count() {
    const std::lock_guard lock(mutex);
    sim::Counters counters = device.counters;
    // Counted from the reads waiting at this moment, and 0 while the camera is unplugged. The
    // change is made to the copy, not to the device's own counters.
    counters.queuedTransfers = current != nullptr ? static_cast<int>(current->reads.size()) : 0;
    return counters;
}

size_t EmulatedCamera::RequestCount() {
    const std::lock_guard lock(mutex);
    return device.log.size();
}

// Takes a count from an earlier RequestCount(), and gives what was logged after it. A `first`
// beyond the end gives an empty list.
std::vector<sim::Request> EmulatedCamera::Requests(size_t first) {
    const std::lock_guard lock(mutex);
    const auto part = std::span(device.log).subspan(std::min(first, device.log.size()));
    return {part.begin(), part.end()};
}

// Looks at the unplugged attachments too, so a URB that the host never reaped after a disconnect
// keeps this false. The URB in `lastReaped` does not count, as the host already has it.
bool EmulatedCamera::IsIdle() {
    const std::lock_guard lock(mutex);
    return std::ranges::all_of(attachments, [](const auto& each) {
        const Attachment& attachment = each.second;
        return !attachment.claimed && attachment.reads.empty() && attachment.unanswered.empty() &&
               attachment.completed.empty();
    });
}

std::string EmulatedCamera::ScratchFolder() const {
    g_autofree gchar* root = umockdev_testbed_get_root_dir(testbed.get());
    return root;
}

// The reply copies the resolved memory back to the client, so it too is given under the lock.
gboolean EmulatedCamera::OnIoctl(UMockdevIoctlBase*, UMockdevIoctlClient* client,
                                 EmulatedCamera* self) {
    const std::lock_guard lock(self->mutex);
    // Stays ENODEV if the node has no attachment.
    int error = ENODEV;
    const auto found = self->attachments.find(umockdev_ioctl_client_get_devnode(client));
    if (found != self->attachments.end()) {
        error = self->Ioctl(found->second, umockdev_ioctl_client_get_request(client),
                            umockdev_ioctl_client_get_arg(client));
    }
    umockdev_ioctl_client_complete(client, error == 0 ? 0 : -1, error);
    // TRUE tells umockdev that the request has been dealt with.
    return TRUE;
}

// Returns 0 or a positive errno, which OnIoctl() turns into a result of -1 with that errno. The
// status inside a URB is a negative errno instead, as in the kernel.
int EmulatedCamera::Ioctl(Attachment& attachment, unsigned long request,
                          UMockdevIoctlData* argument) {
    // usbfs hands back what was in flight even after a disconnect, and refuses everything else.
    if (request == USBDEVFS_REAPURBNDELAY) {
        return Reap(attachment, argument);
    }
    if (!attachment.present) {
        return ENODEV;
    }
    switch (request) {
    case USBDEVFS_GET_CAPABILITIES: {
        const Data result(umockdev_ioctl_data_resolve(argument, 0, sizeof kCapabilities, nullptr));
        std::memcpy(result->data, &kCapabilities, sizeof kCapabilities);
        return 0;
    }
    case USBDEVFS_CLAIMINTERFACE:
        attachment.claimed = true;
        return 0;
    case USBDEVFS_RELEASEINTERFACE:
        attachment.claimed = false;
        // Reads on a released interface come back as if cancelled. Control requests need no claim,
        // so those in `unanswered` stay.
        Complete(attachment, attachment.reads, -ENOENT);
        return 0;
    case USBDEVFS_CLEAR_HALT:
        ++device.counters.pipeResets;
        device.frames.ResetPipe();
        return 0;
    case USBDEVFS_RESET:
        ++device.counters.portResets;
        // The reads in flight fail, but the attachment stays present and claimed, unlike after an
        // unplug.
        Complete(attachment, attachment.reads, -EPROTO);
        device.frames.ResetPort();
        return 0;
    case USBDEVFS_SUBMITURB:
        return Submit(attachment, argument);
    case USBDEVFS_DISCARDURB:
        return Discard(attachment, argument);
    default:
        return ENOTTY;
    }
}

// Only queues a bulk read, or answers a control request. Success here means that the URB was
// accepted; its own result comes with Reap(). The header and the buffer stay resolved inside the
// Urb, because data and status are written into them later.
int EmulatedCamera::Submit(Attachment& attachment, UMockdevIoctlData* argument) {
    Urb urb;
    urb.header.reset(umockdev_ioctl_data_resolve(argument, 0, sizeof(usbdevfs_urb), nullptr));
    urb.buffer.reset(umockdev_ioctl_data_resolve(urb.header.get(), offsetof(usbdevfs_urb, buffer),
                                                 urb.Fields().buffer_length, nullptr));
    urb.submitted = sim::Clock::now();
    // Cleared here, so a URB that is later completed without data reports 0 bytes.
    urb.Fields().actual_length = 0;
    urb.Fields().status = 0;
    if (urb.Fields().type == USBDEVFS_URB_TYPE_CONTROL) {
        if (urb.Fields().buffer_length < static_cast<int>(kSetupBytes)) {
            return EINVAL;
        }
        AnswerControl(attachment, std::move(urb));
        return 0;
    }
    // A bulk read needs the claimed interface and the one bulk-in endpoint that the descriptors
    // announce.
    if (urb.Fields().type != USBDEVFS_URB_TYPE_BULK || !attachment.claimed ||
        urb.Fields().endpoint != Endpoint()) {
        return ENOENT;
    }
    attachment.reads.push_back(std::move(urb));
    return 0;
}

// The argument is the address of the URB in the client's memory, so that is what the queues are
// searched for. A discarded URB still has to be reaped. One that is already in `completed` gives
// EINVAL and keeps its status.
int EmulatedCamera::Discard(Attachment& attachment, UMockdevIoctlData* argument) {
    gulong address = 0;
    std::memcpy(&address, argument->data, sizeof address);
    for (std::deque<Urb>* queue : {&attachment.reads, &attachment.unanswered}) {
        const auto urb = std::ranges::find(
            *queue, address, [](const Urb& queued) { return queued.header->client_addr; });
        if (urb != queue->end()) {
            if (queue == &attachment.unanswered) {
                // The host has given up on a request that the silent device left open, and only
                // this case is counted.
                ++device.counters.unansweredRequests;
            }
            urb->Fields().status = -ENOENT;
            attachment.completed.push_back(std::move(*urb));
            queue->erase(urb);
            // Leaves at once, as erasing has made the iterator invalid.
            return 0;
        }
    }
    return EINVAL;
}

int EmulatedCamera::Reap(Attachment& attachment, UMockdevIoctlData* argument) {
    if (attachment.completed.empty()) {
        // Data moves while libusb reaps. Not more than one frame in two calls, or libusb would
        // never leave its reaping loop.
        if (attachment.present) {
            Stream(attachment);
        }
        // EAGAIN is given even if Stream() has just completed reads; the next call hands over the
        // first of them. A frame in three reads thus takes one call with EAGAIN and three with a
        // URB. After a disconnect, ENODEV comes only when nothing is left.
        return attachment.present ? EAGAIN : ENODEV;
    }
    // The URB has left the queue, but the reply still needs its memory, so it is kept here until
    // the next one is reaped.
    attachment.lastReaped = std::move(attachment.completed.front());
    attachment.completed.pop_front();
    const Data result(umockdev_ioctl_data_resolve(argument, 0, sizeof(void*), nullptr));
    umockdev_ioctl_data_set_ptr(result.get(), 0, attachment.lastReaped.header.get());
    return 0;
}

// Keeps the order of the URBs. `from` must be another queue than `completed`, which grows during
// the loop.
void EmulatedCamera::Complete(Attachment& attachment, std::deque<Urb>& from, int status) {
    for (Urb& urb : from) {
        urb.Fields().status = status;
        attachment.completed.push_back(std::move(urb));
    }
    from.clear();
}

// The buffer holds the setup packet of 8 bytes, then the data. Whatever goes wrong is reported in
// the URB's status, since Submit() has accepted it by then.
void EmulatedCamera::AnswerControl(Attachment& attachment, Urb urb) {
    const std::span<uint8_t> packet(urb.buffer->data,
                                    static_cast<size_t>(urb.Fields().buffer_length));
    const auto setup = packet.first(kSetupBytes);
    const auto word = [&](size_t at) {
        return static_cast<uint16_t>(setup[at] | setup[at + 1] << 8);
    };
    const uint8_t type = setup[0];
    const uint16_t length = word(6);
    sim::Request request{.code = setup[1],
                         .value = word(2),
                         .index = word(4),
                         .in = (type & 0x80) != 0,
                         .data = std::vector<uint8_t>(length)};
    // The length in the setup packet comes from the client, so it is checked against the buffer
    // before the data is touched.
    if (packet.size() < kSetupBytes + length) {
        urb.Fields().status = -EINVAL;
        attachment.completed.push_back(std::move(urb));
        return;
    }
    const std::span<uint8_t> data = packet.subspan(kSetupBytes, length);
    if (!device.answering) {
        attachment.unanswered.push_back(std::move(urb));
        return;
    }
    if (!request.in) {
        std::ranges::copy(data, request.data.begin());
    }
    // The mask drops the direction bit, so 0x40 and 0xC0 both pass as vendor requests, while 0x80
    // leaves 0 and stalls without reaching the device.
    if ((type & 0x7F) != kVendorRequest || !device.Handle(request)) {
        urb.Fields().status = -EPIPE;  // a stall
    } else {
        if (request.in) {
            // Handle() must leave no more than `length` bytes in the request, as that is all the
            // room there is.
            std::ranges::copy(request.data, data.begin());
        }
        urb.Fields().actual_length = length;
    }
    attachment.completed.push_back(std::move(urb));
}

// As sim/bus.cpp streams: one frame at most, so that the host sees its end before the next begins.
void EmulatedCamera::Stream(Attachment& attachment) {
    sim::FrameSource& frames = device.frames;
    if (attachment.reads.empty() || !device.answering) {
        return;
    }
    // A new frame begins only when the last one is fully sent and the next is due. The source is
    // told when the oldest waiting read was submitted.
    if (frames.Unsent().empty() && !frames.Stalled() && frames.Due() <= sim::Clock::now()) {
        frames.Begin(attachment.reads.front().submitted);
    }
    if (frames.Stalled()) {
        Complete(attachment, attachment.reads, -EPIPE);
    } else if (!frames.Unsent().empty()) {
        SendFrame(attachment);
    }
}

// Spreads what is left of the frame over the waiting reads. With 20000 bytes and reads of 16384,
// the first is filled and the second gets 3616, which ends it early. If the reads run out first,
// the rest waits for a later call.
void EmulatedCamera::SendFrame(Attachment& attachment) {
    sim::FrameSource& frames = device.frames;
    const size_t packet = PacketBytes();
    bool filled = false;
    while (!attachment.reads.empty() && !frames.Unsent().empty()) {
        Urb urb = std::move(attachment.reads.front());
        attachment.reads.pop_front();
        const auto room = static_cast<size_t>(urb.Fields().buffer_length);
        const size_t bytes = std::min(room, frames.Unsent().size());
        std::copy_n(frames.Unsent().data(), bytes, urb.buffer->data);
        urb.Fields().actual_length = static_cast<int>(bytes);
        filled = bytes == room;
        // A packet that does not fit into what is left of a read overflows it.
        const bool overflow = bytes < frames.Unsent().size() && bytes % packet != 0;
        // The device sends whole packets, so the count is rounded up. With packets of 512, a read
        // of 1000 bytes uses up 1024 and the 24 that did not fit are lost. The last piece may
        // round up past the end of the frame, which Consume() has to accept.
        frames.Consume((bytes + packet - 1) / packet * packet);
        urb.Fields().status = overflow ? -EOVERFLOW : 0;
        attachment.completed.push_back(std::move(urb));
    }
    // A short frame that stops just where a read does is ended by an empty packet.
    if (filled && !attachment.reads.empty() && frames.CurrentFault() == sim::Fault::kShort) {
        Urb urb = std::move(attachment.reads.front());
        attachment.reads.pop_front();
        attachment.completed.push_back(std::move(urb));
    }
}

}  // namespace oru::test

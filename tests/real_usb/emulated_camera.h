// A simulated camera as the kernel shows it to the real libusb: entries in sysfs, uevents, and a
// device node that answers the usbfs ioctls. The camera behind it is the simulator's own model
// (sim/device.h), so any model can be emulated. The program must run under umockdev-wrapper, and
// holds one emulated camera at a time.
#pragma once

#include <linux/usbdevice_fs.h>
#include <umockdev.h>

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "sim/device.h"

namespace oru::test {

class EmulatedCamera {
public:
    // Plugged in on bus 2, at the options' port (1 if none).
    explicit EmulatedCamera(const sim::Options& options);
    ~EmulatedCamera();

    // Pulled at once: every URB in flight ends with "no device" and every other ioctl on an open
    // descriptor fails with ENODEV, the descriptor polls with an error as usbfs does, the sysfs
    // entry goes and a "remove" uevent follows.
    void Unplug();
    // Back on the same port with a new address, with an "add" uevent. The stream is off; memories
    // and registers stay.
    void Replug();
    // A hung camera completes no control URB, which only a discard then ends, and sends no data.
    void SetAnswering(bool answering);
    void FireTrigger();
    // As sim::Camera::Inject.
    void Inject(sim::Fault fault, int frames = 1);

    sim::Counters Count();
    size_t RequestCount();
    std::vector<sim::Request> Requests(size_t first = 0);
    // Whether no descriptor holds the interface and no URB waits or waits to be collected.
    bool IsIdle();
    // A folder that goes away with the camera.
    std::string ScratchFolder() const;

private:
    struct Unref {
        void operator()(gpointer object) const { g_object_unref(object); }
    };
    using Data = std::unique_ptr<UMockdevIoctlData, Unref>;

    // Copies of the client's memory. Changes go back when the ioctl that resolved them completes,
    // or the one that hands the request back.
    struct Urb {
        Data header;
        Data buffer;
        sim::Clock::time_point submitted;
        usbdevfs_urb& Fields() const { return *reinterpret_cast<usbdevfs_urb*>(header->data); }
    };

    // The device between two of its enumerations, reached through one device node.
    struct Attachment {
        std::string node;  // as in /dev/bus/usb/002/005
        uint8_t address = 0;
        bool present = true;
        bool claimed = false;
        std::deque<Urb> reads;       // bulk-in URBs, oldest first
        std::deque<Urb> unanswered;  // control URBs that a hung camera holds
        std::deque<Urb> completed;   // waiting to be reaped
        Urb lastReaped;              // alive until its reap has completed
    };

    static gboolean OnIoctl(UMockdevIoctlBase*, UMockdevIoctlClient* client, EmulatedCamera* self);
    // These return an errno value, and are called with the mutex held.
    int Ioctl(Attachment& attachment, unsigned long request, UMockdevIoctlData* argument);
    int Submit(Attachment& attachment, UMockdevIoctlData* argument);
    int Discard(Attachment& attachment, UMockdevIoctlData* argument);
    int Reap(Attachment& attachment, UMockdevIoctlData* argument);
    void AnswerControl(Attachment& attachment, Urb urb);
    void Stream(Attachment& attachment);
    void SendFrame(Attachment& attachment);
    void Complete(Attachment& attachment, std::deque<Urb>& from, int status);

    uint8_t Endpoint() const { return device.options.usb3 ? 0x81 : 0x82; }
    uint16_t PacketBytes() const { return device.options.usb3 ? 1024 : 512; }
    std::string SysPath() const;
    void Enumerate(uint8_t address);

    std::unique_ptr<UMockdevTestbed, Unref> testbed;
    std::unique_ptr<UMockdevIoctlBase, Unref> handler;

    std::mutex mutex;  // the ioctls arrive on a thread of umockdev's; it guards all below
    sim::Device device;
    std::map<std::string, Attachment> attachments;  // by device node, the old ones kept
    Attachment* current = nullptr;                  // null while unplugged
};

}  // namespace oru::test

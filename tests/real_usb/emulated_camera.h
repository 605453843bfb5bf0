#pragma once

#include <linux/usbdevice_fs.h>
#include <umockdev.h>

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <span>
#include <string>

namespace oru::test {

// A PineMono as the kernel shows it to libusb: entries in sysfs, and a device node that answers
// the usbfs ioctls. The program must run under umockdev-wrapper.
class EmulatedCamera {
public:
    EmulatedCamera();
    ~EmulatedCamera();

    // Every byte of a frame's row has this value, the markers aside.
    static uint8_t RowValue(size_t row) { return static_cast<uint8_t>(row / 5); }

    // Whether the interface is released and every request has been collected.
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
        usbdevfs_urb& Fields() const { return *reinterpret_cast<usbdevfs_urb*>(header->data); }
    };

    static gboolean OnIoctl(UMockdevIoctlBase*, UMockdevIoctlClient* client, EmulatedCamera* self);
    // These return an errno value.
    int Ioctl(unsigned long request, UMockdevIoctlData* argument);
    int Submit(UMockdevIoctlData* argument);
    int Discard(UMockdevIoctlData* argument);
    int Reap(UMockdevIoctlData* argument);

    void AnswerControl(Urb& urb);
    void SendFrameData();

    std::unique_ptr<UMockdevTestbed, Unref> testbed;
    std::unique_ptr<UMockdevIoctlBase, Unref> handler;

    std::mutex mutex;  // the ioctls arrive on a thread of umockdev's
    std::deque<Urb> waiting;
    std::deque<Urb> completed;
    Urb lastReaped;
    std::array<uint8_t, 256> fpga{};
    bool claimed = false;
    bool streaming = false;
    size_t frameOffset = 0;
    uint16_t frameCount = 0;
};

}  // namespace oru::test

// The library's one door to USB.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <stop_token>
#include <string>
#include <vector>

namespace oru {

struct UsbDeviceInfo {
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    // Bus and port numbers, as in "usb-2-1.4". Where the system gives no port numbers it is empty.
    std::string locationPath;
    // Bus and device address. It changes whenever the device enumerates again.
    std::string interfacePath;
};

// What identifies the device for as long as it stays on its port: the location path if that
// contains "usb" in any case, else the interface path.
const std::string& IdentityPath(const UsbDeviceInfo& device);

// The maker's devices of one interface class (usb_ids.h), in the order of their ports. It opens
// nothing, so it disturbs no stream, and it also lists devices that cannot be opened.
std::vector<UsbDeviceInfo> ListUsbDevices(int interfaceClass);

// UsbDevice::LastError() after a wait that ended with the transfer still pending.
constexpr int kUsbErrorPending = 997;

struct VendorRequest {
    uint8_t code = 0;
    uint16_t value = 0;
    uint16_t index = 0;
};

// One bulk-in read of any size, reusable once it has been finished. Destroying it while it is
// pending cancels it and waits for the completion. It must not outlive its device.
class BulkTransfer {
public:
    BulkTransfer();
    BulkTransfer(BulkTransfer&&) noexcept;
    ~BulkTransfer();

    struct State;

private:
    friend class UsbDevice;
    std::unique_ptr<State> state;
};

struct BulkResult {
    bool ok = false;  // it ended by itself and without error, though perhaps short
    size_t bytes = 0;
};

// A camera's USB device. It can be closed and opened again; while it is closed everything fails
// at once. The owner serialises Open, Close, the control transfers and the port operations. The
// bulk operations belong to one thread at a time, and may run beside all of those.
class UsbDevice {
public:
    UsbDevice();
    ~UsbDevice();

    // Opens the device on that port, if it still has those IDs. The log says why it failed.
    bool Open(const UsbDeviceInfo& device);
    // Pending transfers end as cancelled.
    void Close();

    // Vendor requests to the device, with a time-out of 500 ms.
    bool ControlOut(VendorRequest request, std::span<const uint8_t> data);
    bool ControlIn(VendorRequest request, std::span<uint8_t> data);
    // Whether the last two requests timed out, with no data, no open and no listing of devices
    // since: the device, or its USB controller, has stopped answering.
    bool Unresponsive() const;
    // Whether the last request timed out, with no data, no open and no listing since.
    bool MissedLastRequest() const;
    // Whether the device has left the bus, as far as the last request, the reads since it was
    // opened and the last port reset tell. The owner serialises it with Open, Close and the port
    // operations.
    bool Gone() const;
    // Counts the requests from here on only.
    void ForgetMisses();

    // Cancels pending transfers and resets the port. If the device enumerates again, or was
    // unplugged and has come back, it is found by its port and stays usable through this object.
    void ResetPort();
    // Makes the device enumerate again, and closes it.
    void CyclePort();

    // Queues a read into `buffer`, behind those already queued. Any number and size is accepted;
    // only a bounded window is with the system at a time. A short packet ends a read early.
    void Begin(BulkTransfer& transfer, std::span<uint8_t> buffer);
    // True when the read has ended, well or badly; false on time-out or a stop request.
    bool Wait(BulkTransfer& transfer, int timeoutMs, const std::stop_token& stop);
    // Cancels the read if it is still pending. Afterwards nothing touches its buffer.
    BulkResult Finish(BulkTransfer& transfer);
    // Cancels every queued read and waits for the completions. Each must still be finished.
    void Abort();
    // Clears a stall of the bulk-in pipe.
    void ResetPipe();
    int LastError() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace oru

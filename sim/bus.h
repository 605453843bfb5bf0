// The simulated USB: which devices are present, and the transfers that wait on them. It has no
// thread of its own; data moves while somebody handles events.
#pragma once

#include <libusb.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <unordered_map>

#include "device.h"

struct libusb_context {
    std::vector<libusb_transfer*> finished;  // waiting for their callbacks
    bool inCallbacks = false;
    bool interrupted = false;
    uint64_t rounds = 0;  // of callbacks
    int devices = 0;      // referenced; each open handle references its device
};

namespace oru::sim {

// A device from the moment it enumerates until it leaves the bus.
struct Attachment {
    struct Read {
        libusb_transfer* transfer;
        Clock::time_point submitted;
        Clock::time_point cancelAt = Clock::time_point::max();
    };
    // A control transfer that a hung camera never answers.
    struct Unanswered {
        libusb_transfer* transfer;
        Clock::time_point timesOut;
    };

    uint16_t PacketBytes() const { return device->options.usb3 ? 1024 : 512; }
    // It differs between devices, so the host has to read the descriptors.
    uint8_t Endpoint() const { return device->options.usb3 ? 0x81 : 0x82; }

    std::shared_ptr<Device> device;
    uint8_t address = 0;
    bool present = true;
    libusb_device_handle* claimedBy = nullptr;
    std::deque<Read> reads = {};
    std::vector<Unanswered> unanswered = {};
};

class Bus {
public:
    // It is never destroyed, so libusb can be called while the process exits.
    static Bus& Get();

    // The one lock of the simulator. It guards the rest of this class, every device and every
    // libusb object, and is released around callbacks.
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::shared_ptr<Attachment>> attachments;
    size_t submittedBytes = 0;
    size_t transferLimit = kDefaultTransferLimit;
    // What the first listing of the devices tells a program of the cameras of ORU_SIM_CAMERAS:
    // that it names none, or that the library does not list some of them. Empty once told, or
    // once the program plugs or unplugs cameras of its own.
    std::string listingNote;

    libusb_context& ContextOrDefault(libusb_context* context) {
        return context != nullptr ? *context : defaultContext;
    }

    struct TransferState {
        bool inFlight = false;  // from its submission until its callback is called
        // Where it was last submitted. The transfer's own fields belong to the program, which may
        // be filling them on another thread.
        libusb_device_handle* handle = nullptr;
    };
    // Every transfer from its allocation until it is freed.
    std::unordered_map<libusb_transfer*, TransferState> transfers;
    // Closed handles are kept, so that a use after the close is caught rather than undefined.
    std::vector<libusb_device_handle*> closedHandles;

    std::shared_ptr<Device> Plug(Options options);
    void Attach(const std::shared_ptr<Device>& device);
    void Detach(const std::shared_ptr<Device>& device);
    void Reenumerate(const std::shared_ptr<Device>& device);

    int Submit(Attachment& attachment, libusb_transfer* transfer);
    int SubmitControl(Attachment& attachment, libusb_transfer* transfer);
    // The camera's answer to a control request; the request's data come from `data`, and an
    // answer goes back there.
    enum class Answer { kDone, kStall, kNone };
    Answer AnswerControl(Attachment& attachment, uint8_t type, Request request,
                         std::span<uint8_t> data);
    int Cancel(libusb_transfer* transfer);
    void FinishAll(Attachment& attachment, libusb_transfer_status status);
    // Moves data into waiting transfers, and returns when there will be more to do.
    Clock::time_point Advance();

private:
    Bus();
    uint8_t FreePort(uint8_t bus) const;
    Clock::time_point ExpireCancels(Attachment& attachment);
    Clock::time_point ExpireUnanswered(Attachment& attachment);
    void Complete(libusb_transfer* transfer, libusb_transfer_status status);
    Clock::time_point Stream(Attachment& attachment);
    void SendFrame(Attachment& attachment);
    void Finish(Attachment& attachment, libusb_transfer* transfer, libusb_transfer_status status);

    libusb_context defaultContext;
    uint8_t lastAddress = 0;
};

}  // namespace oru::sim

struct libusb_device {
    libusb_context* context;
    std::shared_ptr<oru::sim::Attachment> attachment;
    int references = 1;
};

struct libusb_device_handle {
    libusb_device* device;
    bool closed = false;
};

namespace oru::sim {

// Stops the process with a message that names what a real libusb would punish, or would leave
// undefined.
[[noreturn]] void Refuse(const char* call, const char* misuse);

// The handle must be open. Call it with the bus lock held.
void RequireOpen(const libusb_device_handle* handle, const char* call);

}  // namespace oru::sim

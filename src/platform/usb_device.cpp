#include "platform/usb_device.h"

#include <optional>

#include "platform/bulk_pipe.h"
#include "platform/clock.h"
#include "platform/usb_connection.h"

namespace oru {
namespace {

constexpr unsigned kControlTimeoutMs = 500;
// A device that lets this many requests in a row time out has stopped answering.
constexpr int kMissesOfAHungDevice = 2;

// A port reset waits only briefly for the device to come back, because a stop has to wait for the
// reset. A device that takes longer is found by a later request.
constexpr int kSearchesPerReset = 5;
constexpr uint32_t kSearchIntervalMs = 100;

}  // namespace

BulkTransfer::BulkTransfer() : state(std::make_unique<State>()) {}

BulkTransfer::BulkTransfer(BulkTransfer&&) noexcept = default;

BulkTransfer::~BulkTransfer() {
    if (state && state->pipe != nullptr) {
        state->pipe->Finish(*state);
    }
}

struct UsbDevice::Impl {
    bool Connect() {
        requestFoundNoDevice = false;
        connection = UsbConnection::Open(*identity);
        lastSearchTick = TickMs();
        if (connection) {
            AttachPipe();
        }
        return connection != nullptr;
    }

    void AttachPipe() { pipe.Attach(connection->Handle(), connection->BulkInEndpoint()); }

    // False when the handle no longer reaches the device.
    bool Reset() {
        pipe.Detach();
        return connection && libusb_reset_device(connection->Handle()) == LIBUSB_SUCCESS;
    }

    bool Control(uint8_t direction, VendorRequest request, uint8_t* data, size_t size) {
        if (identity && !connection && TickMs() - lastSearchTick >= kSearchIntervalMs) {
            Connect();
        }
        if (!connection || size > UINT16_MAX) {
            return false;
        }
        constexpr uint8_t kToDevice = LIBUSB_RECIPIENT_DEVICE;
        const int moved = connection->Control(direction | LIBUSB_REQUEST_TYPE_VENDOR | kToDevice,
                                              request, {data, size}, kControlTimeoutMs);
        CountMisses(moved);
        requestFoundNoDevice = moved == LIBUSB_ERROR_NO_DEVICE;
        return moved == static_cast<int>(size);
    }

    void CountMisses(int result) {
        if (const uint64_t listing = UsbListings(); listing != listingSeen) {
            listingSeen = listing;
            missedInARow = 0;
        }
        // A stall is an answer too, and breaks the run of time-outs.
        if (result == LIBUSB_ERROR_TIMEOUT) {
            ++missedInARow;
            piecesAtMiss = pipe.PiecesWithData();
        } else if (result >= 0 || result == LIBUSB_ERROR_PIPE) {
            missedInARow = 0;
        }
    }

    // A camera that sends data is not silent, whatever its requests did.
    int MissedInARow() const {
        const bool stale = listingSeen != UsbListings() || piecesAtMiss != pipe.PiecesWithData();
        return stale ? 0 : missedInARow;
    }

    std::optional<UsbDeviceInfo> identity;      // set from Open to Close
    std::unique_ptr<UsbConnection> connection;  // null also while a reset has lost the device
    uint32_t lastSearchTick = 0;
    int missedInARow = 0;  // requests that timed out, since one was answered or the device opened
    uint64_t listingSeen = 0;           // UsbListings() when the requests were last counted
    uint64_t piecesAtMiss = 0;          // pipe.PiecesWithData() at the last time-out
    bool requestFoundNoDevice = false;  // the last request
    // Destroyed before the connection, whose handle its transfers use.
    BulkPipe pipe;
};

UsbDevice::UsbDevice() : impl(std::make_unique<Impl>()) {}

UsbDevice::~UsbDevice() {
    Close();
}

bool UsbDevice::Open(const UsbDeviceInfo& device) {
    Close();
    impl->identity = device;
    ForgetMisses();
    if (!impl->Connect()) {
        impl->identity.reset();
    }
    return impl->identity.has_value();
}

void UsbDevice::Close() {
    impl->pipe.Detach();
    impl->connection.reset();
    impl->identity.reset();
}

bool UsbDevice::ControlOut(VendorRequest request, std::span<const uint8_t> data) {
    // libusb has one signature for both directions, and only reads what it sends.
    return impl->Control(LIBUSB_ENDPOINT_OUT, request, const_cast<uint8_t*>(data.data()),
                         data.size());
}

bool UsbDevice::ControlIn(VendorRequest request, std::span<uint8_t> data) {
    return impl->Control(LIBUSB_ENDPOINT_IN, request, data.data(), data.size());
}

bool UsbDevice::Unresponsive() const {
    return impl->MissedInARow() >= kMissesOfAHungDevice;
}

bool UsbDevice::Gone() const {
    return impl->identity &&
           (!impl->connection || impl->requestFoundNoDevice || impl->pipe.DeviceGone());
}

bool UsbDevice::MissedLastRequest() const {
    return impl->MissedInARow() > 0;
}

void UsbDevice::ForgetMisses() {
    impl->missedInARow = 0;
}

void UsbDevice::ResetPort() {
    if (!impl->identity) {
        return;
    }
    if (impl->Reset()) {
        impl->AttachPipe();
        return;
    }
    impl->connection.reset();
    for (int search = 1; !impl->Connect() && search < kSearchesPerReset; ++search) {
        SleepMs(kSearchIntervalMs);
    }
}

void UsbDevice::CyclePort() {
    impl->Reset();
    Close();
}

void UsbDevice::Begin(BulkTransfer& transfer, std::span<uint8_t> buffer) {
    Finish(transfer);
    impl->pipe.Begin(*transfer.state, buffer);
}

bool UsbDevice::Wait(BulkTransfer& transfer, int timeoutMs, const std::stop_token& stop) {
    return impl->pipe.Wait(*transfer.state, timeoutMs, stop);
}

BulkResult UsbDevice::Finish(BulkTransfer& transfer) {
    BulkPipe* pipe = transfer.state->pipe;
    return pipe != nullptr ? pipe->Finish(*transfer.state) : BulkResult();
}

void UsbDevice::Abort() {
    impl->pipe.Abort();
}

void UsbDevice::ResetPipe() {
    impl->pipe.ClearStall();
}

int UsbDevice::LastError() const {
    return impl->pipe.LastError();
}

}  // namespace oru

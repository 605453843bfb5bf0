#pragma once

#include <libusb.h>

#include <array>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <vector>

#include "platform/transfer_window.h"
#include "platform/usb_device.h"

namespace oru {

class BulkPipe;

// From Begin to Finish it is guarded by the pipe's mutex.
struct BulkTransfer::State {
    BulkPipe* pipe = nullptr;  // set from Begin to Finish
    std::span<uint8_t> buffer;
    size_t requested = 0;  // bytes received or with the system
    size_t received = 0;
    int piecesInFlight = 0;
    int error = LIBUSB_SUCCESS;
    bool pending = false;    // it is in the pipe's queue
    bool ended = false;      // it is full, or has met a short packet or an error
    bool cancelled = false;  // no more pieces are submitted for it
};

// The queue of reads on a bulk-in endpoint. Reads are cut into pieces, of which a window is with
// the system; each completion submits the next.
//
// A short packet in the middle of a read leaves the read's later pieces in the way of data that
// belongs to the next read. The pipe then realigns: it takes all pieces back, and hands what they
// had caught to the following reads before it submits anything else.
class BulkPipe {
public:
    using Read = BulkTransfer::State;

    BulkPipe();
    ~BulkPipe();

    void Attach(libusb_device_handle* device, uint8_t bulkInEndpoint);
    // Aborts the reads and frees the transfers. From then on the handle is not used, and may be
    // closed; new reads fail at once.
    void Detach();

    // These are UsbDevice's bulk operations.
    void Begin(Read& read, std::span<uint8_t> buffer);
    bool Wait(Read& read, int timeoutMs, const std::stop_token& stop);
    BulkResult Finish(Read& read);
    void Abort();
    void ClearStall();
    int LastError() const { return lastError; }
    // Pieces that have brought data, since the pipe was made.
    uint64_t PiecesWithData() const { return piecesWithData; }
    // Whether a piece found the device gone, when it was submitted or when it ended, since the
    // pipe was attached.
    bool DeviceGone() const { return deviceGone; }

private:
    static constexpr size_t kMaxPieces = 32;

    struct Piece {
        BulkPipe* pipe = nullptr;
        libusb_transfer* transfer = nullptr;
        Read* read = nullptr;  // null while the piece is free
        bool completed = false;
    };

    // What a piece had caught when the pipe realigned.
    struct Displaced {
        std::vector<uint8_t> data;
        bool endsShort = false;
        int error = LIBUSB_SUCCESS;
    };

    static void LIBUSB_CALL OnCompletion(libusb_transfer* transfer);

    void FreeTransfers();

    // All of these are called with the mutex held.
    void Advance();
    void RetireCompletedPieces();
    void Retire(Piece& piece);
    void KeepDisplaced(const libusb_transfer& transfer);
    void DeliverDisplaced();
    void FillWindow();
    bool SubmitNextPiece(Read& read);
    int Submit(Read& read, size_t length);
    void CancelPieces(const Read* onlyOf);
    void ReleaseEndedReads();

    std::atomic<int> lastError = LIBUSB_SUCCESS;
    std::atomic<uint64_t> piecesWithData = 0;
    std::atomic<bool> deviceGone = false;

    // Keeps Detach out while a blocking call uses the handle. Taken before `mutex`.
    std::mutex handleMutex;
    // Guards everything below. Completions take it, so it is never held across a blocking call.
    std::mutex mutex;
    std::condition_variable_any readEnded;
    libusb_device_handle* handle = nullptr;  // changed under both mutexes
    uint8_t endpoint = 0;                    // the same
    TransferWindow window;
    std::array<Piece, kMaxPieces> pieces;
    std::vector<Piece*> inFlight;  // oldest first
    std::vector<Read*> reads;      // oldest first
    bool realigning = false;
    std::deque<Displaced> displaced;
};

}  // namespace oru

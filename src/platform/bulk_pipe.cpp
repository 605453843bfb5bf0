#include "platform/bulk_pipe.h"

#include <algorithm>
#include <chrono>
#include <new>
#include <utility>

#include "platform/transfer_status.h"

namespace oru {
namespace {

using Read = BulkPipe::Read;

constexpr std::chrono::milliseconds kNoMemoryRetry{2};
constexpr int kHighSpeedPacketBytes = 512;

bool EndsShort(const libusb_transfer& transfer) {
    return transfer.status == LIBUSB_TRANSFER_COMPLETED &&
           (transfer.actual_length < transfer.length ||
            transfer.actual_length % kHighSpeedPacketBytes != 0);
}

bool WantsData(const Read* read) {
    return !read->ended && !read->cancelled;
}

void Account(Read& read, size_t bytes, bool endsShort, int error) {
    read.received += bytes;
    if (endsShort || error != LIBUSB_SUCCESS || read.received == read.buffer.size()) {
        read.ended = true;
        read.error = error;
    }
}

void MarkCancelled(Read& read, int reason) {
    if (WantsData(&read)) {
        read.error = reason;  // stands unless the pieces in flight still complete the read
    }
    read.cancelled = true;
}

}  // namespace

BulkPipe::BulkPipe() {
    inFlight.reserve(kMaxPieces);  // completions must not throw
}

BulkPipe::~BulkPipe() {
    Detach();
}

void BulkPipe::Attach(libusb_device_handle* device, uint8_t bulkInEndpoint) {
    if (bulkInEndpoint != 0) {
        const std::lock_guard handleLock(handleMutex);
        const std::lock_guard lock(mutex);
        handle = device;
        endpoint = bulkInEndpoint;
        deviceGone = false;
        window.Join();
    }
}

void BulkPipe::Detach() {
    {
        const std::lock_guard handleLock(handleMutex);
        const std::lock_guard lock(mutex);
        if (handle == nullptr) {
            return;
        }
        handle = nullptr;
        window.Leave();
    }
    Abort();
    FreeTransfers();
}

// libusb reads a transfer's handle when it frees the transfer, so this must come before the handle
// is closed. Abort has taken every piece back.
void BulkPipe::FreeTransfers() {
    const std::lock_guard lock(mutex);
    for (Piece& piece : pieces) {
        libusb_free_transfer(std::exchange(piece.transfer, nullptr));
    }
}

void BulkPipe::Begin(Read& read, std::span<uint8_t> buffer) {
    const std::lock_guard lock(mutex);
    read = Read();
    read.pipe = this;
    read.buffer = buffer;
    if (handle == nullptr || buffer.empty()) {
        read.error = handle == nullptr ? LIBUSB_ERROR_NO_DEVICE : LIBUSB_ERROR_INVALID_PARAM;
        return;
    }
    reads.push_back(&read);
    read.pending = true;
    Advance();
}

bool BulkPipe::Wait(Read& read, int timeoutMs, const std::stop_token& stop) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    // With nothing in flight the system had no memory, and no completion will come to try again.
    const auto starved = [&] { return inFlight.empty(); };

    std::unique_lock lock(mutex);
    while (read.pending && !stop.stop_requested() && Clock::now() < deadline) {
        if (starved()) {
            readEnded.wait_for(lock, stop, kNoMemoryRetry, [&] { return !read.pending; });
            Advance();
        } else {
            readEnded.wait_until(lock, stop, deadline, [&] { return !read.pending || starved(); });
        }
    }
    lastError = read.pending ? kUsbErrorPending : read.error;
    return !read.pending;
}

BulkResult BulkPipe::Finish(Read& read) {
    std::unique_lock lock(mutex);
    if (read.pending) {
        MarkCancelled(read, LIBUSB_ERROR_INTERRUPTED);
        CancelPieces(&read);
        Advance();
        readEnded.wait(lock, [&] { return !read.pending; });
    }
    read.pipe = nullptr;
    lastError = read.error;
    return {read.error == LIBUSB_SUCCESS, read.received};
}

void BulkPipe::Abort() {
    std::unique_lock lock(mutex);
    for (Read* read : reads) {
        MarkCancelled(*read, LIBUSB_ERROR_INTERRUPTED);
    }
    CancelPieces(nullptr);
    Advance();
    readEnded.wait(lock, [&] { return std::ranges::none_of(reads, &Read::cancelled); });
    displaced.clear();
}

void BulkPipe::ClearStall() {
    const std::lock_guard lock(handleMutex);
    if (handle != nullptr) {
        lastError = libusb_clear_halt(handle, endpoint);
    }
}

void LIBUSB_CALL BulkPipe::OnCompletion(libusb_transfer* transfer) {
    Piece& piece = *static_cast<Piece*>(transfer->user_data);
    const std::lock_guard lock(piece.pipe->mutex);
    piece.completed = true;
    piece.pipe->Advance();
}

void BulkPipe::Advance() {
    RetireCompletedPieces();
    if (realigning && inFlight.empty()) {
        realigning = false;
        for (Read* read : reads) {
            read->requested = read->received;
        }
    }
    if (!realigning && handle != nullptr) {
        DeliverDisplaced();
        FillWindow();
    }
    ReleaseEndedReads();
}

// Pieces count in the order of the stream, whatever the order of their completions. Only a
// cancelled read does not wait for the reads before it, whose data may never come.
void BulkPipe::RetireCompletedPieces() {
    for (auto next = inFlight.begin(); next != inFlight.end();) {
        Piece& piece = **next;
        const bool itsTurn = next == inFlight.begin() ||
                             (piece.read->cancelled && !realigning && next[-1]->read != piece.read);
        if (piece.completed && itsTurn) {
            next = inFlight.erase(next);
            Retire(piece);
        } else {
            ++next;
        }
    }
}

void BulkPipe::Retire(Piece& piece) {
    const libusb_transfer& transfer = *piece.transfer;
    Read& read = *piece.read;
    piece.read = nullptr;
    --read.piecesInFlight;
    window.Remove(static_cast<size_t>(transfer.length));
    if (transfer.actual_length > 0) {
        ++piecesWithData;
    }
    if (transfer.status == LIBUSB_TRANSFER_NO_DEVICE) {
        deviceGone = true;
    }

    if (realigning) {
        KeepDisplaced(transfer);
    } else if (!read.ended) {
        Account(read, static_cast<size_t>(transfer.actual_length), EndsShort(transfer),
                ErrorOf(transfer));
        if (read.ended && read.piecesInFlight > 0 && !read.cancelled) {
            realigning = true;
            CancelPieces(nullptr);
        }
    }
}

void BulkPipe::KeepDisplaced(const libusb_transfer& transfer) {
    const bool takenBack = transfer.status == LIBUSB_TRANSFER_CANCELLED;
    // A stall lasts, so the next piece will meet it again.
    if ((takenBack || transfer.status == LIBUSB_TRANSFER_STALL) && transfer.actual_length == 0) {
        return;
    }
    try {
        displaced.push_back({{transfer.buffer, transfer.buffer + transfer.actual_length},
                             EndsShort(transfer),
                             takenBack ? LIBUSB_SUCCESS : ErrorOf(transfer)});
    } catch (const std::bad_alloc&) {
        // The stream has a hole now, so no queued read may pass for whole.
        for (Read* read : reads) {
            MarkCancelled(*read, LIBUSB_ERROR_NO_MEM);
        }
    }
}

void BulkPipe::DeliverDisplaced() {
    for (Read* read : reads) {
        while (WantsData(read) && !displaced.empty()) {
            Displaced& next = displaced.front();
            const size_t bytes = std::min(next.data.size(), read->buffer.size() - read->received);
            std::copy_n(next.data.data(), bytes, read->buffer.data() + read->received);
            read->requested += bytes;
            if (bytes == next.data.size()) {
                Account(*read, bytes, next.endsShort, next.error);
                displaced.pop_front();
            } else {
                Account(*read, bytes, false, LIBUSB_SUCCESS);
                next.data.erase(next.data.begin(),
                                next.data.begin() + static_cast<ptrdiff_t>(bytes));
            }
        }
    }
}

void BulkPipe::FillWindow() {
    for (Read* read : reads) {
        while (WantsData(read) && read->requested < read->buffer.size()) {
            if (!SubmitNextPiece(*read)) {
                return;
            }
        }
    }
}

// False when the piece has to wait for room. A lack of memory never fails a read: the window just
// stays as small as the system makes it.
bool BulkPipe::SubmitNextPiece(Read& read) {
    if (inFlight.size() == kMaxPieces) {
        return false;
    }
    for (size_t length = window.NextPiece(read.buffer.size() - read.requested); length > 0;
         length = window.SmallerPiece(length)) {
        const int error = Submit(read, length);
        if (error == LIBUSB_ERROR_NO_MEM) {
            continue;
        }
        if (error != LIBUSB_SUCCESS) {
            deviceGone = deviceGone || error == LIBUSB_ERROR_NO_DEVICE;
            MarkCancelled(read, error);
            CancelPieces(&read);
        }
        return true;
    }
    return false;
}

int BulkPipe::Submit(Read& read, size_t length) {
    Piece& piece = *std::ranges::find(pieces, nullptr, &Piece::read);
    if (piece.transfer == nullptr) {
        piece.pipe = this;
        piece.transfer = libusb_alloc_transfer(0);
        if (piece.transfer == nullptr) {
            return LIBUSB_ERROR_NO_MEM;
        }
    }
    constexpr unsigned kNoTimeout = 0;
    libusb_fill_bulk_transfer(piece.transfer, handle, endpoint, &read.buffer[read.requested],
                              static_cast<int>(length), OnCompletion, &piece, kNoTimeout);
    const int error = libusb_submit_transfer(piece.transfer);
    if (error == LIBUSB_SUCCESS) {
        piece.read = &read;
        piece.completed = false;
        inFlight.push_back(&piece);
        window.Add(length);
        read.requested += length;
        ++read.piecesInFlight;
    }
    return error;
}

// Newest first, so that the stream does not run on into a piece behind one already cancelled.
void BulkPipe::CancelPieces(const Read* onlyOf) {
    std::for_each(inFlight.rbegin(), inFlight.rend(), [&](const Piece* piece) {
        if (!piece->completed && (onlyOf == nullptr || piece->read == onlyOf)) {
            libusb_cancel_transfer(piece->transfer);
        }
    });
}

void BulkPipe::ReleaseEndedReads() {
    for (Read* read : reads) {
        read->pending = WantsData(read) || read->piecesInFlight > 0;
    }
    const size_t released = std::erase_if(reads, [](const Read* read) { return !read->pending; });
    if (released > 0 || inFlight.empty()) {
        readEnded.notify_all();
    }
}

}  // namespace oru

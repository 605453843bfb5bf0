/*
 * Keeps the list of plugged-in devices and carries each transfer from submission to the finished
 * list of its context. A read waits in its attachment's queue until Advance copies frame bytes
 * into it, ends it with an error or lets its cancellation take effect. A control request is
 * answered during its submission, or parked until it times out, is cancelled or the device goes.
 * None of these functions takes the bus lock or runs a callback, so the caller must hold the lock
 * and later work through the finished list.
 */
#include "bus.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "model_names.h"

namespace oru::sim {
namespace {

constexpr Clock::time_point kNever = Clock::time_point::max();
constexpr int kHighestAddress = 127;

// The part of the buffer that has no data yet: with a length of 1024 and 512 bytes received, the
// last 512 bytes.
std::span<uint8_t> Unfilled(const libusb_transfer& transfer) {
    return {transfer.buffer + transfer.actual_length, transfer.buffer + transfer.length};
}

}  // namespace

void Refuse(const char* call, const char* misuse) {
    std::fprintf(stderr, "simulated libusb: %s: %s\n", call, misuse);
    std::fflush(stderr);
    std::abort();
}

void RequireOpen(const libusb_device_handle* handle, const char* call) {
    if (handle == nullptr) {
        Refuse(call, "no device handle");
    }
    if (handle->closed) {
        Refuse(call, "the device handle is closed");
    }
}

Bus& Bus::Get() {
    static Bus* const bus = new Bus;
    return *bus;
}

Bus::Bus() {
    const char* cameras = std::getenv("ORU_SIM_CAMERAS");
    const CameraList list = ReadCameraList(cameras != nullptr ? cameras : "");
    std::fputs(list.error.c_str(), stderr);
    for (const uint16_t productId : list.productIds) {
        Plug({.productId = productId, .scene = Scene::Stars()});
    }
    listingNote = list.unlistedNote;
    // An unknown entry has been told about already.
    if (list.productIds.empty() && list.error.empty()) {
        listingNote = std::string("ORU_SIM_CAMERAS ") +
                      (cameras == nullptr ? "is not set" : "names no camera") +
                      ", so the simulator plugs in no camera. It takes the names of "
                      "docs/models.md, as ORU_SIM_CAMERAS=ORUPineMono,ORUElmColor.\n";
    }
}

std::shared_ptr<Device> Bus::Plug(Options options) {
    // Port 0 asks for a free port; another number is taken as it stands.
    if (options.port == 0) {
        options.port = FreePort(options.bus);
    }
    auto device = std::make_shared<Device>(options);
    Attach(device);
    return device;
}

// Gives the lowest port that no attached device on the same bus uses: with 1 and 3 taken it
// returns 2. Devices on other buses do not count.
uint8_t Bus::FreePort(uint8_t bus) const {
    uint8_t port = 1;
    while (std::ranges::any_of(attachments, [&](const auto& other) {
        return other->device->options.bus == bus && other->device->options.port == port;
    })) {
        ++port;
    }
    return port;
}

void Bus::Attach(const std::shared_ptr<Device>& device) {
    // The lambda reads lastAddress through this, so each turn of the loop tests the address just
    // chosen.
    const auto taken = [this](const auto& other) { return other->address == lastAddress; };
    do {
        // Addresses run from 1 to 127 and then start over: 0 gives 1, 126 gives 127, and 127 gives
        // 1. A freed address is not handed out again until the count comes round to it. The size
        // test in the loop condition ends the search when 127 devices could hold every address.
        lastAddress = static_cast<uint8_t>(lastAddress % kHighestAddress + 1);
    } while (attachments.size() < kHighestAddress && std::ranges::any_of(attachments, taken));
    // Each arrival gets a new Attachment, so a libusb_device that still holds the old one goes on
    // seeing present as false.
    attachments.push_back(std::make_shared<Attachment>(Attachment{device, lastAddress}));
}

// Does nothing for a device that is not attached. The waiting transfers must end before the entry
// is erased, because they are found through it.
void Bus::Detach(const std::shared_ptr<Device>& device) {
    const auto found = std::ranges::find(attachments, device, &Attachment::device);
    if (found == attachments.end()) {
        return;
    }
    (*found)->present = false;
    FinishAll(**found, LIBUSB_TRANSFER_NO_DEVICE);
    device->regs.streamOn = false;
    device->frames.Stop();
    device->frames.ResetPort();
    attachments.erase(found);
}

// The argument may refer into the attachment that Detach takes off the list, as it does when
// AnswerControl calls, so something else must keep that attachment alive until Attach is done. A
// libusb_device holds such a reference.
void Bus::Reenumerate(const std::shared_ptr<Device>& device) {
    Detach(device);
    Attach(device);
}

int Bus::Submit(Attachment& attachment, libusb_transfer* transfer) {
    if (std::ranges::count(attachment.reads, transfer, &Attachment::Read::transfer) != 0) {
        return LIBUSB_ERROR_BUSY;
    }
    const auto bytes = static_cast<size_t>(transfer->length);
    // The limit covers the reads of all devices together, and reaching it exactly is allowed: with
    // 4096 bytes left, a read of 4096 is accepted and one of 4097 is refused. Finish gives the
    // bytes back.
    if (submittedBytes + bytes > transferLimit) {
        return LIBUSB_ERROR_NO_MEM;
    }
    submittedBytes += bytes;
    transfer->actual_length = 0;
    // Stream hands the submission time of the oldest read to the frame source when a frame begins.
    attachment.reads.push_back({transfer, Clock::now()});
    ++attachment.device->counters.queuedTransfers;
    transfers[transfer] = {.inFlight = true, .handle = transfer->dev_handle};
    changed.notify_all();
    return LIBUSB_SUCCESS;
}

Bus::Answer Bus::AnswerControl(Attachment& attachment, uint8_t type, Request request,
                               std::span<uint8_t> data) {
    Device& device = *attachment.device;
    // The exchange clears the flag, but answering stays false, so this request and the ones after
    // it get no answer.
    if (std::exchange(device.hangsAtNextRequest, false)) {
        device.answering = false;
    }
    if (!device.answering) {
        return Answer::kNone;
    }
    request.in = (type & LIBUSB_ENDPOINT_IN) != 0;
    // The request gets a zeroed buffer of the length the host asked for, so bytes of an answer
    // that the device leaves alone read as zero.
    request.data.assign(data.size(), 0);
    if (!request.in) {
        std::ranges::copy(data, request.data.begin());
    }
    // Masking out the direction leaves type and recipient: 0xC0 and 0x40 both give 0x40 and pass,
    // while 0xC1 gives 0x41 and does not.
    const bool isVendorRequest = (type & ~LIBUSB_ENDPOINT_IN) == LIBUSB_REQUEST_TYPE_VENDOR;
    if (!isVendorRequest || !device.Handle(request)) {
        return request.timedOut ? Answer::kNone : Answer::kStall;
    }
    if (request.in) {
        std::ranges::copy(request.data, data.begin());
    }
    // Restarting comes after the answer is copied, so the request that causes it still succeeds.
    // That transfer is in neither waiting list, so Detach ends the others with NO_DEVICE and
    // leaves this one alone.
    if (std::exchange(device.restarting, false)) {
        Reenumerate(attachment.device);
    }
    changed.notify_all();
    return Answer::kDone;
}

// The camera answers at once, or never: then the host's time-out ends the transfer.
int Bus::SubmitControl(Attachment& attachment, libusb_transfer* transfer) {
    const libusb_control_setup& setup = *libusb_control_transfer_get_setup(transfer);
    const uint16_t length = libusb_le16_to_cpu(setup.wLength);
    // The buffer begins with the 8-byte setup packet and the data follow it, so a wLength of 4
    // needs a transfer of at least 12 bytes.
    if (transfer->length < static_cast<int>(LIBUSB_CONTROL_SETUP_SIZE + length)) {
        return LIBUSB_ERROR_INVALID_PARAM;
    }
    transfers[transfer] = {.inFlight = true, .handle = transfer->dev_handle};
    transfer->actual_length = 0;
    const Request request{.code = setup.bRequest,
                          .value = libusb_le16_to_cpu(setup.wValue),
                          .index = libusb_le16_to_cpu(setup.wIndex),
                          .thread = ThisThread(),
                          .pauseMs = TakePause()};
    const std::span data(libusb_control_transfer_get_data(transfer), length);
    switch (AnswerControl(attachment, setup.bmRequestType, request, data)) {
    case Answer::kDone:
        // The count covers the data alone, without the 8 setup bytes.
        transfer->actual_length = length;
        // Control transfers go straight to Complete, not Finish, because they were never queued as
        // reads or added to submittedBytes.
        Complete(transfer, LIBUSB_TRANSFER_COMPLETED);
        break;
    case Answer::kStall:
        Complete(transfer, LIBUSB_TRANSFER_STALL);
        break;
    case Answer::kNone: {
        // In libusb a timeout of 0 means no limit, so such a transfer waits until it is cancelled
        // or the device leaves.
        const auto timesOut = transfer->timeout == 0
                                  ? kNever
                                  : Clock::now() + std::chrono::milliseconds(transfer->timeout);
        attachment.unanswered.push_back({transfer, timesOut});
        changed.notify_all();
        break;
    }
    }
    return LIBUSB_SUCCESS;
}

// Success means that the cancellation is under way; the program learns the outcome from the
// transfer's status. A transfer that has already finished is in no list and gives NOT_FOUND.
int Bus::Cancel(libusb_transfer* transfer) {
    for (const auto& attachment : attachments) {
        const auto waiting =
            std::ranges::find(attachment->unanswered, transfer, &Attachment::Unanswered::transfer);
        if (waiting != attachment->unanswered.end()) {
            attachment->unanswered.erase(waiting);
            ++attachment->device->counters.unansweredRequests;
            Complete(transfer, LIBUSB_TRANSFER_CANCELLED);
            return LIBUSB_SUCCESS;
        }
        const auto read =
            std::ranges::find(attachment->reads, transfer, &Attachment::Read::transfer);
        // A read whose delayed cancellation is already running is treated as not found, so a
        // second cancel does not move its deadline.
        if (read == attachment->reads.end() || read->cancelAt != kNever) {
            continue;
        }
        // With a delay the read keeps its place in the queue, and a frame that arrives before
        // cancelAt can still complete it normally.
        if (const auto delay = attachment->device->cancelDelay; delay.count() > 0) {
            read->cancelAt = Clock::now() + delay;
            changed.notify_all();
        } else {
            Finish(*attachment, transfer, LIBUSB_TRANSFER_CANCELLED);
        }
        return LIBUSB_SUCCESS;
    }
    return LIBUSB_ERROR_NOT_FOUND;
}

// Undoes the bookkeeping of Submit. The transfer must be in the reads of this attachment, and its
// length must be unchanged since submission, or submittedBytes would drift.
void Bus::Finish(Attachment& attachment, libusb_transfer* transfer, libusb_transfer_status status) {
    attachment.reads.erase(
        std::ranges::find(attachment.reads, transfer, &Attachment::Read::transfer));
    --attachment.device->counters.queuedTransfers;
    submittedBytes -= static_cast<size_t>(transfer->length);
    Complete(transfer, status);
}

void Bus::Complete(libusb_transfer* transfer, libusb_transfer_status status) {
    transfer->status = status;
    // The handle leads to the context whose event handling will run the callback. The transfer
    // stays marked as in flight here.
    transfer->dev_handle->device->context->finished.push_back(transfer);
    changed.notify_all();
}

void Bus::FinishAll(Attachment& attachment, libusb_transfer_status status) {
    while (!attachment.reads.empty()) {
        Finish(attachment, attachment.reads.front().transfer, status);
    }
    // The list is emptied before its transfers are completed, so none of them can be found there
    // again.
    for (const Attachment::Unanswered& waiting : std::exchange(attachment.unanswered, {})) {
        ++attachment.device->counters.unansweredRequests;
        Complete(waiting.transfer, status);
    }
}

// Returns the earliest moment at which a device has timed work, or kNever if none has.
// Cancellations expire before streaming, so a read whose time is up gets no frame data.
Clock::time_point Bus::Advance() {
    Clock::time_point next = kNever;
    // A copy, because a camera may leave the bus in mid-frame.
    for (const auto& attachment : std::vector(attachments)) {
        next = std::min(next, ExpireCancels(*attachment));
        next = std::min(next, ExpireUnanswered(*attachment));
        next = std::min(next, Stream(*attachment));
    }
    return next;
}

Clock::time_point Bus::ExpireCancels(Attachment& attachment) {
    while (!attachment.reads.empty()) {
        // Reads that nobody cancelled hold the latest possible time, so they sort last and end the
        // loop with kNever. The result is a copy and outlives the erase in Finish.
        const auto first = std::ranges::min(attachment.reads, {}, &Attachment::Read::cancelAt);
        if (first.cancelAt > Clock::now()) {
            return first.cancelAt;
        }
        // SendFrame finishes each read it puts data into, so a read still queued is empty and its
        // whole buffer is overwritten. Cancelling without a delay leaves the buffer alone.
        std::ranges::fill(Unfilled(*first.transfer), uint8_t{0xEE});
        Finish(attachment, first.transfer, LIBUSB_TRANSFER_CANCELLED);
    }
    return kNever;
}

Clock::time_point Bus::ExpireUnanswered(Attachment& attachment) {
    Clock::time_point next = kNever;
    // Complete does not touch this list, so it can be called while the list is being filtered. A
    // deadline equal to the current time counts as passed.
    std::erase_if(attachment.unanswered, [&](const Attachment::Unanswered& waiting) {
        if (waiting.timesOut > Clock::now()) {
            next = std::min(next, waiting.timesOut);
            return false;
        }
        ++attachment.device->counters.unansweredRequests;
        Complete(waiting.transfer, LIBUSB_TRANSFER_TIMED_OUT);
        return true;
    });
    return next;
}

// Sends one frame at most, so that the host sees its end before the next begins.
Clock::time_point Bus::Stream(Attachment& attachment) {
    FrameSource& frames = attachment.device->frames;
    // Without a waiting read no frame begins, and there is no time to wait for; Submit signals the
    // change when a read arrives.
    if (attachment.reads.empty() || !attachment.device->answering) {
        return kNever;
    }
    if (frames.Unsent().empty() && !frames.Stalled() && frames.Due() <= Clock::now()) {
        frames.Begin(attachment.reads.front().submitted);
    }
    if (frames.Stalled()) {
        FinishAll(attachment, LIBUSB_TRANSFER_STALL);
    } else if (!frames.Unsent().empty()) {
        SendFrame(attachment);
    }
    // SendFrame stops when reads or frame bytes run out. If reads remain, the next work is the
    // next frame; if none do, leftover bytes wait for the next submission.
    return attachment.reads.empty() ? kNever : frames.Due();
}

void Bus::SendFrame(Attachment& attachment) {
    FrameSource& frames = attachment.device->frames;
    const auto packet = static_cast<size_t>(attachment.PacketBytes());
    bool filled = false;
    while (!attachment.reads.empty() && !frames.Unsent().empty()) {
        libusb_transfer* transfer = attachment.reads.front().transfer;
        const std::span<uint8_t> room = Unfilled(*transfer);
        const size_t bytes = std::min(room.size(), frames.Unsent().size());
        std::copy_n(frames.Unsent().data(), bytes, room.data());
        transfer->actual_length += static_cast<int>(bytes);
        filled = bytes == room.size();

        // A packet that does not fit into what is left of a read overflows it.
        const bool overflow = bytes < frames.Unsent().size() && bytes % packet != 0;
        // Whole packets are used up, even if the read took part of the last one. With 1024-byte
        // packets, 3000 bytes unsent and room for 1500, the read overflows, 2048 bytes are
        // consumed and 952 remain. Those later count as 1024, so Consume has to accept more than
        // is left.
        frames.Consume((bytes + packet - 1) / packet * packet);
        // The camera vanishes with the last bytes of the frame. The current read is still queued,
        // so Detach ends it with NO_DEVICE although its data were copied. Advance's copy of the
        // list keeps the attachment alive for Stream.
        if (frames.Unsent().empty() && frames.CurrentFault() == Fault::kUnplug) {
            return Detach(attachment.device);
        }
        Finish(attachment, transfer,
               overflow ? LIBUSB_TRANSFER_OVERFLOW : LIBUSB_TRANSFER_COMPLETED);
    }
    // A short frame that stops just where a read does is ended by an empty packet.
    if (filled && !attachment.reads.empty() && frames.CurrentFault() == Fault::kShort) {
        Finish(attachment, attachment.reads.front().transfer, LIBUSB_TRANSFER_COMPLETED);
    }
}

}  // namespace oru::sim

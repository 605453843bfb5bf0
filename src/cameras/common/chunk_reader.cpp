/*
 * Moves frames from a USB endpoint into two alternating receive buffers, one transfer for each
 * chunk. Queue arms a whole frame; ReadFrame then takes the chunks in order and begins each
 * transfer again in the other buffer, so the next frame is already arriving when the caller gets
 * this one. `filling` names the buffer being received and flips only when a read gets through its
 * last chunk. A read that was ended leaves the transfers split between both buffers, so Queue or
 * Resynchronise has to come before another read.
 */
#include "cameras/common/chunk_reader.h"

#include <algorithm>

#include "cameras/common/capture_steps.h"

namespace oru {
namespace {

// A stalled or unplugged endpoint fails every transfer at once, which must not become a busy loop.
constexpr int kErrorPauseMs = 50;
constexpr int kWaitSliceMs = 1000;

}  // namespace

// The division rounds up: a frame of 2,500,000 bytes in chunks of 1,000,000 takes 3 transfers.
// `maxChunkBytes` must not be 0.
ChunkReader::ChunkReader(CCameraBase& owner, const RunFlag& runFlag, size_t maxChunkBytes)
    : camera(owner),
      endPoint(owner.BulkEndPoint()),
      run(runFlag),
      frameBytes(owner.GetGeometry().FrameBytes()),
      chunkBytes(maxChunkBytes),
      buffers{owner.pAEFrame.first(frameBytes), owner.pFrame2.first(frameBytes)},
      transfers((frameBytes + chunkBytes - 1) / chunkBytes) {}

std::span<uint8_t> ChunkReader::Chunk(size_t buffer, size_t index) const {
    const size_t offset = index * chunkBytes;
    // The last chunk is cut to what is left of the frame, 500,000 bytes in that example, so it
    // cannot run past the buffer.
    return buffers[buffer].subspan(offset, std::min(chunkBytes, frameBytes - offset));
}

void ChunkReader::Queue() {
    Drain();
    camera.pCirBuf->DropCarry();
    for (size_t i = 0; i < transfers.size(); ++i) {
        endPoint.Begin(transfers[i], Chunk(filling, i));
    }
    queued = true;
}

void ChunkReader::Resynchronise() {
    camera.ResetEndPoint();
    Queue();
}

void ChunkReader::Drain() {
    // The flag makes a repeated call harmless, so Queue and the destructor can both drain without
    // knowing the state.
    if (!queued) {
        return;
    }
    endPoint.Abort();
    for (BulkTransfer& transfer : transfers) {
        endPoint.Finish(transfer);
    }
    queued = false;
}

const std::stop_token& ChunkReader::EndOf(EndsOn endsOn) const {
    return endsOn == EndsOn::kStop ? run.Token() : run.FinishToken();
}

bool ChunkReader::IsEnded(EndsOn endsOn) const {
    return EndOf(endsOn).stop_requested();
}

bool ChunkReader::Wait(size_t index, int waitMs, EndsOn endsOn) {
    const std::stop_token& token = EndOf(endsOn);
    if (waitMs != kNoLimit) {
        return endPoint.Wait(transfers[index], waitMs, token);
    }
    // An unlimited wait is made of slices, with the token looked at again between them. False
    // therefore means that the read was ended, not that time ran out.
    while (!IsEnded(endsOn)) {
        if (endPoint.Wait(transfers[index], kWaitSliceMs, token)) {
            return true;
        }
    }
    return false;
}

void ChunkReader::WaitAgain(size_t index, const ChunkWaits& waits, int nextWaitMs, EndsOn endsOn) {
    // A grace period takes precedence over `waitsTwice`, and its outcome is ignored because
    // ReadFrame finishes the transfer either way.
    if (waits.graceMs > 0) {
        Wait(index, waits.graceMs, endsOn);
    } else if (waits.waitsTwice && !Wait(index, nextWaitMs, endsOn)) {
        LogCapture("wait again failed\n");
    }
}

int ChunkReader::NextWaitMs(const ChunkWaits& waits, int lastWaitMs, int framePeriodUs) const {
    switch (waits.rule) {
    case ChunkWaits::Rule::kCapped:
        return std::min(lastWaitMs, waits.ms);
    case ChunkWaits::Rule::kFrameShare:
        // With a frame period of 100,000 us, 4 transfers and `ms` at 100, each chunk gets 100 / 4
        // + 100 = 125 ms.
        return framePeriodUs / 1000 / static_cast<int>(transfers.size()) + waits.ms;
    case ChunkWaits::Rule::kFixed:
        break;
    }
    return waits.ms;
}

std::optional<ChunkReader::Read> ChunkReader::ReadFrame(int firstWaitMs, const ChunkWaits& waits,
                                                        int framePeriodUs, EndsOn endsOn) {
    Read read{.frame = buffers[filling], .waitMs = firstWaitMs};
    const size_t next = filling ^ 1;
    BulkResult result;
    bool timedOut = false;

    for (size_t i = 0; i < transfers.size(); ++i) {
        const bool ended = Wait(i, read.waitMs, endsOn);
        // Checked even after a successful wait, so a chunk that arrived together with the stop is
        // given up.
        if (IsEnded(endsOn)) {
            return std::nullopt;
        }
        // Worked out before the failure branch, which passes it to WaitAgain and may then replace
        // it.
        read.waitMs = NextWaitMs(waits, read.waitMs, framePeriodUs);
        if (!ended) {
            timedOut = true;
            if (waits.logsErrorCode) {
                LogCapture("wait for xfer error:%d %d\n", endPoint.LastError(), i);
            } else {
                LogCapture("wait for xfer error:%d\n", i);
            }
            WaitAgain(i, waits, read.waitMs, endsOn);
            if (waits.abortsOnFailure) {
                endPoint.Abort();
            }
            // Under kCapped a replacement of 1 ms lasts for the rest of the frame, as the next
            // wait is at most the one before. The other rules return to their own length one chunk
            // later.
            read.waitMs = waits.afterFailureMs.value_or(read.waitMs);
        }
        result = endPoint.Finish(transfers[i]);
        read.received += result.bytes;
        if (!result.ok && waits.logsFailedFinish) {
            LogCapture("FINISH xfer error:%d\n", i);
        }
        if (i == 0) {
            camera.pCirBuf->WaitForCopy();  // of the last frame, out of the buffer that is next
        }
        endPoint.Begin(transfers[i], Chunk(next, i));
    }
    filling = next;

    // `result` is the last chunk's. A failure further forward shows up through the byte count.
    read.complete = result.ok && read.received == frameBytes;
    if (!read.complete) {
        camera.pCirBuf->DropCarry();
    }
    // A frame that timed out has already spent time waiting, so only failures that came at once
    // need the pause.
    if (!result.ok && !timedOut && read.received == 0) {
        run.Pause(kErrorPauseMs);
    }
    return read;
}

}  // namespace oru

#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <stop_token>
#include <vector>

#include "core/camera_base.h"

namespace oru {

// How long the chunks after a frame's first are waited for, and what a wait in vain leads to.
struct ChunkWaits {
    enum class Rule {
        kFixed,       // `ms`
        kCapped,      // as long as the chunk before, but at most `ms`
        kFrameShare,  // the chunk's share of the frame period, plus `ms`
    };

    Rule rule = Rule::kFrameShare;
    int ms = 100;
    std::optional<int> afterFailureMs = 1;  // for the next chunk, in place of the rule
    bool abortsOnFailure = false;           // every queued transfer, not only the late one
    bool logsErrorCode = true;
    bool logsFailedFinish = false;
    // A late chunk gets a second wait: of this length, or as long as the next chunk would get.
    int graceMs = 0;
    bool waitsTwice = false;
};

// Reads frames from the bulk-in endpoint. All chunks of one frame are always queued, and each is
// queued again, into the other receive buffer, the moment it is finished. So the next frame flows
// in while the last is handed on. No transfer outlives the reader.
class ChunkReader {
public:
    static constexpr int kNoLimit = -1;

    struct Read {
        std::span<const uint8_t> frame;  // intact until the next ReadFrame
        size_t received = 0;
        bool complete = false;
        int waitMs = 0;  // what a further chunk would have been given
    };

    // The frame size is the camera's at this moment. Nothing is queued yet.
    ChunkReader(CCameraBase& owner, const RunFlag& runFlag, size_t maxChunkBytes);
    ~ChunkReader() { Drain(); }

    // Queues a whole frame from its beginning, giving up whatever was queued.
    void Queue();
    // The same after a reset of the pipe, which makes the camera drop a half-sent frame.
    void Resynchronise();
    void Drain();

    // What ends a read before its waits have run out.
    enum class EndsOn {
        kStop,        // the run flag cleared
        kStopAtOnce,  // only a stop at once: the read finishes the work in hand
    };

    // Nothing when it was ended meanwhile.
    std::optional<Read> ReadFrame(int firstWaitMs, const ChunkWaits& waits, int framePeriodUs = 0,
                                  EndsOn endsOn = EndsOn::kStop);

private:
    std::span<uint8_t> Chunk(size_t buffer, size_t index) const;
    bool Wait(size_t index, int waitMs, EndsOn endsOn);
    void WaitAgain(size_t index, const ChunkWaits& waits, int nextWaitMs, EndsOn endsOn);
    // The token whose stop ends a read.
    const std::stop_token& EndOf(EndsOn endsOn) const;
    bool IsEnded(EndsOn endsOn) const;
    int NextWaitMs(const ChunkWaits& waits, int lastWaitMs, int framePeriodUs) const;

    CCameraBase& camera;
    UsbDevice& endPoint;
    const RunFlag& run;
    const size_t frameBytes;
    const size_t chunkBytes;
    const std::array<std::span<uint8_t>, 2> buffers;
    size_t filling = 0;  // the buffer that the queued transfers fill
    bool queued = false;
    std::vector<BulkTransfer> transfers;
};

}  // namespace oru

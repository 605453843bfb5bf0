#pragma once

#include <array>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "core/imaging/frame_geometry.h"
#include "core/thread_ctrl.h"

namespace oru {

constexpr uint16_t FRAME_HEAD_MARK = 0x5A7E;
constexpr uint16_t FRAME_TAIL_MARK = 0x3CF0;
constexpr uint16_t FRAME_HEAD_MARK_ALT = 0xAA11;
constexpr uint16_t FRAME_TAIL_MARK_ALT = 0x11AA;
constexpr uint32_t FRAME_HEAD_MARK32 = 0xBB00AA11;  // opens the frames of the USB 2.0 cameras

// The 16-bit words that open and close a frame. With `counted`, a frame counter follows the head
// and its copy precedes the tail. A head of 0 means that nothing is checked.
struct FrameMarks {
    uint16_t usHeadMark = 0;
    uint16_t usTailMark = 0;
    bool counted = false;
};
constexpr FrameMarks kFpgaMarks{FRAME_HEAD_MARK, FRAME_TAIL_MARK, true};
constexpr FrameMarks kAltMarks{FRAME_HEAD_MARK_ALT, FRAME_TAIL_MARK_ALT, false};
constexpr FrameMarks kNoMarks{};

inline uint16_t FrameWord(std::span<const uint8_t> frame, size_t index) {
    return static_cast<uint16_t>(frame[2 * index] | frame[2 * index + 1] << 8);
}

// The first 32 bits. A shorter frame has room for only the beginning of the head mark, so the rest
// is taken to be right.
inline uint32_t HeadWord(std::span<const uint8_t> frame) {
    uint32_t word = 0;
    for (size_t i = 0; i < sizeof word; ++i) {
        word |= i < frame.size() ? uint32_t{frame[i]} << 8 * i : FRAME_HEAD_MARK32 & 0xFFU << 8 * i;
    }
    return word;
}

// The two-slot frame ring between a camera's capture thread and its caller.
class CirBuf {
public:
    enum class Result { kTaken, kNotTaken, kBadFrame };

    // What the frames in the ring look like. The number changes whenever that does, so a reader
    // that prepared for one shape is never given another.
    struct Epoch {
        FrameGeometry geometry;
        uint32_t number = 0;
    };

    explicit CirBuf(size_t slotBytes);
    ~CirBuf();

    // Checks the frame and has a short-lived thread copy it, so `data` must stay as it is until
    // WaitForCopy. kTaken means that a slot is being filled with one whole frame.
    //
    // With `stitch`, `data` directly follows that of the last call in the stream. If the stream is
    // out of step with the buffers, frames are then put together from two of them.
    Result InsertBuff(std::span<const uint8_t> data, const FrameMarks& marks, bool stitch = false);
    void WaitForCopy();
    // The stream had a gap: what comes next does not continue the last buffer.
    void DropCarry() {
        WaitForCopy();
        bHaveCarry = false;
    }

    // Waits up to `waitMs` (negative: no limit) for a frame of that epoch, or for the epoch's end.
    bool WaitForFrame(uint32_t epochNumber, int waitMs);
    // Waits likewise, and takes the oldest frame.
    bool ReadBuff(std::span<uint8_t> destination, uint32_t epochNumber, int waitMs);
    // Whether the frame that will be read next begins with `value`. It stays in the ring.
    bool IsBuffHeadCorrect(uint32_t value, int waitMs);

    // Emptying the ring is for the capture thread, or for anyone while no capture runs.
    void ResetCirBuff();
    // The same without a line in the log, for the start of a capture, whose thread logs the reset.
    void Discard();
    // Makes the system provide the memory for frames of that size. The ring must be empty.
    void TouchSlots(size_t bytes);
    Epoch CurrentEpoch();
    // Empties the ring and begins a new epoch if the geometry differs, and says whether it did.
    bool SetGeometry(const FrameGeometry& geometry);

private:
    struct Slot {
        std::mutex csSlot;  // held while the bytes are copied in or out
        std::unique_ptr<uint8_t[]> pSlot;
        size_t bytes = 0;
    };

    Result InsertMisaligned(std::span<const uint8_t> data, const FrameMarks& marks);
    bool ContinuesCarry(std::span<const uint8_t> data, const FrameMarks& marks) const;
    Result StartCopy(std::span<const uint8_t> data);
    void InsertBufThd();
    void Empty();
    bool WaitForFrame(std::unique_lock<std::mutex>& ring, uint32_t epochNumber, int waitMs);

    const size_t iSlotBytes;
    std::array<Slot, 2> slots;

    std::mutex csRing;  // guards the rest of this group; a slot's lock may be taken under it
    std::condition_variable changed;
    int iFilled = 0;
    int iReadSlot = 0;
    Epoch epoch;

    // These belong to the capture thread, and to the copy thread while that runs.
    int iWriteSlot = 0;
    std::span<const uint8_t> pIncoming;
    std::vector<uint8_t> pCarry;  // the beginning of a frame, from the end of the last buffer
    bool bHaveCarry = false;
    size_t iResyncPos = 0;  // the word where the head was last found
    size_t iLastBytes = 0;
    ThreadCtrl thrInsert;
};

}  // namespace oru

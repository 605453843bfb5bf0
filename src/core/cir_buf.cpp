#include "core/cir_buf.h"

#include <algorithm>
#include <chrono>
#include <optional>

#include "platform/debug_log.h"

namespace oru {
namespace {

constexpr const char* kInsertName = "CirBuf::InsertBuff";
constexpr const char* kCopyName = "InsertBufThd";
constexpr size_t kMarkerWords = 4;

// Returns the end of the copy. GCC 12's std::ranges::copy would move const bytes one at a time.
uint8_t* Copy(std::span<const uint8_t> from, uint8_t* to) {
    return std::copy_n(from.data(), from.size(), to);
}

// Searches outward from word `start`, since a stream that is out of step tends to stay so.
std::optional<size_t> FindWord(std::span<const uint8_t> data, uint16_t value, size_t start) {
    const size_t words = data.size() / 2;
    for (size_t distance = 0; distance <= start || start + distance < words; ++distance) {
        if (distance <= start && FrameWord(data, start - distance) == value) {
            return start - distance;
        }
        if (start + distance < words && FrameWord(data, start + distance) == value) {
            return start + distance;
        }
    }
    return std::nullopt;
}

// For a buffer that opens with the head mark.
bool EndsAsItBegan(std::span<const uint8_t> data, const FrameMarks& marks) {
    const size_t last = data.size() / 2 - 1;
    if (FrameWord(data, last) != marks.usTailMark) {
        DebugLog(kInsertName, "x only Tail err\n");
        return false;
    }
    if (marks.counted && FrameWord(data, 1) != FrameWord(data, last - 1)) {
        DebugLog(kInsertName, "Count Addrcount0= %02X, Addrcount1=%02X \n", FrameWord(data, 1),
                 FrameWord(data, last - 1));
        return false;
    }
    return true;
}

}  // namespace

CirBuf::CirBuf(size_t slotBytes) : iSlotBytes(slotBytes) {
    for (Slot& slot : slots) {
        slot.pSlot = std::make_unique_for_overwrite<uint8_t[]>(slotBytes);
    }
    thrInsert.SetFunc([this](const RunFlag&) { InsertBufThd(); });
}

CirBuf::~CirBuf() {
    DebugLog("CirBuf::StopInstBufThr", ">> wait InsertBufThr exit\n");
    thrInsert.Stop();
    DebugLog("CirBuf::StopInstBufThr", "<< wait InsertBufThr exit\n");
}

CirBuf::Result CirBuf::InsertBuff(std::span<const uint8_t> data, const FrameMarks& marks,
                                  bool stitch) {
    WaitForCopy();
    if (data.size() != iLastBytes) {
        iLastBytes = data.size();
        iResyncPos = data.size() / 4;
        pCarry = std::vector<uint8_t>();
        DropCarry();
    }
    const bool full = [this] {
        const std::lock_guard ring(csRing);
        return iFilled == static_cast<int>(slots.size());
    }();
    if (full || data.empty() || data.size() > iSlotBytes) {
        DropCarry();
        return Result::kNotTaken;
    }
    if (marks.usHeadMark == 0) {
        DropCarry();
        return StartCopy(data);
    }
    if (data.size() < 2 * kMarkerWords) {
        return Result::kBadFrame;
    }
    if (FrameWord(data, 0) == marks.usHeadMark) {
        DropCarry();
        return EndsAsItBegan(data, marks) ? StartCopy(data) : Result::kBadFrame;
    }
    if (FrameWord(data, data.size() / 2 - 1) == marks.usTailMark) {
        DebugLog(kInsertName, "x only Head err\n");
    } else if (stitch) {
        return InsertMisaligned(data, marks);
    }
    DropCarry();
    return Result::kBadFrame;
}

// The buffer holds the end of one frame and, from word iResyncPos on, the beginning of the next.
CirBuf::Result CirBuf::InsertMisaligned(std::span<const uint8_t> data, const FrameMarks& marks) {
    if (bHaveCarry) {
        bHaveCarry = ContinuesCarry(data, marks);
        return bHaveCarry ? StartCopy(data) : Result::kBadFrame;
    }
    const std::optional<size_t> head = FindWord(data, marks.usHeadMark, iResyncPos);
    if (!head) {
        DebugLog(kCopyName, "x no Pre\n");
        return Result::kBadFrame;
    }
    // A cut through the markers themselves leaves nothing to check the two halves with.
    if (*head < 2 || *head + 2 > data.size() / 2) {
        return Result::kBadFrame;
    }
    iResyncPos = *head;
    const auto beginning = data.subspan(2 * iResyncPos);
    pCarry.assign(beginning.begin(), beginning.end());
    bHaveCarry = true;
    return Result::kNotTaken;
}

bool CirBuf::ContinuesCarry(std::span<const uint8_t> data, const FrameMarks& marks) const {
    const uint16_t tail = FrameWord(data, iResyncPos - 1);
    if (tail != marks.usTailMark || FrameWord(data, iResyncPos) != marks.usHeadMark) {
        DebugLog(kInsertName, "x Tail:0x%x\n", tail);
        return false;
    }
    const uint16_t iLastCount = FrameWord(pCarry, 1);
    const uint16_t count = FrameWord(data, iResyncPos - 2);
    if (marks.counted && count != iLastCount) {
        DebugLog(kInsertName, "x Count: %d| %d\n", iLastCount, count);
        return false;
    }
    DebugLog(kInsertName, "cp\n");
    return true;
}

CirBuf::Result CirBuf::StartCopy(std::span<const uint8_t> data) {
    pIncoming = data;
    if (!thrInsert.Start()) {
        DropCarry();
        return Result::kNotTaken;
    }
    return Result::kTaken;
}

void CirBuf::InsertBufThd() {
    DebugLog(kCopyName, "InsertBufThr begin\n");
    Slot& slot = slots[iWriteSlot];
    {
        const std::lock_guard lock(slot.csSlot);
        slot.bytes = pIncoming.size();
        if (bHaveCarry) {
            uint8_t* const rest = Copy(pCarry, slot.pSlot.get());
            Copy(pIncoming.first(2 * iResyncPos), rest);
            Copy(pIncoming.subspan(2 * iResyncPos), pCarry.data());
        } else {
            Copy(pIncoming, slot.pSlot.get());
        }
    }
    iWriteSlot ^= 1;
    {
        const std::lock_guard ring(csRing);
        ++iFilled;
    }
    changed.notify_all();
    DebugLog(kCopyName, "thread InsertBufThd Exit\n");
}

void CirBuf::WaitForCopy() {
    thrInsert.Join();
}

bool CirBuf::WaitForFrame(std::unique_lock<std::mutex>& ring, uint32_t epochNumber, int waitMs) {
    const auto over = [&] { return iFilled > 0 || epoch.number != epochNumber; };
    if (waitMs < 0) {
        changed.wait(ring, over);
    } else {
        changed.wait_for(ring, std::chrono::milliseconds(waitMs), over);
    }
    return iFilled > 0 && epoch.number == epochNumber;
}

bool CirBuf::WaitForFrame(uint32_t epochNumber, int waitMs) {
    std::unique_lock ring(csRing);
    return WaitForFrame(ring, epochNumber, waitMs);
}

bool CirBuf::ReadBuff(std::span<uint8_t> destination, uint32_t epochNumber, int waitMs) {
    std::unique_lock ring(csRing);
    if (!WaitForFrame(ring, epochNumber, waitMs)) {
        return false;
    }
    // The slot counts as free from here on; its lock keeps the next frame out until we are done.
    Slot& slot = slots[iReadSlot];
    const std::lock_guard lock(slot.csSlot);
    iReadSlot ^= 1;
    --iFilled;
    ring.unlock();

    if (slot.bytes != destination.size()) {
        return false;
    }
    std::copy_n(slot.pSlot.get(), slot.bytes, destination.begin());
    return true;
}

bool CirBuf::IsBuffHeadCorrect(uint32_t value, int waitMs) {
    std::unique_lock ring(csRing);
    if (!WaitForFrame(ring, epoch.number, waitMs)) {
        DebugLog("CirBuf::IsBuffHeadCorrect", "Read time out wait %dms\n", waitMs);
        return false;
    }
    Slot& slot = slots[iReadSlot];
    const std::lock_guard lock(slot.csSlot);
    return HeadWord({slot.pSlot.get(), slot.bytes}) == value;
}

void CirBuf::Empty() {
    iFilled = 0;
    iReadSlot = 0;
    iWriteSlot = 0;
    bHaveCarry = false;
}

void CirBuf::ResetCirBuff() {
    Discard();
    DebugLog("CirBuf::ResetCirBuff", "Rst\n");
}

void CirBuf::Discard() {
    WaitForCopy();
    const std::lock_guard ring(csRing);
    Empty();
}

void CirBuf::TouchSlots(size_t bytes) {
    for (Slot& slot : slots) {
        const std::lock_guard lock(slot.csSlot);
        std::fill_n(slot.pSlot.get(), std::min(bytes, iSlotBytes), uint8_t{0});
    }
}

CirBuf::Epoch CirBuf::CurrentEpoch() {
    const std::lock_guard ring(csRing);
    return epoch;
}

bool CirBuf::SetGeometry(const FrameGeometry& geometry) {
    WaitForCopy();
    const std::lock_guard ring(csRing);
    if (geometry == epoch.geometry) {
        return false;
    }
    Empty();
    epoch = {geometry, epoch.number + 1};
    changed.notify_all();
    return true;
}

}  // namespace oru

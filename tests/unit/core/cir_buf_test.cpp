/*
 * Feeds buffers to the frame ring and checks which ones it takes, in what order it gives them back
 * and how it rebuilds frames from a stream that is out of step. A test frame repeats its number
 * between fixed marks, so a mixture of two frames cannot pass for either. The ring carries a
 * cut-off head from one insert to the next, which makes the order of inserts part of the stitching
 * tests.
 */
#include "core/cir_buf.h"

#include <gtest/gtest.h>

namespace oru {
namespace {

using Bytes = std::vector<uint8_t>;
using Result = CirBuf::Result;

constexpr size_t kFrameBytes = 32;

Bytes Frame(uint8_t number) {
    Bytes frame(kFrameBytes, number);
    frame[0] = 0x7E;
    frame[1] = 0x5A;
    frame[kFrameBytes - 2] = 0xF0;
    frame[kFrameBytes - 1] = 0x3C;
    return frame;
}

// What a read gets when the stream is `shift` bytes ahead.
Bytes Straddling(uint8_t first, uint8_t second, int shift) {
    Bytes data = Frame(first);
    data.erase(data.begin(), data.begin() + shift);
    const Bytes next = Frame(second);
    data.insert(data.end(), next.begin(), next.begin() + shift);
    return data;
}

class CirBufTest : public testing::Test {
protected:
    Result Insert(const Bytes& data, bool stitch = true) {
        const Result result = ring.InsertBuff(data, kFpgaMarks, stitch);
        // Callers pass temporaries, which are gone after their statement, so the copy has to be
        // finished before this returns.
        ring.WaitForCopy();
        return result;
    }
    Bytes Read() {
        Bytes frame(kFrameBytes);
        return ring.ReadBuff(frame, ring.CurrentEpoch().number, 0) ? frame : Bytes();
    }

    CirBuf ring{kFrameBytes};
};

TEST_F(CirBufTest, KeepsTheTwoOldestFrames) {
    EXPECT_EQ(Insert(Frame(1)), Result::kTaken);
    EXPECT_EQ(Insert(Frame(2)), Result::kTaken);
    // Two unread frames fill the ring. The newcomer is refused rather than replacing one of them,
    // and a read makes room again.
    EXPECT_EQ(Insert(Frame(3)), Result::kNotTaken);
    EXPECT_EQ(Read(), Frame(1));
    EXPECT_EQ(Insert(Frame(4)), Result::kTaken);
    EXPECT_EQ(Read(), Frame(2));
    EXPECT_EQ(Read(), Frame(4));
    EXPECT_EQ(Read(), Bytes());
}

TEST_F(CirBufTest, RefusesDamagedMarkers) {
    // Offsets 2 and 28 hold the frame's number, not a mark: a damaged copy no longer agrees with
    // the one at the other end.
    for (const size_t offset : {size_t{0}, size_t{2}, kFrameBytes - 4, kFrameBytes - 1}) {
        Bytes frame = Frame(1);
        frame[offset] ^= 0x40;
        EXPECT_EQ(Insert(frame), Result::kBadFrame) << offset;
    }
    EXPECT_EQ(Insert(Bytes(kFrameBytes)), Result::kBadFrame);
    EXPECT_EQ(Insert({0x7E, 0x5A}), Result::kBadFrame);
    EXPECT_EQ(Read(), Bytes());
}

TEST_F(CirBufTest, StitchesAStreamThatIsOutOfStep) {
    for (const int shift : {4, 10, 28}) {
        // The round before left the head of frame 4 behind, which would not fit the tail of frame
        // 1 that comes next.
        ring.DropCarry();
        EXPECT_EQ(Insert(Straddling(1, 2, shift)), Result::kNotTaken);
        EXPECT_EQ(Insert(Straddling(2, 3, shift)), Result::kTaken);
        EXPECT_EQ(Insert(Straddling(3, 4, shift)), Result::kTaken);
        EXPECT_EQ(Read(), Frame(2));
        EXPECT_EQ(Read(), Frame(3));
    }
}

TEST_F(CirBufTest, NeverStitchesHalvesOfDifferentFrames) {
    EXPECT_EQ(Insert(Straddling(1, 2, 10)), Result::kNotTaken);
    // The head kept is that of frame 2, but this buffer begins with the tail of frame 3.
    EXPECT_EQ(Insert(Straddling(3, 4, 10)), Result::kBadFrame);
    EXPECT_EQ(Insert(Straddling(4, 5, 10), false), Result::kBadFrame);
    // A shift of 2 or 30 cuts through the four bytes of mark and number at one end of a frame; 4
    // and 28, used above, leave them whole.
    EXPECT_EQ(Insert(Straddling(5, 6, 2)), Result::kBadFrame);
    EXPECT_EQ(Insert(Straddling(6, 7, 30)), Result::kBadFrame);
    EXPECT_EQ(Read(), Bytes());
}

}  // namespace
}  // namespace oru

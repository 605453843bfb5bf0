// Any stream at all, into the ring. The input is a script, with one letter for each step:
//
//     <   the next buffer of the stream, with one letter for each word; H and T are the marks
//     !   the same, from a capture that does not stitch
//     r   the caller fetches a frame
//     g   the stream has a gap
//     e   the ring is emptied
//     s   the capture starts anew; one letter gives the words of a frame, and one the marks
#include <algorithm>
#include <deque>

#include "core/cir_buf.h"
#include "fuzz/targets.h"

namespace oru::fuzz {
namespace {

using Words = std::vector<uint16_t>;

constexpr size_t kMaxWords = 16;
constexpr size_t kSlots = 2;

class Capture {
public:
    explicit Capture(Bytes input) : script(input) { Start(8, kFpgaMarks); }

    bool Run() {
        while (!script.empty()) {
            Step(Next());
        }
        while (!taken.empty()) {
            Fetch();
        }
        return delivered;
    }

private:
    // The part of the stream that a frame which the ring took has to lie in.
    struct Stretch {
        size_t begin;
        size_t end;
    };

    uint8_t Next() {
        const uint8_t letter = script.empty() ? 0 : script.front();
        script = script.subspan(script.empty() ? 0 : 1);
        return letter;
    }

    void Step(uint8_t letter) {
        switch (letter) {
        case '<':
        case '!':
            return Receive(letter == '<');
        case 'r':
            return Fetch();
        case 'g':
            unbrokenFrom = stream.size();
            return ring.DropCarry();
        case 'e':
            return Empty();
        case 's':
            const size_t length = 1 + Next() % kMaxWords;
            return Start(length, std::array{kFpgaMarks, kAltMarks, kNoMarks}[Next() % 3]);
        }
    }

    void Start(size_t frameWords, const FrameMarks& frameMarks) {
        words = frameWords;
        marks = frameMarks;
        ring.SetGeometry({.width = static_cast<int>(2 * words), .height = 1});
        Empty();
    }

    void Empty() {
        ring.ResetCirBuff();
        taken.clear();
        unbrokenFrom = stream.size();
    }

    void Receive(bool stitch) {
        const size_t first = stream.size();
        std::vector<uint8_t> buffer(2 * words);
        for (size_t i = 0; i < words; ++i) {
            const uint8_t letter = Next();
            stream.push_back(letter == 'H'   ? marks.usHeadMark
                             : letter == 'T' ? marks.usTailMark
                                             : letter);
            buffer[2 * i] = static_cast<uint8_t>(stream.back());
            buffer[2 * i + 1] = static_cast<uint8_t>(stream.back() >> 8);
        }
        const bool wasTaken = ring.InsertBuff(buffer, marks, stitch) == CirBuf::Result::kTaken;
        ring.WaitForCopy();

        const bool wanted = taken.size() < kSlots && IsWhole(std::span(stream).last(words));
        Require(wasTaken || !wanted, "a whole frame is taken while there is room");
        if (wasTaken) {
            const bool continues = stitch && unbrokenFrom < first;
            taken.push_back({continues ? first - words : first, stream.size()});
            Require(taken.size() <= kSlots, "no frame takes the place of one that waits");
        }
    }

    bool IsWhole(std::span<const uint16_t> frame) const {
        return marks.usHeadMark == 0 || (words >= 4 && frame.front() == marks.usHeadMark &&
                                         frame.back() == marks.usTailMark &&
                                         (!marks.counted || frame[1] == frame[words - 2]));
    }

    void Fetch() {
        std::vector<uint8_t> bytes(2 * words);
        const bool got = ring.ReadBuff(bytes, ring.CurrentEpoch().number, 0);
        Require(got == !taken.empty(), "each frame that was taken is delivered, and no other");
        if (!got) {
            return;
        }
        Words frame(words);
        for (size_t i = 0; i < words; ++i) {
            frame[i] = FrameWord(bytes, i);
        }
        Require(IsWhole(frame), "a frame has its marks, and one counter at both ends");

        const auto from = stream.begin() + std::max(taken.front().begin, deliveredUpTo);
        const auto to = stream.begin() + taken.front().end;
        const auto found = std::search(from, to, frame.begin(), frame.end());
        Require(found != to, "a frame is one unbroken piece of the stream, new and in order");
        deliveredUpTo = found - stream.begin() + words;
        taken.pop_front();
        delivered = true;
    }

    Bytes script;
    CirBuf ring{2 * kMaxWords};
    size_t words = 0;
    FrameMarks marks;
    Words stream;
    size_t unbrokenFrom = 0;
    size_t deliveredUpTo = 0;
    std::deque<Stretch> taken;
    bool delivered = false;
};

}  // namespace

bool FuzzFrameStream(Bytes input) {
    return Capture(input).Run();
}

}  // namespace oru::fuzz

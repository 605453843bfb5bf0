/*
 * Decides when the next frame is due, draws it and hands out its bytes. Begin picks the frame's
 * number, exposes and marks it, and may then spoil it with an injected fault; Consume moves
 * `unsent` along as bytes leave. `unsent` is a view into `frame`, so whatever redraws or replaces
 * the buffer must find it empty or set it again.
 */
#include "frame_source.h"

#include <algorithm>
#include <cstring>

namespace oru::sim {
namespace {

constexpr size_t kMarkerBytes = 4;  // at each end of a frame

}  // namespace

Clock::time_point FrameSource::Due() const {
    // With markers at both ends, four bytes each, a frame needs 8 bytes to keep them apart.
    const size_t minBytes = behaviour.FrameMarkers(regs).headOnly ? 1 : 2 * kMarkerBytes;
    if (silent || !behaviour.IsStreaming(regs) || behaviour.Format(regs).Bytes() < minBytes) {
        return Clock::time_point::max();
    }
    if (reloadWanted || triggered > 0) {
        // The clock's epoch lies in the past, so the frame is due at once.
        return {};
    }
    return behaviour.IsLongExposure(regs) ? Clock::time_point::max() : nextFrame;
}

void FrameSource::Begin(Clock::time_point hostReady) {
    const uint32_t number = NextFrameNumber(hostReady);
    heldFrame = number;
    Expose(number);
    Mark(number);
    // Set before the fault is applied, because Spoil cuts it short or replaces it.
    unsent = frame;
    fault = TakeFault();
    if (fault) {
        Spoil();
    }
    if (!options.realTime) {
        // Without real time the period starts over here and again once the last byte is taken, so
        // a slow host loses no frames.
        StartTiming();
    }
}

void FrameSource::Consume(size_t bytes) {
    unsent = unsent.subspan(std::min(bytes, unsent.size()));
    if (unsent.empty() && !options.realTime) {
        StartTiming();
    }
}

void FrameSource::StartRunning() {
    // Drawing the first frame can take several periods, which must not count against the host.
    if (options.realTime && unsent.empty()) {
        // Uses the number the next frame gets if none is lost, so that Begin finds the picture
        // already drawn.
        Expose(counters.frames);
    }
    StartTiming();
}

bool FrameSource::HoldsFrame() const {
    return heldFrame && options.holdsFrames && !regs.IsSet(fpga::kBufferBypassed);
}

void FrameSource::Stop() {
    unsent = {};
    triggered = 0;
    heldFrame.reset();
    reloadWanted = false;
}

void FrameSource::ResetPipe() {
    unsent = {};
    stalled = false;
}

void FrameSource::ResetPort() {
    ResetPipe();
    silent = false;
}

void FrameSource::Inject(Fault injected, int frames) {
    // A count of 0 would step to -1 in TakeFault and miss the test for the end.
    if (frames != 0) {
        injections.push_back({injected, frames});
    }
}

void FrameSource::ClearFaults() {
    injections.clear();
    stalled = false;
    silent = false;
}

uint32_t FrameSource::NextFrameNumber(Clock::time_point hostReady) {
    if (reloadWanted) {
        reloadWanted = false;
        ++counters.reloads;
        // The frame goes out again under its old number. Reload sets the flag only while a frame
        // is held, and Stop clears both, so there is a number to read.
        return *heldFrame;
    }
    if (triggered > 0) {
        --triggered;
    } else if (options.realTime) {
        // Frames that fell due before the host was ready are lost but still use up numbers. With a
        // period of 100, a next frame at 100 and the host ready at 250, two are lost, the one at
        // 300 is sent and the next is due at 400.
        for (; nextFrame < hostReady; nextFrame += options.framePeriod) {
            ++counters.frames;
            ++counters.lostFrames;
        }
        nextFrame += options.framePeriod;
    }
    return counters.frames++;
}

std::optional<Fault> FrameSource::TakeFault() {
    if (injections.empty()) {
        return {};
    }
    const Fault next = injections.front().fault;
    if (injections.front().frames != kAlways && --injections.front().frames == 0) {
        injections.pop_front();
    }
    return next;
}

void FrameSource::Expose(uint32_t number) {
    const Scene& scene = options.scene;
    // Only the pattern changes with the number. Other scenes use 0, so one drawing serves until
    // the format or response changes.
    const Shot shot{behaviour.Format(regs), scene.kind == Scene::Kind::kPattern ? number : 0,
                    behaviour.Response(regs)};
    if (shot == rendered) {
        return;
    }
    frame.resize(shot.format.Bytes());
    Render(scene, shot, frame);
    if (scene.kind != Scene::Kind::kPixels) {
        behaviour.LayOutSamples(regs, frame);
    }
    rendered = shot;
}

void FrameSource::Mark(uint32_t number) {
    const Markers markers = behaviour.FrameMarkers(regs);
    if (markers.headOnly) {
        std::memcpy(frame.data(), &markers.head, std::min(kMarkerBytes, frame.size()));
        return;
    }
    // The counter wraps at 16 bits: frame 65536 carries 0.
    const auto counter = static_cast<uint16_t>(number);
    const uint16_t head[] = {static_cast<uint16_t>(markers.head), counter};
    const uint16_t tail[] = {counter, markers.tail};
    std::memcpy(frame.data(), head, kMarkerBytes);
    std::memcpy(&frame[frame.size() - kMarkerBytes], tail, kMarkerBytes);
}

void FrameSource::Spoil() {
    // Rounded down to a multiple of four bytes: 1004 gives 500.
    const size_t half = frame.size() / 8 * 4;
    // The buffer no longer matches the shot, so the next Expose must draw again.
    rendered.reset();
    switch (*fault) {
    case Fault::kShort:
    case Fault::kUnplug:
        unsent = unsent.first(half);
        break;
    case Fault::kBadHead:
        frame.front() ^= 0xFF;
        break;
    case Fault::kBadTail:
        frame.back() ^= 0xFF;
        break;
    case Fault::kBadCounter:
        frame[2] ^= 0xFF;
        break;
    case Fault::kMisaligned: {
        // Copied out first, because Expose draws over the buffer. The result is the second half of
        // this frame followed by the first half of the next.
        std::vector<uint8_t> stream(unsent.begin() + static_cast<ptrdiff_t>(half), unsent.end());
        Expose(counters.frames);
        Mark(counters.frames);
        stream.insert(stream.end(), frame.data(), frame.data() + half);
        frame = std::move(stream);
        unsent = frame;
        rendered.reset();
        break;
    }
    case Fault::kMissing:
    case Fault::kSilence:
    case Fault::kStall:
        // A missing frame costs just itself. Silence lasts until the port is reset, a stall until
        // the pipe or port is; ClearFaults ends both.
        unsent = {};
        silent = fault == Fault::kSilence;
        stalled = fault == Fault::kStall;
        break;
    }
}

}  // namespace oru::sim

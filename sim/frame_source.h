// The camera's side of the bulk-in endpoint: when a frame is sent, and what is in it.
#pragma once

#include <deque>

#include "scene.h"

namespace oru::sim {

using Clock = std::chrono::steady_clock;

class FrameSource {
public:
    FrameSource(const Options& settings, const Registers& registers, const SensorBehaviour& sensor,
                Counters& tally)
        : options(settings), regs(registers), behaviour(sensor), counters(tally) {}

    // When Begin() next has something to do, or Clock::time_point::max().
    Clock::time_point Due() const;
    // Exposes the frame that is due. The host has had a read queued since `hostReady`.
    void Begin(Clock::time_point hostReady);
    // What is left to send of the current frame.
    std::span<const uint8_t> Unsent() const { return unsent; }
    void Consume(size_t bytes);
    // What is wrong with the current frame.
    std::optional<Fault> CurrentFault() const { return fault; }

    // A free-running sensor needs one period for its first frame.
    void StartRunning();
    void Trigger() { ++triggered; }
    bool HoldsFrame() const;
    void Reload() { reloadWanted = HoldsFrame(); }
    bool Stalled() const { return stalled; }

    void Stop();
    void ResetPipe();
    void ResetPort();

    void SceneChanged() { rendered.reset(); }
    void Inject(Fault injected, int frames);
    void ClearFaults();

private:
    struct Injection {
        Fault fault;
        int frames;
    };

    void StartTiming() { nextFrame = Clock::now() + options.framePeriod; }
    uint32_t NextFrameNumber(Clock::time_point hostReady);
    std::optional<Fault> TakeFault();
    void Expose(uint32_t number);
    void Mark(uint32_t number);
    void Spoil();

    const Options& options;
    const Registers& regs;
    const SensorBehaviour& behaviour;
    Counters& counters;

    std::vector<uint8_t> frame;
    std::optional<Shot> rendered;  // what `frame` shows, its markers aside
    std::span<const uint8_t> unsent;
    Clock::time_point nextFrame;
    int triggered = 0;
    std::optional<uint32_t> heldFrame;
    bool reloadWanted = false;

    std::deque<Injection> injections;
    std::optional<Fault> fault;
    bool stalled = false;
    bool silent = false;
};

}  // namespace oru::sim

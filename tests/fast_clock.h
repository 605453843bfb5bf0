// The unit tests' clock. A pause really lasts a fiftieth of its length, and the rest is added to
// the pausing thread's TickMs(), so each thread sees its own pauses in full.
#pragma once

#include <cstdint>

namespace oru::test {

// While one exists, the pauses that any thread begins last their full length.
class RealSpeed {
public:
    RealSpeed();
    ~RealSpeed();
    RealSpeed(const RealSpeed&) = delete;
    RealSpeed& operator=(const RealSpeed&) = delete;
};

// Holds the first pause of `ms` milliseconds that a thread begins while it exists, until it is
// opened, so that a test can act while that thread is known to wait there.
class PauseGate {
public:
    explicit PauseGate(int64_t ms);
    ~PauseGate();  // opens it
    PauseGate(const PauseGate&) = delete;
    PauseGate& operator=(const PauseGate&) = delete;

    // Whether a thread came to the pause within the generous limit of a failing test.
    [[nodiscard]] bool AwaitHeld() const;
    void Open() const;
};

}  // namespace oru::test

// The unit tests' clock. A pause really lasts a fiftieth of its length, and the rest is added to
// the pausing thread's TickMs(), so each thread sees its own pauses in full.
#pragma once

namespace oru::test {

// While one exists, the pauses that any thread begins last their full length.
class RealSpeed {
public:
    RealSpeed();
    ~RealSpeed();
    RealSpeed(const RealSpeed&) = delete;
    RealSpeed& operator=(const RealSpeed&) = delete;
};

}  // namespace oru::test

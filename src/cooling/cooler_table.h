// The cooler's current against its drive code. Lower codes cool harder.
#pragma once

namespace oru {

constexpr int kCoolerOffCode = 255;

struct CoolerPoint {
    int code;
    float amps;
};

// The measured point whose code is nearest to `code`; of two, the weaker.
CoolerPoint NearestCoolerPoint(int code);

// The code that drives `amps` through the cooler, but none below `lowestCode`.
int CurrentToDA(float amps, int lowestCode);

// The same drive on the scale of the FPGA's register, which rises with the current.
constexpr int FpgaDriveLevel(int code) {
    return (272 - code) * 220 / 256;
}

}  // namespace oru

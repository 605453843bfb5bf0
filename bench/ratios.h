// Speed targets, each as a ratio to a yardstick that is measured in the same run.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace oru::bench {

struct Ratio {
    std::string name;
    std::string yardstickName;
    double limit;
    std::function<void()> prepare;  // untimed, before each run of either side
    std::function<void()> work;
    std::function<void()> yardstick;
};

struct Score {
    int met = 0;
    int measured = 0;
};

// Measures those that pass Google Benchmark's filter, and prints a line for each.
Score MeasureRatios(const std::vector<Ratio>& ratios);

std::vector<Ratio> ImagingRatios();

}  // namespace oru::bench

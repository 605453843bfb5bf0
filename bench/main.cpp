#include <benchmark/benchmark.h>

#include <cstdio>
#include <string_view>

#include "ratios.h"

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const bool check = argc == 2 && std::string_view(argv[1]) == "--check";
    if (!check && benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 2;
    }
    const oru::bench::Score score = oru::bench::MeasureRatios(oru::bench::ImagingRatios());
    std::printf("%d of %d ratios met\n", score.met, score.measured);
    return check && (score.measured == 0 || score.met < score.measured) ? 1 : 0;
}

/*
 * Runs the streaming targets, then the imaging ratios, and adds up their scores. A miss changes
 * the exit code only with --check, which also fails when nothing was measured.
 */
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string_view>

#include "ratios.h"
#include "streaming.h"

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Initialize has already removed the flags it knows, so a filter may accompany --check.
    const bool check = argc == 2 && std::string_view(argv[1]) == "--check";
    if (!check && benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 2;
    }
    const oru::bench::Score streaming = oru::bench::MeasureStreaming();
    const oru::bench::Score imaging = oru::bench::MeasureRatios(oru::bench::ImagingRatios());
    const int met = streaming.met + imaging.met;
    const int measured = streaming.measured + imaging.measured;
    std::printf("%d of %d ratios met\n", met, measured);
    return check && (measured == 0 || met < measured) ? 1 : 0;
}

/*
 * Times the work and the yardstick of each ratio as two separate benchmarks in one run and
 * compares their medians. MeasureRatios registers all pairs, lets Google Benchmark run them, and
 * reads the times back from the Medians reporter. The benchmark's name is the only link between
 * the two steps, so names must be unique.
 */
#include "ratios.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>

namespace oru::bench {
namespace {

constexpr int kIterations = 3;
constexpr int kRepetitions = 15;

class Medians : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context& /*context*/) override { return true; }
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // Single repetitions and the other aggregates are passed over. The median of 15
            // repetitions is the eighth in order, so a few disturbed ones do not shift it much.
            if (run.aggregate_name == "median") {
                ms[run.run_name.function_name] = run.GetAdjustedCPUTime();
            }
        }
    }

    std::map<std::string, double> ms;
};

std::string YardstickKey(const Ratio& ratio) {
    return ratio.name + " (yardstick)";
}

// Processor time is little disturbed by other programs. That of the whole process also counts the
// ring's copy thread.
void Register(const std::string& name, const std::function<void()>& prepare,
              const std::function<void()>& timed) {
    // Captured by copy, because the benchmark runs only after Register has returned.
    const auto body = [=](benchmark::State& state) {
        while (state.KeepRunning()) {
            state.PauseTiming();
            prepare();
            state.ResumeTiming();
            timed();
            // Makes the compiler treat the results in memory as used, so that it cannot drop the
            // writes.
            benchmark::ClobberMemory();
        }
    };
    benchmark::RegisterBenchmark(name.c_str(), body)
        ->Iterations(kIterations)
        ->Repetitions(kRepetitions)
        ->MeasureProcessCPUTime()
        ->Unit(benchmark::kMillisecond);
}

}  // namespace

Score MeasureRatios(const std::vector<Ratio>& ratios) {
    for (const Ratio& ratio : ratios) {
        Register(ratio.name, ratio.prepare, ratio.work);
        Register(YardstickKey(ratio), ratio.prepare, ratio.yardstick);
    }
    Medians medians;
    benchmark::RunSpecifiedBenchmarks(&medians);

    Score score;
    std::printf("%-32s %7s  %-26s %7s %6s %8s\n", "work", "ms", "yardstick", "ms", "ratio",
                "at most");
    for (const Ratio& ratio : ratios) {
        // The filter may have left out one or both sides; half a pair gives no ratio and does not
        // count as measured.
        if (!medians.ms.contains(ratio.name) || !medians.ms.contains(YardstickKey(ratio))) {
            continue;
        }
        const double work = medians.ms[ratio.name];
        const double yardstick = medians.ms[YardstickKey(ratio)];
        // With a limit of 1.5 and a yardstick of 4 ms, the work may take up to 6 ms.
        const bool met = work <= ratio.limit * yardstick;
        std::printf("%-32s %7.2f  %-26s %7.2f %6.2f %8.1f%s\n", ratio.name.c_str(), work,
                    ratio.yardstickName.c_str(), yardstick, work / yardstick, ratio.limit,
                    met ? "" : "  MISSED");
        score.met += met ? 1 : 0;
        ++score.measured;
    }
    return score;
}

}  // namespace oru::bench

/*
 * Measures memory use and video rates on simulated cameras that run in real time. Each entry of
 * kTargets names a function that streams through one or more Video objects and returns a Figure;
 * MeasureStreaming runs the entries that the filter chooses, prints them and counts those met.
 * Rates come from Stream, which gives each camera its own thread, and memory figures from the
 * process's entries under /proc. The peak is a high-water mark of the whole process, so that
 * target has to run before the others.
 */
#include "streaming.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <fstream>
#include <future>
#include <limits>
#include <mutex>
#include <regex>

#include "platform/usb_ids.h"
#include "support/private_settings.h"
#include "video.h"

namespace oru::bench {
namespace {

using namespace std::chrono_literals;

constexpr double kMB = 1e6;
constexpr auto kLength = 30s;
// The cameras run this much faster than a target, so that the jitter of one frame cannot decide it.
constexpr double kLead = 1.01;

constexpr VideoFormat kLarge{pid::kAcaciaMono, 4656, 3520, ORU_PIX_8BIT};
constexpr VideoFormat kMedium{pid::kPineMono, 1936, 1096, ORU_PIX_16BIT};
constexpr VideoFormat kSmall{pid::kPineMono, 320, 240, ORU_PIX_8BIT};
// A binned frame of 16 bits fills every buffer that the library has.
constexpr VideoFormat kHungriest{pid::kAcaciaMono, 4656, 3520, ORU_PIX_16BIT, 2};

struct Figure {
    double measured;
    double target;
    const char* unit;
    bool met;
    std::string detail;
};

template <typename... Args>
std::string Text(const char* format, Args... args) {
    char text[128];
    std::snprintf(text, sizeof text, format, args...);
    return text;
}

// Of one or more cameras, from the start of their video.
struct Tally {
    std::string Losses() const {
        return Text("of %u frames, %u dropped and %u never read", exposed, dropped, lost);
    }

    // It starts at the largest value, so that the first camera's rate always replaces it.
    double framesPerSecond = std::numeric_limits<double>::max();  // of the slowest
    uint32_t exposed = 0;
    uint32_t dropped = 0;
    uint32_t lost = 0;
};

Tally Stream(const VideoFormat& format, double framesPerSecond, int cameras) {
    // A deque leaves its elements in place as it grows, so a Video need not be movable.
    std::deque<Video> videos;
    for (int i = 0; i < cameras; ++i) {
        videos.emplace_back(format, kLead * framesPerSecond);
    }
    std::mutex mutex;  // for the tally, and for choosing a camera
    Tally tally;
    const auto watch = [&](Video& video) {
        // Start takes the first camera that is not open, so two threads must not choose at once.
        // The lock is released for Fetch, so that all cameras stream at the same time.
        std::unique_lock lock(mutex);
        video.Start();
        lock.unlock();
        const double rate = video.Fetch(kLength);
        lock.lock();
        tally.framesPerSecond = std::min(tally.framesPerSecond, rate);
        tally.exposed += video.Exposed();
        tally.dropped += video.Dropped();
        tally.lost += video.Lost();
    };
    // Declared after the videos and the mutex, so it is destroyed first: if get() rethrows one
    // thread's error, the remaining futures still wait for their threads while these exist.
    std::vector<std::future<void>> threads;
    for (Video& video : videos) {
        threads.push_back(std::async(std::launch::async, watch, std::ref(video)));
    }
    for (std::future<void>& thread : threads) {
        thread.get();
    }
    return tally;
}

// For kLarge a frame is 16.39 MB, so 400 MB/s means 24.4 frames per second, and the camera is set
// to about 24.65. The slowest camera decides the rate, and a single lost frame on any camera
// misses the target.
Figure DataRate(const VideoFormat& format, double target, int cameras) {
    const double frameMB = static_cast<double>(format.WireBytes()) / kMB;
    const Tally tally = Stream(format, target / frameMB, cameras);
    const double rate = tally.framesPerSecond * frameMB;
    return {rate, target, "MB/s", rate >= target && tally.dropped + tally.lost == 0,
            tally.Losses()};
}

Figure FrameRate() {
    constexpr double kTarget = 500;
    const Tally tally = Stream(kSmall, kTarget, 1);
    // Losses must stay below one percent: of 15,000 frames 149 may go, but not 150.
    const bool fewLosses = 100 * (tally.dropped + tally.lost) < tally.exposed;
    return {tally.framesPerSecond, kTarget, "fps", tally.framesPerSecond >= kTarget && fewLosses,
            tally.Losses()};
}

double ProcessMB(const char* file, const std::string& field) {
    std::ifstream lines(file);
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with(field)) {
            // The kernel writes such a line as a number and kB, meaning 1024 bytes. The conversion
            // skips the blanks and stops at the unit, so 2048 kB becomes 2.097 MB.
            return std::stod(line.substr(field.size())) * 1024 / kMB;
        }
    }
    throw std::runtime_error(field + " is not in " + file);
}

double ResidentMB() {
    // Hands freed heap memory back to the kernel first, or it would still count as resident.
    malloc_trim(0);
    return ProcessMB("/proc/self/smaps_rollup", "Rss:");
}

// All that the process gains after the caller has its buffer is charged to the library, except for
// what comes back when the simulated camera, and nothing else, is destroyed.
Figure PeakMemory() {
    Video video(kHungriest, 10);
    const double before = ResidentMB();
    video.Start();
    video.Fetch(3s);
    const double peak = ProcessMB("/proc/self/status", "VmHWM:");
    // The library's camera is closed before the reading, so that the drop caused by Unplug belongs
    // to the simulator alone.
    video.Close();
    const double withSimulator = ResidentMB();
    video.Unplug();
    const double simulator = withSimulator - ResidentMB();

    const double pixels = static_cast<double>(kHungriest.width) * kHungriest.height;
    const double library = peak - before - simulator;
    // 12 bytes for each of the 16.39 million unbinned pixels and 16 MB on top, about 212.7 MB.
    const double limit = 12 * pixels / kMB + 16;
    return {library, limit, "MB", library <= limit,
            Text("%.1f bytes per pixel; the simulator held %.1f MB", library * kMB / pixels,
                 simulator)};
}

// Of the whole process, the simulator included.
Figure Growth(const VideoFormat& format, double framesPerSecond) {
    constexpr double kNoiseKB = 64;  // the ring's copy thread, and its stack, come and go
    Video video(format, framesPerSecond);
    video.Start();
    // Buffers fill during these three seconds, so that only later growth is counted.
    video.Fetch(3s);
    const double before = ResidentMB();
    const uint32_t first = video.Exposed();
    video.Fetch(15s);
    const double growthKB = (ResidentMB() - before) * 1000;
    return {growthKB, kNoiseKB, "kB", growthKB <= kNoiseKB,
            Text("over %u frames", video.Exposed() - first)};
}

struct Target {
    const char* name;
    Figure (*measure)();
};

// Keep the peak first: memory used by an earlier target would raise the high-water mark and be
// charged to the library.
constexpr Target kTargets[] = {
    {"memory, peak", PeakMemory},
    {"memory growth, large frames", [] { return Growth(kHungriest, 10); }},
    {"memory growth, small frames", [] { return Growth(kSmall, 500); }},
    {"video, one camera", [] { return DataRate(kLarge, 400, 1); }},
    {"video, slowest of four cameras", [] { return DataRate(kMedium, 100, 4); }},
    {"video, 320 x 240", FrameRate},
};

bool IsChosen(const char* name) {
    const std::string filter = benchmark::GetBenchmarkFilter();
    // A leading minus inverts the choice, as in Google Benchmark: with "-memory", the name
    // "memory, peak" matches and is therefore left out.
    const bool inverted = filter.starts_with('-');
    return filter == "all" ||
           std::regex_search(name, std::regex(filter.substr(inverted ? 1 : 0))) != inverted;
}

bool Meets(const Target& target) {
    try {
        const Figure figure = target.measure();
        std::printf("%-32s %8.1f %8.1f %-4s %6.2f  %s%s\n", target.name, figure.measured,
                    figure.target, figure.unit, figure.measured / figure.target,
                    figure.detail.c_str(), figure.met ? "" : "  MISSED");
        return figure.met;
    } catch (const std::exception& error) {
        // A target that throws counts as measured and missed, and the rest still run.
        std::printf("%-32s %s  MISSED\n", target.name, error.what());
        return false;
    }
}

}  // namespace

Score MeasureStreaming() {
    Score score;
    std::printf("%-32s %8s %8s %-4s %6s\n", "streaming", "measured", "target", "", "ratio");
    for (const Target& target : kTargets) {
        if (IsChosen(target.name)) {
            test::UsePrivateSettings();
            score.met += Meets(target) ? 1 : 0;
            ++score.measured;
            test::DropPrivateSettings();
            // Shows each line at once, even in a pipe, since the next target can take half a
            // minute.
            std::fflush(stdout);
        }
    }
    return score;
}

}  // namespace oru::bench

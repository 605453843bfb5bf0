/*
 * Keeps a dark frame of the whole sensor and derives from it a copy for the window being read out,
 * with its mean and a list of hot pixels. Load and AdjustDarkBuff build that copy through Map;
 * SubtractDark and RemoveHotPixels apply it. While `mapped`, the window of the copy, is empty or
 * does not fit a frame's geometry, that frame stays as it is. Map and its helpers run with csDark
 * held.
 */
#include "core/imaging/dark_frame.h"

#include <algorithm>
#include <numeric>
#include <utility>

#include "core/imaging/avx2.h"
#include "core/imaging/defects.h"
#include "platform/debug_log.h"

namespace oru {
namespace {

constexpr const char* kAdjustName = "CCameraBase::AdjustDarkBuff";
constexpr int kHotAboveMean = 31;

}  // namespace

void DarkFrame::Load(std::vector<uint8_t> pixels, int sensorWidth, const SensorWindow& window) {
    const std::lock_guard lock(csDark);
    pDarkFull = std::move(pixels);
    iMaxWidth = sensorWidth;
    Map(window);
}

void DarkFrame::Clear() {
    const std::lock_guard lock(csDark);
    mapped.reset();
    // Assigning a new vector gives the memory back, which clear() does not.
    pDarkFull = std::vector<uint8_t>();
    pDarkROI = std::vector<uint8_t>();
    pDarkHotList = std::vector<int>();
}

void DarkFrame::AdjustDarkBuff(const SensorWindow& window) {
    const std::lock_guard lock(csDark);
    // An empty `mapped` differs from any window, so a mapping that failed is tried again at the
    // next call.
    if (!pDarkFull.empty() && mapped != window) {
        Map(window);
    }
}

void DarkFrame::Map(const SensorWindow& window) {
    mapped.reset();  // it stays so if memory runs out
    // The zeros matter: BinRegion adds to them, and CutRegion leaves them where a row is short or
    // empty.
    pDarkROI.assign(window.WireSamples(), 0);
    if (window.sensorBin == 1) {
        CutRegion(window);
    } else {
        BinRegion(window);
    }
    const uint64_t sum = std::accumulate(pDarkROI.begin(), pDarkROI.end(), uint64_t{0});
    iDarkMean = static_cast<uint8_t>(sum / std::max<size_t>(pDarkROI.size(), 1));
    DebugLog(kAdjustName, "avarage:%d\n", iDarkMean);
    FindHotPixels();
    DebugLog(kAdjustName, "Dead pixel:%d\n", pDarkHotList.size());
    mapped = window;
}

// Short or empty where the window leaves the sensor.
std::span<const uint8_t> DarkFrame::UnbinnedRow(const SensorWindow& window, int y) const {
    const int64_t start = window.RowStart(y, iMaxWidth);
    if (start < 0 || start >= std::ssize(pDarkFull)) {
        return {};
    }
    const std::span<const uint8_t> rest = std::span(pDarkFull).subspan(start);
    return rest.first(std::min<size_t>(rest.size(), window.UnbinnedWidth()));
}

void DarkFrame::CutRegion(const SensorWindow& window) {
    for (int y = 0; y < window.wireHeight; ++y) {
        const std::span<const uint8_t> row = UnbinnedRow(window, y);
        std::copy(row.begin(), row.end(), pDarkROI.begin() + ptrdiff_t{y} * window.wireWidth);
    }
}

void DarkFrame::BinRegion(const SensorWindow& window) {
    const int divisor = window.bBinSum ? 1 : window.sensorBin * window.sensorBin;
    for (int y = 0; y < window.UnbinnedHeight(); ++y) {
        const std::span<const uint8_t> row = UnbinnedRow(window, y);
        const int binnedY = window.Binned(y, window.offsets.y[y % 2]);
        for (int x = 0; x < std::ssize(row); ++x) {
            const int binnedX = window.Binned(x, window.offsets.x[x % 2]);
            if (window.Contains(binnedX, binnedY)) {
                uint8_t& target = pDarkROI[binnedY * window.wireWidth + binnedX];
                // Each sample is divided before it is added, so at bin 2 four samples of 10 give 4
                // * 2 = 8, or 40 with bBinSum.
                target = std::min(target + row[x] / divisor, 255);
            }
        }
    }
}

void DarkFrame::FindHotPixels() {
    pDarkHotList.clear();
    // With a mean of 10, samples from 41 up are hot. A mean above 224 puts the limit beyond 255,
    // and nothing is hot.
    const int hotFrom = iDarkMean + kHotAboveMean;
    for (int i = 0; const uint8_t value : pDarkROI) {
        if (value >= hotFrom) {
            pDarkHotList.push_back(i);
        }
        ++i;
    }
}

void DarkFrame::SubtractDark(std::span<uint8_t> frame, const FrameGeometry& geometry) const {
    const std::lock_guard lock(csDark);
    if (!mapped || !mapped->Fits(geometry)) {
        return;
    }
    const std::span<const uint8_t> dark = pDarkROI;
    const int mean = iDarkMean;
    size_t i = avx2::Available() ? avx2::SubtractDark(frame.data(), dark, iDarkMean) : 0;
    // Goes on where the vector loop stopped. Adding the mean keeps the overall level: with a mean
    // of 10, a sample of 100 over a dark value of 12 becomes 98, and 5 over 20 becomes 10, as the
    // difference stops at 0 first.
    for (; i < dark.size(); ++i) {
        frame[i] = std::min(std::max(frame[i] - dark[i], 0) + mean, 255);
    }
}

void DarkFrame::RemoveHotPixels(std::span<uint8_t> frame, const FrameGeometry& geometry,
                                int distance) const {
    const std::lock_guard lock(csDark);
    // The list holds indices into the mapped window, which would hit other pixels in a frame of
    // another geometry.
    if (mapped && mapped->Fits(geometry)) {
        InterpolatePixels(frame, geometry, pDarkHotList, distance);
    }
}

}  // namespace oru

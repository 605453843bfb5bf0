#include "platform/transfer_window.h"

#include <algorithm>
#include <atomic>

namespace oru {
namespace {

constexpr size_t kMiB = 1024 * 1024;
constexpr size_t kLargestPiece = kMiB;
constexpr size_t kLargestShare = 4 * kMiB;  // 10 ms of a saturated USB 3 link
constexpr size_t kDividedBytes = 12 * kMiB;
// A device that waits for a long exposure keeps the share it had when it queued its reads. Later
// devices may go beyond kDividedBytes for that, up to here.
constexpr size_t kCeilingBytes = 14 * kMiB;

std::atomic<size_t> g_windows = 0;
std::atomic<size_t> g_heldByAll = 0;

size_t HalfOf(size_t bytes) {
    constexpr size_t kUnit = TransferWindow::kSmallestPiece;
    return std::max(bytes / 2 / kUnit * kUnit, kUnit);
}

}  // namespace

void TransferWindow::Join() {
    ++g_windows;
}

void TransferWindow::Leave() {
    --g_windows;
}

size_t TransferWindow::NextPiece(size_t wanted) const {
    const size_t share = std::min(kDividedBytes / g_windows, kLargestShare);
    // Two pieces fit, so that one is being filled while the other is replaced.
    const size_t piece = std::min({wanted, HalfOf(share), kLargestPiece});
    if (g_heldByAll + piece > kCeilingBytes) {
        return held == 0 ? std::min(piece, 8 * kSmallestPiece) : 0;
    }
    return held == 0 || held + piece <= share ? piece : 0;
}

size_t TransferWindow::SmallerPiece(size_t refused) const {
    return held == 0 && refused > kSmallestPiece ? HalfOf(refused) : 0;
}

void TransferWindow::Add(size_t bytes) {
    held += bytes;
    g_heldByAll += bytes;
}

void TransferWindow::Remove(size_t bytes) {
    held -= bytes;
    g_heldByAll -= bytes;
}

}  // namespace oru

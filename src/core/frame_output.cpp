// From the ring to the caller's buffer.
#include <algorithm>
#include <limits>

#include "core/camera_base.h"
#include "platform/clock.h"

namespace oru {
namespace {

// Under auto exposure, shorter frames than this are not what the dark frame was made for.
constexpr int64_t kAutoExpDarkFromUs = 500'000;
// Video frames from this length on are handed out without waiting for their successor.
constexpr int64_t kNoLookAheadFromUs = 100'000;

// A wait without limit, -1, gives 498 ms.
int LookAheadMs(int waitMs) {
    const int64_t ms = 2 * int64_t{std::max(waitMs, -1)} + 500;
    return static_cast<int>(std::min<int64_t>(ms, std::numeric_limits<int>::max()));
}

}  // namespace

bool CCameraBase::GetImage(std::span<uint8_t> image, int waitMs) {
    if (!buffersReady) {
        return false;
    }
    const auto [geometry, epoch] = pCirBuf->CurrentEpoch();
    // The wait comes before the lock, which a caller that waits without limit would keep from all
    // the others.
    if (image.size() < geometry.ImageBytes() || !pCirBuf->WaitForFrame(epoch, waitMs)) {
        return false;
    }
    const std::lock_guard lock(csWorkFrame);
    const OutputOptions options{
        .bRawOutput = bRawOutput,
        .bMonoBin = bMonoBin,
        .bFlipRow = bFlipRow,
        .bFlipColumn = bFlipColumn,
        .subtractDark = bCutDark && !(bAutoExp && lExposure < kAutoExpDarkFromUs),
        .useHotPixelMap = bHPCOn,
    };
    const std::span<uint8_t> frame =
        (pipeline.CanWorkIn(image, geometry, options) ? image : pWorkFrame)
            .first(geometry.FrameBytes());
    if (!pCirBuf->ReadBuff(frame, epoch, 0) ||
        (model.frameStyle.checksHeadWord && !SkipToWholeFrame(frame, epoch, waitMs))) {
        return false;
    }
    pipeline.Process(frame, geometry, options, image.first(geometry.ImageBytes()));
    return true;
}

// These frames have no tail mark. Only the head of the next one proves that a frame was neither cut
// short nor run into it.
bool CCameraBase::SkipToWholeFrame(std::span<uint8_t> frame, uint32_t epoch, int waitMs) {
    const uint32_t startTick = TickMs();
    for (;;) {
        if (HeadWord(frame) != FRAME_HEAD_MARK32) {
            Log("GetImage", "*buf head error*\n");
        } else if (bSnapMode || lExposure >= kNoLookAheadFromUs ||
                   pCirBuf->IsBuffHeadCorrect(FRAME_HEAD_MARK32, LookAheadMs(waitMs))) {
            return true;
        } else {
            Log("GetImage", "*next buf head error*\n");
        }
        const int64_t leftMs = waitMs - int64_t{TickMs() - startTick};
        if ((waitMs >= 0 && leftMs < 0) ||
            !pCirBuf->ReadBuff(frame, epoch, waitMs < 0 ? -1 : static_cast<int>(leftMs))) {
            return false;
        }
    }
}

}  // namespace oru

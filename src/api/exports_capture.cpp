// The exported functions for the region, video and single exposures.
#include <iterator>
#include <mutex>

#include "api/guarded_call.h"
#include "platform/debug_log.h"

using namespace oru;

namespace {

// Bounds the fetch of a frame whose exposure is already done; video reads use the caller's own
// limit.
constexpr int kCollectWaitMs = 10'000;

// Translates a public image type into the camera's format, the raw flag and the size of a pixel.
// Two rows share FMT_8BIT and differ only in the raw flag.
struct ImageType {
    ImgFormat format;
    bool raw;
    int bytesPerPixel;
};

// Indexed by ORUImgType.
constexpr ImageType kImageTypes[] = {
    {FMT_8BIT, true, 1},
    {FMT_BGR24, false, 3},
    {FMT_16BIT, true, 2},
    {FMT_8BIT, false, 1},
};

// The reverse of kImageTypes. The format alone settles the 24-bit and 16-bit types, while the two
// 8-bit ones are told apart by bRawOutput.
ORUImgType ImageTypeOf(const CCameraBase& camera) {
    switch (camera.iImgFormat) {
    case FMT_BGR24:
        return ORU_PIX_BGR24;
    case FMT_16BIT:
        return ORU_PIX_16BIT;
    default:
        return camera.bRawOutput ? ORU_PIX_8BIT : ORU_PIX_LUMA8;
    }
}

// An exposure is over only when its thread is, since no new capture can start before that.
ORUExpStatus ExposureStatus(const CCameraBase& camera) {
    // A stored ORU_SNAP_DONE stays hidden until the snapshot's thread has ended. In video mode the
    // stored status is returned as it is.
    return camera.bSnapMode && camera.IsCaptureThreadAlive() ? ORU_SNAP_BUSY
                                                             : camera.iExpStatus.Get();
}

ORUResult FetchImage(CCameraBase& camera, uint8_t* buffer, int32_t bufSize, int waitMs) {
    // A negative bufSize would become a huge size_t here, which is why both callers compare it
    // with iImageBytes first.
    return OkOr(camera.GetImage({buffer, static_cast<size_t>(bufSize)}, waitMs), ORU_RC_NO_FRAME);
}

}  // namespace

ORUResult ORUSetROIFormat(int32_t id, int32_t width, int32_t height, int32_t bin,
                          ORUImgType imgType) {
    return GuardedChange(id, LockGroup::kSetRegion, [&](CCameraBase& camera) {
        DebugLog("ORUSetROIFormat", "width:%d, height:%d, bin:%d, ImgType:%d\n", width, height, bin,
                 imgType);
        // The application can pass any integer, so the range is checked before the value is used
        // as an index.
        if (imgType < 0 || imgType >= std::ssize(kImageTypes)) {
            return ORU_RC_BAD_IMG_TYPE;
        }
        const ImageType& type = kImageTypes[imgType];
        // Covers the raw flag and the resolution together, so that ORUGetROIFormat cannot pair the
        // new flag with the old size.
        const std::lock_guard lock(camera.csControl);
        camera.bRawOutput = type.raw;
        if (!camera.SetResolution({width, height, bin, type.format})) {
            return ORU_RC_ROI_REJECTED;
        }
        // Updated only once the region is accepted, so a rejected one leaves the earlier size in
        // force. 640 x 480 in BGR24 gives 640 * 480 * 3 = 921,600 bytes.
        SlotOf(id).iImageBytes = width * height * type.bytesPerPixel;
        return ORU_RC_OK;
    });
}

ORUResult ORUGetROIFormat(int32_t id, int32_t* width, int32_t* height, int32_t* bin,
                          ORUImgType* imgType) {
    const auto read = [&](CCameraBase& camera) {
        const std::lock_guard lock(camera.csControl);
        *width = camera.iWidth;
        *height = camera.iHeight;
        *bin = camera.iBin;
        *imgType = ImageTypeOf(camera);
        return ORU_RC_OK;
    };
    // GuardedCall checks the four pointers before it runs read, which can therefore write through
    // them directly.
    return GuardedCall(id, LockGroup::kGetRegion, {width, height, bin, imgType}, read);
}

ORUResult ORUSetStartPos(int32_t id, int32_t x, int32_t y) {
    return GuardedChange(id, LockGroup::kStartPos, [&](CCameraBase& camera) {
        DebugLog("ORUSetStartPos", "StartPos %d %d\n", x, y);
        return OkOr(camera.MoveRegion(x, y), ORU_RC_START_POS_REJECTED);
    });
}

ORUResult ORUGetStartPos(int32_t id, int32_t* x, int32_t* y) {
    return GuardedCall(id, LockGroup::kStartPos, {x, y}, [&](CCameraBase& camera) {
        // The start is stored in unbinned pixels and reported in binned ones: 640 at bin 2 reads
        // as 320. The lock keeps the start and the bin from the same region.
        const std::lock_guard lock(camera.csControl);
        *x = camera.iStartX / camera.iBin;
        *y = camera.iStartY / camera.iBin;
        return ORU_RC_OK;
    });
}

ORUResult ORUStartVideoCapture(int32_t id) {
    return GuardedCall(id, LockGroup::kVideo, {}, [](CCameraBase& camera) -> ORUResult {
        const std::lock_guard lock(camera.csControl);
        // The mode is tested first because in video mode ExposureStatus returns the stored status
        // of a snapshot, which must not block a start of video.
        if (camera.bSnapMode && ExposureStatus(camera) == ORU_SNAP_BUSY) {
            return ORU_RC_EXPOSURE_RUNNING;
        }
        return OkOr(camera.StartCapture(false), ORU_RC_FAILED);
    });
}

ORUResult ORUStopVideoCapture(int32_t id) {
    return GuardedCall(id, LockGroup::kVideo, {}, [](CCameraBase& camera) {
        return OkOr(camera.StopCapture(), ORU_RC_NOT_OPEN);
    });
}

ORUResult ORUGetVideoData(int32_t id, uint8_t* buffer, int32_t bufSize, int32_t waitMs) {
    return GuardedCall(id, LockGroup::kVideoData, {buffer}, [&](CCameraBase& camera) -> ORUResult {
        // Refuses a short buffer before any waiting for a frame.
        if (bufSize < SlotOf(id).iImageBytes) {
            return ORU_RC_SHORT_BUFFER;
        }
        return FetchImage(camera, buffer, bufSize, waitMs);
    });
}

ORUResult ORUGetDroppedFrames(int32_t id, int32_t* count) {
    return GuardedCall(id, LockGroup::kDroppedFrames, {count}, [&](CCameraBase& camera) {
        *count = camera.iDroppedFrames;
        return ORU_RC_OK;
    });
}

ORUResult ORUStartExposure(int32_t id) {
    return GuardedCall(id, LockGroup::kExposure, {}, [](CCameraBase& camera) {
        // Without the lock, video that is only paused for a change of region would look stopped.
        const std::lock_guard lock(camera.csControl);
        // Only running video is refused here; a snapshot still under way passes this test and goes
        // on to StartCapture.
        if (!camera.bSnapMode && camera.IsCaptureThreadAlive()) {
            return ORU_RC_VIDEO_RUNNING;
        }
        camera.StartCapture(true);
        return ORU_RC_OK;
    });
}

ORUResult ORUStopExposure(int32_t id) {
    return GuardedCall(id, LockGroup::kExposure, {}, [](CCameraBase& camera) {
        camera.StopCapture(StopMode::kLetFinish);
        return ORU_RC_OK;
    });
}

ORUResult ORUGetExpStatus(int32_t id, ORUExpStatus* status) {
    // Shares its group with ORUGetDataAfterExp, so a status query waits while a frame is being
    // fetched.
    return GuardedCall(id, LockGroup::kExposure, {status}, [&](CCameraBase& camera) {
        *status = ExposureStatus(camera);
        return ORU_RC_OK;
    });
}

ORUResult ORUGetDataAfterExp(int32_t id, uint8_t* buffer, int32_t bufSize) {
    return GuardedCall(id, LockGroup::kExposure, {buffer}, [&](CCameraBase& camera) -> ORUResult {
        if (bufSize < SlotOf(id).iImageBytes) {
            return ORU_RC_SHORT_BUFFER;
        }
        // ORUStartExposure uses the same lock group, so no new exposure can start between this
        // test and the fetch.
        if (ExposureStatus(camera) != ORU_SNAP_DONE) {
            return ORU_RC_NO_FRAME;
        }
        const ORUResult result = FetchImage(camera, buffer, bufSize, kCollectWaitMs);
        // Reset whether or not the fetch succeeded, so a finished exposure can be collected once.
        // A second call gets ORU_RC_NO_FRAME until another exposure is done.
        camera.iExpStatus = ORU_SNAP_READY;
        return result;
    });
}

/*
 * Captures externally triggered frames, waiting without limit for each one and putting it in the
 * camera's ring. A frame that arrives incomplete or that the ring refuses is requested again if
 * the status register shows it still in the camera's buffer; otherwise it counts as dropped. The
 * loop ends when the reader returns nothing.
 */
#include "cameras/common/capture_loop.h"

namespace oru {
namespace {

constexpr const char* kName = "TriggerFunc";

bool HandOn(CCameraBase& camera, const ChunkReader::Read& read) {
    if (!read.complete) {
        return false;
    }
    DebugLog(kName, "Ext Trig:Get one Frame.\n");
    return camera.pCirBuf->InsertBuff(read.frame, kFpgaMarks) == CirBuf::Result::kTaken;
}

uint8_t ReadBufferStatus(CCameraBase& camera) {
    uint8_t status = 0;
    camera.ReadFPGAReg(fpga::kStatus, &status);
    DebugLog(kName, "Buffer status:%x\n", status);
    return status;
}

}  // namespace

void RunTriggerLoop(CCameraBase& camera, CaptureHooks& hooks, const RunFlag& run,
                    StatusAtStop statusAtStop) {
    hooks.PrepareStream();
    DebugLog(kName, "Trigger working thread begin!\n");
    ChunkReader reader(camera, run, camera.GetGeometry().FrameBytes());  // one transfer a frame
    camera.pCirBuf->ResetCirBuff();
    hooks.StartStream();
    reader.Resynchronise();

    bool reloaded = false;  // a lost frame is asked for once more, and no further
    while (const auto read = reader.ReadFrame(ChunkReader::kNoLimit, {})) {
        if (HandOn(camera, *read)) {
            reloaded = false;
            continue;
        }
        const uint8_t status = ReadBufferStatus(camera);
        // Two losses in a row show the rule: the first sets the flag and requests a reload, the
        // second clears it and counts a drop. A good frame in between also clears it.
        reloaded = !reloaded && (status & fpga::kFrameInBuffer.mask) != 0;
        if (reloaded) {
            hooks.RequestReload();
        } else {
            ++camera.iDroppedFrames;
        }
    }
    if (statusAtStop == StatusAtStop::kRead) {
        ReadBufferStatus(camera);
    }

    // The stream stops before the pipe is reset and the outstanding transfers are drained, so no
    // new data follows them.
    hooks.StopStream();
    camera.ResetEndPoint();
    reader.Drain();
    DebugLog(kName, "Trig working thread exit!\n");
}

}  // namespace oru

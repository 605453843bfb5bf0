/*
 * Gets a head-word stream going again after short or bad frames, with remedies that grow with the
 * drop count: find the frame start again, lengthen the line, then reset the port.
 */
#include "cameras/elm/fx2_recovery.h"

#include "cameras/elm/elm_registers.h"

namespace oru {
namespace {

// It lasts until the line length is next programmed.
void LengthenLine(CCameraBase& camera) {
    const auto lock = camera.csControl.ForWorker();
    // Always starts from the stored iPkg, so repeated calls do not lengthen the line further.
    camera.WriteSensorReg16(elm::kRegLineLength, camera.iPkg + 30);
}

}  // namespace

void ResetPort(HeadWordStream& stream) {
    stream.camera.ResetDevice();
    stream.reader.Queue();
    // Starts the count afresh, or the next drop would trigger another reset at once.
    stream.drops = 0;
}

void RemedyShortFrames(HeadWordStream& stream, int slowDownAt) {
    if (stream.drops > 51) {
        LogCapture("DropCount more than 50, reset!\n");
        ResetPort(stream);
        stream.camera.LongExpOff();
        stream.camera.StartSensorStreaming();
        // Reached at 52 drops. The equality below acts at one exact count, so later drops do not
        // repeat it.
        stream.run.Pause(200);
    } else if (stream.drops == slowDownAt) {
        LogCapture("try lowing pkg!!\n");
        LengthenLine(stream.camera);
        stream.reader.Resynchronise();
    }
    if (stream.read.received > 0) {
        LogCapture("get len:0x%x drop:%d reset! frametime:%d waittime:%d\n", stream.read.received,
                   stream.drops, stream.periodUs, stream.read.waitMs);
    }
}

void ResetAfterBadFrames(HeadWordStream& stream) {
    LogCapture("bad frame than 20, reset!\n");
    LengthenLine(stream.camera);
    ResetPort(stream);
    stream.camera.StartSensorStreaming();
}

void RemedyBadHead(HeadWordStream& stream, uint16_t restartRegister) {
    stream.reader.Resynchronise();
    if (stream.drops > 21) {
        LogCapture("bad frame than 20, reset!\n");
        // Written before the port is reset, once drops reach 22.
        stream.camera.WriteSensorReg16(restartRegister, 1);
        ResetPort(stream);
    }
}

}  // namespace oru

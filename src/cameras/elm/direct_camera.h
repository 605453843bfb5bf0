#pragma once

#include "cameras/common/capture_loop.h"
#include "core/camera_base.h"

namespace oru {

// What the cameras have in common whose sensor is wired straight to the USB controller. An
// exposure that the sensor's register cannot hold is timed by the capture thread, between the
// controller's two long-exposure requests.
class DirectCamera : public virtual CCameraBase, public virtual CaptureHooks {
protected:
    static constexpr int kLongStepMs = 500;

    // Tells the controller of b16Bit.
    void SendOutputDepth();

    // Programs lExposure into the sensor and clears bLongExpMode, if that is set and the sensor
    // can time the exposure. The caller holds the control lock.
    virtual void LeaveLongExpModeIfShort() = 0;
    // For the start of a capture thread: the last one may have been stopped before it could do so.
    void CatchUpWithExposure();
    // For SetExp: a running capture leaves the mode itself, after its frame.
    void CatchUpUnlessCapturing();

    // Opens the exposure, and gives up what the sensor sent before it.
    void BeginLongExposure(LongExposure& exposure);
    // After its frame: writes once more a gain that was set meanwhile.
    void ReapplyChangedGain();

private:
    int gainAtExposureStart = 0;  // the capture thread's
};

}  // namespace oru

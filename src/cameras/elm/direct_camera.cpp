/*
 * Moves a sensor between its own timing and the capture thread's, with LeaveLongExpModeIfShort
 * left to the derived class.
 */
#include "cameras/elm/direct_camera.h"

namespace oru {

void DirectCamera::SendOutputDepth() {
    SendCMD(b16Bit ? request::kOutput16Bit : request::kOutput8Bit);
}

void DirectCamera::CatchUpWithExposure() {
    const auto lock = csControl.ForWorker();
    LeaveLongExpModeIfShort();
}

void DirectCamera::CatchUpUnlessCapturing() {
    if (!IsCaptureThreadAlive()) {
        LeaveLongExpModeIfShort();
    }
}

void DirectCamera::BeginLongExposure(LongExposure& exposure) {
    // Remembered before the exposure opens, so that ReapplyChangedGain can tell whether the gain
    // changed during it.
    gainAtExposureStart = iGain;
    LongExpOn();
    exposure.Requeue();
}

void DirectCamera::ReapplyChangedGain() {
    if (iGain != gainAtExposureStart) {
        SetGain(iGain, bAutoGain);
    }
}

}  // namespace oru

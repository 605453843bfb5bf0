#include "cameras/elm/direct_camera.h"

#include <algorithm>

namespace oru {

void DirectCamera::StoreWB(int red, int blue, bool isAuto) {
    bAutoWB = isAuto;
    iWB_R = std::clamp(red, model.wbRed.iMin, model.wbRed.iMax);
    iWB_B = std::clamp(blue, model.wbBlue.iMin, model.wbBlue.iMax);
}

void DirectCamera::SendOutputDepth() {
    SendCMD(b16Bit ? request::kOutput16Bit : request::kOutput8Bit);
}

void DirectCamera::CatchUpWithExposure() {
    const auto lock = csControl.ForWorker();
    LeaveLongExpModeIfShort();
}

void DirectCamera::BeginLongExposure(LongExposure& exposure) {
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

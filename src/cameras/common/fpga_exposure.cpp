// The steps of SetExp.
#include "cameras/common/fpga_camera.h"

namespace oru {

// By default the bits are cleared on leaving in the opposite order to that in which they are set
// here.
void FpgaCamera::EnterLongExpMode(std::initializer_list<FpgaBits> bits) {
    for (const FpgaBits& bit : bits) {
        SetFPGABits(bit);
    }
    bLongExpMode = true;
    Log("SetExp", "-----Enter long exp mode\n");
}

void FpgaCamera::LeaveLongExpMode(std::initializer_list<FpgaBits> bits) {
    Log("SetExp", "-----Exit long exp mode\n");
    for (const FpgaBits& bit : bits) {
        ClearFPGABits(bit);
    }
    bLongExpMode = false;
}

void FpgaCamera::BeginSetExp(int64_t us, bool isAuto) {
    StoreExposure(us, isAuto);
    // Bits are written only on crossing the limit: 1,000,000 us enters the mode and 999,999 us
    // leaves it. Further changes on the same side touch neither bits nor flag.
    if (lExposure >= kLongExposureUs && !bLongExpMode) {
        EnterLongExpMode();
    } else if (lExposure < kLongExposureUs && bLongExpMode) {
        LeaveLongExpMode();
    }
    CalcMaxFPS();
}

bool FpgaCamera::IsTriggerCaptureRunning() const {
    return iCameraMode != ORU_CAPMODE_FREERUN && IsCaptureThreadAlive();
}

void FpgaCamera::WriteFpgaExposure() {
    // With lines of 20 us, an exposure of 2,000,000 us is sent as 2,000,200.
    SetFPGAExposure(Trunc(LineTime() * 10.0F + Single(lExposure.Get())));
}

int64_t FpgaCamera::ApplyExposureMode() {
    bool oneFrame = false;
    if (iCameraMode == ORU_CAPMODE_FREERUN) {
        SetFPGABits(fpga::kExposureOverFrame, bLongExpMode);
        // Without a frame buffer the sensor gets the full exposure even in long-exposure mode. The
        // flag comes from BeginSetExp, which has to run first.
        oneFrame = bLongExpMode && model.hasFrameBuffer;
    } else if (iCameraMode < ORU_CAPMODE_SW_LEVEL) {
        // Here the frame time decides, not long-exposure mode: with frames of 50,000 us, an
        // exposure of 200,000 us already returns 50,000.
        oneFrame = lExposure > iFrameTimeUs;
        SetFPGABits(fpga::kTriggered);
        SetFPGABits(fpga::kExposureOverFrame, oneFrame);
    } else {
        // Any other mode leaves the FPGA's bits alone and returns lExposure unchanged.
        Log("SetExp", "Do not have this mode!");
    }
    return oneFrame ? int64_t{iFrameTimeUs} : lExposure.Get();
}

int64_t FpgaCamera::SensorExposureUs(int extraUs) const {
    return bLongExpMode && model.hasFrameBuffer ? int64_t{iFrameTimeUs} + extraUs : lExposure.Get();
}

void FpgaCamera::LogShutter(int frameLines, int startLine, float lineUs) const {
    Log("SetExp", "VMAX:0x%x SSH1:0X%x %2.2fus 1f:%d mode:%d timeus:%d\n", frameLines, startLine,
        lineUs, iFrameTimeUs, bLongExpMode, lExposure);
}

}  // namespace oru

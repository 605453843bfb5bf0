/*
 * Supplies what is particular to the Cherry sensor on top of CherryOliveCamera: the register
 * record, a gain split over two conversion gains, and the exposure. SetExp gets the frame length
 * and shutter start from the base class and writes both under one hold. Long exposures are timed
 * by the host, through a register that is switched on and off.
 */
#include "cameras/juniper/cherry_camera.h"

#include "cameras/juniper/cherry_registers.h"
#include "cameras/juniper/short_wait_capture.h"

namespace oru {

using namespace cherry;

namespace {

constexpr int kSizeStep = 8;
constexpr int kHighGainThreshold = 140;  // above it the high conversion gain does this much

constexpr CherryOliveSensor kSensor{
    .regHold = kRegHold,
    .regWindowX = kRegWindowX,
    .regWindowY = kRegWindowY,
    .regWindowWidth = kRegWindowWidth,
    .regWindowHeight = kRegWindowHeight,
    .startStep = 8,
    .firstImageLine = 33,
    .iVMAXExtraRows = 88,
    .extraExposureUs = 4.997F,
    .stretchedStartLine = 12,
    .capture = With(kShortWaitCapture, [](CaptureProfile& p) { p.recovers = false; }),
};

}  // namespace

CherryCamera::CherryCamera(const CherryOliveEdition& edition)
    : CherryOliveCamera(edition, kSensor) {}

// A side below 8 would be cut down to 0 in ProgramRegion, so it is refused here.
bool CherryCamera::AcceptsRegion(const Region& region) const {
    return CherryOliveCamera::AcceptsRegion(region) && region.width >= kSizeStep &&
           region.height >= kSizeStep;
}

// A width of 1003 becomes 125 * 8 = 1000.
void CherryCamera::ProgramRegion(const Region& region) {
    CherryOliveCamera::ProgramRegion({region.width / kSizeStep * kSizeStep,
                                      region.height / kSizeStep * kSizeStep, region.bin,
                                      region.format});
}

bool CherryCamera::SetGain(int gain, bool isAuto) {
    StoreGain(gain, isAuto);
    // A gain of 140 is written as it is; 200 switches the high conversion gain on and writes the
    // remaining 60. The hold keeps a frame from getting one without the other.
    const bool highGain = iGain > kHighGainThreshold;
    const SensorHold hold(*this, kRegHold);
    WriteSensorReg8(kRegHighGain, highGain ? 1 : 0);
    WriteSensorField(kRegGain, iGain - (highGain ? kHighGainThreshold : 0));
    return true;
}

bool CherryCamera::SetOffset(int offset) {
    iOffset = offset;
    // The largest offset, 120, gives 1200, which needs both bytes of the field.
    return WriteSensorField(kRegBlackLevel, 10 * offset);
}

bool CherryCamera::SetExp(int64_t us, bool isAuto) {
    BeginSetExp(us, isAuto);
    // Behind a frame buffer the sensor runs frames just over the shortest during a long exposure.
    const Shutter shutter = ShutterFor(SensorExposureUs(10'000));
    Log("SetExp", "VMAX:0x%x SSH1:0X%x pkg:%d \n", shutter.frameLines, shutter.startLine, iPkg);
    Log("SetExp", "1h:%2.2fus 1f:%d mode:%d timeus:%d\n", LineTime(), iFrameTimeUs, bLongExpMode,
        lExposure);

    // The shutter start counts within the frame length, so the two must change together.
    SensorHold hold(*this, kRegHold);
    SetFPGAVMAX(shutter.frameLines);
    WriteSensorField(kRegShutterStart, shutter.startLine);
    return hold.Release();
}

void CherryCamera::RunLongExposure(LongExposure& exposure) {
    SetFPGABits(fpga::kSoftTrigger);
    SleepMs(100);
    WriteSensorReg8(kRegLongExposure, kLongExposureOn);
    SleepMs(50);
    // Nothing returns early after this wait, so the long-exposure register is switched off again
    // however the wait ended.
    IdleDuring(exposure);
    SleepMs(150);
    WriteSensorReg8(kRegLongExposure, kLongExposureOff);
    SleepMs(100);
    EndIdleExposure();
}

}  // namespace oru

#include "cameras/juniper/olive_camera.h"

#include "cameras/juniper/olive_registers.h"
#include "cameras/juniper/short_wait_capture.h"

namespace oru {

using namespace olive;

namespace {

constexpr int kHighSpeedLineClocks = 80;
constexpr int kLongFrameUs = 100'000;  // beyond the frame time

constexpr CherryOliveSensor kSensor{
    .regHold = kRegHold,
    .regWindowX = kRegWindowX,
    .regWindowY = kRegWindowY,
    .regWindowWidth = kRegWindowWidth,
    .regWindowHeight = kRegWindowHeight,
    .startStep = 4,
    .firstImageLine = 11,
    .iVMAXExtraRows = 42,
    .extraExposureUs = 13.73F,
    .stretchedStartLine = 16,
    .capture = kShortWaitCapture,
};

}  // namespace

OliveCamera::OliveCamera(const CherryOliveEdition& edition) : CherryOliveCamera(edition, kSensor) {}

void OliveCamera::InitSensorMode(ImgFormat format) {
    if (bHighSpeed && format != FMT_16BIT) {
        WriteSensorTable8(g_regOliveHighSpeed);
        iPkgMin = kHighSpeedLineClocks;
    } else {
        WriteSensorTable8(g_regOliveNormal);
        iPkgMin = model.iPkg;
    }
}

void OliveCamera::ProgramRegion(const Region& region) {
    if (region.format != iImgFormat) {
        InitSensorMode(region.format);
    }
    CherryOliveCamera::ProgramRegion(region);
}

bool OliveCamera::SetGain(int gain, bool isAuto) {
    return SetPlainGain(gain, isAuto, kRegHold, kRegGain);
}

bool OliveCamera::SetOffset(int offset) {
    iOffset = offset;
    return WriteSensorField(kRegBlackLevel, offset);
}

bool OliveCamera::SetExp(int64_t us, bool isAuto) {
    BeginSetExp(us, isAuto);
    const Shutter shutter = ShutterFor(lExposure);
    Log("SetExp", "VMAX:0x%x SSH1:0X%x 1HPeriod:%2.2fus mode:%d timeus:%d\n", shutter.frameLines,
        shutter.startLine, LineTime(), bLongExpMode, lExposure);

    SensorHold hold(*this, kRegHold);
    SetFPGAVMAX(shutter.frameLines);
    const bool longFrame = lExposure > iFrameTimeUs + kLongFrameUs;
    if (longFrame) {
        WriteLongFrameSetup();
    }
    WriteSensorReg8(kRegLongFrame, longFrame ? 1 : 0);
    WriteSensorField(kRegShutterStart, shutter.startLine);
    return hold.Release();
}

void OliveCamera::WriteLongFrameSetup() {
    constexpr int kLinesAfterImage = 83;
    for (const RegField& field : kRegLongFrameLines) {
        WriteSensorField(field, Rows() + kLinesAfterImage);
    }
    WriteSensorTable8(kLongFrameTable);
}

void OliveCamera::RunLongExposure(LongExposure& exposure) {
    SetFPGABits(fpga::kSoftTrigger);
    SleepMs(50);
    IdleDuring(exposure);
    SleepMs(350);
    EndIdleExposure();
}

}  // namespace oru

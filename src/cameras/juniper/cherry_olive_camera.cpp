#include "cameras/juniper/cherry_olive_camera.h"

#include <algorithm>

namespace oru {
namespace {

constexpr uint16_t kRegStandby = 0x3000;
constexpr int kLongestFrameLines = 0xFFFFF;
constexpr LinkTiming kLink{.usb3Const = 390'000, .usb3AutoPerc = 80, .logsUnlimitedLine = true};

}  // namespace

CherryOliveCamera::CherryOliveCamera(const CherryOliveEdition& edition,
                                     const CherryOliveSensor& record)
    : FixedClockCamera(edition.info, kLink, record.capture, record.blankLines),
      initTable(edition.initTable),
      sensor(record) {}

bool CherryOliveCamera::InitCamera() {
    if (!BeginInit()) {
        return false;
    }
    GetFPGAVer();
    WriteSensorTable8(initTable);
    ResetFpga();
    if (!TestAndSetUpFpga()) {
        return false;
    }
    WriteUnityChannelGains();
    LongExpOff();
    StartCooling();

    ReapplyImageControls();
    Set16Bit();
    SetCMOSClk();
    InitSensorMode(iImgFormat);
    StartTiming();
    WriteSensorReg8(kRegStandby, 1);
    return true;
}

void CherryOliveCamera::Set16Bit() {
    WriteFpgaFormat(b16Bit || !bHighSpeed);
    SetOffset(iOffset);
    iBandwidthConst = HostBandwidthConst();
}

bool CherryOliveCamera::SetStartPos(int x, int y) {
    StoreStartPos(x, y, sensor.startStep, sensor.startStep);
    const SensorHold hold(*this, sensor.regHold);
    WriteSensorField(sensor.regWindowX, iStartX);
    WriteSensorField(sensor.regWindowY, iStartY);
    return true;
}

void CherryOliveCamera::Cam_SetResolution() {
    Set16Bit();  // these cameras get depth and offset both before and after the window's start
    Log("Cam_SetResolution", "SetResolution!\n");
    SensorHold hold(*this, sensor.regHold);
    WriteSensorField(sensor.regWindowWidth, Columns());
    WriteSensorField(sensor.regWindowHeight, Rows());
    hold.Release();
    SetFPGAStartX(0);
    SetFPGAStartY(sensor.firstImageLine);
    SetFPGAHeight(Rows());
    SetFPGAWidth(Columns());
}

bool CherryOliveCamera::SetHighSpeedMode(bool on) {
    bHighSpeed = on;
    if (b16Bit) {
        return true;
    }
    return WithCaptureStopped([&] {
        InitSensorMode(iImgFormat);
        ReapplyRegion();
    });
}

Shutter CherryOliveCamera::ShutterFor(int64_t us) {
    const int lines = ExposureLines(us, sensor.extraExposureUs);
    const int start = sensor.stretchedStartLine;
    const Shutter shutter = us <= iFrameTimeUs
                                ? Shutter{FrameLines(), FrameLines() - std::max(lines, 1)}
                                : Shutter{std::min(lines + start, kLongestFrameLines), start};
    iExpReg = shutter.frameLines - shutter.startLine - 1;
    return shutter;
}

void CherryOliveCamera::StartSensor() {
    WriteSensorReg8(kRegStandby, 0);
    SleepMs(10);
    ClearFPGABits(fpga::kOutputHeld);
}

void CherryOliveCamera::StopSensor() {
    SetFPGABits(fpga::kOutputHeld);
    WriteSensorReg8(kRegStandby, 1);
}

}  // namespace oru

/*
 * Carries out the start-up, window, shutter and start-stop steps that two sensor families share,
 * with the registers and constants taken from a CherryOliveSensor record. Changes of window or
 * readout mode end in new timing, on which ShutterFor then depends.
 */
#include "cameras/juniper/cherry_olive_camera.h"

#include <algorithm>

namespace oru {
namespace {

constexpr uint16_t kRegStandby = 0x3000;
constexpr int kLongestFrameLines = 0xFFFFF;
constexpr LinkTiming kLink{.usb3Const = 390'000,
                           .usb3AutoPerc = 80,
                           .logsUnlimitedLine = true,
                           .ratePerMillion = true,
                           .logsPerMillion = true,
                           .logsOutputInFours = true};

}  // namespace

// The record is kept by reference and the table as a span, so both must outlive the camera.
CherryOliveCamera::CherryOliveCamera(const CherryOliveEdition& edition,
                                     const CherryOliveSensor& record)
    : FpgaCamera(edition.info, kLink, record.capture),
      initTable(edition.initTable),
      sensor(record) {}

bool CherryOliveCamera::InitSensorAndFpga() {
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
    // The sensor is left in standby, and StartSensor wakes it.
    WriteSensorReg8(kRegStandby, 1);
    return true;
}

void CherryOliveCamera::ProgramRegion(const Region& region) {
    StoreRegion(region);
    Set16Bit();
    CentreWindow();
    Set16Bit();  // these cameras get depth and offset both before and after the window's start
    Cam_SetResolution();
    SetCMOSClk();
    ReapplyTiming();
}

void CherryOliveCamera::Set16Bit() {
    FpgaCamera::Set16Bit(!IsHighSpeedReadout());
    SetOffset(iOffset);
}

bool CherryOliveCamera::SetStartPos(int x, int y) {
    StoreStartPos(x, y, sensor.startStep, sensor.startStep);
    const SensorHold hold(*this, sensor.regHold);
    WriteSensorField(sensor.regWindowX, iStartX);
    WriteSensorField(sensor.regWindowY, iStartY);
    return true;
}

void CherryOliveCamera::Cam_SetResolution() {
    Log("Cam_SetResolution", "SetResolution!\n");
    SensorHold hold(*this, sensor.regHold);
    WriteSensorField(sensor.regWindowWidth, Columns());
    WriteSensorField(sensor.regWindowHeight, Rows());
    // The hold ends here because it concerns the sensor's registers only; the FPGA writes below
    // are outside it.
    hold.Release();
    SetFPGAStartX(0);
    SetFPGAStartY(sensor.firstImageLine);
    WriteFpgaSize();
}

bool CherryOliveCamera::SetHighSpeedMode(bool on) {
    return SwitchHighSpeed(on, [this] {
        InitSensorMode(iImgFormat);
        ReapplyRegion();
    });
}

// Within the frame time the frame keeps its length and the start moves. With 1192 lines of 20 us,
// 10000 us gives 499 lines and a start of 693. A longer exposure fixes the start and stretches the
// frame: 100000 us gives 4999 lines, so with a start of 12 the frame has 5011. At least one line
// is exposed in the first case, and the frame length is capped in the second.
Shutter CherryOliveCamera::ShutterFor(int64_t us) {
    const int lines = Trunc((Single(us) - sensor.extraExposureUs) / LineTime());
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

// Undoes StartSensor in reverse order: the output is held before the sensor goes into standby.
void CherryOliveCamera::StopSensor() {
    SetFPGABits(fpga::kOutputHeld);
    WriteSensorReg8(kRegStandby, 1);
}

}  // namespace oru

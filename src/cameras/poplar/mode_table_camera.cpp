/*
 * Turns a region, a bin and an exposure into line counts and register values for sensors whose
 * readout modes are given as data. Mode() picks the SensorMode, and frame length and shutter are
 * derived from it, so a change of mode must be followed by programming the region and the timing
 * again. Derived classes add the register writes particular to their sensor.
 */
#include "cameras/poplar/mode_table_camera.h"

#include <algorithm>

namespace oru {

// The sensor part is kept by reference, not copied, so the edition must outlive the camera.
ModeTableCamera::ModeTableCamera(const ModeTableEdition& edition)
    : FpgaCamera(edition.info,
                 {.usb3Const = edition.sensor.usb3Const,
                  .ratesFrameBytes = edition.sensor.ratesFrameBytes},
                 {}),
      sensor(edition.sensor) {}

bool ModeTableCamera::InitSensorAndFpga() {
    PowerUpSensor();
    ResetFpga();
    LongExpOff();
    if (!TestAndSetUpFpga()) {
        return false;
    }
    FinishFpgaSetUp();
    WriteUnityChannelGains();
    StartCooling();

    ReapplyImageControls();
    SetCMOSClk();
    InitSensorMode();
    StartTiming();
    return true;
}

const SensorMode& ModeTableCamera::Mode() const {
    switch (SensorBin()) {
    case 2:
        return sensor.bin2;
    case 3:
        // Throws std::bad_optional_access if an edition maps a bin to sensor bin 3 without giving
        // the mode.
        return sensor.bin3.value();
    default:
        return bHighSpeed && sensor.highSpeed ? *sensor.highSpeed : sensor.normal;
    }
}

bool ModeTableCamera::SetHighSpeedMode(bool on) {
    if (!sensor.highSpeed) {
        bHighSpeed = on;
        return true;
    }
    return WithCaptureStopped([&] {
        // The flag comes first, as Mode() reads it to find the table and the geometry.
        bHighSpeed = on;
        InitSensorMode();
        ReapplyRegion();
    });
}

bool ModeTableCamera::SetHardwareBin(bool on) {
    return SwitchHardwareBin(on, [this] { InitSensorMode(); });
}

void ModeTableCamera::LogRegion() const {
    Log("SetResolution", "SetResolution: sPx:%d, sPy:%d, w:%d, h:%d, bin:%d \n", iStartX, iStartY,
        iWidth, iHeight, iBin);
}

void ModeTableCamera::ProgramWindowAndTiming() {
    CentreWindow();
    Set16Bit();
    Cam_SetResolution();
    SetCMOSClk();
    ReapplyTiming();
}

int ModeTableCamera::FrameLines() const {
    return Rows() + Mode().blankLines;
}

int ModeTableCamera::ShutterStart(int lines) const {
    const int margin = sensor.shutter.margin;
    // The exposure runs from this line to the margin before the frame's end. With 4116 lines, a
    // margin of 6 and 1000 lines wanted it starts at 3110; the clamp keeps the start within 6 to
    // 4110.
    return std::clamp(FrameLines() - lines - margin, margin, FrameLines() - margin);
}

Shutter ModeTableCamera::ShutterFor(int64_t exposureUs) const {
    const int lines = Trunc(Single(exposureUs) / LineTime());
    if (exposureUs <= iFrameTimeUs) {
        return {FrameLines(), ShutterStart(lines)};
    }
    const int margin = sensor.shutter.stretchedMargin;
    return {std::min(lines, kMaxFrameLines - margin) + margin, margin};
}

bool ModeTableCamera::SetExp(int64_t us, bool isAuto) {
    BeginSetExp(us, isAuto);

    const ShutterRule& rule = sensor.shutter;
    const Shutter shutter = ShutterFor(SensorExposureUs(rule.longExposureExtraUs));
    iExpReg = shutter.frameLines - shutter.startLine - rule.margin;
    // The FPGA counts periods of its line clock: at two periods a line, 2090 lines are 4180.
    const int linePeriods = shutter.frameLines * Mode().periodsPerLine;
    LogShutter(linePeriods, shutter.startLine, LineTime());
    SetFPGAVMAX(linePeriods);

    const int value = std::max(shutter.startLine / Mode().shutterStep, rule.minValue);
    if (rule.logsValue) {
        Log("SetExp", "SSH1:0X%x \n", value);
    }
    return WriteSensorField(rule.reg, value);
}

void ModeTableCamera::SetSensorStandby(bool standby) {
    UpdateSensorReg8(kRegControl, kStandbyBit, standby ? kStandbyBit : 0);
}

void ModeTableCamera::WakeSensor() {
    UpdateSensorReg8(kRegControl, 0, kWakeBit);
    SleepMs(10);
    SetSensorStandby(false);
    ClearFPGABits(fpga::kOutputHeld);
}

}  // namespace oru

#include "cameras/poplar/mode_table_camera.h"

#include <algorithm>

namespace oru {

ModeTableCamera::ModeTableCamera(const ModeTableEdition& edition)
    : FpgaCamera(edition.info, {.usb3Const = edition.sensor.usb3Const}, {}),
      sensor(edition.sensor) {
    iPkgMin = sensor.normal.minLineClocks;
}

bool ModeTableCamera::InitCamera() {
    if (!BeginInit()) {
        return false;
    }
    GetFPGAVer();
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

void ModeTableCamera::SetCMOSClk() {
    if (IsOpen()) {
        Log("SetCMOSClk", "set clk %d M!\n", kClockKHz);
        iCMOSClk = kClockKHz;
    }
}

const SensorMode& ModeTableCamera::Mode() const {
    switch (SensorBin()) {
    case 2:
        return sensor.bin2;
    case 3:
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
    return SwitchMode(bHighSpeed, on);
}

bool ModeTableCamera::SetHardwareBin(bool on) {
    if (!SensorCanBin(iBin)) {
        bHardwareBin = on;
        return true;
    }
    return (!on || FitsSensorBin(iWidth, iHeight)) && SwitchMode(bHardwareBin, on);
}

bool ModeTableCamera::SwitchMode(Shared<bool>& flag, bool on) {
    return WithCaptureStopped([&] {
        flag = on;
        InitSensorMode();
        ReapplyRegion();
    });
}

bool ModeTableCamera::AcceptsRegion(const Region& region) const {
    const bool sensorBins = bHardwareBin && SensorCanBin(region.bin);
    return FpgaCamera::AcceptsRegion(region) &&
           (!sensorBins || FitsSensorBin(region.width, region.height));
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
    SetFPSPerc(iBandwidthPerc, bAutoFPS);
    SetExp(lExposure, bAutoExp);
}

void ModeTableCamera::Set16Bit() {
    WriteFpgaFormat(Mode().fullDepth);
    iBandwidthConst = HostBandwidthConst();
}

int ModeTableCamera::FrameLines() const {
    return Rows() + Mode().blankLines;
}

void ModeTableCamera::CalcFrameTime() {
    iFrameTimeUs = Trunc(LineTime() * Single(FrameLines()));
    CalcXferTime();
}

int ModeTableCamera::ShutterStart(int lines) const {
    const int margin = sensor.shutter.margin;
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
    const bool fpgaTimesRest = bLongExpMode && model.hasFrameBuffer;
    const Shutter shutter = ShutterFor(
        fpgaTimesRest ? int64_t{iFrameTimeUs} + rule.longExposureExtraUs : lExposure.Get());
    iExpReg = shutter.frameLines - shutter.startLine - rule.margin;
    const int linePeriods = shutter.frameLines * Mode().periodsPerLine;
    Log("SetExp", "VMAX:0x%x SSH1:0X%x %2.2fus 1f:%d mode:%d timeus:%d\n", linePeriods,
        shutter.startLine, LineTime(), iFrameTimeUs, bLongExpMode, lExposure);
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

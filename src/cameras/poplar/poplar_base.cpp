/*
 * Brings up a Poplar or Willow camera and drives its window, gain, offset and long exposures, with
 * the numbers that differ taken from the PoplarSensor it was built with. Start-up writes the
 * sensor's tables, has the FPGA tested, then sets the mode ahead of the timing, because the
 * shortest line comes from the mode. A new region runs through a similar chain: the mode if the
 * format changed, then window, sizes and timing. Differences that are more than numbers go through
 * virtual methods of the derived cameras.
 */
#include "cameras/poplar/poplar_base.h"

#include "cameras/poplar/poplar_registers.h"
#include "cameras/poplar/staged_gain.h"

namespace oru {

using namespace poplar;

namespace {

constexpr int kAnalogueFullScale = 2048;
constexpr int kWriteExtraRows = 62;
constexpr int kOutputExtraRows = 46;
constexpr int kLongFrameWaitMs = 2000;

// Without a frame buffer on a USB 2 host, where one frame can take most of a second.
constexpr int64_t kSlowLinkLongExposureUs = 1'500'000;
constexpr int kSlowLinkMaxLineClocks = 12687;

constexpr CaptureProfile ProfileOf(const PoplarSensor& sensor) {
    const ChunkWaits waits{.afterFailureMs = sensor.waitAfterFailureMs};
    return {.waits = waits, .longWaits = waits, .longFrameWaitMs = sensor.reloadWaitMs};
}

}  // namespace

// The sensor member is a reference into the edition, so the edition must outlive the camera. The
// bandwidth constant begins with the USB 2 value.
PoplarBase::PoplarBase(const PoplarEdition& edition)
    : FpgaCamera(edition.info, {.usb3Const = edition.sensor.usb3Const, .usb3AutoPerc = 80},
                 ProfileOf(edition.sensor)),
      sensor(edition.sensor) {
    iBandwidthConst = link.usb2Const;
}

bool PoplarBase::InitSensorAndFpga() {
    WriteSensorTable8(kPreambleTable);
    WriteSensorTable8(sensor.initTable);
    ResetFpga();
    if (!TestAndSetUpFpga()) {
        return false;
    }
    WriteUnityChannelGains();
    StartCooling();

    ReapplyImageControls();
    Set16Bit(IsFullDepthInput());
    SetCMOSClk();
    // Set ahead of StartTiming: the threshold keeps exposures below 1.5 s out of long exposure
    // mode, and the cap bounds iPkg in ProgramLineLength.
    if (!model.hasFrameBuffer && !bUSB3Host) {
        iLongExpThresholdUs = kSlowLinkLongExposureUs;
        iPkgMax = kSlowLinkMaxLineClocks;
    }
    InitSensorMode();
    StartTiming();
    WriteSensorReg8(kRegStandby, kStopped);
    return true;
}

void PoplarBase::InitSensorMode() {
    const PoplarMode& mode = UsesHighSpeedMode() ? sensor.highSpeed : sensor.normal;
    iPkgMin = mode.minLineClocks;
    const SensorHold hold(*this, kRegHold);
    WriteSensorTable8(mode.table);
}

bool PoplarBase::SetHighSpeedMode(bool on) {
    return WithCaptureStopped([&] {
        bHighSpeed = on;
        InitSensorMode();
        ReapplyRegion();
    });
}

void PoplarBase::ProgramRegion(const Region& region) {
    // Compared before StoreRegion takes over the new region; afterwards the two formats could no
    // longer differ.
    const bool newFormat = region.format != iImgFormat;
    StoreRegion(region);
    if (newFormat) {
        InitSensorMode();
    }
    CentreWindow();
    Set16Bit(IsFullDepthInput());
    Cam_SetResolution();
    ReapplyTiming();
}

bool PoplarBase::SetStartPos(int x, int y) {
    MoveWindow(x, y);
    // SetExp chooses the shutter by comparing with iFrameTimeUs, so the frame time is refreshed
    // first.
    CalcFrameTime();
    SetExp(lExposure, bAutoExp);
    return true;
}

void PoplarBase::Cam_SetResolution() {
    LogWindow();
    Log("Cam_SetResolution", "Crop Write_Vsize:%d, Y_Out_Size:%d.\n", Rows() + kWriteExtraRows,
        Rows() + kOutputExtraRows);
    WriteWindowSize();
    WriteFpgaSize();
}

// For 2822 rows, the write height is 2884 and the output height 2868.
void PoplarBase::WriteFrameHeights() {
    WriteSensorField(kRegWriteHeight, Rows() + kWriteExtraRows);
    WriteSensorField(kRegOutputHeight, Rows() + kOutputExtraRows);
}

bool PoplarBase::SetGain(int gain, bool isAuto) {
    StoreGain(gain, isAuto);
    const StagedGain stages =
        SplitGain(iGain, sensor.highGainFrom, sensor.analogueGainLimit, kAnalogueFullScale);
    const SensorHold hold(*this, kRegHold);
    WriteSensorReg8(kRegGainMode, stages.highRange);
    WriteSensorField(kRegAnalogueGain, stages.analogueCode);
    WriteSensorReg8(kRegDigitalGain, stages.digitalSteps);
    Log("SetGain", "Gain digital:%d Analog:%d \n", stages.digitalSteps, stages.analogueCode);
    return true;
}

bool PoplarBase::SetOffset(int offset) {
    iOffset = offset;
    const SensorHold hold(*this, kRegHold);
    return WriteSensorReg8(kRegOffset, offset);
}

void PoplarBase::StartSensor() {
    WriteSensorTable8(kPreambleTable);
    WriteSensorTable8(kWakeTable);
    ClearFPGABits(fpga::kOutputHeld);
}

void PoplarBase::StopSensor() {
    // The output is held before the sensor goes to standby, the reverse of StartSensor, which
    // releases it last.
    SetFPGABits(fpga::kOutputHeld);
    WriteSensorReg8(kRegStandby, kStopped);
}

void PoplarBase::RunLongExposure(LongExposure& exposure) {
    exposure.waitMs = kLongFrameWaitMs;
    exposure.LogWait();
    SetFPGABits(fpga::kSoftTrigger);
    if (exposure.ms < 1000) {  // it was shortened as this pass began
        exposure.Pause(exposure.ms);
    } else {
        RestSensor(exposure);
    }
    EndIdleExposure();
}

void PoplarBase::RestSensor(LongExposure& exposure) {
    WriteSensorTable8(kRestTable);
    SetFPGABits(fpga::kSensorIdle);
    // The time for resting and resuming comes off first; what is left is counted in units of 200
    // ms, with the remainder dropped.
    const auto outcome = exposure.Steps((exposure.ms - kRestAndResumeMs) / 200, [this](int step) {
        if (step == 4 && IdlesFpga()) {
            SetFPGABits(fpga::kLongExpIdle);
        }
    });
    if (outcome == LongExposure::Outcome::kStopped) {
        LogCapture("should stop\n");
    } else if (outcome == LongExposure::Outcome::kExposureChanged) {
        LogCapture("exposure time change\n");
    }
    // Reached after every outcome, so a stopped or changed exposure also brings the sensor out of
    // its rest.
    ClearFPGABits(fpga::kSensorIdle);
    WriteSensorTable8(kResumeTable);
}

}  // namespace oru

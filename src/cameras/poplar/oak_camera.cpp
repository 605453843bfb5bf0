/*
 * Drives the Oak sensor through its power-up, readout modes, window, gain, shutter and long
 * exposures. The shortest line, iPkgMin, depends on both the mode and the bit depth, so
 * InitSensorMode and Set16Bit each work it out. During a long exposure first the sensor and then
 * the FPGA are put to rest, and ResumeSensor brings both back before the trigger is released.
 */
#include "cameras/poplar/oak_camera.h"

#include <algorithm>

#include "cameras/poplar/oak_registers.h"
#include "cameras/poplar/staged_gain.h"

namespace oru {

using namespace oak;

namespace {

constexpr int kAnalogueLimit = 300;
constexpr int kMinLineClocks16Bit = 350;

constexpr uint8_t kFpgaPowerUp = 212;
constexpr uint8_t kFpgaRest = 34;
constexpr uint8_t kFpgaResting = 0xF0;
constexpr uint8_t kFpgaAwake = 0xFF;

}  // namespace

void OakCamera::PowerUpSensor() {
    SleepMs(5);
    WriteFPGAReg(kFpgaPowerUp, 0xCA);
    WriteSensorTable8(kPowerUpTable);
    WriteSensorTable8(g_regOakInit);
    WriteSensorTable8(kAfterInitTable);
}

void OakCamera::InitSensorMode() {
    WriteSensorTable8(Mode().table);
    // With 16 bits an unbinned line takes at least 350 clocks, more than the normal mode's own
    // minimum of 255. Binned, the mode's 130 stands.
    iPkgMin = b16Bit && !IsHardwareBinActive() ? kMinLineClocks16Bit : Mode().minLineClocks;
}

void OakCamera::ProgramRegion(const Region& region) {
    LogRegion();
    // Compared before StoreRegion overwrites iBin. The table is written after it, since Mode()
    // goes by the new bin.
    const bool modeChanges = region.bin != iBin;
    StoreRegion(region);
    if (modeChanges) {
        InitSensorMode();
    }
    LogRegion();
    Log("SetResolution", "SetResolution: sPx:%d, sPy:%d. \n", (model.iMaxWidth - iWidth * iBin) / 2,
        (model.iMaxHeight - iHeight * iBin) / 2);
    ProgramWindowAndTiming();
}

bool OakCamera::SetStartPos(int x, int y) {
    const SensorMode& mode = Mode();
    StoreStartPos(x, y, 4, mode.startYStep);
    Log("SetStartPos", "SetStartPos X:%d Y:%d\n", iStartX, iStartY);
    SetFPGAStartX(mode.fpgaStartX + iStartX / SensorBin());
    SetFPGAStartY(mode.fpgaStartY);
    WriteSensorField(kRegWindowY, iStartY + mode.firstImageRow);
    return true;
}

void OakCamera::Set16Bit() {
    ModeTableCamera::Set16Bit();
    // Must follow the base class's call, which settles b16Bit for the mode.
    iPkgMin = b16Bit ? kMinLineClocks16Bit : Mode().minLineClocks;
}

void OakCamera::Cam_SetResolution() {
    Log("Cam_SetResolution", "SetResolution!\n");
    Log("Cam_SetResolution", "SetResolution, height:%d  width:%d !\n", Rows(), Columns());
    WriteSensorField(kRegWindowHeight, Rows());
    WriteFpgaSize();
}

bool OakCamera::SetGain(int gain, bool isAuto) {
    StoreGain(gain, isAuto);
    const StagedGain stages = SplitGain(iGain, 0, kAnalogueLimit);
    WriteSensorField(kRegAnalogueGain, stages.analogueCode);
    WriteSensorField(kRegAnalogueGainCopy, stages.analogueCode);
    WriteSensorReg8(kRegClearedWithGain, 0);
    WriteSensorReg8(kRegDigitalGain, stages.digitalCode);
    return true;
}

bool OakCamera::SetOffset(int offset) {
    iOffset = offset;
    return WriteSensorField(kRegBlackLevel, offset * 10);
}

// In pairs of lines, as the margin is.
int OakCamera::ShutterStart(int lines) const {
    const int margin = sensor.shutter.margin;
    // At full height a frame has 4106 lines: for 1000 wanted lines the start is 3105 / 2 = 1552,
    // within 2 to 2051. Oak's modes have a shutterStep of 1, so SetExp does not halve it again.
    return std::clamp((FrameLines() - lines - 1) / 2, margin, FrameLines() / 2 - margin);
}

void OakCamera::StartSensor() {
    WriteSensorTable8(kResumeTable);
    WakeSensor();
}

void OakCamera::StopSensor() {
    SetFPGABits(fpga::kOutputHeld);
    SetSensorStandby(true);
}

void OakCamera::RunLongExposure(LongExposure& exposure) {
    SetFPGABits(fpga::kSoftTrigger);
    RestSensor();
    exposure.LogWait();
    // The 400 ms left out of the wait belong to RestSensor and ResumeSensor. The FPGA goes to rest
    // within the wait, its register first and the idle bit a step later.
    exposure.WaitAllBut(400, [this](int step) {
        if (step == 1) {
            WriteFPGAReg(kFpgaRest, kFpgaResting);
        } else if (step == 2) {
            SetFPGABits(fpga::kLongExpIdle);
        }
    });
    ResumeSensor();
    ClearFPGABits(fpga::kSoftTrigger);
}

void OakCamera::RestSensor() {
    SleepMs(50);
    WriteSensorTable8(kLongExpOnTable);
    SleepMs(50);
    WriteSensorTable8(kBeforeRestTable);
    UpdateSensorReg8(kRegControl, 0, kLongExposureBit);
    WriteSensorTable8(kRestTable);
}

// The FPGA comes back first, its idle bit before its register, and the sensor after it. Both FPGA
// writes are made whether or not the wait reached the steps that put it to rest. The sleeps add up
// to 200 ms.
void OakCamera::ResumeSensor() {
    ClearFPGABits(fpga::kLongExpIdle);
    SleepMs(50);
    WriteFPGAReg(kFpgaRest, kFpgaAwake);
    SleepMs(50);
    UpdateSensorReg8(kRegControl, kLongExposureBit, 0);
    SleepMs(50);
    WriteSensorTable8(kResumeTable);
    SleepMs(25);
    WriteSensorTable8(kLongExpOffTable);
    SleepMs(25);
}

}  // namespace oru

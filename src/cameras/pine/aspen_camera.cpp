/*
 * Programs a sensor that paces itself: the region and the mode fix the line time, the line time
 * fixes the frame time, and the frame time limits the rate, which SetFPSPerc turns into a frame
 * period in the sensor. SetExp refreshes the frame time and SetFPSPerc reads it, so after a change
 * of region or mode SetExp has to run first. The gain codes also depend on the mode. LineColumns
 * feeds both the frame time and the data rate, so the bin switch reaches them through it.
 */
#include "cameras/pine/aspen_camera.h"

#include <algorithm>

#include "cameras/pine/larch_fpga.h"

namespace oru {

using namespace aspen;

namespace {

constexpr int kBlockColumns = 8;
constexpr float kFrameOverheadUs = 50;
constexpr int kUsb2BytesPerSecond = 43'000'000;

constexpr CaptureProfile kCapture{
    .waits = {.rule = ChunkWaits::Rule::kCapped, .afterFailureMs = 0}};

struct GainCode {
    int range;
    int value;
};

// Below 16 the code uses a lower range and starts its value at 128, so the value falls back when
// the range changes: gain 15 gives 31 * 8 = 248 and gain 16 gives 16 * 8 = 128. Range 481 serves
// the upper gains in normal mode but the lower ones in high speed.
GainCode AspenGain(int gain, bool highSpeed) {
    constexpr int kUpperRangeFrom = 16;
    constexpr int kValuePerStep = 8;
    if (gain < kUpperRangeFrom) {
        return {highSpeed ? 481 : 483, (gain + kUpperRangeFrom) * kValuePerStep};
    }
    return {highSpeed ? 484 : 481, gain * kValuePerStep};
}

// Integer nanoseconds: 656 columns give 656,000 / 8 / 36 = 2277, hence 3277 in normal mode and
// 2333 in high speed. The floor of 1260 applies in high speed up to 346 columns.
int LineTimeNs(int columns, bool highSpeed) {
    constexpr int kBlocksPerUs = 36;
    const int readNs = columns * 1000 / kBlockColumns / kBlocksPerUs;
    return highSpeed ? std::max(readNs + 56, 1260) : readNs + 1000;
}

}  // namespace

AspenCamera::AspenCamera(const ModelInfo& info)
    : FpgaCamera(info, {.minClock = info.iCMOSClk}, kCapture) {}

bool AspenCamera::InitSensorAndFpga() {
    WriteSensorTable16(kResetTable);
    InitSensorRegs1();
    InitSensorRegs2();
    InitSensorRegs3();
    EnableSensor();
    SetNormalReadout();
    WriteSensorReg16(kRegTimeBase, model.iCMOSClk);
    WriteFields(kLastStartUpFields);

    larch_fpga::Reset(*this);
    WriteFPGAReg(fpga::kControl, fpga::kOutputHeld.mask);
    WriteFPGAReg(fpga::kFormat, fpga::kFullDepthInput.mask);
    WriteUnityChannelGains();

    ReapplyImageControls();
    if (!SetHighSpeedMode(bHighSpeed)) {
        bHighSpeed = false;  // the stored settings may come from another host
    }
    // On a host without USB 3 the switch above returns before it writes gain or exposure, so both
    // are written here.
    SetGain(iGain, bAutoGain);
    SetExp(lExposure, bAutoExp);
    return true;
}

void AspenCamera::CloseCamera() {
    const std::lock_guard lock(csControl);
    if (IsOpen()) {
        DisableSensor();
    }
    CCameraBase::CloseCamera();
}

void AspenCamera::ProgramRegion(const Region& region) {
    StoreRegion(region);
    CentreWindow();
    larch_fpga::WriteFormat(*this, !IsHighSpeedReadout());
    Cam_SetResolution();
    SetExp(lExposure, bAutoExp);
    SetFPSPerc(iBandwidthPerc, bAutoFPS);
}

bool AspenCamera::SetStartPos(int x, int y) {
    StoreStartPos(x, y, 16, 2);
    WriteWindow();
    return true;
}

void AspenCamera::WriteWindow() {
    // Start 16 and width 320 give end block 336 / 8 + 1 = 43 and first block 2, packed as 0x2B02.
    const int endBlock = (iStartX + iWidth) / kBlockColumns + 1;
    WriteSensorReg16(kRegColumnBlocks, endBlock << 8 | iStartX / kBlockColumns);
    WriteSensorReg16(kRegFirstRow, iStartY);
    WriteSensorReg16(kRegLastRow, iStartY + iHeight - 1);
}

void AspenCamera::Cam_SetResolution() {
    Log("Cam_SetResolution", "SetResolution!\n");
    const FpgaLatch latch(*this);
    WriteFPGAReg(fpga::kStartX.address, 0);
    WriteFPGAReg(fpga::kStartY.address, 0);
    WriteWindow();
    WriteFpgaSizeBytes();
}

bool AspenCamera::SetGain(int gain, bool isAuto) {
    StoreGain(gain, isAuto);
    const GainCode code = AspenGain(iGain, bHighSpeed);
    WriteSensorReg16(kRegGainRange, code.range);
    return WriteSensorReg16(kRegGain, code.value);
}

bool AspenCamera::SetWB(int red, int blue, bool isAuto) {
    if (!model.bColor) {
        return true;
    }
    StoreWB(red, blue, isAuto);
    return larch_fpga::WriteRedAndBlueGains(*this);
}

bool AspenCamera::SetOffset(int offset) {
    iOffset = offset;
    return WriteSensorReg16(kRegOffset, offset);
}

bool AspenCamera::SetHighSpeedMode(bool on) {
    if (!CanSwitchHighSpeed()) {
        return false;
    }
    bHighSpeed = on;
    const auto bus = LockBus();  // or the capture thread might start a half-loaded program
    StopSensor();
    if (on) {
        SetHighSpeedReadout();
    } else {
        SetNormalReadout();
    }
    SetExp(lExposure, bAutoExp);
    // The gain codes differ by mode: gain 50 moves from range 481 to 484.
    SetGain(iGain, bAutoGain);
    SetFPSPerc(iBandwidthPerc, bAutoFPS);
    StartSensor();
    return true;
}

// The width that the timing counts. This is all that the hardware bin's switch changes.
int AspenCamera::LineColumns() const {
    constexpr int kExtraColumns = 16;
    return iWidth + (bHardwareBin ? 0 : kExtraColumns);
}

void AspenCamera::CalcFrameTime() {
    const float lineUs = Single(LineTimeNs(LineColumns(), bHighSpeed)) / 1000.0F;
    iFrameTimeUs = Trunc(lineUs * Single(FrameLines()) + kFrameOverheadUs);
}

void AspenCamera::CalcMaxFPS() {
    fMaxFPS = Single(1e6 / iFrameTimeUs);
    fMaxDataRate = MegabytesPerSecond(LineColumns() * FrameLines(), fMaxFPS);
}

bool AspenCamera::SetExp(int64_t us, bool isAuto) {
    StoreExposure(us, isAuto);
    CalcFrameTime();
    WriteSensorReg16(kRegExposure, static_cast<uint32_t>(lExposure));
    return true;
}

bool AspenCamera::SetFPSPerc(int percent, bool isAuto) {
    if (iCMOSClk < link.minClock) {
        return false;
    }
    const int asked = StoreBandwidth(percent, isAuto);
    CalcMaxFPS();
    iPkg = 0;
    const float usb2Fps = Single(kUsb2BytesPerSecond / FrameLines() / LineColumns());
    const float fps = bUSB3Host ? fMaxFPS : std::min(fMaxFPS, usb2Fps);
    // The period is the frame time stretched by the percentage, less the overhead that the sensor
    // adds: 1622 µs at 100 percent gives about 1572, at 50 percent about 3194.
    const int periodUs = Trunc(100'000'000.0F / fps / Single(asked) - kFrameOverheadUs);
    WriteSensorReg16(kRegFramePeriod, periodUs);

    const int frameBytes = (b16Bit ? 2 : 1) * LineColumns() * FrameLines();
    Log("SetFPSPerc", "clk:%d fps:%2.2f size:%2.2f 1H:%dp value:%d pkg:%d \n", iCMOSClk, fps,
        MegabytesPerSecond(frameBytes, fps), 0, asked, periodUs);
    return SetExp(lExposure, bAutoExp);
}

void AspenCamera::StartSensor() {
    WriteField(kRegReadoutEnable, 1);
    WriteFPGAReg(fpga::kControl, fpga::kRun.mask);
}

void AspenCamera::StopSensor() {
    WriteField(kRegReadoutEnable, 0);
    // This writes the whole register, so the run bit is repeated to keep it set while the output
    // is held.
    WriteFPGAReg(fpga::kControl, fpga::kRun.mask | fpga::kOutputHeld.mask);
}

}  // namespace oru

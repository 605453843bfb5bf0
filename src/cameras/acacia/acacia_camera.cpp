// Acacia's start-up, controls, timing and capture.
#include "cameras/acacia/acacia_camera.h"

#include <algorithm>
#include <limits>

#include "cameras/acacia/acacia_registers.h"
#include "cameras/acacia/held_exposure.h"

namespace oru {

using namespace acacia;

namespace {

constexpr int kBlankLines = 200;

// Whole values of the FPGA's control register.
constexpr uint8_t kUsb3Streaming = 0x21;
constexpr uint8_t kUsb2Streaming = 0x61;
constexpr uint8_t kLongExpEntered = 0xA1;
constexpr uint8_t kLongExpStreaming = 0xE1;
constexpr uint8_t kHeld = 0x31;
constexpr uint8_t kLongExpHeld = 0xF1;
constexpr uint8_t kSensorBins = 0x02;  // added to all but the last two

constexpr uint8_t kStartUpPulse = 0x80;  // of fpga::kExpose

// Register codes for the two gain stages, which SetGain writes one after the other.
struct GainCodes {
    int first;
    int second;
};

// The first stage does the lower half of the range, and the second the upper.
constexpr GainCodes GainCodesFor(int gain) {
    constexpr int kStageRange = 300;
    constexpr int kMaxSecondCode = 575;
    const auto code = [](int stageGain) { return Trunc(stageGain / 0.9375 + 256.0); };
    // Gain 450 splits into 300 and 150, giving the codes 300 / 0.9375 + 256 = 576 and 150 / 0.9375
    // + 256 = 416. Up to 300 the second stage stays at 256, its code for no gain. At 600 its code
    // would be 576 and is capped at 575.
    const int first = std::min(gain, kStageRange);
    return {code(first), std::min(code(gain - first), kMaxSecondCode)};
}

constexpr Shutter ShutterFor(int64_t us, float lineTimeUs, int frameTimeUs, int frameLines) {
    const int lines = Trunc(Single(us) / lineTimeUs);
    if (us > frameTimeUs) {
        return {std::min(lines, kMaxFrameLines - 1) + 1, 1};
    }
    return {frameLines, std::max(frameLines - lines, 1)};
}

}  // namespace

AcaciaCamera::AcaciaCamera(const AcaciaEdition& record)
    : FpgaCamera(record.info,
                 {.minClock = record.info.iCMOSClk,
                  .usb3Const = 390'906,
                  .reportsRateBelowUs = std::numeric_limits<int>::max(),
                  .reportsFrameTime = true},
                 kHeldExposureCapture),
      edition(record) {}

bool AcaciaCamera::InitSensorAndFpga() {
    WriteFPGAReg(fpga::kExpose, kStartUpPulse);
    SleepMs(20);
    WriteFPGAReg(fpga::kExpose, 0);
    WriteSensorTable16(kInitTable);
    WriteFPGAReg(fpga::kControl, 0);
    SleepMs(20);
    // A failed memory test ends the start-up here, before cooling, the controls and the timing are
    // set.
    if (model.hasFrameBuffer && !FPGADDRTest()) {
        return false;
    }

    WriteFPGAReg(fpga::kControl, kHeld);
    // True only for a model that has a frame buffer but is not using it.
    const bool bypassed = model.hasFrameBuffer && !bDDRBuffer;
    WriteFPGAReg(fpga::kFormat,
                 fpga::kFullDepthInput.mask | (bypassed ? fpga::kBufferBypassed.mask : 0));
    StartCooling();

    SetPatternAdjust(iPatternAdjust);
    ReapplyImageControls();
    // From this exposure upwards FollowLongExpMode switches to long exposures; on a USB 2 host the
    // limit depends on the edition.
    iLongExpUs = bUSB3Host ? kHeldExposureUs : edition.usb2LongExpUs;
    InitSensorBinning();
    StartTiming();
    // The sensor is left in standby until StartSensor wakes it.
    WriteSensorTable16(kStandbyTable);
    return true;
}

bool AcaciaCamera::SetGain(int gain, bool isAuto) {
    StoreGain(gain, isAuto);
    // Uses the stored iGain, so the codes agree with what the object reports.
    const GainCodes codes = GainCodesFor(iGain);
    WriteSensorReg16(kRegFirstGain, codes.first);
    WriteSensorReg16(kRegSecondGain, codes.second);
    return true;
}

bool AcaciaCamera::SetOffset(int offset) {
    iOffset = offset;
    return WriteSensorReg16(kRegOffset, offset);
}

// In this sensor's colour cell, red is at the top right and blue at the bottom left.
bool AcaciaCamera::SetWB(int red, int blue, bool isAuto) {
    if (!model.bColor) {
        return true;
    }
    StoreWB(red, blue, isAuto);
    return WriteDiagonalGains(ChannelGain(iWB_R), ChannelGain(iWB_B));
}

void AcaciaCamera::SetPatternAdjust(int value) {
    if (!model.bCapPatternAdjust) {
        return;
    }
    iPatternAdjust = std::clamp(value, model.iPatternMin, model.iPatternMax);
    // SetWB writes the same two registers, so whichever ran last decides them.
    WriteDiagonalGains(kUnityGain + iPatternAdjust, kUnityGain + iPatternAdjust);
}

bool AcaciaCamera::WriteDiagonalGains(int topRight, int bottomLeft) {
    // Both gains are written under one latch. The other two cells of the 2 x 2 pattern are not
    // touched.
    FpgaLatch latch(*this);
    WriteFPGAReg(fpga::kChannelGains.address + 1, topRight);
    WriteFPGAReg(fpga::kChannelGains.address + 2, bottomLeft);
    return latch.Release();
}

int AcaciaCamera::FrameLines() const {
    return Rows() + kBlankLines;
}

void AcaciaCamera::ProgramLineLength(int percent) {
    FitLineLength();
    const uint32_t divider = fpga::OutputDivider(OutputRate());

    FpgaLatch latch(*this);
    WriteFPGABytes(fpga::kLineClocks, iPkg);
    // The divider paces the output of the frame buffer, so it is not written when the buffer is
    // unused.
    if (bDDRBuffer) {
        WriteFPGABytes(fpga::kOutputDivider, divider);
    }
    latch.Release();

    Log("SetFPSPerc", "Sensor clk:%d fps:%2.2f  value:%d pkg:%d \n", iCMOSClk, SensorFrameRate(),
        percent, iPkg);
    if (bDDRBuffer) {
        // Turns the divider back into a percentage for the log: 0 gives 100, and 256 gives 25600 /
        // 512 = 50.
        const float rate = 25600.0F / Single(divider + 256);
        const float megabytes = rate * kOutputRateUnit * 10.0F / 1000.0F / 1000.0F;
        Log("SetFPSPerc",
            "FPGA output size:%2.2f, fps:%2.2f , fPercent:%2.2f, usbBandWidthREG:%d \n", megabytes,
            FramesPerSecond(megabytes * 1000.0F * 1000.0F, GetGeometry()), rate, divider);
    }
}

bool AcaciaCamera::SetExp(int64_t us, bool isAuto) {
    StoreExposure(us, isAuto);
    // Decides from lExposure, so the new exposure has to be stored first.
    FollowLongExpMode();
    CalcMaxFPS();

    const Shutter shutter = ShutterFor(SensorExposureUs(), LineTime(), iFrameTimeUs, FrameLines());
    iExpReg = shutter.frameLines - shutter.startLine - 2;
    LogShutter(shutter.frameLines, shutter.startLine, LineTime());

    FpgaLatch latch(*this);
    WriteFPGABytes(fpga::kFrameLines, shutter.frameLines);
    // With hardware binning the FPGA's first row depends on the frame length, so it is rewritten
    // under the same latch as that length.
    if (IsHardwareBinActive()) {
        WriteFPGAReg(fpga::kStartY.address, BinnedFpgaStartY(shutter.frameLines));
    }
    latch.Release();
    return WriteSensorReg16(kRegShutterStart, shutter.startLine);
}

void AcaciaCamera::FollowLongExpMode() {
    // Acts only when the exposure crosses the limit; one exactly at the limit counts as long.
    // Changes that stay on one side write nothing here.
    if (lExposure >= iLongExpUs && !bLongExpMode) {
        WriteFPGAReg(fpga::kControl, kLongExpEntered | BinnedBit());
        EnterLongExpMode({});
    } else if (lExposure < iLongExpUs && bLongExpMode) {
        LeaveLongExpMode({});
        // Comes after the mode is left, because OpenOutput picks its value by bLongExpMode.
        OpenOutput();
    }
}

uint8_t AcaciaCamera::BinnedBit() const {
    return IsHardwareBinActive() ? kSensorBins : 0;
}

bool AcaciaCamera::OpenOutput() {
    const uint8_t usReg0Base = bUSB3Host ? kUsb3Streaming : kUsb2Streaming;
    // On a USB 3 host with hardware binning, a normal exposure writes 0x21 | 0x02 = 0x23.
    return WriteFPGAReg(fpga::kControl,
                        (bLongExpMode ? kLongExpStreaming : usReg0Base) | BinnedBit());
}

void AcaciaCamera::HoldOutput() {
    WriteFPGAReg(fpga::kControl, bLongExpMode ? kLongExpHeld : kHeld);
}

void AcaciaCamera::StartSensor() {
    WriteSensorTable16(kWakeTable);
    const auto lock = csControl.ForWorker();
    // The settings are sent again after the wake-up, and the output opens last, so that streaming
    // starts with all of them in place.
    SetExp(lExposure, bAutoExp);
    SetGain(iGain, bAutoGain);
    SetOffset(iOffset);
    SetStartPos(iStartX, iStartY);
    OpenOutput();
}

void AcaciaCamera::StopSensor() {
    const auto lock = csControl.ForWorker();  // SetExp writes the control register too
    HoldOutput();
    WriteSensorTable16(kStandbyTable);
}

void AcaciaCamera::RunLongExposure(LongExposure& exposure) {
    // Read once, so the tables chosen before and during the exposure belong to the same mode even
    // if the member changes.
    const bool buffered = bDDRBuffer;
    if (!buffered) {
        WriteSensorTable16(kDirectLongExpTable);
    }
    // The trigger bit stays set for the whole timed exposure and is cleared after TimeHeldExposure
    // returns.
    WriteFPGAReg(fpga::kExpose, fpga::kSoftTrigger.mask);
    TimeHeldExposure(
        exposure, buffered,
        [&] { WriteSensorTable16(buffered ? kBufferedRestTable : kDirectRestTable); },
        [&] { WriteSensorTable16(kWakeLongExpTable); });
    WriteFPGAReg(fpga::kExpose, 0);
}

void AcaciaCamera::RequestReload() {
    WriteFPGAReg(fpga::kBufferControl, fpga::kReloadFrame.mask);
}

}  // namespace oru

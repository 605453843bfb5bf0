/*
 * Drives the sensor through the FPGA, from power-up to image controls, window and exposure. Gain
 * and offset go to sensor registers, while start position, line length, frame length and exposure
 * lines go to the FPGA. ProgramRegion stores a region, sets format, window and size, and ends by
 * reapplying the timing. SetExp turns microseconds into line counts, using the frame time that
 * CalcFrameTime leaves in iFrameTimeUs. From kHeldExposureUs up, RunLongExposure times the
 * exposure on the capture thread by holding the soft trigger.
 */
#include "cameras/acacia/hornbeam_camera.h"

#include <algorithm>
#include <limits>

#include "cameras/acacia/held_exposure.h"

namespace oru {

using namespace hornbeam;

namespace {

constexpr int kLineUs = 18;
constexpr int kBlankLines = 28;
constexpr int kSpareLines = 5;  // in a frame that is sized for its exposure or for a trigger

// Where the image begins in what the sensor sends.
constexpr int kFpgaStartX = 4;
constexpr int kFpgaStartY = 8;

constexpr int kLowestGainCode = 4;
constexpr int kOffsetOfCodeZero = 28;

// Whole lines only: 1000 us at 18 us a line is 55.6 and gives 55.
constexpr int LinesIn(int64_t us) {
    return Trunc(Single(us) / Single(kLineUs));
}

// For the registers of the fields, all of which the start-up table sets.
constexpr uint8_t StartValue(uint16_t reg) {
    // The search result is dereferenced as it is, so reg must have a row in the start-up table.
    return static_cast<uint8_t>(
        std::ranges::find(g_HornbeamInitRegs, reg, &RegTableRow::usAddr)->usValue);
}

}  // namespace

HornbeamCamera::HornbeamCamera(const ModelInfo& info)
    : FpgaCamera(info,
                 {.usb3Const = 390'906,
                  .reportsRateBelowUs = std::numeric_limits<int>::max(),
                  .reportsFrameTime = true,
                  .outputRateText = "FPGA output size:%2.2f, fps:%2.2f , fPercent:%2.2f\n"},
                 kHeldExposureCapture) {}

bool HornbeamCamera::InitSensorAndFpga() {
    constexpr int kAttempts = 5;

    // A camera that is sent nothing more cannot come up on a later try.
    for (int attempt = 1; !PowerUpSensor(); ++attempt) {
        if (attempt == kAttempts || RefusesRequests()) {
            Log("InitCamera", "DDR ERROR!");
            return false;
        }
    }
    // The power-up steps end at 23; 19 is that value with the bit worth 4 cleared, written once
    // the FPGA has locked on.
    WriteFPGAReg(kFpgaSensorStart, 19);
    if (!TestAndSetUpFpga()) {
        return false;
    }

    WriteUnityChannelGains();
    LongExpOff();
    SleepMs(1750);

    SetPatternAdjust(iPatternAdjust);
    ReapplyImageControls();
    StartTiming();
    return true;
}

// Each attempt goes through the whole sequence from the FPGA reset on, so that it can simply be
// repeated. The values 1, 3, 7 and 23 each add one bit to those already set, and the register
// table is sent after the first of them.
bool HornbeamCamera::PowerUpSensor() {
    ResetFpga(10);
    WriteFPGAReg(kFpgaSensorStart, 0);
    SleepMs(1);
    WriteFPGAReg(kFpgaSensorStart, 1);
    SleepMs(2);
    WriteSensorTable8(g_HornbeamInitRegs);
    SleepMs(5);
    for (const int step : {3, 7, 23}) {
        WriteFPGAReg(kFpgaSensorStart, step);
    }
    SleepMs(10);
    // Zero to begin with, so a read that leaves it untouched counts as not locked.
    uint8_t status = 0;
    ReadFPGAReg(fpga::kStatus, &status);
    return (status & fpga::kSynchronised.mask) != 0;
}

// Spreads a field over consecutive 8-bit registers, lowest byte first. A 6-bit field from bit 4
// has the mask 0x3F0: the first register gives up its bits 0xF0, the next its bits 0x03. The bus
// stays locked throughout, so nothing else that takes the lock can write between a read and its
// merge. The result is that of the last register written.
bool HornbeamCamera::WriteHornbeamReg(RegBitField field, uint32_t value) {
    constexpr const char* kName = "WriteHornbeamReg";
    uint32_t mask = ((1U << field.iBitCount) - 1) << field.iLowBit;
    uint32_t bits = value << field.iLowBit & mask;
    bool written = false;

    const auto bus = LockBus();
    for (uint16_t reg = field.iReg; mask != 0; ++reg, mask >>= 8, bits >>= 8) {
        uint8_t old = 0;
        if (!ReadSensorReg8(reg, &old)) {
            old = StartValue(reg);  // the bits around a field never change, and must not be lost
        }
        Log(kName, "read 0x%2x: val 0x%2x \n", reg, old);
        const auto merged = static_cast<uint8_t>(bits | (old & ~mask));
        written = WriteSensorReg8(reg, merged);
        Log(kName, "Write 0x%2x: val 0x%2x \n", reg, merged);
    }
    return written;
}

bool HornbeamCamera::SetGain(int gain, bool isAuto) {
    StoreGain(gain, isAuto);
    WriteHornbeamReg(kRegFirstGain, iGain + kLowestGainCode);
    return WriteHornbeamReg(kRegSecondGain, iGain + kLowestGainCode);
}

bool HornbeamCamera::SetOffset(int offset) {
    iOffset = std::clamp(offset, model.offset.iMin, model.offset.iMax);
    // Codes below zero wrap within the byte: offset 2 gives -26, which is sent as 230. The cast
    // also keeps the sign bits out of the 32-bit value.
    return WriteHornbeamReg(kRegOffset, static_cast<uint8_t>(iOffset - kOffsetOfCodeZero));
}

void HornbeamCamera::SetPatternAdjust(int value) {
    iPatternAdjust = std::clamp(value, model.iPatternMin, model.iPatternMax);
    const int adjusted = kUnityGain + iPatternAdjust;
    // The outer two channels stay at unity and the middle two move together.
    SetFPGAChannelAdjust(kUnityGain, adjusted, adjusted, kUnityGain);
}

void HornbeamCamera::ProgramRegion(const Region& region) {
    StoreRegion(region);
    WriteFpgaFormat(!IsHighSpeedReadout());  // only the stored settings can ask for high speed
    CentreWindow();
    Cam_SetResolution();
    ReapplyTiming();
}

void HornbeamCamera::Cam_SetResolution() {
    LogWindow();
    WriteFpgaSize();
}

bool HornbeamCamera::SetStartPos(int x, int y) {
    StoreStartPos(x, y, iBin == 3 ? 6 : 4, 2);
    Log("SetStartPos", "startPos: (%d, %d)\n", iStartX, iStartY);
    // With the output held, no frame goes out between the two writes with a new X and an old Y.
    // When nothing is capturing the gate is left alone, because clearing it is what starts the
    // sensor's output.
    const bool capturing = IsCaptureThreadAlive();
    const auto bus = LockBus();  // a restarting capture thread moves the gate as well
    if (capturing) {
        SetFPGABits(fpga::kOutputHeld);
    }
    SetFPGAStartX(iStartX + kFpgaStartX);
    SetFPGAStartY(iStartY + kFpgaStartY);
    if (capturing) {
        ClearFPGABits(fpga::kOutputHeld);
    }
    return true;
}

int HornbeamCamera::FrameLines() const {
    return Rows() + kBlankLines;
}

float HornbeamCamera::SensorFrameRate() const {
    return 1e6F / Single(FrameLines()) / Single(kLineUs);
}

void HornbeamCamera::CalcFrameTime() {
    iFrameTimeUs = FrameLines() * kLineUs;
    CalcXferTime();
}

void HornbeamCamera::ProgramLineLength(int percent) {
    // Without the buffer the line length follows the sensor clock: 20000 * 18 / 1000 is 360. With
    // it, the shortest length is used and the bandwidth share does the limiting.
    iPkg = bDDRBuffer ? iPkgMin : iCMOSClk * kLineUs / 1000;
    const float rate = bDDRBuffer ? OutputRate() : 1.0F;
    SetFPGAPkg(iPkg);
    SetFPGABandWidth(rate);
    Log("SetFPSPerc", "Sensor clk:%d fps:%2.2f  value:%d pkg:%d \n", iCMOSClk,
        Single(1'000'000 / FrameLines()) / Single(kLineUs), percent, iPkg);
    LogOutputRate();
}

bool HornbeamCamera::SetExp(int64_t us, bool isAuto) {
    if (IsTriggerCaptureRunning()) {
        return false;
    }
    StoreExposure(us, isAuto);
    // The mode has to be switched before the lines are counted, since CountLines looks at
    // bLongExpMode. Both tests compare with the current mode, so a change within the same range
    // switches nothing.
    if (lExposure >= kHeldExposureUs && !bLongExpMode) {
        EnterLongExpMode();
    } else if (lExposure < kHeldExposureUs && bLongExpMode) {
        LeaveLongExpMode({fpga::kLongExposure, fpga::kTriggered});
    }
    CalcMaxFPS();
    if (iCameraMode == ORU_CAPMODE_FREERUN) {
        ClearFPGABits(fpga::kExposureOverFrame);
    } else {
        SetFPGABits(fpga::kTriggered);
    }

    const LineCounts lines = CountLines();
    iExpReg = lines.frame - lines.exposure - 2;
    LogShutter(lines.frame, lines.exposure, Single(kLineUs));
    SetFPGAVMAX(lines.frame);
    return SetExpLines(lines.exposure);
}

// Where the capture thread or a trigger's level times the exposure, the FPGA counts one frame.
HornbeamCamera::LineCounts HornbeamCamera::CountLines() const {
    const int64_t frameUs = iFrameTimeUs;
    if (iCameraMode != ORU_CAPMODE_FREERUN) {
        // Relies on the order of the mode constants: those below ORU_CAPMODE_SW_LEVEL count the
        // stored exposure, the others one frame time.
        const bool onEdge = iCameraMode < ORU_CAPMODE_SW_LEVEL;
        return {LinesIn(frameUs) + kSpareLines, LinesIn(onEdge ? lExposure.Get() : frameUs)};
    }
    const int64_t us = bLongExpMode ? frameUs : lExposure.Get();
    // An exposure that fits leaves the frame as it is; a longer one stretches it. With a frame of
    // 98352 us, 10000 us gives 5464 and 555 lines, and 200000 us gives 11116 and 11111.
    return {us <= frameUs ? FrameLines() : LinesIn(us) + kSpareLines, LinesIn(us)};
}

bool HornbeamCamera::SetExpLines(int lines) {
    return WriteFPGAField(kFpgaExposureLines, std::min(lines, kMaxFrameLines));
}

void HornbeamCamera::PrepareStream() {
    FpgaCamera::PrepareStream();
    if (iCameraMode == ORU_CAPMODE_FREERUN) {
        SleepMs(50);
    }
}

// The trigger must stay up for the whole of TimeHeldExposure, as its length is the exposure. No
// rest or wake step is passed. For 3000 ms with the buffer, that is 150 ms, 14 steps of 200 ms and
// 50 ms.
void HornbeamCamera::RunLongExposure(LongExposure& exposure) {
    SetFPGABits(fpga::kSoftTrigger);
    TimeHeldExposure(exposure, bDDRBuffer);
    ClearFPGABits(fpga::kSoftTrigger);
}

}  // namespace oru

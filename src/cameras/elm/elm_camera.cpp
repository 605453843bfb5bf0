// The Elm sensor's window, gains and thermometer, and its part in a capture.
#include "cameras/elm/elm_camera.h"

#include <algorithm>

#include "cameras/elm/elm_registers.h"

namespace oru {

using namespace elm;

namespace {

constexpr int kFirstImageRow = 2;
constexpr int kNeutralBalance = 55;

// Each of the four bands doubles the gain, and the code fills in the steps between them.
int GainBand(int gain) {
    // Gains 0 to 15 are band 0, 16 to 31 band 1, 32 to 47 band 2, and everything from 48 on stays
    // in band 3.
    return std::min(gain / 16, 3);
}

int ColourGainCode(int gain) {
    // The code restarts at 32 with each band: 15 gives 62, 16 gives 32 again, and 100 gives 136.
    return 2 * gain + 32 - 32 * GainBand(gain);
}

int MonoGainCode(int gain) {
    // The steps get steeper towards the top: 63 gives 62, 64 gives 64, 79 gives 124, 80 gives 128
    // and 100 gives 248.
    if (gain >= 80) {
        return 6 * (gain - 80) + 128;
    }
    return gain >= 64 ? 4 * (gain - 48) : ColourGainCode(gain);
}

}  // namespace

void ElmCamera::InitSensor(std::span<const RegTableRow> controllerTable) {
    bLongExpMode = false;  // the reset takes the sensor out of it
    StopSensorStreaming();
    WriteSensorTable16(kInitTable);
    WriteSensorTable16(controllerTable);
    GetSensorTempInside();
    SetGamma(iGamma);
    SetWB(iWB_R, iWB_B, bAutoWB);
    SetOffset(iOffset);
}

bool ElmCamera::SetStartPos(int x, int y) {
    StoreStartPos(x, y, 2, 2);
    const auto bus = LockBus();
    const bool capturing = IsCaptureThreadAlive();
    // The sensor is halted while the four window registers change, so that it sends no frame with
    // a half-moved window.
    if (capturing) {
        WriteSensorReg16(kRegControl, kStopped);
    }
    WriteSensorReg16(kRegFirstRow, kFirstImageRow + iStartY);
    WriteSensorReg16(kRegFirstColumn, iStartX);
    // The last row and column are inclusive: a start of 100 with 480 rows covers sensor rows 102
    // to 581.
    WriteSensorReg16(kRegLastRow, kFirstImageRow + iStartY + Rows() - 1);
    WriteSensorReg16(kRegLastColumn, iStartX + Columns() - 1);
    if (capturing) {
        WriteSensorReg16(kRegControl, kStreaming);
    }
    return true;
}

void ElmCamera::WriteFrameLines() {
    WriteSensorReg16(kRegFrameLines, Rows() + kBlankLines);
}

bool ElmCamera::SetGain(int gain, bool isAuto) {
    StoreGain(gain, isAuto);
    const int clockPath = iCMOSClk == kDirectClockMHz ? kDirectClock : kMultipliedClock;
    // The gain band shares its register with the clock path, so the two are written together.
    WriteSensorReg16(kRegClockAndBand, clockPath | GainBand(iGain) << kGainBandShift);
    if (!model.bColor) {
        return WriteSensorReg16(kRegGlobalGain, MonoGainCode(iGain));
    }
    WriteSensorReg16(kRegGreen1Gain, ColourGainCode(iGain));
    WriteSensorReg16(kRegGreen2Gain, ColourGainCode(iGain));
    // Red and blue are scaled from the green code, so they have to follow each change of gain.
    return WriteRedAndBlue();
}

bool ElmCamera::SetWB(int red, int blue, bool isAuto) {
    if (!model.bColor) {
        return true;
    }
    StoreWB(red, blue, isAuto);
    return WriteRedAndBlue();
}

bool ElmCamera::WriteRedAndBlue() {
    const int green = ColourGainCode(iGain);
    // At gain 50 the green code is 36, and a balance of 70 gives 36 * 70 / 55 = 45; a balance of
    // 55 gives the same code as green.
    WriteSensorReg16(kRegRedGain, green * iWB_R / kNeutralBalance);
    return WriteSensorReg16(kRegBlueGain, green * iWB_B / kNeutralBalance);
}

bool ElmCamera::SetOffset(int offset) {
    iOffset = offset;
    return WriteSensorReg16(kRegOffset, offset * kOffsetScale);
}

float ElmCamera::GetSensorTempInside() {
    uint16_t reading = 0;
    ReadSensorReg16(kRegThermometer, &reading);
    const float celsius = reading * 0.75F - 280.0F;
    // A zero or out-of-range reading leaves the last temperature in place. A reading of 400 is 20
    // degrees.
    if (reading != 0 && celsius >= traits.minCelsius && celsius <= traits.maxCelsius) {
        fTemperature = celsius;
    }
    return fTemperature;
}

void ElmCamera::PrepareStream() {
    StopSensorStreaming();
    WriteSensorReg16(kRegControl, kStopped);
    iFrameTimeUs = FramePeriodUs();
}

void ElmCamera::StopStream() {
    WriteSensorReg16(kRegControl, kStopped);
    StopSensorStreaming();
}

// The sensor's own long frame is part of the exposure, so the host leaves that much out.
void ElmCamera::RunLongExposure(LongExposure& exposure) {
    constexpr int kLeadMs = 200;
    exposure.Pause(kLeadMs);
    BeginLongExposure(exposure);
    exposure.waitMs = LongFrameMs(iCMOSClk) + kLeadMs;
    exposure.LogWait();
    if (exposure.ms > 1000) {
        const int restMs = std::max(exposure.ms - exposure.waitMs, 0);
        exposure.Steps(restMs / kLongStepMs, {}, kLongStepMs);
        // With restMs at 4300, eight steps take 4000 ms and this pause (4300 + 300) % 500 = 100
        // ms; the other 200 passed in the first pause. Adding a whole step keeps the result from
        // going negative when restMs is 0.
        exposure.Pause((restMs + kLongStepMs - kLeadMs) % kLongStepMs);
    } else {
        exposure.Pause(exposure.ms);
    }
    LongExpOff();
}

void ElmCamera::AfterLongFrame(const LongExposure& exposure) {
    exposure.LogFrame();
    const auto lock = csControl.ForWorker();
    SetOffset(iOffset);
    ReapplyChangedGain();
    ReadTemperature();
    LeaveLongExpModeIfShort();
}

}  // namespace oru

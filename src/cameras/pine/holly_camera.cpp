/*
 * Splits the timing between two chips: the FPGA gets the frame length and the sensor the line at
 * which the shutter starts, so SetExp has to write both from one calculation. The readout is
 * binned, high speed or normal, and it decides the clock, the minimum line length and the depth. A
 * change of region or readout goes through Set16Bit, then ChooseClock, then ReapplyTiming, so that
 * the timing is worked out from the new clock and minimum. Exposures from kLongExposureUs on
 * switch to a triggered mode, whose length RunLongExposure times.
 */
#include "cameras/pine/holly_camera.h"

#include <algorithm>

#include "cameras/pine/extra_time_shutter.h"
#include "cameras/pine/holly_registers.h"

namespace oru {

using namespace holly;

namespace {

constexpr int kBlankLines = 29;
constexpr int kFirstImageLine = 15;
constexpr int kFirstBinnedLine = 11;

constexpr ChunkWaits kWaits{.afterFailureMs = 0, .abortsOnFailure = true};
constexpr CaptureProfile kCapture{.waits = kWaits, .longWaits = kWaits};

constexpr LinkTiming LinkOf(const HollyEdition& edition) {
    return {
        .minClock = edition.binned.clockKHz,
        .usb3Const = 385'000,
        .usb2Const = 43'000,
        .usb3AutoPerc = 60,
        .logsUnlimitedLine = true,
        .reportsRateBelowUs = 600'000,
        .reportsFrameTime = true,
    };
}

}  // namespace

HollyCamera::HollyCamera(const HollyEdition& record)
    : FpgaCamera(record.info, LinkOf(record), kCapture), edition(record) {}

bool HollyCamera::InitSensorAndFpga() {
    WriteSensorTable8(kInitTable);
    WriteSensorTable8(kModeTable);
    ResetFpga();
    LongExpOff();
    WriteSensorTable8(kAfterFpgaResetTable);
    if (!TestAndSetUpFpga()) {
        return false;
    }
    WriteUnityChannelGains();
    StartCooling();

    ReapplyImageControls();
    ChooseClock();
    SetGain(iGain, bAutoGain);
    SetExp(lExposure, bAutoExp);
    SetFPSPerc(iBandwidthPerc, bAutoFPS);
    return true;
}

void HollyCamera::ProgramRegion(const Region& region) {
    StoreRegion(region);
    CentreWindow();
    Set16Bit();
    Cam_SetResolution();
    ChooseClock();
    ReapplyTiming();
}

bool HollyCamera::SetStartPos(int x, int y) {
    StoreStartPos(x, y, 4, 2);
    const SensorHold hold(*this, kRegHold);
    WriteSensorField(kRegWindowX, iStartX);
    WriteSensorField(kRegWindowY, iStartY);
    return true;
}

void HollyCamera::Cam_SetResolution() {
    LogWindow();
    const bool binned = IsHardwareBinActive();
    WriteSensorTable8(binned ? kBinningOnTable : kBinningOffTable);
    SetFPGAStartX(0);
    SetFPGAStartY(binned ? kFirstBinnedLine : kFirstImageLine);
    WriteSensorField(kRegWindowHeight, iHeight * iBin);
    WriteSensorField(kRegWindowWidth, iWidth * iBin);
    WriteFpgaSize();
}

const HollyReadout& HollyCamera::Readout() const {
    // The bin comes first, so a binned image uses the binned record even when high speed is also
    // on.
    if (IsHardwareBinActive()) {
        return edition.binned;
    }
    return IsHighSpeedReadout() ? edition.highSpeed : edition.normal;
}

void HollyCamera::Set16Bit() {
    iPkgMin = Readout().minLineClocks;
    // The two branches write in opposite order. The FPGA leaves full depth before the sensor does
    // and returns to it after the sensor, so it never expects full depth from a sensor that sends
    // less.
    if (IsHighSpeedReadout()) {
        WriteSensorReg8(kRegReadoutMode, kReadoutHighSpeed);
        WriteFpgaFormat(false);
        WriteSensorReg8(kRegOutputDepth, kDepthHighSpeed);
    } else {
        WriteSensorReg8(kRegReadoutMode, IsHardwareBinActive() ? kReadoutBinned : kReadoutNormal);
        WriteSensorReg8(kRegOutputDepth, kDepthFull);
        WriteFpgaFormat(true);
    }
    iBandwidthConst = HostBandwidthConst();
}

bool HollyCamera::SetHighSpeedMode(bool on) {
    bHighSpeed = on;
    // Here the wish is just stored; Set16Bit looks at it again at the next ProgramRegion.
    if (IsHardwareBinActive() || b16Bit) {
        return true;
    }
    Set16Bit();
    ChooseClock();
    ReapplyTiming();
    SetOffset(iOffset);
    return true;
}

bool HollyCamera::SetGain(int gain, bool isAuto) {
    StoreGain(gain, isAuto);
    // The register gets what the boost leaves over, so the two add up to iGain. At exactly
    // kGainBoost there is no boost; one step more gives the boost and a remainder of 1.
    const int boost = iGain > kGainBoost ? kGainBoost : 0;
    const SensorHold hold(*this, kRegHold);
    WriteSensorReg8(kRegGainBoost, boost);
    WriteSensorField(kRegGain, iGain - boost);
    return true;
}

bool HollyCamera::SetOffset(int offset) {
    return SetTwoByteOffset(offset, kRegOffsetLow);
}

void HollyCamera::ChooseClock() {
    if (!IsOpen()) {
        return;
    }
    iCMOSClk = Readout().clockKHz;
    Log("SetCMOSClk", "set clk %d M!\n", iCMOSClk);
    WriteSensorReg8(kRegClock, IsHardwareBinActive() ? kClockBinned : kClockUnbinned);
}

int HollyCamera::FrameLines() const {
    return Rows() + kBlankLines;
}

// The shutter counts unbinned lines. The hardware bin's switch adds some at every bin, also at
// those where the sensor does not bin.
int HollyCamera::ShutterFrameLines() const {
    constexpr int kHardwareBinLines = 16;
    // 500 rows at bin 2 with the switch on make 1000 + 16 + 29 = 1045 lines.
    return iHeight * iBin + (bHardwareBin ? kHardwareBinLines : 0) + kBlankLines;
}

void HollyCamera::FollowLongExpMode() {
    if (lExposure >= kLongExposureUs && !bLongExpMode) {
        SetFPGABits(fpga::kLongExposure, model.hasFrameBuffer || !bUSB3Host);
        EnterLongExpMode({fpga::kTriggered});
    } else if (lExposure < kLongExposureUs && bLongExpMode) {
        LeaveLongExpMode({fpga::kLongExposure, fpga::kTriggered});
    }
}

bool HollyCamera::SetExp(int64_t us, bool isAuto) {
    if (IsTriggerCaptureRunning()) {
        return false;
    }
    StoreExposure(us, isAuto);
    FollowLongExpMode();
    const int frameLines = ShutterFrameLines();
    const float extraUs = b16Bit ? 0.28F : 0.36F;
    iFrameTimeUs = Trunc(Single(frameLines - 1) * LineTime() + extraUs);
    if (model.hasFrameBuffer) {
        WriteFpgaExposure();
    }
    const int64_t sensorUs = ApplyExposureMode();
    const Shutter shutter =
        ShutterWithExtraTime(sensorUs, LineTime(), extraUs, frameLines, iFrameTimeUs);
    iExpReg = shutter.frameLines - shutter.startLine - 1;
    Log("SetExp", "Mode:%d VMAX:0x%x SSH1:0X%x %2.2fus 1f:%d fps:%2.2fus mode:%d timeus:%d\n",
        iCameraMode, shutter.frameLines, shutter.startLine, LineTime(), iFrameTimeUs,
        1e6F / Single(std::max<int64_t>(sensorUs, iFrameTimeUs)), bLongExpMode, lExposure);

    SensorHold hold(*this, kRegHold);
    SetFPGAVMAX(shutter.frameLines);
    WriteSensorField(kRegShutterStart, shutter.startLine);
    WriteSensorField(kRegAfterShutter, 0);
    return hold.Release();
}

void HollyCamera::StartSensor() {
    WriteSensorReg8(kRegStandby, kWaking);
    SleepMs(2);
    WriteSensorReg8(kRegStandby, 0);
    SleepMs(10);
    // Cleared last, so that a held output stays held for the 12 ms in which the sensor wakes.
    ClearFPGABits(fpga::kOutputHeld);
}

void HollyCamera::RunLongExposure(LongExposure& exposure) {
    constexpr int kIdleStep = 4;
    // Read once, so that the idle bit is cleared at the end exactly when it could have been set.
    const bool idles = IdlesFpga();
    SetFPGABits(fpga::kSoftTrigger);
    exposure.LogWait();
    exposure.WaitAllBut(0, [&](int step) {
        if (idles && step == kIdleStep) {
            SetFPGABits(fpga::kLongExpIdle);
        }
    });
    if (idles) {
        // The idle bit goes before the trigger bit, so the FPGA is out of idle when the exposure
        // ends.
        ClearFPGABits(fpga::kLongExpIdle);
    }
    ClearFPGABits(fpga::kSoftTrigger);
}

}  // namespace oru

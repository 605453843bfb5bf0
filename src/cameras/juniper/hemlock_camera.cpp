// Hemlock: start-up, window, controls and the steps of its capture.
#include "cameras/juniper/hemlock_camera.h"

#include <algorithm>

#include "cameras/juniper/hemlock_registers.h"

namespace oru {

using namespace hemlock;

namespace {

// Firmware below this number means the early FPGA, which has other mode registers and leaves the
// timing to the sensor.
constexpr int kFirstLaterFirmware = 18;
constexpr int kFirstImageLine = 11;

constexpr LinkTiming kLink{.usb3Const = 390'000,
                           .usb3AutoPerc = 80,
                           .ratePerMillion = true,
                           .logsPerMillion = true,
                           .logsOutputInFours = true};
constexpr ChunkWaits kWaits{.afterFailureMs = 0};
// The reloads field is not set here because it depends on the firmware; InitSensorAndFpga fills it
// in.
constexpr CaptureProfile kCapture{.waits = kWaits,
                                  .longWaits = kWaits,
                                  .resetsAfterLostSingle = false,
                                  .logsShortFrameTwice = true,
                                  .reconnects = true};

// The end of a long exposure, in which a change of the exposure is no longer looked for.
int TailMs(int64_t us) {
    // A 60 s exposure has a tail of 400 ms, so a change is noticed during the first 59.6 s.
    return us < 30'000'000 ? 200 : us < 100'000'000 ? 400 : us < 200'000'000 ? 800 : 1000;
}

}  // namespace

HemlockCamera::HemlockCamera(const HemlockEdition& record)
    : FpgaCamera(record.info, kLink, kCapture), edition(record) {
    // A starting value only; Set16Bit replaces it with the constant for the actual host link.
    iBandwidthConst = link.usb2Const;
}

bool HemlockCamera::HasEarlyFpga() const {
    return ucFirmwareVer < kFirstLaterFirmware;
}

bool HemlockCamera::InitSensorAndFpga() {
    // The firmware version must be known by now, as it decides this field and each branch on
    // HasEarlyFpga below.
    captureProfile.reloads = !HasEarlyFpga();
    WriteSensorTable8(g_regHemlockInit);
    WriteSensorTable8(edition.modeTable);
    ResetFpga();
    if (HasEarlyFpga()) {
        InitEarlyFpga();
    } else if (!InitFpga()) {
        return false;
    }
    LongExpOn();
    StartCooling();

    ReapplyImageControls();
    // Set16Bit stores iPkgMin and iBandwidthConst, so it runs before StartTiming.
    Set16Bit();
    SetCMOSClk(NormalClock());
    StartTiming();
    return true;
}

// The early FPGA gets its mode and gains directly, without the test that can make InitFpga fail.
void HemlockCamera::InitEarlyFpga() {
    WriteFPGAReg(kFpgaMode, kModeFullDepth);
    WriteFPGAReg(kFpgaWideOutput, 1);
    WriteFPGABytes(fpga::kChannelGains, kUnityGains);
}

// The later FPGA takes the timing over from the sensor. False when its frame buffer is faulty.
bool HemlockCamera::InitFpga() {
    WriteSensorReg8(kRegMasterStop, 1);
    WriteSensorReg8(kRegSyncOutput, 0);
    if (!TestAndSetUpFpga()) {
        return false;
    }
    WriteUnityChannelGains();
    return true;
}

// The depth is set before the timing is applied again, because Set16Bit chooses the shortest line
// allowed.
void HemlockCamera::ProgramRegion(const Region& region) {
    StoreRegion(region);
    CentreWindow();
    Set16Bit();
    Cam_SetResolution();
    ReapplyTiming();
}

bool HemlockCamera::SetStartPos(int x, int y) {
    StoreStartPos(x, y, 4, 2);
    // Both coordinates are written under one hold, so that no frame starts at a mix of the old and
    // new position.
    const SensorHold hold(*this, kRegHold);
    WriteSensorField(kRegWindowX, iStartX);
    WriteSensorField(kRegWindowY, iStartY);
    return true;
}

void HemlockCamera::Cam_SetResolution() {
    Log("Cam_SetResolution", "SetResolution!\n");
    WriteSensorField(kRegFrameLines, FrameLines());
    WriteSensorField(kRegWindowHeight, Rows());
    WriteSensorField(kRegWindowWidth, Columns());
    // The two FPGA generations take multi-byte values through different calls, while the fields
    // themselves are the same.
    const auto write = [this](RegField field, int value) {
        HasEarlyFpga() ? WriteFPGABytes(field, value) : WriteFPGAField(field, value);
    };
    write(fpga::kStartX, 0);
    write(fpga::kStartY, kFirstImageLine);
    write(fpga::kHeight, Rows());
    write(fpga::kWidth, Columns());
}

void HemlockCamera::Set16Bit() {
    iBandwidthConst = HostBandwidthConst();
    // A camera that cannot switch its ADC always counts as full depth. One that can drops to 10
    // bits for high-speed readout, and the line limit, the sensor table and the FPGA format all
    // follow this one choice.
    const bool fullDepth = !edition.switchesAdcDepth || !IsHighSpeedReadout();
    const HemlockLineLimits& limits = HasEarlyFpga() ? edition.earlyLineLimits : edition.lineLimits;
    iPkgMin = fullDepth ? limits.adc12Bit : limits.adc10Bit;
    if (!edition.switchesAdcDepth) {
        WriteFpgaFormat(true);  // such a camera has the later format register in both generations
        return;
    }
    WriteSensorTable8(fullDepth ? kAdc12BitTable : kAdc10BitTable);
    if (HasEarlyFpga()) {
        // The ADC depth and the output width are separate bits: 12-bit readout with 8-bit output
        // sets only kModeFullDepth, and 10-bit readout with 8-bit output writes 0.
        WriteFPGAReg(kFpgaMode, (fullDepth ? kModeFullDepth : 0) | (b16Bit ? kMode16Bit : 0));
        WriteFPGAReg(kFpgaWideOutput, b16Bit ? 1 : 0);
    } else {
        WriteFpgaFormat(fullDepth);
    }
}

// The flag is stored first because the steps after it depend on the readout mode: the depth, then
// the clock, then the timing.
bool HemlockCamera::SetHighSpeedMode(bool on) {
    bHighSpeed = on;
    Set16Bit();
    SetCMOSClk(NormalClock());
    ReapplyTiming();
    SetOffset(iOffset);
    return true;
}

bool HemlockCamera::SetGain(int gain, bool isAuto) {
    return SetPlainGain(gain, isAuto, kRegHold, kRegGain);
}

bool HemlockCamera::SetOffset(int offset) {
    return SetTwoByteOffset(offset, kRegOffset);
}

bool HemlockCamera::SetWB(int red, int blue, bool isAuto) {
    // Only a colour camera with the early FPGA needs its own path; the others use the base class.
    if (!model.bColor || !HasEarlyFpga()) {
        return FpgaCamera::SetWB(red, blue, isAuto);
    }
    StoreWB(red, blue, isAuto);
    // Red is the first gain byte and blue the fourth. The two between them are not touched.
    WriteFPGAReg(fpga::kChannelGains.address, ChannelGain(iWB_R));
    return WriteFPGAReg(fpga::kChannelGains.address + 3, ChannelGain(iWB_B));
}

void HemlockCamera::StartSensor() {
    WriteSensorReg8(kRegStandby, 0);
    SleepMs(10);
    // With the early FPGA the sensor itself is started as timing master, and its sync output
    // follows 50 ms later. With the later one it is enough to let the held output go.
    if (HasEarlyFpga()) {
        WriteSensorReg8(kRegMasterStop, 0);
        SleepMs(50);
        WriteSensorReg8(kRegSyncOutput, kSyncOutputOn);
    } else {
        ClearFPGABits(fpga::kOutputHeld);
    }
}

// The source of the timing is stopped first, and only then does the sensor go into standby.
void HemlockCamera::StopSensor() {
    if (HasEarlyFpga()) {
        WriteSensorReg8(kRegMasterStop, 1);
    } else {
        SetFPGABits(fpga::kOutputHeld);
    }
    WriteSensorReg8(kRegStandby, 1);
}

void HemlockCamera::RunLongExposure(LongExposure& exposure) {
    const int tailMs = TailMs(exposure.us);
    // The wait for the frame is at least 2 s: a period of 500000 us gives 500 and is raised to
    // 2000, while 3000000 us gives 3000.
    exposure.waitMs = std::max(FramePeriodUs() / 1000, 2000);
    if (HasEarlyFpga()) {
        exposure.readAfterStop = false;  // the sensor times it, and would not end it at a stop
        exposure.LogWait();
        WaitForSensorExposure(exposure, tailMs);
        return;
    }
    // The exposure lasts as long as this bit is set. The two waits add up to its full length, and
    // clearing the bit ends it. If the first wait stops early, the tail is still waited out before
    // the bit is cleared.
    SetFPGABits(fpga::kSoftTrigger);
    exposure.LogWait();
    exposure.WaitAllBut(tailMs);
    exposure.Pause(tailMs);
    ClearFPGABits(fpga::kSoftTrigger);
}

// The sensor ends the exposure itself, and the wait for the frame covers the tail.
void HemlockCamera::WaitForSensorExposure(LongExposure& exposure, int tailMs) {
    constexpr int64_t kRequeuesFromUs = 30'000'000;
    constexpr int kRequeueStep = 100;
    const auto outcome = exposure.WaitAllBut(tailMs, [&](int step) {
        // Testing for equality makes this happen at one step only, not at each step from there on.
        // Exposures under 30 s go without it.
        if (step == kRequeueStep && exposure.us >= kRequeuesFromUs) {
            exposure.Requeue();
        }
    });
    // The sensor would otherwise run the old exposure to its end, so it is stopped and started to
    // begin the new one at once. Other outcomes need nothing here.
    if (outcome == LongExposure::Outcome::kExposureChanged) {
        // Only once the new exposure is in the sensor, or it would begin the old one again.
        const auto lock = csControl.ForWorker();
        StopSensor();
        StartSensor();
        LogCapture("stop and restarted\n");
    }
}

}  // namespace oru

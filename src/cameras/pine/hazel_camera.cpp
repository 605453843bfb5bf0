/*
 * Keeps the line length in cycles of 148.5 MHz whatever clock is chosen, and derives the frame
 * rate and the shutter from it. The bandwidth sets the line length, which sets the line time,
 * which turns the exposure into a shutter line. A change to the clock or the line length therefore
 * has to be followed by ProgramSensorShutter. Exposures from 500 ms on run at the slow clock,
 * which SetExp chooses before it works out the shutter.
 */
#include "cameras/pine/hazel_camera.h"

#include <algorithm>

#include "cameras/pine/extra_time_shutter.h"
#include "cameras/pine/hazel_registers.h"

namespace oru {

using namespace hazel;

namespace {

constexpr int kBlankLines = 21;
constexpr int kFirstImageColumn = 4;
constexpr int kFirstImageLine = 13;

constexpr PineClock kHighSpeedClock{148'500, 1100};
constexpr PineClock kNormalClock{74'250, 2200};
constexpr PineClock kSlowClock{37'125, 4400};
constexpr int64_t kSlowClockFromUs = 500'000;

constexpr LinkTiming kLink{
    .minClock = kSlowClock.kHz, .usb3Const = 256'981, .usb2Const = 42'830, .usb3AutoPerc = 80};
constexpr CaptureProfile kCapture{.waits = {.rule = ChunkWaits::Rule::kCapped, .afterFailureMs = 0},
                                  .logsShortFrameTwice = true};

// How many units of the line length make one cycle of the clock.
int Divider(int clockKHz) {
    // The three clocks give 1, 2 and 4. The clock must not be zero, and SetFPSPerc compares it
    // with minClock before it gets here.
    return kHighSpeedClock.kHz / clockKHz;
}

}  // namespace

HazelCamera::HazelCamera(const ModelInfo& info)
    : PineMapCamera(info, kLink, kCapture, kRegWindow) {}

bool HazelCamera::InitSensorAndFpga() {
    WriteSensorTable8(kInitTable);
    WriteFPGAReg(fpga::kControl, 0);
    SleepMs(20);
    WriteFPGAReg(kFpgaMode, kMode8Bit);
    WriteFPGAReg(kFpgaWideOutput, 1);
    WriteFPGABytes(fpga::kChannelGains, kUnityGains);
    WriteSensorTable8(kAfterFpgaResetTable);

    ReapplyImageControls();
    ChooseClock();
    SetGain(iGain, bAutoGain);
    SetExp(lExposure, bAutoExp);
    return true;
}

void HazelCamera::Cam_SetResolution() {
    Log("Cam_SetResolution", "SetResolution!\n");
    WriteSensorReg8(kRegReadoutMode, 0);
    WriteFPGAReg(fpga::kStartX.address, kFirstImageColumn);
    WriteFPGAReg(fpga::kStartY.address, kFirstImageLine);
    WriteWindowSize();
    WriteFpgaSizeBytes();
}

void HazelCamera::Set16Bit() {
    const bool highSpeed = IsHighSpeedReadout();
    WriteSensorReg8(kRegOutputDepth, highSpeed ? kOutput10Bit : kOutput12Bit);
    WriteSensorReg8(kRegAdcDepth, highSpeed ? 0 : 1);
    WriteFPGAReg(kFpgaMode, highSpeed ? kModeHighSpeed : b16Bit ? kMode16Bit : kMode8Bit);
    WriteFPGAReg(kFpgaWideOutput, b16Bit ? 1 : 0);
    iBandwidthConst = HostBandwidthConst();
}

bool HazelCamera::SetGain(int gain, bool isAuto) {
    return SetPlainGain(gain, isAuto, kRegHold, kRegFineGain);
}

bool HazelCamera::SetWB(int red, int blue, bool isAuto) {
    StoreWB(red, blue, isAuto);
    WriteFPGAReg(kFpgaRedGain, ChannelGain(iWB_R));
    return WriteFPGAReg(kFpgaBlueGain, ChannelGain(iWB_B));
}

void HazelCamera::ChooseClock() {
    if (IsHighSpeedReadout()) {
        SetCMOSClk(kHighSpeedClock, kRate148MHz);
    } else {
        SetCMOSClk(kNormalClock, kRate74MHz);
    }
}

void HazelCamera::ReapplyClockAndTiming() {
    ChooseClock();
    ProgramLineLength(iBandwidthPerc);
    // ChooseClock does not look at the exposure, so this call goes back to the slow clock when the
    // exposure needs it.
    SetExp(lExposure, bAutoExp);
}

int HazelCamera::FrameLines() const {
    return Rows() + kBlankLines;
}

bool HazelCamera::SetFPSPerc(int percent, bool isAuto) {
    if (iCMOSClk < link.minClock) {
        return false;
    }
    ProgramLineLength(StoreBandwidth(percent, isAuto));
    ProgramSensorShutter();  // it counts lines, whose length has changed
    return true;
}

void HazelCamera::ProgramLineLength(int percent) {
    const FrameGeometry frame = GetGeometry();
    const float usbFps = UsbFrameRate(iBandwidthPerc * iBandwidthConst, frame);
    const int halfClocks = LineClocksFor(usbFps, FrameLines(), 2 * iCMOSClk);
    // Half clocks become units of 148.5 MHz: at 74,250 kHz, 2400 half clocks are 1200 clocks and 2
    // * 2400 / 2 = 2400 units. A fast link is held at iPkgMin and a slow one at kMaxLineClocks.
    iPkg = std::clamp(Divider(iCMOSClk) * halfClocks / 2, iPkgMin, kMaxLineClocks);

    SensorHold hold(*this, kRegHold);
    WriteSensorField(kRegLineLength, iPkg);
    hold.Release();
    Log("SetFPSPerc", "clk:%d fps:%2.2f size:%2.2f 1H:%dp value:%d pkg:%d \n", iCMOSClk,
        FrameRate(), MegabytesPerSecond(frame.FrameBytes(), FrameRate()), halfClocks, percent,
        iPkg);
    CalcMaxFPS();
}

float HazelCamera::FrameRate() const {
    return Single(iCMOSClk * 1000.0 * Divider(iCMOSClk) / (FrameLines() * iPkg));
}

void HazelCamera::CalcMaxFPS() {
    // Long exposures leave the figures as they were, so they still tell the rate for shorter ones.
    if (lExposure >= kSlowClockFromUs) {
        return;
    }
    fMaxFPS = FrameRate();
    fMaxDataRate = MegabytesPerSecond(GetGeometry().WireSamples(), fMaxFPS);
    Log("CalcMaxFPS", "calc fps: clk:%d data:%2.1f fps:%2.1f pkg:%d \n", iCMOSClk, fMaxDataRate,
        fMaxFPS, iPkg);
}

bool HazelCamera::SetExp(int64_t us, bool isAuto) {
    StoreExposure(us, isAuto);
    FitClockToExposure();
    return ProgramSensorShutter();
}

void HazelCamera::FitClockToExposure() {
    const bool slow = lExposure >= kSlowClockFromUs;
    // Both sides agree when the clock already fits, so a run of long exposures does not program
    // the line length each time.
    if (slow == (iCMOSClk == kSlowClock.kHz)) {
        return;
    }
    if (slow) {
        Log("SetExp", "exp > 500ms Set slowest speed\n");
        SetCMOSClk(kSlowClock, kRate37MHz);
    } else {
        Log("SetExp", "exp < 500ms recover speed\n");
        ChooseClock();
    }
    ProgramLineLength(iBandwidthPerc);
}

bool HazelCamera::ProgramSensorShutter() {
    const int lineClocks = iPkg / Divider(iCMOSClk);
    const float lineUs = LineTimeUs(lineClocks, iCMOSClk);
    const float extraUs = bHighSpeed ? 2.64F : 3.85F;
    iFrameTimeUs = Trunc(Single(FrameLines() - 1) * lineUs + extraUs);
    // At 74,250 kHz with iPkg 4400 a line lasts 2200 / 74.25 = 29.63 µs. With 1245 frame lines and
    // 10,000 µs the shutter exposes 337 lines, so it starts at 1245 - 337 = 908 and iExpReg is
    // 336.
    const Shutter shutter =
        ShutterWithExtraTime(lExposure, lineUs, extraUs, FrameLines(), iFrameTimeUs);
    iExpReg = shutter.frameLines - shutter.startLine - 1;
    Log("SetExp", "VMAX:0x%x SSH1:0X%x 1h:%dp %2.2fus 1f:%d mode:%d timeus:%d\n",
        shutter.frameLines, shutter.startLine, 2 * lineClocks, lineUs, iFrameTimeUs, bLongExpMode,
        lExposure);

    // The two fields must change together, since a new start line could lie beyond the end of the
    // old, shorter frame.
    SensorHold hold(*this, kRegHold);
    WriteSensorField(kRegFrameLines, shutter.frameLines);
    WriteSensorField(kRegShutterStart, shutter.startLine);
    return hold.Release();
}

void HazelCamera::StartSensor() {
    WriteSensorTable8(kStartTable);
}

void HazelCamera::StopSensor() {
    WriteSensorTable8(kStopTable);
}

int HazelCamera::FramePeriodUs() const {
    const int clockKHz = iCMOSClk;  // once, since a setter may change it meanwhile
    return Trunc(FrameLines() * iPkg * 1000.0 / Divider(clockKHz) / clockKHz);
}

}  // namespace oru

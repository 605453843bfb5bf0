/*
 * Drives the Ebony sensor and the FPGA behind it. A new region is stored, then window and frame
 * size are programmed, and the timing comes last because the frame length follows from the rows.
 * SetExp chooses between two ways to expose: below half a second the sensor's shutter does the
 * work, and from there on the sensor is given one frame time while RunLongExposure holds the
 * exposure open by sleeping.
 */
#include "cameras/poplar/ebony_camera.h"

#include <algorithm>
#include <limits>

#include "cameras/poplar/ebony_registers.h"

namespace oru {

using namespace ebony;

namespace {

constexpr int kBlankLines = 26;
constexpr int kBorder = 8;         // columns and rows that the FPGA drops
constexpr int kShutterMargin = 4;  // lines of a frame that are never exposed
constexpr int64_t kEbonyLongExposureUs = 500'000;

constexpr LinkTiming kLink{.usb3Const = 390'906,
                           .reportsRateBelowUs = std::numeric_limits<int>::max(),
                           .reportsFrameTime = true,
                           .ratePerMillion = true};
constexpr CaptureProfile kCapture{.longFrameWaitMs = 2000,
                                  .longWaitCoversPeriod = true,
                                  .logsBufferStatus = false,
                                  .carriesReloadCount = true};

// It wraps around every 80 steps of the control.
constexpr uint8_t GainCode(int gain) {
    return static_cast<uint8_t>(gain / 10 * 32);
}

}  // namespace

EbonyCamera::EbonyCamera(const ModelInfo& info) : FpgaCamera(info, kLink, kCapture) {}

bool EbonyCamera::InitSensorAndFpga() {
    SleepMs(10);
    WriteSensorTable8(g_regEbonyInit);
    WriteSensorTable8(kAfterInitTable);
    ResetFpga();
    LongExpOff();
    // A failed test ends the start-up before the cooler and the timing are started. The sensor is
    // in standby by then, as kAfterInitTable leaves it.
    if (!TestAndSetUpFpga()) {
        return false;
    }
    StartCooling();
    ReapplyImageControls();
    StartTiming();
    return true;
}

bool EbonyCamera::WriteFieldDownward(RegField field, uint32_t value) {
    // The bus is held for the whole field, so that no other thread's access falls between its
    // bytes. An exposure of 1102 lines is 17632, or 0x0044E0: 0xE0 goes to 0x3E02, then 0x44 to
    // 0x3E01 and 0x00 to 0x3E00.
    const auto bus = LockBus();
    bool written = false;
    for (int offset = field.bytes - 1; offset >= 0; --offset) {
        written = WriteSensorReg8(field.address + offset, FieldByte(field, value, offset));
    }
    return written;
}

void EbonyCamera::ProgramRegion(const Region& region) {
    StoreRegion(region);
    Set16Bit(true);
    CentreWindow();
    Cam_SetResolution();
    ReapplyTiming();
}

void EbonyCamera::Cam_SetResolution() {
    LogWindow();
    WriteFieldDownward(kRegWindowHeight, Rows());
    WriteFieldDownward(kRegWindowWidth, Columns());
    SetFPGAWidth(Columns());
    SetFPGAHeight(Rows());
}

bool EbonyCamera::SetStartPos(int x, int y) {
    StoreStartPos(x, y, iBin == 3 ? 6 : 4, 2);
    Log("SetStartPos", "startPos: (%d, %d)\n", iStartX, iStartY);
    // The sensor's own window moves, so the FPGA's start stays fixed at the border.
    SetFPGAStartX(kBorder);
    SetFPGAStartY(kBorder);
    WriteFieldDownward(kRegWindowX, iStartX);
    WriteFieldDownward(kRegWindowY, iStartY + kBorder);
    return true;
}

bool EbonyCamera::SetGain(int gain, bool isAuto) {
    StoreGain(gain, isAuto);
    WriteSensorReg8(kRegGain, GainCode(iGain));
    WriteSensorReg8(kRegClearedWithGain, 0);
    return true;
}

bool EbonyCamera::SetOffset(int offset) {
    iOffset = offset;
    return WriteFieldDownward(kRegBlackLevel, offset);
}

void EbonyCamera::SwitchLongExpMode(bool on) {
    // The capture thread must not begin an exposure between the flag and the sensor's part.
    const auto bus = LockBus();
    if (on) {
        EnterLongExpMode();
        WriteSensorTable8(kLongExpOnTable);
    } else {
        LeaveLongExpMode();
        WriteSensorTable8(kLongExpOffTable);
    }
}

bool EbonyCamera::SetExp(int64_t us, bool isAuto) {
    StoreExposure(us, isAuto);
    const bool isLong = lExposure >= kEbonyLongExposureUs;
    if (isLong != bLongExpMode) {
        SwitchLongExpMode(isLong);
    }
    CalcMaxFPS();

    // In long mode the sensor's share is one frame time, so the choice below keeps the plain
    // FrameLines().
    const int64_t sensorUs = isLong ? int64_t{iFrameTimeUs} : lExposure.Get();
    const int wantedLines = Trunc(Single(sensorUs) / LineTime());
    // A frame too short for the exposure is stretched to it. At full height a frame has 1106
    // lines: 500 wanted lines fit and stay 500, while 2000 make a frame of 2000 lines, of which
    // 1996 are exposed.
    const int frameLines = sensorUs <= iFrameTimeUs ? FrameLines() : wantedLines;
    const int lines = std::min(wantedLines, frameLines - kShutterMargin);
    iExpReg = frameLines - kShutterMargin;
    LogShutter(frameLines, lines, LineTime());

    // For a long exposure the sensor's own frame and shutter both outlast the FPGA's frame.
    SetFPGAVMAX(frameLines);
    WriteFieldDownward(kRegFrameLines, isLong ? frameLines + 16 : frameLines);
    WriteFieldDownward(kRegExposure, 16 * (isLong ? frameLines + 26 : lines));
    return true;
}

int EbonyCamera::FrameLines() const {
    return Rows() + kBlankLines;
}

void EbonyCamera::ProgramLineLength(int percent) {
    FitLineLength();
    WriteFpgaLineLength();

    Log("SetFPSPerc", "Sensor clk:%d fps:%2.2f  value:%d pkg:%d \n", iCMOSClk,
        Single(iCMOSClk.Get()) * 1000.0F / Single(FrameLines() * iPkg), percent, iPkg);
    // For the log the divider is turned back into a percentage, 0 into 100 and 256 into 50, and
    // counted as 4 MB for each percent.
    const uint32_t divider = fpga::OutputDivider(OutputRate());
    const float realRate = 25600.0F / Single(divider + 256);
    const float megabytes = realRate * 4.0F;
    Log("SetFPSPerc", "FPGA output size:%2.2f, fps:%2.2f , fPercent:%2.2f, usbBandWidthREG:%d \n",
        megabytes, FramesPerSecond(megabytes * 1e6F, GetGeometry()), realRate, divider);
}

float EbonyCamera::GetSensorTempInside() {
    uint8_t low = 0;
    uint8_t high = 0;
    ReadSensorReg8(kRegTemperatureLow, &low);
    ReadSensorReg8(kRegTemperatureHigh, &high);
    Log("GetSensorTempInside", "tL:0x%x tH:0X%x\n", low, high);
    return 0;
}

void EbonyCamera::StartSensor() {
    WriteSensorReg8(kRegStreaming, 1);
    Log("StartSensorStreaming", "FPGA Run!\n");
    ClearFPGABits(fpga::kOutputHeld);
}

void EbonyCamera::StopSensor() {
    // The reverse of StartSensor: the output is held before the sensor enters standby, so that
    // nothing is passed on from a sensor that is stopping.
    SetFPGABits(fpga::kOutputHeld);
    Log("StopSensorStreaming", "FPGA Stop!\n");
    WriteSensorReg8(kRegStreaming, 0);
}

void EbonyCamera::RunLongExposure(LongExposure& exposure) {
    WriteSensorTable8(kBeginExposureTable);
    SetFPGABits(fpga::kSoftTrigger);
    SleepMs(100);
    exposure.LogWait();
    // The sleeps on either side make up 200 ms of the exposure. Below 2 s the exact rest is waited
    // for, 500 ms being 100 + 300 + 100. Longer ones count steps of 200 ms: 2150 ms gives 2250 /
    // 200 - 1 = 10 steps, about 2200 ms in all.
    if (exposure.ms < 2000) {
        exposure.Pause(exposure.ms - 200);
    } else {
        exposure.Steps((exposure.ms + 100) / 200 - 1);  // to the nearest step
    }
    SleepMs(100);
    WriteSensorTable8(kEndExposureTable);
    ClearFPGABits(fpga::kSoftTrigger);
}

}  // namespace oru

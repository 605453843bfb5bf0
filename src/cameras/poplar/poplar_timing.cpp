// Line length, frame time and exposure of the Poplar and Willow sensors.
#include <algorithm>

#include "cameras/poplar/poplar_base.h"
#include "cameras/poplar/poplar_registers.h"

namespace oru {

using namespace poplar;

namespace {

constexpr float kSensorClockHz = 72e6F;
constexpr float kExposureOffsetUs = 13.73F;  // what the sensor exposes beyond its whole lines
constexpr int kLongestFrame = 0xFFFFF;
constexpr uint32_t kShortExposureBlanking = 255;

// The sensor counts 3.6 clocks to each FPGA clock: 852 becomes 3067. The cap of 65534 takes effect
// from 18204 FPGA clocks.
constexpr int SensorLineClocks(int fpgaClocks) {
    return std::min(Trunc(Single(fpgaClocks) * 3.6F), 0xFFFE);
}

// A frame with no line to spare gets the greatest value too.
constexpr uint32_t LongExposureBlanking(int frameLines, int unblankedLines) {
    // A negative difference turns into a huge unsigned number that the cap catches: 1444 - 1466
    // gives 65534, while 3000 - 1466 gives 1534.
    return std::min<uint32_t>(frameLines - unblankedLines, 0xFFFE);
}

}  // namespace

int PoplarBase::FrameLines() const {
    return (Rows() + sensor.frameExtraRows) / sensor.rowsPerLine;
}

float PoplarBase::FrameRateOf(int lines) const {
    // For 1444 lines at 852 FPGA clocks, 72,000,000 / (1444 * 3067) is about 16.26 frames a
    // second.
    return kSensorClockHz / Single(lines * SensorLineClocks(iPkg));
}

void PoplarBase::ProgramLineLength(int percent) {
    const FrameGeometry frame = GetGeometry();
    // Behind a frame buffer the sensor runs at its shortest line. Without one, the line is sized
    // to match the USB frame rate, within iPkgMin and iPkgMax, so InitSensorMode must have set
    // iPkgMin first.
    if (bDDRBuffer) {
        iPkg = iPkgMin;
    } else {
        const float usbFps = UsbFrameRate(iBandwidthPerc * iBandwidthConst, frame);
        const int clocks = LineClocksFor(usbFps, TimedRows() / sensor.rowsPerLine, iCMOSClk);
        iPkg = std::clamp(clocks, iPkgMin, iPkgMax);
    }
    const int sensorClocks = SensorLineClocks(iPkg);
    {
        const SensorHold hold(*this, kRegHold);
        WriteSensorField(kRegLineClocks, sensorClocks);
        WriteSensorField(kRegLineClocksCopy, sensorClocks);
    }
    WriteFpgaLineLength();

    const float fps = LoggedFrameRate();
    Log("SetFPSPerc", "Sensor clk:%d fps:%2.2f size:%2.2f value:%d pkg:%d, SensorPkg:%d \n",
        iCMOSClk, fps, MegabytesPerSecond(frame.FrameBytes(), fps), percent, iPkg, sensorClocks);
    LogOutputRate();
}

void PoplarBase::CalcFrameTime() {
    iFrameTimeUs = Trunc(LineTime() * Single(TimedRows() / sensor.rowsPerLine) + kExposureOffsetUs);
    CalcXferTime();
}

void PoplarBase::CalcMaxFPS() {
    // From 100 ms on, the last figures are left standing.
    if (lExposure >= 100'000) {
        return;
    }
    const FrameGeometry frame = GetGeometry();
    fMaxFPS = MaxSensorFrameRate();
    fMaxDataRate = MegabytesPerSecond(frame.FrameBytes(), fMaxFPS);
    // Without the buffer, the USB rate is already accounted for in iPkg.
    if (bDDRBuffer) {
        const float usbMegabytes = UsbBytesPerUs(iBandwidthPerc * HostBandwidthConst());
        fMaxFPS = std::min(fMaxFPS, FramesPerSecond(usbMegabytes * 1000.0F * 1000.0F, frame));
        fMaxDataRate = std::min(fMaxDataRate, usbMegabytes);
    }
    Log("CalcMaxFPS", "calc fps-clk:%d data:%2.1f fps:%2.1f pkg:%d \n", iCMOSClk, fMaxDataRate,
        fMaxFPS, iPkg);
}

void PoplarBase::FollowLongExpMode() {
    // Both branches act only when the exposure has crossed the threshold, so further calls on the
    // same side leave the FPGA bits alone.
    if (lExposure >= iLongExpThresholdUs && !bLongExpMode) {
        EnterLongExpMode({fpga::kTriggered, fpga::kLongExposure});
    } else if (lExposure < iLongExpThresholdUs && bLongExpMode) {
        SetFPGABits(fpga::kLongExposure, !bUSB3Host);  // on a USB 2 host it stays set
        LeaveLongExpMode({fpga::kTriggered});
    }
}

// An exposure that fits keeps the frame and moves the start: 100 lines in a 1444-line frame start
// at 1344, and one too short for a line still gets one. A longer one stretches the frame: 2000
// lines with a margin of 5 give 2005 lines and start 5. At kLongestFrame the frame stops growing,
// which limits the exposure.
Shutter PoplarBase::ShutterFor(int64_t exposureUs) const {
    const int lines = Trunc((Single(exposureUs) - kExposureOffsetUs) / LineTime());
    if (exposureUs <= iFrameTimeUs) {
        return {FrameLines(), FrameLines() - std::max(lines, 1)};
    }
    return {std::min(lines + sensor.stretchedMargin, kLongestFrame), sensor.stretchedMargin};
}

bool PoplarBase::SetExp(int64_t us, bool isAuto) {
    StoreExposure(us, isAuto);
    // Comes before the shutter is worked out because the blanking below depends on bLongExpMode.
    FollowLongExpMode();
    CalcMaxFPS();

    const Shutter shutter = ShutterFor(SensorExposureUs(sensor.longExposureExtraUs));
    const uint32_t blanking = bLongExpMode
                                  ? LongExposureBlanking(shutter.frameLines, sensor.unblankedLines)
                                  : kShortExposureBlanking;
    iExpReg = shutter.frameLines - shutter.startLine - 1;
    Log("SetExp", "VMAX:0x%x SSH1:0X%x VBLK:0X%x pkg:%d \n", shutter.frameLines, shutter.startLine,
        blanking, iPkg);
    Log("SetExp", "1h:%2.2fus 1f:%d mode:%d timeus:%d\n", LineTime() / Single(sensor.rowsPerLine),
        iFrameTimeUs, bLongExpMode, lExposure);

    SetFPGAVMAX(shutter.frameLines);
    SensorHold hold(*this, kRegHold);
    WriteSensorField(kRegShutterStart, shutter.startLine);
    for (const auto& [field, lead] : kBlankingFields) {
        WriteSensorField(field, blanking - lead);
    }
    // The result is that of the release, not of the single writes.
    return hold.Release();
}

}  // namespace oru

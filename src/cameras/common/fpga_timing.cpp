// From a bandwidth percentage to line length, output rate and frame time.
#include <algorithm>

#include "cameras/common/fpga_camera.h"

namespace oru {

// The line length comes first because the steps after it depend on iPkg. With a clock below
// link.minClock nothing is stored or written.
bool FpgaCamera::SetFPSPerc(int percent, bool isAuto) {
    if (iCMOSClk < link.minClock) {
        return false;
    }
    ProgramLineLength(StoreBandwidth(percent, isAuto));
    CalcFrameTime();
    SetExp(lExposure, bAutoExp);
    CalcMaxFPS();
    return true;
}

void FpgaCamera::SetCMOSClk() {
    if (IsOpen()) {
        Log("SetCMOSClk", "set clk %d M!\n", iCMOSClk);
    }
}

// Passing bAutoFPS back in keeps the stored percentage, apart from its limits. SetFPSPerc can
// return before it reaches the exposure, so the exposure is set here once more.
void FpgaCamera::ReapplyTiming() {
    SetFPSPerc(iBandwidthPerc, bAutoFPS);
    SetExp(lExposure, bAutoExp);
}

int FpgaCamera::StoreBandwidth(int percent, bool isAuto) {
    const int limited = std::clamp(percent, model.iBWMin, model.iBWMax);
    // This has to read the old bAutoFPS before the next line replaces it. Only the change from
    // manual to automatic takes AutoBandwidthPerc(); a later automatic call stores the limited
    // argument.
    iBandwidthPerc = isAuto && !bAutoFPS ? AutoBandwidthPerc() : limited;
    bAutoFPS = isAuto;
    // The result can differ from iBandwidthPerc, and the caller uses it only for the log.
    return limited;
}

void FpgaCamera::ProgramLineLength(int percent) {
    FitLineLength();
    WriteFpgaLineLength();
    LogLineLength(percent, LinePeriodsPerFrame());
}

// With the frame buffer the line is as short as allowed, and the output rate holds back the USB
// side. Without it the sensor itself must not outrun USB, so the line is stretched: 50 frames/s of
// 1000 lines at 20,000 kHz leave 20 us a line, or 400 clocks.
void FpgaCamera::FitLineLength() {
    if (bDDRBuffer) {
        iPkg = iPkgMin;
    } else {
        const int usbRate = iBandwidthPerc * iBandwidthConst;
        const float usbFps = link.ratesFrameBytes ? UsbFrameRateOfFrameBytes(usbRate, GetGeometry())
                                                  : UsbFrameRate(usbRate, GetGeometry());
        const int clocks = LineClocksFor(usbFps, PacedLines(), iCMOSClk);
        if (link.logsUnlimitedLine) {
            Log("SetFPSPerc", "pkg:%d \n", clocks);
        }
        // A very low USB rate asks for lines beyond the limit and ends at 65535 clocks, so the
        // frame rate cannot fall any further.
        iPkg = std::clamp(clocks, iPkgMin, kMaxLineClocks);
    }
}

void FpgaCamera::WriteFpgaLineLength() {
    SetFPGAPkg(iPkg);
    if (model.hasFrameBuffer) {
        SetFPGABandWidth(OutputRate());
    }
}

void FpgaCamera::LogLineLength(int percent, int linePeriods) const {
    const float fps = Single(iCMOSClk.Get()) * 1000.0F / Single(linePeriods * iPkg);
    Log("SetFPSPerc", "Sensor clk:%d fps:%2.2f size:%2.2f value:%d pkg:%d \n", iCMOSClk, fps,
        MegabytesPerSecond(GetGeometry().FrameBytes(), fps, link.logsPerMillion), percent, iPkg);
    LogOutputRate();
}

// A percentage of 80 with a bandwidth constant of 400,000 gives 80. Without the buffer the rate is
// fixed at 100.
float FpgaCamera::OutputRate() const {
    return bDDRBuffer ? Single(iBandwidthPerc * HostBandwidthConst()) / kOutputRateUnit : 100.0F;
}

void FpgaCamera::LogOutputRate() const {
    if (!bDDRBuffer) {
        return;
    }
    // In megabytes of a million bytes, each unit of the output rate is 4 MB/s.
    const float megabytes =
        link.logsOutputInFours
            ? OutputRate() * (kOutputRateUnit * 10.0F / 1'000'000.0F)
            : Megabytes(OutputRate() * kOutputRateUnit * 10.0F, link.logsPerMillion);
    Log("SetFPSPerc", link.outputRateText, megabytes,
        FramesPerSecond(BytesOf(megabytes, link.logsPerMillion), GetGeometry()), OutputRate());
}

void FpgaCamera::CalcTimesFor(int lines) {
    iFrameTimeUs = Trunc(LineTime() * Single(lines));
    CalcXferTime();
}

// Bytes per microsecond equal megabytes per second, so 3,200,000 bytes at 320 MB/s take 10,000 us.
// Without the buffer there is no separate transfer to count, and the time is 0.
void FpgaCamera::CalcXferTime() {
    const float bytesPerUs =
        UsbBytesPerUs(iBandwidthPerc * HostBandwidthConst(), link.ratePerMillion);
    iXferTimeUs = bDDRBuffer ? Trunc(Single(GetGeometry().FrameBytes()) / bytesPerUs) : 0;
}

float FpgaCamera::SensorFrameRate() const {
    return Single(iCMOSClk * 1000.0 / (iPkg * LinePeriodsPerFrame()));
}

void FpgaCamera::CalcMaxFPS() {
    // For exposures this long the previous fMaxFPS and fMaxDataRate are left standing.
    if (lExposure >= link.reportsRateBelowUs) {
        return;
    }
    if (bDDRBuffer) {
        const FrameGeometry frame = GetGeometry();
        const float usbMegabytes =
            UsbBytesPerUs(iBandwidthPerc * HostBandwidthConst(), link.ratePerMillion);
        const float sensorFps = SensorFrameRate();
        // Sensor and USB run independently around the buffer, so the slower of the two sets both
        // the frame rate and the data rate.
        fMaxFPS =
            std::min(sensorFps, FramesPerSecond(BytesOf(usbMegabytes, link.ratePerMillion), frame));
        fMaxDataRate = std::min(
            MegabytesPerSecond(frame.FrameBytes(), sensorFps, link.ratePerMillion), usbMegabytes);
    } else {
        fMaxFPS = UnbufferedFrameRate();
        fMaxDataRate = MegabytesPerSecond(ReportedFrameBytes(), fMaxFPS, link.ratePerMillion);
    }
    if (link.reportsFrameTime) {
        Log("CalcMaxFPS", "calc fps: clk:%d data:%2.1f fps:%2.1f framelen:%dms  pkg:%d \n",
            iCMOSClk, fMaxDataRate, fMaxFPS, iFrameTimeUs / 1000, iPkg);
    } else {
        Log("CalcMaxFPS", "calc fps: clk:%d data:%2.1f fps:%2.1f pkg:%d \n", iCMOSClk, fMaxDataRate,
            fMaxFPS, iPkg);
    }
}

}  // namespace oru

#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>

#include "cameras/common/capture_loop.h"
#include "cameras/common/timing.h"
#include "core/camera_base.h"

namespace oru {

constexpr int kFixedClockKHz = 20000;       // of most sensors that have a single clock
constexpr int kLongExposureUs = 1'000'000;  // where long-exposure mode begins on most cameras

constexpr int kUnityGain = 128;                             // of an FPGA channel
constexpr uint32_t kUnityGains = kUnityGain * 0x01010101U;  // of all four

// The FPGA's channel gain for a white-balance setting.
constexpr int ChannelGain(int setting) {
    return setting * 256 / 100;
}

// How a sensor's frames are fitted to the USB link.
struct LinkTiming {
    int minClock = kFixedClockKHz;  // kHz; below it the clock has not been set up
    // The bandwidth constants, in tens of bytes per second for each percent.
    int usb3Const = 0;
    int usb2Const = 43272;
    int usb3AutoPerc = 100;  // where an automatic bandwidth starts on a USB 3 host
    bool logsUnlimitedLine = false;
    // Whether the frame rate that a bandwidth allows is worked out by UsbFrameRateOfFrameBytes.
    bool ratesFrameBytes = false;
    int reportsRateBelowUs = 100'000;  // CalcMaxFPS skips longer exposures
    bool reportsFrameTime = false;     // in the line that CalcMaxFPS logs
    // Megabytes of a million bytes at once (see Megabytes): in the link's rate, the transfer time
    // and the rates that CalcMaxFPS works out, and in the sizes of the bandwidth's log lines.
    bool ratePerMillion = false;
    bool logsPerMillion = false;
    // Whether the output rate's log gives it as four megabytes a unit, rather than working it out.
    bool logsOutputInFours = false;
    const char* outputRateText = "FPGA output size:%2.2f, fps:%2.2f , fPercent:%2.2f \n";
};

// What the cameras with an FPGA have in common. A sensor's class derives from it, uses the steps
// that suit the sensor and replaces those that do not.
class FpgaCamera : public virtual CCameraBase, protected CaptureHooks {
public:
    bool InitCamera() final;
    bool SetHardwareBin(bool /*on*/) override { return true; }
    bool SetDDRBuffer(bool on) override;
    // Stores the percentage, then ProgramLineLength, CalcFrameTime, SetExp and CalcMaxFPS.
    bool SetFPSPerc(int percent, bool isAuto) override;
    // Red and blue through the FPGA's first and last channel gain.
    bool SetWB(int red, int blue, bool isAuto) override;

protected:
    FpgaCamera(const ModelInfo& info, const LinkTiming& linkTiming, const CaptureProfile& profile);

    // --- Start-up (fpga_camera.cpp)

    // All of InitCamera once the device is known to be open and the FPGA's version has been read.
    virtual bool InitSensorAndFpga() = 0;
    // Holds the FPGA's run bit low for this long.
    void ResetFpga(int ms = 20);
    // Tests the frame buffer, if there is one. Unless that fails, the FPGA then times the sensor
    // and holds its output, which is 8 bits of a full-depth input.
    bool TestAndSetUpFpga();
    void WriteUnityChannelGains();
    // Gamma, white balance and offset from the fields, and the start of an automatic bandwidth.
    void ReapplyImageControls();
    // Line length, gain and exposure, from the fields.
    void StartTiming();

    // --- Window and readout mode (fpga_readout.cpp)

    // An image that the sensor bins has an even number of rows and a multiple of 8 columns.
    bool AcceptsRegion(const Region& region) const override;
    // Aligns, stores and logs the start of a window whose columns the FPGA cuts from whole lines.
    void StoreCroppedStartPos(int x, int y);
    // For a sensor without a hold register: keeps a running capture from a half-changed window.
    void WriteWithOutputHeld(RegField field, int value);
    // The frame's height and then its width: each inside a latch of its own, or without any.
    void WriteFpgaSize();
    void WriteFpgaSizeBytes();
    void LogWindow() const;

    // The format register in one write: the depth that the sensor sends, and b16Bit.
    void WriteFpgaFormat(bool fullDepthInput);
    // The same, after which the bandwidth constant is the host's.
    void Set16Bit(bool fullDepthInput);
    bool IsHighSpeedReadout() const { return bHighSpeed && !b16Bit && !IsHardwareBinActive(); }

    // These serve SetHardwareBin and SetHighSpeedMode. They only store the flag where it cannot
    // change the readout, and otherwise stop the capture.

    // `selectMode` runs before the region is programmed again.
    bool SwitchHardwareBin(bool on, const std::function<void()>& selectMode = {});
    bool SwitchHighSpeed(bool on, const std::function<void()>& reprogram);
    // Programs the region, the offset and the start position again.
    bool SwitchHighSpeedWithOffset(bool on);

    // --- White balance, gain and offset (fpga_setters.cpp)

    // SetGain of a sensor that takes tenths of a decibel as they are.
    bool SetPlainGain(int gain, bool isAuto, uint16_t holdRegister, RegField field);
    // SetOffset that sends the high byte and then the low byte, to two registers.
    bool SetTwoByteOffset(int offset, uint16_t lowRegister);

    // --- Exposure (fpga_exposure.cpp)

    // Each changes the bits one by one in the order given, and sets bLongExpMode.
    void EnterLongExpMode(std::initializer_list<FpgaBits> bits = {fpga::kLongExposure,
                                                                  fpga::kTriggered});
    void LeaveLongExpMode(std::initializer_list<FpgaBits> bits = {fpga::kTriggered,
                                                                  fpga::kLongExposure});
    // The opening of SetExp: stores the exposure, and follows it into or out of long-exposure mode.
    void BeginSetExp(int64_t us, bool isAuto);
    // Sensors with trigger modes take no new exposure then.
    bool IsTriggerCaptureRunning() const;
    // For a frame buffer that times the exposure itself: lExposure and ten lines.
    void WriteFpgaExposure();
    // Tells the FPGA whether the exposure outlasts a frame, and returns the exposure to program
    // into the sensor: one frame time where the FPGA times the rest.
    int64_t ApplyExposureMode();
    // lExposure; but where a frame buffer times a long exposure, a frame time and `extraUs`.
    int64_t SensorExposureUs(int extraUs = 0) const;
    void LogShutter(int frameLines, int startLine, float lineUs) const;

    // --- Timing (fpga_timing.cpp)

    // The length of a frame whose exposure fits into it.
    virtual int FrameLines() const = 0;
    // The line periods that such a frame takes, as the reported frame rates count them.
    virtual int LinePeriodsPerFrame() const { return FrameLines(); }
    // The lines among which the time that the link needs for a frame is divided.
    virtual int PacedLines() const { return FrameLines(); }
    // What the sensor could deliver if the link kept up.
    virtual float SensorFrameRate() const;
    // iFrameTimeUs and iXferTimeUs.
    virtual void CalcFrameTime() { CalcTimesFor(FrameLines() - 1); }
    // Fits iPkg to the bandwidth, or lets the frame buffer pace the output. `percent` is only
    // logged.
    virtual void ProgramLineLength(int percent);
    virtual void CalcMaxFPS();
    // The frame rate and the bytes of a frame as CalcMaxFPS counts them without a frame buffer.
    virtual float UnbufferedFrameRate() const { return Single(1e6 / iFrameTimeUs); }
    virtual size_t ReportedFrameBytes() const { return GetGeometry().FrameBytes(); }

    // Of a sensor with a single clock: there is nothing to program, so it only logs the clock.
    void SetCMOSClk();
    // Line length and exposure, from the fields.
    void ReapplyTiming();

    // The steps of ProgramLineLength, for a sensor that is told the line length as well.
    void FitLineLength();
    void WriteFpgaLineLength();
    void LogLineLength(int percent, int linePeriods) const;

    // Stores iBandwidthPerc and bAutoFPS, and returns the percentage as asked for but limited.
    int StoreBandwidth(int percent, bool isAuto);
    int HostBandwidthConst() const { return bUSB3Host ? link.usb3Const : link.usb2Const; }
    float LineTime() const { return LineTimeUs(iPkg, iCMOSClk); }
    // For SetFPGABandWidth: 100 unless the frame buffer is in use.
    float OutputRate() const;
    void LogOutputRate() const;
    // The frame time of so many lines, and then the transfer time.
    void CalcTimesFor(int lines);
    void CalcXferTime();

    // --- Capture (fpga_capture.cpp)

    void WorkingFunc(const RunFlag& run) override;
    // The sensor's own steps after the request that starts the stream, and around the one that
    // stops it. They include the FPGA's output hold.
    virtual void StartSensor() = 0;
    virtual void StopSensor() = 0;
    void PrepareStream() override;
    void StartStream() override;
    void StopStream() override;
    int FramePeriodUs() const override;
    void RequestReload() override;
    // The middle of a long exposure, in which the sensor idles: all of it but 400 ms.
    void IdleDuring(LongExposure& exposure);
    // The last step of such an exposure, after which the camera sends the frame.
    void EndIdleExposure();
    bool IdlesFpga() const { return bDDRBuffer || bUSB3Host; }

    const LinkTiming link;
    CaptureProfile captureProfile;  // changed only while no capture runs
    int iPkgMin;                    // the shortest line of the readout mode
    int iBandwidthConst;            // that of a USB 3 host until the model learns better

private:
    static constexpr int kUsb2AutoPerc = 80;

    bool SensorCanBin(int bin) const { return model.sensorBins.at(bin - 1) > 1; }
    int AutoBandwidthPerc() const { return bUSB3Host ? link.usb3AutoPerc : kUsb2AutoPerc; }
};

}  // namespace oru

// The Elm sensor: 1280 x 960, with its own clock multiplier. elm_fx2_camera.h and elm_fx3_camera.h
// put it behind the two USB controllers.
#pragma once

#include <limits>

#include "cameras/elm/direct_camera.h"

namespace oru {

// What depends on the controller and is only a number or a text.
struct ElmTraits {
    int longExposureLines;  // in the exposure register while the host times the exposure
    // Thermometer readings outside this range are ignored.
    float minCelsius = std::numeric_limits<float>::lowest();
    float maxCelsius = std::numeric_limits<float>::max();
    const char* bandwidthText;
};

class ElmCamera : public virtual DirectCamera {
public:
    // elm_camera.cpp
    bool SetStartPos(int x, int y) override;
    bool SetGain(int gain, bool isAuto) override;
    bool SetOffset(int offset) override;
    bool SetWB(int red, int blue, bool isAuto) override;
    float GetSensorTempInside() override;

    // elm_timing.cpp
    bool SetHighSpeedMode(bool on) override;
    bool SetFPSPerc(int percent, bool isAuto) override;
    bool SetExp(int64_t us, bool isAuto) override;

protected:
    static constexpr int kBlankLines = 26;
    static constexpr int kMinLineClocks = 1390;
    // From this exposure on the sensor runs on the slow clock, and its line length stays.
    static constexpr int64_t kSlowFromUs = 100'000;
    static constexpr int kDirectClockMHz = 24;

    explicit ElmCamera(const ElmTraits& controllerTraits) : traits(controllerTraits) {}

    // --- What the controller decides

    // Sets the clock for a short exposure, and line length and exposure to suit it.
    virtual void ChooseClock() = 0;
    // Writes the clock multiplier, and returns the pixel clock that results.
    virtual int ProgramPll(int mhz) = 0;
    // The sensor has gone over to its input clock, or is about to multiply it again.
    virtual void SelectInputClock(bool /*direct*/) {}
    // The percentage that an automatic bandwidth starts from.
    virtual int AutoBandwidthPerc() const = 0;
    // What 100 % of the bandwidth is, in MB/s.
    virtual int RefreshDataRate() = 0;

    // --- elm_camera.cpp

    // The start-up tables, then the controls that do not depend on the clock.
    void InitSensor(std::span<const RegTableRow> controllerTable);
    void WriteFrameLines();

    void PrepareStream() override;
    void StopStream() override;
    void RunLongExposure(LongExposure& exposure) override;
    void AfterLongFrame(const LongExposure& exposure) override;

    // --- elm_timing.cpp

    bool SetCMOSClk(int mhz);
    bool IsSlowExposure() const { return lExposure >= kSlowFromUs; }
    int FrameClocks(int lineClocks) const;
    int FramePeriodUs() const override;
    void LeaveLongExpModeIfShort() override;

private:
    bool WriteRedAndBlue();
    void UseDirectClock();
    void UseMultipliedClock(int mhz);
    int64_t ExposureLines(int mhz) const;
    int LongFrameMs(int mhz) const;

    void WriteExposureLines();

    const ElmTraits& traits;
};

}  // namespace oru

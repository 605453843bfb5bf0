// The Balsa sensor: 728 x 512, colour, started through commands that it acknowledges.
#pragma once

#include "cameras/elm/fx2_camera.h"

namespace oru {

class BalsaCamera : public Fx2Camera {
public:
    bool InitCamera() override;
    bool SetStartPos(int x, int y) override;
    bool SetOffset(int offset) override;
    bool SetFPSPerc(int percent, bool isAuto) override;
    bool SetWB(int red, int blue, bool isAuto) override;
    // During a capture these two only store the value, and the camera's threads write it.
    bool SetGain(int gain, bool isAuto) override;
    bool SetExp(int64_t us, bool isAuto) override;

protected:
    explicit BalsaCamera(const Fx2Edition& edition);

private:
    // balsa_camera.cpp
    void WriteInitTable();
    int SensorCommand(uint16_t command);
    int SensorStartup();

    bool AcceptsRegion(const Region& region) const override { return FillsWholePackets(region); }
    void ProgramRegion(const Region& region) override;
    void Cam_SetResolution();
    void WriteWindowStart();
    void WriteWindowEnd();

    bool SetGain();
    bool WriteRedAndBlue(const char* logName);

    int FrameClocks() const;
    int64_t ExposureLines() const;
    bool SetExp();
    void FitClockToExposure();
    void LeaveLongExpModeIfShort() override;

    // balsa_capture.cpp
    void WorkingFunc(const RunFlag& run) override;
    void SetGainExpFunc(const RunFlag& run) override;
    void WriteChangedControls();
    void PrepareStream() override;
    void StartStream() override;
    int FramePeriodUs() const override { return FrameClocks() / iCMOSClk; }
    int FirstWaitMs(int64_t exposureUs, int periodUs) const override;
    void RunLongExposure(LongExposure& exposure) override;
    void AfterLongFrame(const LongExposure& exposure) override;
    void OnShortFrame(HeadWordStream& stream) override;
    void OnBadHead(HeadWordStream& stream) override;

    static const HeadWordProfile kCapture;
    static constexpr int kBlankLines = 29;
    static constexpr int kExposureLagClocks = 29;
    static constexpr int kLongExposureLines = 12287;
    static constexpr int64_t kSlowFromUs = 600'000;

    // csControl. What the sensor was last given, and the line length before the slow clock's.
    int iLastGain = -1;
    int64_t lLastExp = 0;
    int usSavedPkg = 0;
};

}  // namespace oru

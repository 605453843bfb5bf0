// The Beech (752 x 480) and Alder (640 x 480) sensors. They have no colour gains, so white is
// balanced in the debayer.
#pragma once

#include <vector>

#include "cameras/elm/fx2_camera.h"

namespace oru {

struct BeechEdition {
    ModelInfo info;
    Fx2Controller controller{};
    int minBlankClocks = 0;
    std::span<const RegTableRow> extraInitTable{};
};

class BeechCamera : public Fx2Camera {
public:
    bool InitCamera() override;
    bool SetStartPos(int x, int y) override;
    bool SetGain(int gain, bool isAuto) override;
    bool SetWB(int red, int blue, bool isAuto) override;
    bool SetExp(int64_t us, bool isAuto) override;

protected:
    explicit BeechCamera(const BeechEdition& record);

private:
    bool AcceptsRegion(const Region& /*region*/) const override { return true; }
    void ProgramRegion(const Region& region) override;
    void Cam_SetResolution();
    void ReleaseSensor();

    int LineClocks() const;
    int ExposureLines() const;
    void LeaveLongExpModeIfShort() override;

    void PrepareStream() override;
    void StopStream() override;
    int FramePeriodUs() const override { return iFrameTimeUs; }
    int FirstWaitMs(int64_t exposureUs, int periodUs) const override;
    void RunLongExposure(LongExposure& exposure) override;
    void AfterLongFrame(const LongExposure& exposure) override;
    void OnGoodFrame(HeadWordStream& stream) override;
    void OnShortFrame(HeadWordStream& stream) override;
    void OnBadHead(HeadWordStream& stream) override;

    void StartFrameAE(std::span<const uint8_t> frame);
    void AutoExpFunc();
    void AutoWBFrame();

    const BeechEdition& edition;
    int iLastGainStep = 0;  // csControl
    int iAEPassCount = 0;   // the capture thread's

    // One step of automatic exposure and white balance, on a copy that is the thread's while it
    // runs.
    std::vector<uint8_t> autoFrame;
    ThreadCtrl thrFrameAE;
};

}  // namespace oru

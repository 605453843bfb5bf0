// The Ginkgo sensor: 1280 x 1024, mono, with a black-level loop that is run after every change of
// gain and then frozen.
#pragma once

#include "cameras/elm/fx2_camera.h"

namespace oru {

class GinkgoCamera : public Fx2Camera {
public:
    bool InitCamera() override;
    bool SetStartPos(int x, int y) override;
    bool SetGain(int gain, bool isAuto) override;
    bool SetHighSpeedMode(bool on) override;
    // The bandwidth is 1 or 2, and selects the clock.
    bool SetFPSPerc(int value, bool isAuto) override;
    bool SetWB(int red, int blue, bool isAuto) override;
    bool SetExp(int64_t us, bool isAuto) override;

protected:
    explicit GinkgoCamera(const Fx2Edition& edition);

private:
    struct BlackLevels {
        int8_t ee, oo, eo, oe;
    };

    bool AcceptsRegion(const Region& /*region*/) const override { return true; }
    void ProgramRegion(const Region& region) override;
    void Cam_SetResolution();
    void WriteStartPos();
    void Set16Bit();
    void ReleaseSensor();

    int RowClocks() const;
    int ExposureRows() const;
    void CalcExposure();
    void LeaveLongExpModeIfShort() override;

    void StartAutoBL();
    void SetBL(BlackLevels levels);
    BlackLevels StoredBlackLevels() const;
    int8_t GetBLOffset(uint16_t reg, int8_t stored, const char* name);
    void CalibrateBlackLevel(int frameMs);

    void SetGainExpFunc(const RunFlag& run) override;
    void PrepareStream() override;
    int FramePeriodUs() const override { return iFrameTimeUs; }
    int FirstWaitMs(int64_t exposureUs, int periodUs) const override;
    void RunLongExposure(LongExposure& exposure) override;
    void AfterLongFrame(const LongExposure& exposure) override;
    void OnGoodFrame(HeadWordStream& stream) override;
    void OnShortFrame(HeadWordStream& stream) override;
    void OnBadHead(HeadWordStream& stream) override;

    Shared<bool> bBLCalPending;  // the sensor's loop runs, and its result is still to be frozen
    int iBLSettleMs = 0;         // csControl; how long it has run
};

}  // namespace oru

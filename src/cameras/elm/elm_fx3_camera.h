// The Elm sensor behind an FX3 controller, which puts head and tail marks on its frames.
#pragma once

#include "cameras/elm/elm_camera.h"

namespace oru {

class ElmFx3Camera : public ElmCamera {
public:
    bool InitCamera() override;
    bool SetOverclock(int percent) override;

protected:
    explicit ElmFx3Camera(const PlainEdition& edition);

private:
    void ProgramRegion(const Region& region) override;

    void ChooseClock() override;
    int ProgramPll(int mhz) override;
    int AutoBandwidthPerc() const override { return bUSB3Host ? 100 : 86; }
    int RefreshDataRate() override;
    void CalcMaxFPS();

    void WorkingFunc(const RunFlag& run) override;
    void StartStream() override;
    void RestartStream() override;
    void BeginPass() override;
    int ShortFrameWaitMs(int periodUs) const override { return periodUs / 1000 + 100; }
    void OnPersistentDrops() override;

    int iUSBDataRate = 91;  // MB/s
};

}  // namespace oru

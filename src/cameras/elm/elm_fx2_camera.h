// The Elm sensor behind an FX2 controller.
#pragma once

#include "cameras/elm/elm_camera.h"
#include "cameras/elm/fx2_camera.h"

namespace oru {

class ElmFx2Camera : public ElmCamera, public Fx2Camera {
public:
    bool InitCamera() override;

protected:
    explicit ElmFx2Camera(const Fx2Edition& edition);

private:
    // The region's size has to suit the USB transfers as well as the sensor, so a size the sensor
    // could deliver may still be refused.
    bool AcceptsRegion(const Region& region) const override { return FillsWholePackets(region); }
    void ProgramRegion(const Region& region) override;

    void ChooseClock() override;
    int ProgramPll(int mhz) override;
    void SelectInputClock(bool direct) override;
    // SetFPSPerc takes this when it goes from manual to automatic. With the 42 MB/s below, 80
    // percent leaves 33.6 MB/s for frames.
    int AutoBandwidthPerc() const override { return 80; }
    int RefreshDataRate() override { return 42; }

    void StartStream() override;
    // Chosen over Fx2Camera's version, which does no more than call StopSensorStreaming.
    void StopStream() override { ElmCamera::StopStream(); }
    int FirstWaitMs(int64_t exposureUs, int periodUs) const override;
    void OnShortFrame(HeadWordStream& stream) override;
    void OnBadHead(HeadWordStream& stream) override { Recover(stream); }
    void Recover(HeadWordStream& stream);
    void AdaptBandwidth(HeadWordStream& stream);
};

}  // namespace oru

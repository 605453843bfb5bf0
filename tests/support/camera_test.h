// A fixture for tests that drive a simulated camera through the exported functions. When a call
// made by one of its helpers fails, the test fails and ends there.
#pragma once

#include <oru/oru.h>

#include "support/image.h"
#include "support/sim_test.h"

namespace oru::test {

class CameraTest : public SimTest {
protected:
    // Plugs a camera in, opens it and initialises it. The helpers then act on it, through `camera`
    // and `id`.
    void Open(const sim::Options& options);
    void Open(uint16_t productId) { Open({.productId = productId}); }
    // The last two steps alone, for a `camera` that is plugged in and not open.
    void Connect();
    void Init();
    void Close();

    ORUCameraProperty Property() const;
    void Set(ORUControlID control, int32_t value, bool automatic = false);
    int32_t Get(ORUControlID control) const;
    void SetRegion(int width, int height, int bin = 1, ORUImgType type = ORU_PIX_8BIT);
    void SetStartPos(int x, int y);

    // Returns once the camera streams and reads are queued, so a trigger would be seen.
    void StartVideo();
    void StopVideo();
    // The next frame of the video. If none runs, it is started and left running.
    Image VideoFrame();
    int DroppedFrames() const;
    // Cuts frames of the running video short, and waits for the recovery from each.
    void LoseFrames(int count);

    Image SingleExposure();
    // Waits for the running exposure to end.
    ORUExpStatus ExposureResult() const;

    // A buffer for the current region and image type.
    Image BlankImage() const;

    // Closes every camera, and makes the library forget them.
    ~CameraTest() override;

    int32_t id = -1;
};

}  // namespace oru::test

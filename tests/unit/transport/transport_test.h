#pragma once

#include "support/sim_test.h"
#include "transport/camera_fx3.h"

namespace oru::test {

// The transport alone, open on a simulated camera.
class TransportTest : public SimTest {
protected:
    TransportTest() { Open({}); }

    // Replaces the camera.
    void Open(sim::Options options) {
        fx3.CloseDevice();
        sim::UnplugAll();
        options.productId = pid::kPineMono;
        Plug(options);
        EXPECT_TRUE(fx3.OpenDevice(ListUsbDevices(kDefaultInterfaceClass).at(0)));
    }

    CCameraFX3 fx3;
};

}  // namespace oru::test

// The checks that the Yew, Redwood, Magnolia, Chestnut and Oak tests fill with their own tables.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "support/camera_test.h"

namespace oru::test {

class ModeTableTest : public CameraTest {
protected:
    struct SensorRegisters {
        int mode;  // one that tells the mode tables apart
        int windowY;
        int windowHeight;
        int shutter;
    };

    // A region of 320 x 240 at (101, 107), all binned, exposed for 1 ms.
    struct ModeCase {
        struct {
            int bin;
            bool hardwareBin = false;
            bool highSpeed = false;
            ORUImgType type = ORU_PIX_8BIT;
        } given;
        // The mode register, FPGA format, start X, start Y and width, sensor window Y and height,
        // line clocks, frame lines and shutter.
        std::vector<uint32_t> registers;
    };

    // The whole sensor.
    struct TimingCase {
        struct {
            uint16_t productId;
            bool usb3;
            int bandwidth;
            int exposureUs;
            ORUImgType type = ORU_PIX_8BIT;
        } given;
        // Line clocks, output divider, frame lines, shutter, and the long-exposure bits.
        std::vector<uint32_t> registers;
    };

    struct ValueCase {
        int value;
        std::string trace;
    };

    explicit ModeTableTest(SensorRegisters sensorRegisters) : regs(sensorRegisters) {}

    // The switches come last, so that they have to carry the region and its place over.
    void CheckModes(std::initializer_list<ModeCase> cases) {
        for (const auto& [given, registers] : cases) {
            SCOPED_TRACE(testing::Message() << "bin " << given.bin << ", hardware "
                                            << given.hardwareBin << ", fast " << given.highSpeed);
            Set(ORU_CTL_HARDWAREBIN, 0);
            Set(ORU_CTL_EXPOSURE, 1000);
            SetRegion(320, 240, given.bin, given.type);
            SetStartPos(101, 107);
            Set(ORU_CTL_HIGHSPEEDMODE, given.highSpeed);
            Set(ORU_CTL_HARDWAREBIN, given.hardwareBin);
            const std::vector<uint32_t> actual{Sensor(regs.mode),
                                               Fpga(10),
                                               Fpga(2, 2),
                                               Fpga(6, 2),
                                               Fpga(4, 2),
                                               Sensor(regs.windowY, 2),
                                               Sensor(regs.windowHeight, 2),
                                               Fpga(19, 2),
                                               Fpga(16, 3),
                                               Sensor(regs.shutter, 2)};
            EXPECT_EQ(actual, registers);
            const Image image = SingleExposure();
            const bool binnedInSoftware = Fpga(4, 2) != 320;
            EXPECT_TRUE(binnedInSoftware || PatternFrameOf(image));
        }
    }

    void CheckTiming(std::initializer_list<TimingCase> cases) {
        for (const auto& [given, registers] : cases) {
            SCOPED_TRACE(testing::Message() << "case of " << given.exposureUs << " us");
            Open({.productId = given.productId, .usb3 = given.usb3});
            SetRegion(Property().iMaxWidth, Property().iMaxHeight, 1, given.type);
            Set(ORU_CTL_BANDWIDTH, given.bandwidth);
            Set(ORU_CTL_EXPOSURE, given.exposureUs);
            const std::vector<uint32_t> actual{Fpga(19, 2), Fpga(36, 2), Fpga(16, 3),
                                               Sensor(regs.shutter, 2), Fpga(0) >> 6};
            EXPECT_EQ(actual, registers);
            EXPECT_EQ(Get(ORU_CTL_EXPOSURE), given.exposureUs);
            Close();
            camera.Unplug();
        }
    }

    void CheckControl(ORUControlID control, std::initializer_list<ValueCase> cases) {
        for (const ValueCase& each : cases) {
            EXPECT_EQ(Trace([&] { Set(control, each.value); }), each.trace) << each.value;
        }
    }

    // From the capture thread's first request to its last. On a cooled camera FPGA register 25
    // shows the fan's bit too.
    std::string ExposureTrace(int exposureUs) {
        SetRegion(64, 32);
        Set(ORU_CTL_EXPOSURE, exposureUs);
        return CaptureTrace([&] { EXPECT_TRUE(PatternFrameOf(SingleExposure())); });
    }

    // What a change of size alone sends before the line length.
    std::string WindowTrace(int width, int height, int bin = 1) {
        SetRegion(64, 32, bin);
        const std::string trace = Trace([&] { SetRegion(width, height, bin); });
        return trace.substr(0, trace.find("F1=01 F19="));
    }

    std::string InitTrace(uint16_t productId) {
        Plug(productId);
        Connect();
        return Trace([&] { Init(); });
    }

private:
    const SensorRegisters regs;
};

}  // namespace oru::test

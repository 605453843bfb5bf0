/*
 * Tests automatic exposure, gain and white balance at three levels: single steps on a camera that
 * just stores its settings, the measuring and balancing functions alone, and the whole loop on a
 * simulated camera. A step takes its starting point from the camera's public fields and leaves its
 * result there, so each row sets them afresh. The loop test instead polls video frames until
 * brightness and colour have settled together.
 */
#include "core/auto_steps.h"
#include "support/camera_test.h"
#include "unit/core/bare_camera.h"

namespace oru::test {
namespace {

// Its setters do nothing but store.
class StoringCamera : public BareCamera<CCameraBase> {
public:
    // Automatic gain stops at 300, not at the 600 of the gain range: the row that starts at 298
    // ends at 300.
    StoringCamera() : BareCamera({.bColor = true, .gain = {0, 600, 200}, .iAutoGainMax = 300}) {}

    bool SetGain(int gain, bool) override {
        iGain = gain;
        return true;
    }
    bool SetExp(int64_t us, bool) override {
        lExposure = us;
        return true;
    }
};

using AutoStepTest = SimTest;

TEST_F(AutoStepTest, MovesExposureAndGainTowardTheTarget) {
    // Where a dark frame lengthens the exposure, it does so by half the shortfall from 100, in
    // percent, up to 30 s: a mean of 50 gives 25% and 70 gives 15%. With 2 lines, the 12.5% due at
    // 75 would be a quarter of a line, so the exposure stays and only the gain moves.
    const struct {
        bool autoExp, autoGain;
        int mean, expReg, exposure, gain;
        int nextExposure, nextGain;
    } cases[] = {
        {true, true, 85, 10, 10'000, 200, 10'000, 200},  // the band's edges
        {true, true, 115, 10, 10'000, 200, 10'000, 200},
        {true, true, 50, 10, 10'000, 200, 12'500, 206},
        {true, true, 75, 2, 10'000, 200, 10'000, 206},  // too few lines for so small a step
        {true, true, 70, 2, 10'000, 200, 11'500, 206},
        {true, false, 60, 1, 10'000, 200, 10'000, 200},
        {true, true, 50, 10, 200'000, 200, 200'000, 218},  // long frames spend the gain first
        {true, true, 50, 10, 200'000, 298, 250'000, 300},
        {true, false, 50, 10, 29'000'000, 200, 30'000'000, 200},
        {false, true, 50, 10, 10'000, 200, 10'000, 212},
        {true, true, 200, 10, 200'000, 200, 150'000, 200},
        {true, true, 200, 10, 10'000, 4, 7500, 1},
        {true, true, 200, 2, 10'000, 200, 7500, 188},
        {false, true, 200, 10, 10'000, 200, 10'000, 194},
    };
    // The constructor of the next object opens the first simulated camera, so one must be plugged
    // in by then.
    Plug(pid::kPineMono);
    StoringCamera bare;
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        bare.bAutoExp = c.autoExp;
        bare.bAutoGain = c.autoGain;
        bare.iExpReg = c.expReg;
        bare.lExposure = c.exposure;
        bare.iGain = c.gain;
        // A uniform frame measures one above its fill byte, as the 41 for a fill of 40 shows in
        // the next test, hence the - 1.
        bare.AutoExpGain(std::vector<uint8_t>(bare.GetGeometry().FrameBytes(), c.mean - 1));
        EXPECT_EQ(bare.lExposure, c.nextExposure);
        EXPECT_EQ(bare.iGain, c.nextGain);
    }
}

TEST(AutoMeasureTest, BrightnessIsThatOfTheCallersImage) {
    // Software binning scales 8-bit brightness by the number of pixels joined: 41 x 4 = 164, while
    // 41 x 9 = 369 stops at 255. The 16-bit row with bin 2 is not scaled, and its high byte of 7
    // gives 8.
    const struct {
        SampleLayout layout;
        int softwareBin;
        int mean;
    } cases[] = {{SampleLayout::k8Bit, 2, 164},
                 {SampleLayout::k8Bit, 3, 255},
                 {SampleLayout::kLittleEndian16, 2, 8},
                 {SampleLayout::kHighByteThenNibble, 1, 41}};
    std::minstd_rand jitter;
    for (const auto& c : cases) {
        const FrameGeometry geometry{
            .width = 64, .height = 48, .softwareBin = c.softwareBin, .layout = c.layout};
        std::vector<uint8_t> frame(geometry.FrameBytes(), 40);
        for (size_t i = 1; geometry.Is16Bit() && i < frame.size(); i += 2) {
            frame[i] = 7;
        }
        EXPECT_EQ(MeasureBrightness(frame, geometry, jitter), c.mean);
    }
}

TEST(AutoMeasureTest, BalancesAChannelAgainstGreen) {
    EXPECT_EQ(BalanceChannel(50, 80, 100), 61);
    // A quarter of 2 is less than one step, yet the value has to move, or a small setting would
    // stay where it is for good.
    EXPECT_EQ(BalanceChannel(2, 80, 100), 3);
}

using AutoLoopTest = CameraTest;

TEST_F(AutoLoopTest, ExposureGainAndWhiteBalanceSettleInTheirBands) {
    // Short frames are the auto-exposure thread's, long ones the capture thread's.
    for (const auto& [startUs, light] : {std::pair{1000, 10.0}, {150'000, 0.1}}) {
        // Red at 70% of the other colours keeps the test from passing unless white balance acts
        // too.
        Open({.productId = pid::kPineColor, .scene = sim::Scene::Lit(0.7 * light, light, light)});
        SetRegion(320, 320);
        Set(ORU_CTL_EXPOSURE, startUs, true);
        Set(ORU_CTL_GAIN, 0, true);
        Set(ORU_CTL_WB_R, 52, true);

        const auto settled = [&] {
            const Image image = VideoFrame();
            const int red = image.At(100, 100);
            const int green = image.At(101, 100);
            const int blue = image.At(101, 101);
            // Green counts twice, as it does in a 2 x 2 Bayer cell. The limits lie just outside
            // the 85 to 115 within which a step changes nothing.
            const int mean = (red + 2 * green + blue) / 4;
            return mean >= 82 && mean <= 117 && std::abs(red - green) <= green / 8 &&
                   std::abs(blue - green) <= green / 8;
        };
        EXPECT_TRUE(WaitUntil(settled)) << startUs;
        Close();
        camera.Unplug();
    }
}

}  // namespace
}  // namespace oru::test

// What the capture threads of all the cameras without an FPGA have to do, each in its own way.
#include "fast_clock.h"
#include "support/camera_test.h"

namespace oru::test {
namespace {

using testing::HasSubstr;

// What differs between the sensors; the tests below are written once and run for every row of
// kSensors.
struct Body {
    const char* name;
    uint16_t productId;
    int longUs;
    // Between CAE and CAF the host waits, in milliseconds. The two last rows wait for the whole
    // exposure, 5000 and 950; the others wait for less, such as 18000 of 20000 for the Balsa.
    const char* longTrace;
    int exposureRegister;
    uint32_t linesOf10Ms;  // with 64 x 32 pixels
    int word;              // the 16-bit sample that the bytes AB CD give
    // Bad frames that a single exposure outlasts. The Ginkgo hands them to the ring, whose two
    // slots then hold no room for a good one.
    int badSnapFrames = 3;
};

// clang-format off
const Body kSensors[] = {
    {"ElmFx2", pid::kElmMono, 5'000'000,
     "CAA W301A=10D8 CAF CA9 W301A=10DC +200 CAE +4389 CAF W301E=0000 W301A=10D8 CAA ",
     0x3012, 287, 0xABD0},
    {"ElmFx3", pid::kElmMonoBrisk, 5'000'000,
     "CAA W301A=10D8 CAF CA9 W301A=10DC W301A=10DE +200 CAE +4126 CAF W301E=0000 W301A=10D8 CAA ",
     0x3012, 294, 0xABD0},
    {"Ginkgo", pid::kGinkgoMono, 2'300'000,
     "CAF W001E=8100 CA9 W0009=3000 W001E=8100 W000B=0001 +100 CAE +2000 CAF W0035=0058 "
     "W0062=1498 CAA ",
     0x09, 1559, 0xABCD, 1},
    {"Balsa", pid::kBalsaColor, 20'000'000,
     "CAA CAF +100 CA9 W3012=2FFF +200 CAE +18000 CAF W3056=20A3 W305C=20A3 W305A=207A "
     "W3058=20E1 CAA ",
     0x3012, 1751, 0xABD0},
    {"BeechMono", pid::kBeechMono, 5'000'000, "CAF CA9 W000B=6000 +100 CAE +5000 CAF +100 CAA ",
     0x0B, 454, 0xABCD >> 6},
    {"Alder", pid::kAlderColor, 950'000, "CAF CA9 W000B=6000 +100 CAE +950 CAF +100 CAA ",
     0x0B, 363, 0xCDAB},
};
// clang-format on

class ElmFamilyCapture : public CameraTest, public testing::WithParamInterface<size_t> {
protected:
    ElmFamilyCapture() {
        Open(sensor.productId);
        SetRegion(64, 32);
    }

    // The request 0xAE, CAE in a trace, is sent only for long exposures and so tells the two modes
    // apart. Counting from an earlier RequestCount() keeps previous captures out.
    bool HasSent(uint8_t code, size_t since) const {
        return std::ranges::count(camera.Requests(since), code, &sim::Request::code) > 0;
    }

    // Returns in the middle of the exposure.
    void StartLongExposure(bool video) {
        Set(ORU_CTL_EXPOSURE, sensor.longUs);
        const size_t before = camera.RequestCount();
        ASSERT_EQ(video ? ORUStartVideoCapture(id) : ORUStartExposure(id), ORU_RC_OK);
        ASSERT_TRUE(WaitUntil([&] { return HasSent(0xAE, before); }));
    }

    // Needs an exposure of 10 ms and the 64 x 32 region of the constructor, for which linesOf10Ms
    // holds. The register is checked too, since a sensor left with its long setting could still
    // deliver a frame.
    void ExpectAShortExposure() {
        const size_t before = camera.RequestCount();
        SingleExposure();
        EXPECT_FALSE(HasSent(0xAE, before));
        EXPECT_EQ(Sensor16(sensor.exposureRegister), sensor.linesOf10Ms);
    }

    // Initialised before the constructor's body runs, which already uses it.
    const Body& sensor = kSensors[GetParam()];
};

TEST_P(ElmFamilyCapture, TimesALongExposureAndThenTakesAShortOne) {
    Set(ORU_CTL_EXPOSURE, sensor.longUs);
    EXPECT_EQ(CaptureTrace([&] { SingleExposure(); }), sensor.longTrace);
    Set(ORU_CTL_EXPOSURE, 10'000);
    ExpectAShortExposure();
}

TEST_P(ElmFamilyCapture, DeliversNoFrameFromBeforeTheLongExposure) {
    camera.SetScene(sim::Scene::Flat(1));
    {
        const RealSpeed realSpeed;
        StartLongExposure(false);
        // The exposure has begun, so a pixel of 1 can only come from a frame that was captured
        // before it.
        camera.SetScene(sim::Scene::Flat(2));
    }
    ASSERT_EQ(ExposureResult(), ORU_SNAP_DONE);
    Image image = BlankImage();
    ASSERT_EQ(ORUGetDataAfterExp(id, image.bytes.data(), 64 * 32), ORU_RC_OK);
    EXPECT_EQ(image.At(9, 9), 2);
}

TEST_P(ElmFamilyCapture, VideoLeavesLongExposureModeWithTheExposureAskedFor) {
    StartLongExposure(true);
    Set(ORU_CTL_EXPOSURE, 10'000);
    // The new exposure is written by the capture thread once it leaves the long mode, hence the
    // polling.
    EXPECT_TRUE(WaitUntil([&] { return Sensor16(sensor.exposureRegister) == sensor.linesOf10Ms; }));
    VideoFrame();
    StopVideo();
    ExpectAShortExposure();
}

// Changed, the exposure is no longer the one asked for, so the stop that follows does not keep it.
TEST_P(ElmFamilyCapture, AShortExposureSurvivesAStopInTheMiddleOfALongOne) {
    {
        const RealSpeed realSpeed;
        StartLongExposure(false);
        Set(ORU_CTL_EXPOSURE, 10'000);
        ASSERT_EQ(ORUStopExposure(id), ORU_RC_OK);
    }
    // The stopped exposure has no image, but the 10 ms that were set during it must still apply to
    // the next one.
    EXPECT_EQ(ExposureResult(), ORU_SNAP_ERROR);
    ExpectAShortExposure();
}

TEST_P(ElmFamilyCapture, UnpacksItsSamplesAndCoversTheHead) {
    // On the wire the low byte comes first, AB and then CD. The Elm and Balsa rows take AB as the
    // high byte and the low nibble of CD below it, 0xABD0; the Alder swaps the bytes, 0xCDAB; the
    // mono Beech shifts 0xABCD down to 0x02AF.
    camera.SetScene(sim::Scene::Flat(0xCDAB));
    SetRegion(640, 480, 1, ORU_PIX_16BIT);
    const Image image = SingleExposure();
    // The first and last pixels are compared because the ends of a frame are where head words
    // would show up in the image.
    EXPECT_EQ(image.At(0, 0), sensor.word);
    EXPECT_EQ(image.At(639, 479), sensor.word);
}

TEST_P(ElmFamilyCapture, ASingleExposureOutlastsBadFramesAndFailsOnSilence) {
    camera.Inject(sim::Fault::kBadHead, sensor.badSnapFrames);
    camera.Inject(sim::Fault::kShort);
    EXPECT_LT(SingleExposure().At(0, 0), 16);
    // With no frame coming at all, the exposure has to end with an error by itself.
    camera.Inject(sim::Fault::kMissing, sim::kAlways);
    ASSERT_EQ(ORUStartExposure(id), ORU_RC_OK);
    EXPECT_EQ(ExposureResult(), ORU_SNAP_ERROR);
}

TEST_P(ElmFamilyCapture, AutomaticExposureReachesTheSensor) {
    camera.SetScene(sim::Scene::Flat(250));
    Set(ORU_CTL_EXPOSURE, 20'000, true);
    StartVideo();
    // It starts at 20 ms, about twice linesOf10Ms, so the bright scene must more than halve it.
    EXPECT_TRUE(WaitUntil([&] { return Sensor16(sensor.exposureRegister) < sensor.linesOf10Ms; }));
}

// The parameter is an index, so the row's name is used as the test's suffix; it must be unique and
// alphanumeric.
INSTANTIATE_TEST_SUITE_P(Each, ElmFamilyCapture, testing::Range(size_t{0}, std::size(kSensors)),
                         [](const auto& each) { return kSensors[each.param].name; });

using HeadWordLoopTest = CameraTest;

TEST_F(HeadWordLoopTest, ARunOfLostFramesEndsInAResetAndVideoGoesOn) {
    using enum sim::Fault;
    // losses is the least number of frames the camera must have sent before the port is reset, and
    // remedy the part of the trace that shows how the model restarts its sensor. For the same
    // camera the two faults lead to different remedies.
    const struct {
        uint16_t productId;
        sim::Fault fault;
        uint32_t losses;
        const char* remedy;
    } cases[] = {
        {pid::kElmMono, kShort, 21, "W300C=058C W300C=058C CA9 "},
        {pid::kElmMono, kBadHead, 21, "W301A=10DC W300C=058C CA9 "},
        {pid::kGinkgoMono, kShort, 32, "CA9 CAF +200 W000B=0001 W001E=8000 "},
        {pid::kGinkgoMono, kBadHead, 22, "CA9 W000B=0001 "},
        {pid::kBalsaColor, kShort, 52, "CA9 W300C=0130 CAF CA9 "},
        {pid::kBalsaColor, kBadHead, 51, "CA9 W300C=0130 CA9 "},
        {pid::kBeechMono, kShort, 22, "CA9 CAF W000C=0001 W0007=0188 "},
        {pid::kBeechMono, kBadHead, 22, "CA9 W000C=0001 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.remedy);
        Open(c.productId);
        SetRegion(64, 32);
        Set(ORU_CTL_EXPOSURE, 90'000);
        if (c.productId == pid::kElmMono) {
            Set(ORU_CTL_BANDWIDTH, 80);  // no longer automatic
        }
        camera.Inject(c.fault, sim::kAlways);
        const std::string trace = CaptureTrace([&] {
            StartVideo();
            Image image = BlankImage();
            // While every frame is spoiled, a fetch must report that there is none and not hand
            // out a damaged one.
            EXPECT_EQ(ORUGetVideoData(id, image.bytes.data(), 64 * 32, 20), ORU_RC_NO_FRAME);
            ASSERT_TRUE(WaitUntil([&] { return camera.Count().portResets > 0; }));
            EXPECT_GE(camera.Count().frames, c.losses);
            camera.ClearFaults();
            // The video isn't restarted here: after the reset the same capture must deliver again.
            EXPECT_LT(VideoFrame().At(0, 0), 16);
            StopVideo();
        });
        EXPECT_THAT(trace, HasSubstr(c.remedy));
        Close();
        camera.Unplug();
    }
}

}  // namespace
}  // namespace oru::test

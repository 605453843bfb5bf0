#include "cooling/camera_cool.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "api/model_factory.h"
#include "fast_clock.h"
#include "support/camera_test.h"
#include "unit/core/bare_camera.h"

namespace oru::test {
namespace {

// A cooled camera whose thread waits for the test to hand it each temperature.
class ScriptedCamera : public BareCamera<CCameraCool> {
public:
    explicit ScriptedCamera(const ModelInfo& info)
        : BareCamera(With(info, [](ModelInfo& m) { m.iTempSource = TEMP_SRC_SENSOR; })) {}
    ~ScriptedCamera() override {
        Allow(1'000'000, 0);
        CloseCamera();
    }

    // Returns once the thread has used the readings up and asks for another.
    void Feed(int readings, float celsius) {
        Allow(readings, celsius);
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return asked > allowed; });
    }

private:
    void Allow(int readings, float celsius) {
        const std::lock_guard lock(mutex);
        allowed += readings;
        temperature = celsius;
        changed.notify_all();
    }

    float GetSensorTempInside() override {
        std::unique_lock lock(mutex);
        ++asked;
        changed.notify_all();
        changed.wait(lock, [&] { return asked <= allowed; });
        return temperature;
    }

    std::mutex mutex;
    std::condition_variable changed;
    int asked = 0;
    int allowed = 0;
    float temperature = 0;
};

class CoolerTest : public SimTest {
protected:
    // The default firmware has no fan switch, which leaves only the drive on the wire.
    void Start(const ModelInfo& info = {}, uint8_t firmware = 0x20) {
        cool.reset();
        sim::UnplugAll();
        Plug({.productId = pid::kPineMono, .firmware = firmware});
        cool.emplace(info);
        cool->InitCamera();
        cool->Feed(0, 0);
    }

    void CoolTo(int target) {
        Set(ORU_CTL_TARGETTEMP, target);
        Set(ORU_CTL_COOLERON, 1);
    }

    // One regulation step, 3.6 s after the last. Gives the writes, without the pauses.
    std::string Step(float celsius) {
        const size_t first = camera.RequestCount();
        cool->Feed(2, celsius);
        std::vector<sim::Request> requests = camera.Requests(first);
        for (sim::Request& sent : requests) {
            sent.pauseMs = 0;
        }
        return FormatTrace(requests);
    }

    void Set(int control, int32_t value) {
        EXPECT_EQ(cool->SetControlValue(control, value, false), ORU_RC_OK);
    }

    int32_t Get(int control) {
        int32_t value = -1;
        bool isAuto = true;
        EXPECT_EQ(cool->GetControlValue(control, &value, &isAuto), ORU_RC_OK);
        EXPECT_FALSE(isAuto);
        return value;
    }

    std::optional<ScriptedCamera> cool;
};

TEST_F(CoolerTest, FirstStepRaisesThePowerAndStartsTheFan) {
    // 30 degrees too warm: 6 % of 6.01 A is code 245, or 23 on the FPGA's scale.
    for (const auto& [viaFpga, writes] : {std::pair{0, "F25=00 CB2(F5) "}, {1, "F25=00 F38=17 "}}) {
        Start({.iCoolerFPGA = viaFpga}, 0x30);
        EXPECT_EQ(Fpga(25), 0x80u);
        EXPECT_EQ(Step(20), "");
        CoolTo(-10);
        EXPECT_EQ(Step(20), writes);
        EXPECT_EQ(Get(ORU_CTL_COOLPOWERPERC), 6);
        EXPECT_EQ(cool->GetTemperature(), 20);
    }
}

TEST_F(CoolerTest, PowerStaysWhileCoolingFastOrAfterAGlitch) {
    Start();
    CoolTo(-10);
    EXPECT_NE(Step(20), "");
    EXPECT_EQ(Step(17), "");
    EXPECT_EQ(Step(60), "");
    EXPECT_NE(Step(19), "");

    Start({.name = {.pszDisplayName = "ORUBirchColor"}});
    CoolTo(-10);
    EXPECT_NE(Step(20), "");
    EXPECT_EQ(Step(22), "");
}

TEST_F(CoolerTest, SmallOutputRepeatsUntilTheCodeMovesOnlyAwayFromTheTarget) {
    // Code 254 lasts from just above 0 to 0.62 %.
    Start();
    CoolTo(10);
    EXPECT_EQ(Step(10.25f), "CB2(FE) ");
    EXPECT_EQ(Step(10.25f), "");
    EXPECT_FLOAT_EQ(cool->fCoolPowerPerc, 0.1f);
    EXPECT_EQ(Step(10.5f), "CB2(FD) ");
    EXPECT_FLOAT_EQ(cool->fCoolPowerPerc, 0.85f);
}

TEST_F(CoolerTest, VanishingOutputDoesNotFloodTheBus) {
    Start({}, 0x30);
    CoolTo(0);
    Step(2);
    const size_t before = camera.RequestCount();
    Step(1.50001f);  // the derivative all but cancels the error
    EXPECT_THAT(camera.RequestCount() - before, testing::AllOf(testing::Gt(2), testing::Lt(1000)));
}

TEST_F(CoolerTest, MissedSwitchOffIsSentAgain) {
    Start();
    CoolTo(-10);
    Step(20);
    camera.FailRequests({.code = request::kCoolerDrive, .count = 2});
    Set(ORU_CTL_COOLERON, 0);
    EXPECT_EQ(Trace([&] { Set(ORU_CTL_COOLERON, 0); }), "CB2(FF) ");
    EXPECT_GT(camera.CoolerDrive(), 0);
    EXPECT_EQ(Step(20), "CB2(FF) ");
    EXPECT_EQ(camera.CoolerDrive(), 0);
    EXPECT_EQ(Step(20), "");
}

TEST_F(CoolerTest, MissedDriveIsSentAgainAtTheEndOfTheRange) {
    Start();
    CoolTo(10);
    Step(11);
    ASSERT_GT(camera.CoolerDrive(), 0);
    camera.FailRequests({.code = request::kCoolerDrive, .count = 1});
    Step(8);
    ASSERT_EQ(Get(ORU_CTL_COOLPOWERPERC), 0);
    EXPECT_EQ(Step(8), "CB2(FF) ");
}

TEST_F(CoolerTest, CloseSwitchesOffEvenIfTheDeviceIsBeingReconnected) {
    Start();
    CoolTo(-10);
    Step(20);
    ASSERT_GT(camera.CoolerDrive(), 0);
    cool->CloseDevice();
    cool.reset();
    EXPECT_EQ(camera.CoolerDrive(), 0);
    EXPECT_EQ(camera.Count().openHandles, 0);
}

TEST_F(CoolerTest, ControlsAreLimitedAndThePowerIsReadOnly) {
    Start();
    for (const auto& [asked, stored] : {std::pair{50, 30}, {-60, -40}}) {
        Set(ORU_CTL_TARGETTEMP, asked);
        EXPECT_EQ(Get(ORU_CTL_TARGETTEMP), stored);
    }
    EXPECT_EQ(Get(ORU_CTL_COOLERON), 0);
    EXPECT_EQ(cool->SetControlValue(ORU_CTL_COOLPOWERPERC, 50, false), 3);
}

TEST_F(CoolerTest, FanAndHeaterShareARegister) {
    Start({.iHeaterType = 1}, 0x2F);
    EXPECT_EQ(Trace([&] { Set(ORU_CTL_FANON, 0); }), "");
    EXPECT_EQ(Trace([&] { Set(ORU_CTL_ANTIDEWHEATER, 1); }), "F25=40 ");

    Start({.iHeaterType = 2}, 0x30);
    EXPECT_EQ(Get(ORU_CTL_FANON), 0);
    EXPECT_EQ(Trace([&] { Set(ORU_CTL_ANTIDEWHEATER, 1); }), "F42=C5 F25=C0 ");
    EXPECT_EQ(Trace([&] { Set(ORU_CTL_FANON, 1); }), "F25=40 ");
    EXPECT_EQ(Get(ORU_CTL_FANON), 1);
    EXPECT_EQ(Get(ORU_CTL_ANTIDEWHEATER), 1);
    EXPECT_EQ(Trace([&] { Set(ORU_CTL_ANTIDEWHEATER, 0); }), "F42=00 F25=00 ");
    EXPECT_EQ(Get(ORU_CTL_ANTIDEWHEATER), 0);
}

TEST_F(CoolerTest, CloseDoesNotWaitForThePauseBetweenReadings) {
    const RealSpeed realSpeed;
    Plug(pid::kPineMono);
    BareCamera<CCameraCool> bare({});
    bare.InitCamera();
    ASSERT_TRUE(WaitUntil([&] { return bare.GetTemperature() != 0; }));
    const auto start = std::chrono::steady_clock::now();
    bare.CloseCamera();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

class CoolerLoopTest : public CameraTest, public testing::WithParamInterface<uint16_t> {};

TEST_P(CoolerLoopTest, ReachesItsTargetAndIsOffAfterClose) {
    Open(GetParam());
    Set(ORU_CTL_TARGETTEMP, 10);
    Set(ORU_CTL_COOLERON, 1);
    // Ten regulation steps on end, so that passing through the target does not count.
    size_t lastAway = 0;
    const auto readings = [&] {
        return std::ranges::count_if(camera.Requests(lastAway), [](const sim::Request& sent) {
            return sent.code == request::kTemperature || sent.code == request::kThermistor;
        });
    };
    EXPECT_TRUE(WaitUntil(
        [&] {
            if (std::abs(camera.Temperature() - 10) > 1) {
                lastAway = camera.RequestCount();
            }
            return readings() >= 20;
        },
        std::chrono::seconds(60)));
    EXPECT_NEAR(Get(ORU_CTL_TEMPERATURE), 100, 15);
    EXPECT_GT(Get(ORU_CTL_COOLPOWERPERC), 0);
    Close();
    EXPECT_EQ(camera.CoolerDrive(), 0);
}

INSTANTIATE_TEST_SUITE_P(Pine, CoolerLoopTest,
                         testing::Values(pid::kPineMonoFrost, pid::kPineColorApex));

// A cooled camera answers its temperature from its thread's last reading. Right after the
// initialisation that must already be a true one, as it is seconds later.
class CooledModel : public CameraTest, public testing::WithParamInterface<uint16_t> {};

TEST_P(CooledModel, ReadsItsTemperatureRightAfterInit) {
    Plug(GetParam());
    Connect();
    ASSERT_NE(Property().bCooled, 0);
    int32_t first = 0;
    {
        // The thread's first pauses last their full length, as on a real machine.
        const RealSpeed realSpeed;
        Init();
        first = Get(ORU_CTL_TEMPERATURE);
    }
    // Real time, in which the thread, now on the fast clock, reads the temperature many times.
    std::this_thread::sleep_for(std::chrono::seconds(1));
    EXPECT_EQ(first, Get(ORU_CTL_TEMPERATURE));
}

// Those whose class has a cooler, which is what makes them cooled.
std::vector<uint16_t> CooledModels() {
    std::vector<uint16_t> cooled;
    std::ranges::copy_if(g_iSupportedPID, std::back_inserter(cooled),
                         [](uint16_t productId) { return CreateCameraByPID(productId)->bCooler; });
    return cooled;
}

INSTANTIATE_TEST_SUITE_P(Each, CooledModel, testing::ValuesIn(CooledModels()),
                         [](const auto& each) { return ProductIdName(each.param); });

}  // namespace
}  // namespace oru::test

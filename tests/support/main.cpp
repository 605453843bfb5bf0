#include <gmock/gmock.h>

#include "sim/sim.h"
#include "support/private_settings.h"

namespace {

// No test sees the stored settings, the cameras or the pauses of another.
class Isolation : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override {
        oru::test::UsePrivateSettings();
        oru::sim::TakePause();
    }

    void OnTestEnd(const testing::TestInfo&) override {
        oru::sim::UnplugAll();
        oru::sim::SetTransferLimit(oru::sim::kDefaultTransferLimit);
        oru::test::DropPrivateSettings();
    }
};

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleMock(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new Isolation);
    // The tests plug in their own cameras, which also keeps the simulator from pointing at
    // ORU_SIM_CAMERAS.
    oru::sim::UnplugAll();
    return RUN_ALL_TESTS();
}

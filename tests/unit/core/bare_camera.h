#pragma once

#include <gtest/gtest.h>

#include "core/camera_base.h"

namespace oru::test {

// A camera object without a sensor, open on the first simulated Pine. `Base` is what is tested.
template <typename Base>
class BareCamera : public Base {
public:
    explicit BareCamera(ModelInfo info) {
        info.name.pszShortName = "Bare";
        info.name.iPID = pid::kPineMono;
        info.iMaxWidth = 64;
        info.iMaxHeight = 32;
        this->InitModelInfo(info);
        EXPECT_TRUE(this->OpenCamera(1));
    }
    ~BareCamera() override { this->CloseCamera(); }

    bool InitCamera() override {
        this->StartCooling();
        return true;
    }
    bool SetStartPos(int, int) override { return true; }
    bool SetGain(int, bool) override { return true; }
    bool SetExp(int64_t, bool) override { return true; }

private:
    void ProgramRegion(const Region&) override {}
    void WorkingFunc(const RunFlag&) override {}
};

}  // namespace oru::test

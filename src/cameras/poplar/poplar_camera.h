#pragma once

#include "cameras/poplar/poplar_base.h"

namespace oru {

// 4144 x 2822, two rows to a line. Its high-speed mode gives 8-bit frames only.
class PoplarCamera : public PoplarBase {
public:
    bool SetHighSpeedMode(bool on) override;

protected:
    using PoplarBase::PoplarBase;

private:
    bool UsesHighSpeedMode() const override { return IsHighSpeedReadout(); }
    bool IsFullDepthInput() const override { return !IsHighSpeedReadout(); }
    void MoveWindow(int x, int y) override;
    void WriteWindowSize() override;
    float LoggedFrameRate() const override { return FrameRateOf(FrameLines()); }
    float MaxSensorFrameRate() const override { return LoggedFrameRate(); }
};

// 8288 x 5644, one row to a line.
class WillowCamera : public PoplarBase {
protected:
    using PoplarBase::PoplarBase;

private:
    bool UsesHighSpeedMode() const override { return bHighSpeed; }
    bool IsFullDepthInput() const override { return !bHighSpeed && !b16Bit; }
    void MoveWindow(int x, int y) override;
    void WriteWindowSize() override;
    float LoggedFrameRate() const override;
    float MaxSensorFrameRate() const override;
};

}  // namespace oru

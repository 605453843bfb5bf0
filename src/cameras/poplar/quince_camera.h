#pragma once

#include "cameras/poplar/quince_base.h"

namespace oru {

// 3840 x 2160.
class QuinceCamera : public QuinceBase {
public:
    bool SetStartPos(int x, int y) override;
    bool SetHighSpeedMode(bool on) override;

protected:
    using QuinceBase::QuinceBase;

private:
    void WriteWindowSize() override;
};

// 2688 x 1520.
class SumacCamera : public QuinceBase {
public:
    bool SetStartPos(int x, int y) override;
    bool SetHardwareBin(bool /*on*/) override { return false; }

protected:
    using QuinceBase::QuinceBase;

private:
    void WriteWindowSize() override;
};

// 1920 x 1080. Its window registers count two to a pixel.
class TeakCamera : public QuinceBase {
public:
    bool SetStartPos(int x, int y) override;

protected:
    using QuinceBase::QuinceBase;

private:
    void PlaceWindow() override;
    void WriteWindowSize() override;
};

// 3864 x 2180. It can bin 2 x 2, which is also the first half of bin 4.
class WalnutCamera : public QuinceBase {
public:
    bool SetStartPos(int x, int y) override;
    bool SetHardwareBin(bool on) override;

protected:
    using QuinceBase::QuinceBase;

private:
    void WriteWindowSize() override;
    int ShutterFrameLines() const override { return SensorRows() + ExtraRows(); }
    // While it bins, the sensor is programmed for twice the image's height, at bin 4 as at bin 2.
    int SensorRows() const { return IsHardwareBinActive() ? 2 * iHeight : Rows(); }
};

}  // namespace oru

// The Cherry sensor: 1608 x 1104, mono.
#pragma once

#include "cameras/juniper/cherry_olive_camera.h"

namespace oru {

class CherryCamera : public CherryOliveCamera {
public:
    bool SetGain(int gain, bool isAuto) override;
    bool SetOffset(int offset) override;
    bool SetExp(int64_t us, bool isAuto) override;

protected:
    explicit CherryCamera(const CherryOliveEdition& edition);

private:
    bool AcceptsRegion(const Region& region) const override;
    // Cuts the size down to multiples of 8.
    void ProgramRegion(const Region& region) override;
    void RunLongExposure(LongExposure& exposure) override;
};

}  // namespace oru

// The Olive sensor: 1456 x 1088, colour, with a high-speed readout mode.
#pragma once

#include "cameras/juniper/cherry_olive_camera.h"

namespace oru {

class OliveCamera : public CherryOliveCamera {
public:
    bool SetGain(int gain, bool isAuto) override;
    bool SetOffset(int offset) override;
    bool SetExp(int64_t us, bool isAuto) override;

protected:
    explicit OliveCamera(const CherryOliveEdition& edition);

private:
    void InitSensorMode(ImgFormat format) override;
    void ProgramRegion(const Region& region) override;
    void WriteLongFrameSetup();
    void RunLongExposure(LongExposure& exposure) override;
};

}  // namespace oru

// The Chestnut sensor: 9576 x 6388, 16 bits. It is driven as the Redwood is, but for its gain,
// and its cameras can be triggered.
#pragma once

#include "cameras/poplar/redwood_camera.h"

namespace oru {

class ChestnutCamera : public RedwoodCamera {
public:
    bool SetGain(int gain, bool isAuto) override;

protected:
    explicit ChestnutCamera(const ModeTableEdition& edition);

private:
    void TriggerFunc(const RunFlag& run) override {
        RunTriggerLoop(*this, *this, run, StatusAtStop::kRead);
    }
};

}  // namespace oru

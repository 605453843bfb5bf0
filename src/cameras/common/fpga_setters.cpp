// White balance, gain and offset, as sensors of several families set them.
#include "cameras/common/fpga_camera.h"

namespace oru {

// A mono model stores nothing and still reports success. On colour models both middle channels
// stay at unity.
bool FpgaCamera::SetWB(int red, int blue, bool isAuto) {
    if (!model.bColor) {
        return true;
    }
    StoreWB(red, blue, isAuto);
    return SetFPGAChannelAdjust(ChannelGain(iWB_R), kUnityGain, kUnityGain, ChannelGain(iWB_B));
}

bool FpgaCamera::SetPlainGain(int gain, bool isAuto, uint16_t holdRegister, RegField field) {
    StoreGain(gain, isAuto);
    // The hold lives until the method returns, so the gain is written while it exists.
    const SensorHold hold(*this, holdRegister);
    WriteSensorField(field, iGain);
    return true;
}

// The high byte goes first, 1 for an offset of 300, and only the low byte's write decides the
// result.
bool FpgaCamera::SetTwoByteOffset(int offset, uint16_t lowRegister) {
    iOffset = offset;
    WriteSensorReg8(lowRegister + 1, offset >> 8);
    return WriteSensorReg8(lowRegister, offset);
}

}  // namespace oru

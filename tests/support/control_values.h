// A value for every control, through the exported functions alone.
#pragma once

#include <oru/oru.h>

#include <cstdint>
#include <map>

namespace oru::test {

// The middle of the range of each control that the camera lists, and 1 for the others.
inline std::map<int, int32_t> MiddleOfEachControl(int32_t id) {
    std::map<int, int32_t> values;
    for (int control = ORU_CTL_GAIN; control <= ORU_CTL_ANTIDEWHEATER; ++control) {
        values[control] = 1;
    }
    int32_t count = 0;
    ORUGetNumOfControls(id, &count);
    for (int32_t index = 0; index < count; ++index) {
        ORUControlCaps caps{};
        if (ORUGetControlCaps(id, index, &caps) == ORU_RC_OK) {
            values[caps.iCtlID] = caps.iCtlMin + (caps.iCtlMax - caps.iCtlMin) / 2;
        }
    }
    return values;
}

}  // namespace oru::test

// The cameras without an FPGA.
#pragma once

#include "sensor_behaviour.h"

namespace oru::sim {

// Nothing for a product of another family.
std::unique_ptr<SensorBehaviour> MakeElmFamilyBehaviour(uint16_t productId);

}  // namespace oru::sim

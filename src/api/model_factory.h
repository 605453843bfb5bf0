#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "core/camera_base.h"

namespace oru {

// The product IDs of all models.
extern const std::span<const uint16_t> g_iSupportedPID;

// A new object of the model's class, not yet opened; null for an ID that no model has.
std::unique_ptr<CCameraBase> CreateCameraByPID(uint16_t productId);

}  // namespace oru

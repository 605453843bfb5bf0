// The requests that reach the SPI flash behind the USB controller.
#include "platform/clock.h"
#include "transport/camera_fx3.h"

namespace oru {
namespace {

constexpr int kErased = 0;
constexpr int kEraseFailed = 1;

// Together at least five seconds, well above what a flash chip takes for a sector.
constexpr int kErasePolls = 1000;
constexpr int kErasePollMs = 5;

uint16_t PageNumber(uint32_t address) {
    return static_cast<uint16_t>(address / flash::kPageBytes);
}

}  // namespace

bool CCameraFX3::SetSPIOwner(bool camera) {
    return SendRequest({request::kFlashOwner, camera});
}

bool CCameraFX3::ReadSPIFlash(uint32_t address, std::span<uint8_t> data) {
    return ReadRequest({request::kReadFlash, 0, PageNumber(address)}, data);
}

bool CCameraFX3::WriteSPIFlash(uint32_t address, std::span<const uint8_t> page) {
    return SendRequest({request::kWriteFlash, 0, PageNumber(address)}, page);
}

int CCameraFX3::EraseSPISector() {
    if (!SendRequest({request::kEraseFlash, 1, flash::kUserIdSector})) {
        return kEraseFailed;
    }
    for (int poll = 0; poll < kErasePolls; ++poll) {
        uint8_t busy = 1;
        if (!ReadRequest({request::kEraseFlash, 0, flash::kUserIdSector}, {&busy, 1})) {
            return kEraseFailed;
        }
        if (busy == 0) {
            return kErased;
        }
        SleepMs(kErasePollMs);
    }
    return kEraseFailed;
}

}  // namespace oru

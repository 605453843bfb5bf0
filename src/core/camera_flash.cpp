// What a camera keeps about itself: the user ID, the serial number and the hot-pixel table.
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <optional>

#include "core/camera_base.h"
#include "core/hot_pixel_table.h"

namespace oru {
namespace {

constexpr int kTries = 3;
constexpr size_t kTablePieceBytes = 2048;

using FlashPage = std::array<uint8_t, flash::kPageBytes>;

// The ID page starts with this tag and the ID.
constexpr std::array<uint8_t, 2> kIdTag = {'I', 'D'};
using IdRecord = std::array<uint8_t, kIdTag.size() + sizeof(ORUUserID)>;

// Borrows the flash from the camera for its scope.
class FlashAccess {
public:
    FlashAccess(CCameraFX3& camera, std::mutex& flashLock) : transport(camera), lock(flashLock) {
        transport.SetSPIOwner(false);
    }
    ~FlashAccess() { transport.SetSPIOwner(true); }

private:
    CCameraFX3& transport;
    std::lock_guard<std::mutex> lock;
};

constexpr size_t RoundUp(size_t bytes, size_t step) {
    return (bytes + step - 1) / step * step;
}

bool ReadTablePiece(CCameraFX3& camera, std::span<uint8_t> table, size_t piece) {
    const size_t offset = piece * kTablePieceBytes;
    for (int attempt = 0; attempt < kTries; ++attempt) {
        if (camera.ReadSPIFlash(flash::kHotPixelTable + offset,
                                table.subspan(offset, kTablePieceBytes))) {
            return true;
        }
        DebugLog("CCameraBase::ReadFromFLAHAndUnCompress", "fail %d\n", piece);
    }
    return false;
}

std::optional<std::vector<uint8_t>> ReadFromFLAHAndUnCompress(CCameraFX3& camera,
                                                              size_t bitmapBytes) {
    std::vector<uint8_t> table(kTablePieceBytes);
    if (!camera.ReadSPIFlash(flash::kHotPixelTable, table)) {
        table.clear();
    }
    const std::optional<size_t> length = HPCTableLength(table);
    if (!length) {
        return std::nullopt;
    }
    table.resize(RoundUp(*length, flash::kPageBytes));

    const size_t wholePieces = *length / kTablePieceBytes;
    for (size_t piece = 1; piece < wholePieces; ++piece) {
        if (!ReadTablePiece(camera, table, piece)) {
            return std::nullopt;
        }
    }
    const size_t offset = wholePieces * kTablePieceBytes;
    const std::span<uint8_t> rest = std::span(table).subspan(offset);
    if (!rest.empty() && !camera.ReadSPIFlash(flash::kHotPixelTable + offset, rest)) {
        return std::nullopt;
    }
    return Uncompress(table, *length, bitmapBytes);
}

}  // namespace

bool CCameraBase::ReadSPIPage(std::span<uint8_t> out) {
    const FlashAccess access(*this, csFlash);
    FlashPage page{};
    if (!ReadSPIFlash(flash::kUserIdPage, page)) {
        return false;
    }
    std::copy_n(page.begin(), std::min(out.size(), page.size()), out.begin());
    return true;
}

bool CCameraBase::WriteSPI(std::span<const uint8_t> data) {
    constexpr const char* kName = "CCameraBase::WriteSPI";
    const FlashAccess access(*this, csFlash);
    FlashPage page{};
    if (!ReadSPIFlash(flash::kUserIdPage, page)) {
        return false;  // erasing now would lose the rest of the page
    }
    if (EraseSPISector() != 0) {
        DebugLog(kName, "Erase SPI FLASH sector %d failed :\n", flash::kUserIdSector);
        return false;
    }
    std::copy_n(data.begin(), std::min(data.size(), page.size()), page.begin());
    for (int attempt = 1; attempt <= kTries; ++attempt) {
        WriteSPIFlash(flash::kUserIdPage, page);
        FlashPage stored{};
        if (ReadSPIFlash(flash::kUserIdPage, stored) && stored == page) {
            return true;
        }
        DebugLog(kName, "fail %d try again\n", attempt);
    }
    return false;
}

bool CCameraBase::GetID(ORUUserID* id) {
    IdRecord record{};
    if (!ReadSPIPage(record) || !std::equal(kIdTag.begin(), kIdTag.end(), record.begin())) {
        return false;
    }
    std::memcpy(id, &record[kIdTag.size()], sizeof(*id));
    return true;
}

bool CCameraBase::SetID(ORUUserID id) {
    IdRecord record{};
    std::ranges::copy(kIdTag, record.begin());
    std::memcpy(&record[kIdTag.size()], &id, sizeof(id));
    return WriteSPI(record);
}

bool CCameraBase::GetSerialNumber(ORUSerialNumber* serial) {
    using Bytes = std::array<uint8_t, sizeof(ORUSerialNumber)>;
    Bytes reply{};
    if (!ReadRequest({request::kSerialNumber}, reply) || reply == Bytes{}) {
        return false;
    }
    *serial = std::bit_cast<ORUSerialNumber>(reply);
    return true;
}

bool CCameraBase::LoadHPCTable() {
    const size_t bitmapBytes = static_cast<size_t>(model.iMaxWidth) * model.iMaxHeight / 8;
    std::optional<std::vector<uint8_t>> bitmap;
    {
        const FlashAccess access(*this, csFlash);
        bitmap = ReadFromFLAHAndUnCompress(*this, bitmapBytes);
    }
    if (!bitmap) {
        return false;
    }
    pipeline.hotPixels.Load(*bitmap, model.iMaxWidth, model.iMaxHeight);
    return true;
}

}  // namespace oru

/*
 * Finds the supported cameras on USB and gives them IDs that survive a new listing.
 * FindAttachedCameras builds a list without touching shared state; RefreshIDTable then takes it
 * over and matches it to the ID slots by path. The lookups read these tables under the same mutex
 * and reflect the last refresh, not what is attached now.
 */
#include "api/camera_list.h"

#include <algorithm>
#include <utility>

#include "api/model_factory.h"
#include "platform/debug_log.h"
#include "platform/usb_device.h"
#include "platform/usb_ids.h"

namespace oru {
namespace {

bool IsSupported(const UsbDeviceInfo& device) {
    return device.vendorId == kVendorId &&
           std::ranges::find(g_iSupportedPID, device.productId) != g_iSupportedPID.end();
}

void Append(std::vector<ListedCamera>& cameras, const UsbDeviceInfo& device) {
    constexpr const char* kName = "ORUGetNumOfConnectedCameras";
    const std::string& path = IdentityPath(device);
    DebugLog(kName, "LocationPath %s\n", device.locationPath);
    if (path != device.locationPath) {
        DebugLog(kName, "DevPath %s\n", path);
    }
    DebugLog(kName, "Camera PID:0x%x: %s\n", device.productId, path);
    // Counted before the new entry goes in: models A, B, A get the ordinals 1, 1, 2.
    const auto earlier = std::ranges::count(cameras, device.productId, &ListedCamera::productId);
    cameras.push_back({path, device.productId, static_cast<int>(earlier) + 1});
}

}  // namespace

std::vector<ListedCamera> FindAttachedCameras() {
    std::vector<ListedCamera> cameras;
    for (int kind = kFirstInterfaceClass; kind <= kDefaultInterfaceClass; ++kind) {
        for (const UsbDeviceInfo& device : ListUsbDevices(kind)) {
            if (IsSupported(device) && cameras.size() < kMaxCameras) {
                Append(cameras, device);
            }
        }
    }
    return cameras;
}

bool IsListed(const std::vector<ListedCamera>& cameras, const std::string& path) {
    return std::ranges::find(cameras, path, &ListedCamera::path) != cameras.end();
}

void CameraList::RefreshIDTable(std::vector<ListedCamera> cameras) {
    const std::lock_guard lock(csList);
    connected = std::move(cameras);
    // Slots of vanished cameras are freed first, so that newcomers can take them. With A, B, C in
    // slots 0 to 2 and a new list of C, D, C keeps 2 and D gets 0.
    for (std::string& path : szIDPath) {
        if (!IsListed(connected, path)) {
            path.clear();
        }
    }
    for (const ListedCamera& camera : connected) {
        if (std::ranges::find(szIDPath, camera.path) == szIDPath.end()) {
            // There are as many IDs as the list can have entries.
            *std::ranges::find_if(szIDPath, &std::string::empty) = camera.path;
        }
    }
}

bool CameraList::IsValidID(int id) const {
    const std::lock_guard lock(csList);
    return id >= 0 && id < kMaxCameras && !szIDPath[id].empty();
}

std::optional<int> CameraList::FindIDByIndex(int index) const {
    const std::lock_guard lock(csList);
    if (index < 0 || index >= std::ssize(connected)) {
        return std::nullopt;
    }
    // The search succeeds, since RefreshIDTable gives every listed path a slot before it releases
    // the lock.
    const auto slot = std::ranges::find(szIDPath, connected[index].path);
    return static_cast<int>(slot - szIDPath.begin());
}

std::optional<ListedCamera> CameraList::FindByID(int id) const {
    // IsValidID locks csList itself, so it must return before the lock below is taken.
    if (!IsValidID(id)) {
        return std::nullopt;
    }
    const std::lock_guard lock(csList);
    const auto camera = std::ranges::find(connected, szIDPath[id], &ListedCamera::path);
    return camera == connected.end() ? std::nullopt : std::optional(*camera);
}

}  // namespace oru

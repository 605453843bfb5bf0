// The exported functions that list, describe, open and close cameras.
#include <algorithm>
#include <mutex>
#include <string>
#include <utility>

#include "api/guarded_call.h"
#include "api/model_factory.h"
#include "platform/debug_log.h"

using namespace oru;

namespace {

void AppendUserID(CCameraBase& camera, ORUCameraProperty* prop) {
    ORUUserID user{};
    if (!camera.GetID(&user) || user.id[0] == 0) {
        return;
    }
    // The ID may fill its array without a terminating zero; the search then stops at the end of
    // the array.
    const std::string text(std::begin(user.id), std::ranges::find(user.id, 0));
    // Built in a separate string, because the old name is both an input and the place the result
    // goes. "Pine" with the ID "cam1" gives "Pine(cam1)".
    const std::string name = std::string(prop->szModelName) + '(' + text + ')';
    // copy returns how many characters it wrote, which is where the terminator belongs. A long
    // name is cut: an 8-byte field would hold "Pine(ca" and the zero.
    prop->szModelName[name.copy(prop->szModelName, sizeof prop->szModelName - 1)] = '\0';
}

int32_t ListCameras() {
    constexpr const char* kName = "ORUGetNumOfConnectedCameras";
    // Otherwise an older list could close the cameras of a newer one.
    static std::mutex csListing;
    const std::lock_guard lock(csListing);

    DebugLog(kName, ">>\n");
    CameraList& list = TheCameraList();
    std::vector<ListedCamera> attached = FindAttachedCameras();
    for (int id = 0; id < kMaxCameras; ++id) {
        // Runs before the table is refreshed, so cameras that have gone are closed by the time the
        // new list takes effect.
        SlotOf(id).CloseIfGone(attached);
    }
    // Counted here because the next statement moves the list away.
    const auto count = static_cast<int32_t>(attached.size());
    list.RefreshIDTable(std::move(attached));
    DebugLog(kName, "num %d <<\n", count);
    return count;
}

}  // namespace

const char* ORUGetSDKVersion() {
    return "1, 15, 0617";
}

int32_t ORUGetProductIDs(int32_t* ids) {
    // A null pointer asks for the count alone. Otherwise the array must have room for that many
    // IDs, as no size is passed in.
    if (ids) {
        std::ranges::copy(g_iSupportedPID, ids);
    }
    return static_cast<int32_t>(g_iSupportedPID.size());
}

int32_t ORUGetNumOfConnectedCameras() {
    // The result is a count, so an exception is reported as no cameras and not as an error code.
    return NoThrow(ListCameras, 0);
}

ORUResult ORUGetCameraProperty(ORUCameraProperty* prop, int32_t index) {
    return NoThrow([&]() -> ORUResult {
        constexpr const char* kName = "ORUGetCameraProperty";
        const std::optional<int> id = TheCameraList().FindIDByIndex(index);
        // The table may change between the two lookups. An ID that disappears in between is
        // reported like an index that was never valid.
        const std::optional<ListedCamera> listed =
            id ? TheCameraList().FindByID(*id) : std::nullopt;
        if (!listed) {
            return ORU_RC_BAD_ENUM_INDEX;
        }
        if (!prop) {
            return ORU_RC_FAILED;
        }
        DebugLog(kName, "ORUGetCameraProperty idx%d >>\n", index);
        prop->iCameraID = *id;
        // Works whether or not the camera is open, since Inspect makes a temporary one if needed.
        // The user ID is added to the name while that camera still exists.
        const ORUResult result = SlotOf(*id).Inspect(*id, *listed, [&](CCameraBase& camera) {
            camera.GetCameraProperty(prop);
            AppendUserID(camera, prop);
        });
        DebugLog(kName, "ORUGetCameraProperty idx%d <<\n", index);
        return result;
    });
}

ORUResult ORUGetCameraPropertyByID(int32_t id, ORUCameraProperty* prop) {
    return GuardedCall(id, LockGroup::kPropertyById, {prop}, [&](CCameraBase& camera) {
        // Needs an open camera, unlike ORUGetCameraProperty, and does not add the user ID to the
        // name.
        camera.GetCameraProperty(prop);
        return ORU_RC_OK;
    });
}

ORUResult ORUOpenCamera(int32_t id) {
    return NoThrow([&]() -> ORUResult {
        const std::optional<ListedCamera> listed = TheCameraList().FindByID(id);
        return listed ? SlotOf(id).Open(id, *listed) : ORUResult{ORU_RC_BAD_CAMERA_ID};
    });
}

ORUResult ORUInitCamera(int32_t id) {
    return GuardedChange(id, LockGroup::kInit, [&](CCameraBase& camera) {
        if (!camera.Initialise()) {
            return ORU_RC_FAILED;
        }
        // Starts from the full unbinned frame in raw 8-bit. Going through the exported function
        // takes the region's own lock group and also records iImageBytes, against which the image
        // functions check their buffers; 1920 x 1080 gives 2,073,600 bytes.
        ORUSetROIFormat(id, camera.model.iMaxWidth, camera.model.iMaxHeight, 1, ORU_PIX_8BIT);
        return ORU_RC_OK;
    });
}

ORUResult ORUCloseCamera(int32_t id) {
    return NoThrow([&] {
        if (!TheCameraList().IsValidID(id)) {
            return ORU_RC_BAD_CAMERA_ID;
        }
        // Closing a valid ID that is not open does nothing and still succeeds.
        SlotOf(id).Close();
        return ORU_RC_OK;
    });
}

ORUResult ORUGetID(int32_t id, ORUUserID* userId) {
    return GuardedCall(id, LockGroup::kUserId, {userId}, [&](CCameraBase& camera) {
        return OkOr(camera.GetID(userId), ORU_RC_FAILED);
    });
}

ORUResult ORUSetID(int32_t id, ORUUserID userId) {
    return GuardedCall(id, LockGroup::kUserId, {}, [&](CCameraBase& camera) {
        return OkOr(camera.SetID(userId), ORU_RC_FAILED);
    });
}

ORUResult ORUGetSerialNumber(int32_t id, ORUSerialNumber* serial) {
    return GuardedCall(id, LockGroup::kSerialNumber, {serial}, [&](CCameraBase& camera) {
        return OkOr(camera.GetSerialNumber(serial), ORU_RC_FAILED);
    });
}

// Listing cameras, their IDs, and what they tell about themselves.
#include <algorithm>
#include <cstring>
#include <string>

#include "support/camera_test.h"
#include "transport/registers.h"

namespace oru::test {
namespace {

using testing::ElementsAre;

// Tells devices apart without relying on IDs or list order. PlugAt puts a mark into the serial
// number, ListIds gives the IDs in list order, and MarkOf goes through an ID to read the mark
// back, which proves which device that ID reaches.
class CameraListTest : public CameraTest {
protected:
    // A camera that can be told from the others by the first byte of its serial number.
    sim::Camera PlugAt(uint8_t port, uint8_t mark, uint16_t productId = pid::kPineMono) {
        return Plug({.productId = productId, .port = port, .serialNumber = {mark}});
    }

    // Takes a position in the list, not an ID. The two differ as soon as cameras come and go.
    static ORUCameraProperty Listed(int index) {
        ORUCameraProperty property{};
        EXPECT_EQ(ORUGetCameraProperty(&property, index), ORU_RC_OK);
        return property;
    }

    // The count comes first because it refreshes the list that the indexes refer to.
    static std::vector<int> ListIds() {
        std::vector<int> ids(ORUGetNumOfConnectedCameras());
        for (int index = 0; index < std::ssize(ids); ++index) {
            ids[index] = Listed(index).iCameraID;
        }
        return ids;
    }

    // Closes the camera at the end, so it must not be used on one that the test still needs open.
    static int MarkOf(int cameraId) {
        ORUSerialNumber serial{};
        EXPECT_EQ(ORUOpenCamera(cameraId), ORU_RC_OK);
        EXPECT_EQ(ORUGetSerialNumber(cameraId, &serial), ORU_RC_OK);
        EXPECT_EQ(ORUCloseCamera(cameraId), ORU_RC_OK);
        return serial.id[0];
    }
};

TEST_F(CameraListTest, WithoutCamerasOnlyTheVersionIsKnown) {
    ORUCameraProperty property{};
    EXPECT_STREQ(ORUGetSDKVersion(), "1, 15, 0617");
    EXPECT_EQ(ORUGetNumOfConnectedCameras(), 0);
    EXPECT_EQ(ORUGetCameraProperty(&property, 0), ORU_RC_BAD_ENUM_INDEX);
    EXPECT_EQ(ORUGetCameraProperty(&property, -1), ORU_RC_BAD_ENUM_INDEX);
}

TEST_F(CameraListTest, ACameraKeepsItsIdAndANewOneTakesTheLowestFree) {
    const sim::Camera a = PlugAt(2, 'a');
    PlugAt(3, 'b');
    EXPECT_THAT(ListIds(), ElementsAre(0, 1));
    a.Unplug();
    // The second camera moves up to index 0 but keeps ID 1.
    EXPECT_THAT(ListIds(), ElementsAre(1));
    EXPECT_EQ(ORUOpenCamera(0), ORU_RC_BAD_CAMERA_ID);

    PlugAt(4, 'c');
    // The new camera gets the freed ID 0, yet comes second because the list follows the ports: 3,
    // then 4.
    EXPECT_THAT(ListIds(), ElementsAre(1, 0));
    a.Replug();
    // Back on port 2, the first camera leads the list again. Its old ID 0 is taken by now, so it
    // gets 2, the lowest one free.
    EXPECT_THAT(ListIds(), ElementsAre(2, 1, 0));
    // The extra parentheses keep the macro from splitting its argument at the commas inside the
    // braces.
    EXPECT_THAT((std::vector{MarkOf(0), MarkOf(1), MarkOf(2)}), ElementsAre('c', 'b', 'a'));
}

TEST_F(CameraListTest, AnIdReachesItsOwnDeviceWhenTheOrderHasShiftedSinceTheListing) {
    const sim::Camera a = PlugAt(2, 'a');
    PlugAt(3, 'b');
    ASSERT_EQ(ORUGetNumOfConnectedCameras(), 2);
    a.Unplug();
    // No listing has taken place since the unplugging, so ID 0 is still known and the open fails
    // at the device instead of being refused as a bad ID.
    EXPECT_EQ(ORUOpenCamera(0), ORU_RC_OPEN_FAILED);
    // This device is now the first one attached. Opening by position would miss it.
    EXPECT_EQ(MarkOf(1), 'b');
}

TEST_F(CameraListTest, TheListEndsAt128Cameras) {
    for (uint8_t port = 1; port <= 130; ++port) {
        PlugAt(port, port);
    }
    EXPECT_EQ(ORUGetNumOfConnectedCameras(), 128);
    // Port 1 gets ID 0, so the last ID, 127, belongs to the camera on port 128. The two cameras
    // beyond it get none.
    EXPECT_EQ(MarkOf(127), 128);
}

TEST_F(CameraListTest, ForeignDevicesAreNeitherListedNorTouched) {
    // One device has a known product ID under another vendor ID, the other a product ID that is
    // not known. Neither may use up an ID, so the real camera still gets 0.
    const sim::Camera foreign = Plug({.productId = pid::kPineMono, .vendorId = 0x1234});
    const sim::Camera unknown = Plug(0x7777);
    Plug(pid::kPineColor);
    EXPECT_THAT(ListIds(), ElementsAre(0));
    EXPECT_EQ(foreign.Count().opens + unknown.Count().opens, 0);
}

TEST_F(CameraListTest, AnInaccessibleCameraIsDescribedAndOpensOnceItIsAccessible) {
    Plug({.productId = pid::kPineColor, .accessible = false});
    ASSERT_EQ(ORUGetNumOfConnectedCameras(), 1);
    EXPECT_STREQ(Listed(0).szModelName, "KYR ORUPineColor");
    // While the camera cannot be opened its model name is known, but the USB 3 flag stays 0, even
    // though the same camera reports 1 later.
    EXPECT_EQ(Listed(0).bOnUSB3Host, 0);
    EXPECT_EQ(ORUOpenCamera(0), ORU_RC_OPEN_FAILED);
    EXPECT_EQ(ORUInitCamera(0), ORU_RC_NOT_OPEN);

    camera.SetAccessible(true);
    EXPECT_EQ(Listed(0).bOnUSB3Host, 1);
    // Describing a closed camera must not leave a handle open behind it.
    EXPECT_EQ(camera.Count().openHandles, 0);
    EXPECT_EQ(ORUOpenCamera(0), ORU_RC_OK);
}

TEST_F(CameraListTest, ListingDescribingAndOpeningAgainLeaveAStreamAlone) {
    Open(pid::kPineMono);
    SetRegion(64, 32);
    StartVideo();
    // Taken after the stream has started, so that a further open of the device by the listing or
    // by the second ORUOpenCamera would show as a difference.
    const int opens = camera.Count().opens;
    EXPECT_THAT(ListIds(), ElementsAre(id));
    EXPECT_EQ(ORUOpenCamera(id), ORU_RC_OK);
    EXPECT_EQ(camera.Count().opens, opens);
    EXPECT_TRUE(camera.Streaming());
    EXPECT_TRUE(PatternFrameOf(VideoFrame()));
}

TEST_F(CameraListTest, ListingClosesACameraThatFailsToAnswerThreeTimes) {
    Open(pid::kPineMono);
    // Two failures are survived, since the third attempt gets its answer. With three failures the
    // camera is closed, but it stays in the list because it is still plugged in.
    camera.FailRequests({.code = request::kFirmwareVersion, .count = 2});
    EXPECT_EQ(ORUGetNumOfConnectedCameras(), 1);
    EXPECT_EQ(camera.Count().openHandles, 1);

    camera.FailRequests({.code = request::kFirmwareVersion, .count = 3});
    EXPECT_EQ(ORUGetNumOfConnectedCameras(), 1);
    EXPECT_EQ(ORUInitCamera(id), ORU_RC_NOT_OPEN);
}

TEST_F(CameraListTest, ACameraUnpluggedInMidStreamIsClosedAndWorksAgainWhenItIsBack) {
    Open(pid::kPineMonoFrost);
    SetRegion(64, 32);
    StartVideo();
    camera.Unplug();
    EXPECT_EQ(ORUGetNumOfConnectedCameras(), 0);
    // The listing has dropped the camera together with its ID, hence a bad ID and not a camera
    // that is not open.
    EXPECT_EQ(ORUStopVideoCapture(id), ORU_RC_BAD_CAMERA_ID);

    camera.Replug();
    Connect();
    Init();
    SetRegion(64, 32);
    EXPECT_TRUE(PatternFrameOf(VideoFrame()));
}

TEST_F(CameraListTest, PropertiesByIdLeaveTheIdAndUnusedEntriesUntouched) {
    Open({.productId = pid::kPineMono, .usb3 = false});
    ORUCameraProperty property;
    // The fill pattern shows which fields the call writes: those it leaves alone still read
    // 0x55555555.
    std::memset(&property, 0x55, sizeof property);
    ASSERT_EQ(ORUGetCameraPropertyByID(id, &property), ORU_RC_OK);
    EXPECT_EQ(property.iCameraID, 0x55555555);
    // -1 ends the list of image types, and the entries behind it are not written. The list of
    // bins, in contrast, is filled with zeros up to its last entry.
    EXPECT_EQ(property.iImgTypeList[2], -1);
    EXPECT_EQ(property.iImgTypeList[3], 0x55555555);
    EXPECT_EQ(property.iBinList[15], 0);
    EXPECT_EQ(property.bShutter, 0);
    EXPECT_EQ(property.bOnUSB3Host, 0);
    EXPECT_EQ(property.bHasTrigger, 1);
    // 20 dB is a factor of 10, so 3.584 becomes 0.3584.
    EXPECT_FLOAT_EQ(property.fConvGain, 0.3584F);  // 3.584 at gain 0, less 20 dB
}

TEST_F(CameraListTest, TheUserIdSurvivesACloseAndShowsInTheListedName) {
    Open(pid::kPineMono);
    ORUUserID user{};
    // Reading fails until an ID has been written.
    EXPECT_EQ(ORUGetID(id, &user), ORU_RC_FAILED);

    // The cases are an ID that fills its eight bytes without a terminator, one with a zero in the
    // middle, and one that starts with a zero. The name stops at the first zero and drops the
    // brackets if nothing precedes it, but the bytes behind the zero are still stored and read
    // back.
    const std::pair<ORUUserID, const char*> cases[] = {
        {{{'g', 'u', 'i', 'd', 'e', 'r', '-', '1'}}, "KYR ORUPineMono(guider-1)"},
        {{{'a', 'b', 0, 'c'}}, "KYR ORUPineMono(ab)"},
        {{{0, 'x'}}, "KYR ORUPineMono"},
    };
    for (const auto& [written, name] : cases) {
        ASSERT_EQ(ORUSetID(id, written), ORU_RC_OK);
        Close();
        EXPECT_STREQ(Listed(0).szModelName, name);
        Connect();
        ASSERT_EQ(ORUGetID(id, &user), ORU_RC_OK);
        EXPECT_THAT(user.id, testing::ElementsAreArray(written.id));
        // The name read through the open camera leaves the user ID out.
        EXPECT_STREQ(Property().szModelName, "KYR ORUPineMono");
    }
}

}  // namespace
}  // namespace oru::test

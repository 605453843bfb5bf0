// Calls that an application should not make: each gets a result code, and none does harm.
#include <array>
#include <climits>

#include "support/camera_test.h"

namespace oru::test {
namespace {

// Hands out valid pointers, except for the one at `nullAt`.
class Pointers {
public:
    // The default of -1 matches no request, because the count starts at 0, so such an object hands
    // out valid pointers throughout.
    explicit Pointers(int position = -1) : nullAt(position) {}

    // The compiler deduces T from the parameter, so the same p fits a pointer to a record, a
    // number or a byte buffer. C++ leaves the order of argument evaluation open, so `nullAt`
    // counts conversions and not parameters from the left.
    template <typename T>
    operator T*() {
        return asked++ == nullAt ? nullptr : reinterpret_cast<T*>(memory.data());
    }
    // Tells whether the call asked often enough to reach `nullAt`. With four pointer parameters,
    // position 3 ends with 4 > 3, while position 4 ends with 4 > 4 and so reports that no null was
    // given.
    bool GaveNull() const { return asked > nullAt; }

private:
    int nullAt;
    int asked = 0;
    // Valid pointers from one object share this memory. Its size matches the 1024 bytes that the
    // table passes to the data calls, and its alignment suits records of numbers.
    alignas(double) std::array<uint8_t, 1024> memory{};
};

struct Call {
    const char* text;
    ORUResult (*run)(int32_t id, Pointers& p);
};

// The lambda captures nothing, which lets it convert to the plain function pointer in Call. An
// expression must therefore use the names id and p of its parameters. The text of the expression
// is kept for failure messages.
#define CALL(expression)                                                                  \
    Call {                                                                                \
#expression, [](int32_t id, [[maybe_unused]] Pointers & p) { return expression; } \
    }

// Every function that needs an open camera.
const Call kCalls[] = {
    CALL(ORUGetCameraPropertyByID(id, p)),
    CALL(ORUGetNumOfControls(id, p)),
    CALL(ORUGetControlCaps(id, 0, p)),
    CALL(ORUGetControlValue(id, ORU_CTL_GAIN, p, p)),
    CALL(ORUSetControlValue(id, ORU_CTL_GAIN, 10, 0)),
    CALL(ORUGetGainOffset(id, p, p, p, p)),
    CALL(ORUSetROIFormat(id, 32, 16, 1, ORU_PIX_8BIT)),
    CALL(ORUGetROIFormat(id, p, p, p, p)),
    CALL(ORUSetStartPos(id, 8, 8)),
    CALL(ORUGetStartPos(id, p, p)),
    CALL(ORUStartVideoCapture(id)),
    CALL(ORUGetVideoData(id, p, 1024, 0)),
    CALL(ORUGetDroppedFrames(id, p)),
    CALL(ORUStopVideoCapture(id)),
    CALL(ORUStartExposure(id)),
    CALL(ORUGetExpStatus(id, p)),
    CALL(ORUGetDataAfterExp(id, p, 1024)),
    CALL(ORUStopExposure(id)),
    CALL(ORUEnableDarkSubtract(id, p)),
    CALL(ORUDisableDarkSubtract(id)),
    CALL(ORUPulseGuideOn(id, ORU_GUIDE_DIR0)),
    CALL(ORUPulseGuideOff(id, ORU_GUIDE_DIR0)),
    CALL(ORUSetID(id, ORUUserID{})),
    CALL(ORUGetID(id, p)),
    CALL(ORUGetSerialNumber(id, p)),
    CALL(ORUGetCameraSupportMode(id, p)),
    CALL(ORUGetCameraMode(id, p)),
    CALL(ORUSetCameraMode(id, ORU_CAPMODE_SW_EDGE)),
    CALL(ORUSendSoftTrigger(id, 0)),
    CALL(ORUSetTriggerOutputIOConf(id, ORU_TRIGOUT_PIN0, 1, 0, 0)),
    CALL(ORUGetTriggerOutputIOConf(id, ORU_TRIGOUT_PIN0, p, p, p)),
    CALL(ORUSetCameraMode(id, ORU_CAPMODE_FREERUN)),
    CALL(ORUInitCamera(id)),
};

// Makes new Pointers for each call, without a null, so that the result depends on the ID and the
// camera's state alone.
void ExpectFromEveryCall(int32_t id, ORUResult expected) {
    for (const Call& call : kCalls) {
        Pointers pointers;
        EXPECT_EQ(call.run(id, pointers), expected) << call.text << " with ID " << id;
    }
}

using BadCalls = CameraTest;

TEST_F(BadCalls, AnIdThatNoCameraHasIsRefused) {
    Open(pid::kPineMono);
    // The open camera has ID 0. The list ends at 128 cameras, so 127 is the highest ID that could
    // exist and 128 the first that could not.
    for (const int32_t bad : {1, 127, 128, -1, INT_MIN, INT_MAX}) {
        ExpectFromEveryCall(bad, ORU_RC_BAD_CAMERA_ID);
        // Opening and closing are not in the table because they answer differently there: closing
        // a camera that is not open succeeds, as the next test shows.
        EXPECT_EQ(ORUOpenCamera(bad), ORU_RC_BAD_CAMERA_ID);
        EXPECT_EQ(ORUCloseCamera(bad), ORU_RC_BAD_CAMERA_ID);
    }
}

TEST_F(BadCalls, ACameraThatIsNotOpenIsLeftAlone) {
    Plug(pid::kPineMono);
    ASSERT_EQ(ORUGetNumOfConnectedCameras(), 1);
    ExpectFromEveryCall(0, ORU_RC_NOT_OPEN);
    EXPECT_EQ(ORUCloseCamera(0), ORU_RC_OK);
    // Neither the refused calls nor the close may have sent the device a request.
    EXPECT_EQ(camera.RequestCount(), 0U);

    Connect();
    Close();
    // The same must hold after a close as before the first open, so the table runs again with the
    // ID that was just in use.
    ExpectFromEveryCall(id, ORU_RC_NOT_OPEN);
}

TEST_F(BadCalls, EachNullPointerFails) {
    Open(pid::kPineMono);
    int tried = 0;
    for (const Call& call : kCalls) {
        // Moves the null one pointer further each time until the call no longer reaches it. The
        // last run of each call thus has valid pointers and takes effect, so later entries meet
        // the state that earlier ones left. The break skips the increment, so `tried` counts nulls
        // and not runs.
        for (int position = 0;; ++position, ++tried) {
            Pointers pointers(position);
            const ORUResult result = call.run(id, pointers);
            if (!pointers.GaveNull()) {
                break;
            }
            EXPECT_EQ(result, ORU_RC_FAILED) << call.text;
        }
    }
    // The number of times p appears in the table. It guards against a loop that ends too early,
    // and has to change with the pointers in kCalls.
    EXPECT_EQ(tried, 27);
    // This call takes an index instead of an ID, so it does not fit the table.
    EXPECT_EQ(ORUGetCameraProperty(nullptr, 0), ORU_RC_FAILED);
}

TEST_F(BadCalls, NothingBeforeInitDoesHarm) {
    Plug(pid::kPineColorApex);
    Connect();
    std::array<uint8_t, 1024> buffer{};
    EXPECT_EQ(ORUStartVideoCapture(id), ORU_RC_FAILED);
    // A wait of -1 blocks while video runs, but here the call must return at once. It must not
    // write either, since the buffer holds 1024 bytes and not INT_MAX.
    EXPECT_EQ(ORUGetVideoData(id, buffer.data(), INT_MAX, -1), ORU_RC_NO_FRAME);
    // Unlike video, an exposure is accepted before Init and reports its failure through the
    // status.
    EXPECT_EQ(ORUStartExposure(id), ORU_RC_OK);
    EXPECT_EQ(ExposureResult(), ORU_SNAP_ERROR);

    // Results are ignored because a camera need not have each of these controls. What counts is
    // that the camera still works at the end.
    for (int control = ORU_CTL_GAIN; control <= ORU_CTL_ANTIDEWHEATER; ++control) {
        int32_t value = 0;
        int32_t automatic = 0;
        ORUGetControlValue(id, control, &value, &automatic);
        ORUSetControlValue(id, control, value, 0);
    }
    for (const Call& call : kCalls) {  // the last of them initialises the camera
        Pointers pointers;
        call.run(id, pointers);
    }
    // The real check: after all these calls, an ordinary exposure still delivers the expected
    // pattern.
    SetRegion(64, 32);
    EXPECT_TRUE(PatternFrameOf(SingleExposure()));
}

TEST_F(BadCalls, ARefusedRegionChangesNothing) {
    Open(pid::kPineMono);
    SetRegion(64, 32, 2, ORU_PIX_16BIT);
    // Some values look valid if handled carelessly. -64 times -32 is the same positive area as 64
    // times 32, 257 cut to a byte is bin 1, and 0x40000020 doubled for bin 2 is 0x80000040, beyond
    // a signed 32-bit integer. 1936 x 1096 fits the sensor at bin 1, but bin 2 would need 3872 x
    // 2192 pixels.
    const struct {
        int32_t width, height, bin, type;
        ORUResult result;
    } cases[] = {
        {64, 32, 1, 4, ORU_RC_BAD_IMG_TYPE},
        {64, 32, 1, -1, ORU_RC_BAD_IMG_TYPE},
        {0, 32, 1, 0, ORU_RC_ROI_REJECTED},
        {-64, -32, 1, 0, ORU_RC_ROI_REJECTED},
        {60, 32, 1, 0, ORU_RC_ROI_REJECTED},
        {64, 32, 0, 0, ORU_RC_ROI_REJECTED},
        {64, 32, 3, 0, ORU_RC_ROI_REJECTED},
        {64, 32, 257, 0, ORU_RC_ROI_REJECTED},
        {1936, 1096, 2, 0, ORU_RC_ROI_REJECTED},
        {0x40000020, 0x40000010, 2, 1, ORU_RC_ROI_REJECTED},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ORUSetROIFormat(id, c.width, c.height, c.bin, c.type), c.result)
            << c.width << "x" << c.height << " bin " << c.bin << " type " << c.type;
    }
    Image image = BlankImage();
    EXPECT_EQ(std::tuple(image.width, image.height, image.type), std::tuple(64, 32, ORU_PIX_16BIT));
    // A frame takes 64 * 32 * 2 = 4096 bytes, so 4095 is the largest size that is too small.
    for (const int32_t size : {64 * 32 * 2 - 1, 0, -1}) {
        EXPECT_EQ(ORUGetVideoData(id, image.bytes.data(), size, -1), ORU_RC_SHORT_BUFFER);
        EXPECT_EQ(ORUGetDataAfterExp(id, image.bytes.data(), size), ORU_RC_SHORT_BUFFER);
    }
    // The exact size passes, and the answer changes to the missing frame. The size is thus checked
    // before the frame.
    EXPECT_EQ(ORUGetVideoData(id, image.bytes.data(), 64 * 32 * 2, 0), ORU_RC_NO_FRAME);
}

}  // namespace
}  // namespace oru::test

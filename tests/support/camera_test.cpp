#include "support/camera_test.h"

#include <stdexcept>

namespace oru::test {
namespace {

constexpr int32_t kCameraIds = 128;
constexpr int32_t kFrameWaitMs = 20000;

void Require(bool condition, const std::string& failure) {
    if (!condition) {
        throw std::runtime_error(failure);
    }
}

void RequireOk(ORUResult result, const char* call) {
    Require(result == ORU_RC_OK, std::string(call) + " gave " + std::to_string(result));
}

#define REQUIRE_OK(call) RequireOk(call, #call)

int32_t SizeOf(const Image& image) {
    return static_cast<int32_t>(image.bytes.size());
}

}  // namespace

CameraTest::~CameraTest() {
    for (int32_t each = 0; each < kCameraIds; ++each) {
        ORUCloseCamera(each);
    }
    sim::UnplugAll();
    ORUGetNumOfConnectedCameras();
}

void CameraTest::Open(const sim::Options& options) {
    Plug(options);
    Connect();
    Init();
}

// Nothing tells which ID belongs to which device, so the closed ones are tried in turn.
void CameraTest::Connect() {
    ORUGetNumOfConnectedCameras();
    for (id = 0; id < kCameraIds; ++id) {
        ORUCameraProperty property;
        if (ORUGetCameraPropertyByID(id, &property) == ORU_RC_OK) {
            continue;
        }
        if (ORUOpenCamera(id) == ORU_RC_OK && camera.Count().openHandles > 0) {
            return;
        }
        ORUCloseCamera(id);
    }
    Require(false, "no camera ID opens the simulated camera");
}

void CameraTest::Init() {
    REQUIRE_OK(ORUInitCamera(id));
}

void CameraTest::Close() {
    REQUIRE_OK(ORUCloseCamera(id));
}

ORUCameraProperty CameraTest::Property() const {
    ORUCameraProperty property{};
    REQUIRE_OK(ORUGetCameraPropertyByID(id, &property));
    return property;
}

void CameraTest::Set(ORUControlID control, int32_t value, bool automatic) {
    REQUIRE_OK(ORUSetControlValue(id, control, value, automatic));
}

int32_t CameraTest::Get(ORUControlID control) const {
    int32_t value = 0;
    int32_t automatic = 0;
    REQUIRE_OK(ORUGetControlValue(id, control, &value, &automatic));
    return value;
}

void CameraTest::SetRegion(int width, int height, int bin, ORUImgType type) {
    REQUIRE_OK(ORUSetROIFormat(id, width, height, bin, type));
}

void CameraTest::SetStartPos(int x, int y) {
    REQUIRE_OK(ORUSetStartPos(id, x, y));
}

void CameraTest::StartVideo() {
    const uint32_t frames = camera.Count().frames;
    REQUIRE_OK(ORUStartVideoCapture(id));
    const auto listening = [&] {
        const sim::Counters now = camera.Count();
        return now.frames != frames || (camera.Streaming() && now.queuedTransfers > 0);
    };
    Require(WaitUntil(listening), "the stream did not start");
}

void CameraTest::StopVideo() {
    REQUIRE_OK(ORUStopVideoCapture(id));
}

Image CameraTest::VideoFrame() {
    REQUIRE_OK(ORUStartVideoCapture(id));
    Image image = BlankImage();
    REQUIRE_OK(ORUGetVideoData(id, image.bytes.data(), SizeOf(image), kFrameWaitMs));
    return image;
}

int CameraTest::DroppedFrames() const {
    int32_t count = 0;
    REQUIRE_OK(ORUGetDroppedFrames(id, &count));
    return count;
}

// One at a time, since the recovery from one loss may discard the next frame unseen.
void CameraTest::LoseFrames(int count) {
    for (int lost = 0; lost < count; ++lost) {
        const int recoveries = camera.Count().pipeResets;
        camera.Inject(sim::Fault::kShort);
        Require(WaitUntil([&] { return camera.Count().pipeResets > recoveries; }),
                "the capture did not recover");
    }
}

Image CameraTest::SingleExposure() {
    REQUIRE_OK(ORUStartExposure(id));
    Require(ExposureResult() == ORU_SNAP_DONE, "the exposure failed");
    Image image = BlankImage();
    REQUIRE_OK(ORUGetDataAfterExp(id, image.bytes.data(), SizeOf(image)));
    return image;
}

ORUExpStatus CameraTest::ExposureResult() const {
    ORUExpStatus status = ORU_SNAP_BUSY;
    const auto ended = [&] {
        REQUIRE_OK(ORUGetExpStatus(id, &status));
        return status != ORU_SNAP_BUSY;
    };
    Require(WaitUntil(ended), "the exposure did not end");
    return status;
}

Image CameraTest::BlankImage() const {
    Image image;
    int32_t bin = 0;
    REQUIRE_OK(ORUGetROIFormat(id, &image.width, &image.height, &bin, &image.type));
    image.bytes.resize(static_cast<size_t>(image.width * image.height * image.BytesPerPixel()));
    return image;
}

}  // namespace oru::test

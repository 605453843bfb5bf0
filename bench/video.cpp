/*
 * Streams from one simulated camera by way of the library's C interface and turns failed calls
 * into exceptions. The constructor plugs the camera in; Start must come before Fetch, because it
 * opens the camera, selects the format and begins the capture. Close and Unplug are separate steps
 * so that a caller can measure memory between them, and the destructor repeats both.
 */
#include "video.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace oru::bench {
namespace {

constexpr uint32_t kHotPixels = 1000;
constexpr int32_t kExposureUs = 500;
constexpr int32_t kFrameWaitMs = 5000;

void RequireOk(ORUResult result, const char* call) {
    if (result != ORU_RC_OK) {
        throw std::runtime_error(std::string(call) + " gave " + std::to_string(result));
    }
}

// Puts the text of the call itself into the error message.
#define REQUIRE_OK(call) RequireOk(call, #call)

int32_t FirstClosedCamera() {
    const int32_t count = ORUGetNumOfConnectedCameras();
    for (int32_t index = 0; index < count; ++index) {
        ORUCameraProperty property;
        REQUIRE_OK(ORUGetCameraProperty(&property, index));
        // The lookup by ID succeeds only for an open camera, so its failure marks one that is
        // still free.
        if (const int32_t id = property.iCameraID;
            ORUGetCameraPropertyByID(id, &property) != ORU_RC_OK) {
            return id;
        }
    }
    throw std::runtime_error("the simulated camera is not listed");
}

}  // namespace

Video::Video(const VideoFormat& videoFormat, double framesPerSecond)
    : format(videoFormat), image(format.ImageBytes(), 1) {
    camera = sim::Plug({
        .productId = format.productId,
        .framePeriod = std::chrono::microseconds(static_cast<int64_t>(1e6 / framesPerSecond)),
        .realTime = true,
        // The simulator works on the library's USB thread, which must not pay for drawing frames.
        .scene = sim::Scene::StillPattern(),
    });
    std::vector<uint32_t> hot;
    for (uint32_t i = 0; i < kHotPixels; ++i) {
        // The spacing is rounded down, so all positions stay on the sensor: 76 for 320 x 240, with
        // the last at 999 * 76 = 75,924 of 76,800.
        hot.push_back(i * (format.width * format.height / kHotPixels));
    }
    camera.SetHotPixels(hot);
}

Video::~Video() {
    Close();
    Unplug();
    ORUGetNumOfConnectedCameras();
}

void Video::Start() {
    id = FirstClosedCamera();
    REQUIRE_OK(ORUOpenCamera(id));
    REQUIRE_OK(ORUInitCamera(id));
    // The library takes binned sizes: 4656 x 3520 at bin 2 is requested as 2328 x 1760.
    REQUIRE_OK(ORUSetROIFormat(id, format.width / format.bin, format.height / format.bin,
                               format.bin, format.type));
    REQUIRE_OK(ORUSetControlValue(id, ORU_CTL_EXPOSURE, kExposureUs, 0));
    REQUIRE_OK(ORUStartVideoCapture(id));
}

void Video::FetchFrame() {
    REQUIRE_OK(ORUGetVideoData(id, image.data(), static_cast<int32_t>(image.size()), kFrameWaitMs));
}

double Video::Fetch(std::chrono::seconds length) {
    // The first frame is fetched before the clock starts, which keeps the start-up out of the
    // rate. The time is then read after each frame, so the count and the time end together.
    FetchFrame();
    const auto start = std::chrono::steady_clock::now();
    std::chrono::duration<double> passed{};
    int frames = 0;
    for (; passed < length; passed = std::chrono::steady_clock::now() - start) {
        FetchFrame();
        ++frames;
    }
    return frames / passed.count();
}

uint32_t Video::Dropped() const {
    int32_t count = 0;
    REQUIRE_OK(ORUGetDroppedFrames(id, &count));
    return count;
}

void Video::Close() {
    // The stored ID becomes -1, which no camera has, so closing again in the destructor reaches no
    // camera.
    ORUCloseCamera(std::exchange(id, -1));
}

void Video::Unplug() {
    sim::UnplugAll();
    camera = {};
}

}  // namespace oru::bench

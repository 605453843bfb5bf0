// Two cameras stream while threads call the exported functions on both. Most of what this can find
// is found by the sanitizers.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <list>
#include <mutex>
#include <random>
#include <string>
#include <thread>

#include "support/camera_test.h"

namespace oru::test {
namespace {

using namespace std::chrono_literals;
using testing::AnyOf;

// The test lasts until every job has had this many rounds, and every camera as many frames.
constexpr int kRounds = 16;

// An even dark frame, which changes no pixel.
void WriteDarkFrame(const std::filesystem::path& path, int width, int height) {
    constexpr int kHeaderBytes = 54;
    std::string file = "BM" + std::string(kHeaderBytes - 2, 0);
    for (const auto& [offset, value] :
         {std::pair{10, kHeaderBytes}, {14, 40}, {18, width}, {22, height}, {28, 8}}) {
        file[offset] = static_cast<char>(value);
        file[offset + 1] = static_cast<char>(value >> 8);
    }
    file.append(width * height, 1);
    std::ofstream(path, std::ios::binary) << file;
}

// The jobs that an application's threads do for one camera. Each has a thread of its own, and is
// called with the number of the round.
class Application {
public:
    // With `checked` they leave alone whatever alters pixels, and compare raw frames to the
    // pattern.
    Application(int32_t cameraId, const ORUCameraProperty& cameraProperty, bool checked)
        : id(cameraId), property(cameraProperty), checksPixels(checked) {
        WriteDarkFrame(darkPath, property.iMaxWidth, property.iMaxHeight);
    }
    ~Application() { std::filesystem::remove(darkPath); }

    void FetchVideo(int) {
        const std::unique_lock lock(ring, std::try_to_lock);
        if (lock &&
            Fetch([&](uint8_t* to, int size) { return ORUGetVideoData(id, to, size, 20); })) {
            ++frames;
        }
    }

    void ChangeRegion(int round) {
        const int types =
            static_cast<int>(std::ranges::find(property.iImgTypeList, -1) - property.iImgTypeList);
        const int bin = round % 3 == 2 && property.iBinList[1] == 2 ? 2 : 1;
        ++regionChanges;
        if (round == kRounds / 2) {
            EXPECT_EQ(ORUInitCamera(id), ORU_RC_OK);
        }
        EXPECT_EQ(ORUSetROIFormat(id, 64 + 32 * (round % 5), 32 + 32 * (round % 7 % 3), bin,
                                  property.iImgTypeList[round % types]),
                  ORU_RC_OK);
        ++regionChanges;
        LetFramesCome();
    }

    void MoveRegion(int round) {
        EXPECT_EQ(ORUSetStartPos(id, round * 24 % 400, round * 10 % 300), ORU_RC_OK);
    }

    void SetControls(int round) {
        const bool automatic = !checksPixels && round % 4 != 3;
        Set(ORU_CTL_EXPOSURE, round % 8 == 7 ? 1'200'000 : 1000 + round % 5 * 30'000, automatic);
        Set(ORU_CTL_GAIN, round * 7 % 100, automatic);
        Set(ORU_CTL_OFFSET, round % 20);
        Set(ORU_CTL_BANDWIDTH, 60 + round % 40, round % 2);
        Set(ORU_CTL_HIGHSPEEDMODE, round / 8 % 2);
        if (!checksPixels) {
            Set(ORU_CTL_WB_R, 40 + round % 20, automatic);
            Set(ORU_CTL_WB_B, 60 - round % 20, automatic);
            Set(ORU_CTL_GAMMA, 40 + round % 3 * 10);
            Set(ORU_CTL_FLIP, round % 4);
            Set(ORU_CTL_MONOBIN, round % 2);
            Set(ORU_CTL_HARDWAREBIN, round / 4 % 2);
            Set(ORU_CTL_COOLERON, round % 5 != 0);
            Set(ORU_CTL_TARGETTEMP, -(round % 20));
        }
        LetFramesCome();
    }

    void ReadEverything(int) {
        int32_t count = 0;
        int32_t first = 0;
        int32_t second = 0;
        EXPECT_EQ(ORUGetNumOfControls(id, &count), ORU_RC_OK);
        for (int index = 0; index < count; ++index) {
            ORUControlCaps caps{};
            EXPECT_EQ(ORUGetControlCaps(id, index, &caps), ORU_RC_OK);
            EXPECT_EQ(ORUGetControlValue(id, caps.iCtlID, &first, &second), ORU_RC_OK);
        }
        ORUCameraProperty now{};
        ORUModeList modes{};
        EXPECT_EQ(ORUGetCameraPropertyByID(id, &now), ORU_RC_OK);
        EXPECT_EQ(ORUGetCameraSupportMode(id, &modes), ORU_RC_OK);
        EXPECT_EQ(ORUGetStartPos(id, &first, &second), ORU_RC_OK);
        EXPECT_EQ(ORUGetDroppedFrames(id, &first), ORU_RC_OK);
        EXPECT_EQ(ORUGetExpStatus(id, &first), ORU_RC_OK);
    }

    void SwitchDarkFrame(int round) {
        EXPECT_EQ(round % 2 == 0 ? ORUEnableDarkSubtract(id, darkPath.string().c_str())
                                 : ORUDisableDarkSubtract(id),
                  ORU_RC_OK);
        LetFramesCome();
    }

    void InterruptVideo(int round) {
        EXPECT_EQ(ORUStopVideoCapture(id), ORU_RC_OK);
        if (round % 2 == 0) {
            TakeSingleExposure();
        }
        const bool triggered = property.bHasTrigger && round % 4 == 1;
        if (triggered) {
            EXPECT_EQ(ORUSetCameraMode(id, ORU_CAPMODE_SW_EDGE), ORU_RC_OK);
            EXPECT_EQ(ORUStartVideoCapture(id), ORU_RC_OK);
            LetFramesCome();
            EXPECT_EQ(ORUStopVideoCapture(id), ORU_RC_OK);
            EXPECT_EQ(ORUSetCameraMode(id, ORU_CAPMODE_FREERUN), ORU_RC_OK);
        }
        EXPECT_EQ(ORUStartVideoCapture(id), ORU_RC_OK);
        LetFramesCome();
    }

    void UseIdsAndPorts(int round) {
        const ORUUserID written{{'n', static_cast<uint8_t>('a' + round % 26)}};
        ORUUserID read{};
        ORUSerialNumber serial{};
        EXPECT_EQ(ORUSetID(id, written), ORU_RC_OK);
        EXPECT_EQ(ORUGetID(id, &read), ORU_RC_OK);
        EXPECT_THAT(read.id, testing::ElementsAreArray(written.id));
        EXPECT_EQ(ORUGetSerialNumber(id, &serial), ORU_RC_OK);
        EXPECT_EQ(ORUPulseGuideOn(id, round % 4), ORU_RC_OK);
        EXPECT_EQ(ORUPulseGuideOff(id, round % 4), ORU_RC_OK);
        ORUSetTriggerOutputIOConf(id, round % 2, 1, round, round % 3);
        ORUSendSoftTrigger(id, round % 2);
    }

    std::atomic<int> frames = 0;

private:
    void Set(ORUControlID control, int32_t value, bool automatic = false) const {
        EXPECT_THAT(ORUSetControlValue(id, control, value, automatic),
                    AnyOf(ORU_RC_OK, ORU_RC_BAD_CONTROL, ORU_RC_FAILED));
    }

    // Video that is always being restarted would show little. Another job may have stopped it.
    void LetFramesCome() const {
        const int before = frames;
        std::ignore = WaitUntil([&] { return frames > before + 1; }, 50ms);
    }

    // Other jobs may make it fail, but it has to end.
    void TakeSingleExposure() {
        const std::lock_guard lock(ring);
        EXPECT_EQ(ORUStartExposure(id), ORU_RC_OK);
        ORUExpStatus status = ORU_SNAP_BUSY;
        EXPECT_TRUE(WaitUntil(
            [&] { return ORUGetExpStatus(id, &status) == ORU_RC_OK && status != ORU_SNAP_BUSY; }));
        Fetch([&](uint8_t* to, int size) { return ORUGetDataAfterExp(id, to, size); });
    }

    // The buffer is exactly as large as the image was a moment ago.
    bool Fetch(const std::function<ORUResult(uint8_t*, int)>& fetch) {
        const int changes = regionChanges;
        Image image;
        int32_t bin = 0;
        EXPECT_EQ(ORUGetROIFormat(id, &image.width, &image.height, &bin, &image.type), ORU_RC_OK);
        const int size = image.width * image.height * image.BytesPerPixel();
        image.bytes.resize(size);
        const ORUResult result = fetch(image.bytes.data(), size);
        const bool sameRegion = changes % 2 == 0 && changes == regionChanges;
        if (result != ORU_RC_OK) {
            EXPECT_TRUE(result == ORU_RC_NO_FRAME || (result == ORU_RC_SHORT_BUFFER && !sameRegion))
                << result;
        } else if (checksPixels && sameRegion && bin == 1) {
            EXPECT_TRUE(PatternFrameOf(image)) << "a damaged frame was handed out";
        }
        return result == ORU_RC_OK;
    }

    const int32_t id;
    const ORUCameraProperty property;
    const bool checksPixels;
    const std::filesystem::path darkPath =
        std::filesystem::temp_directory_path() /
        ("oru-dark-" + std::to_string(std::random_device()()) + ".bmp");
    std::atomic<int> regionChanges = 0;  // odd during one
    std::mutex ring;                     // fetching video would take the frame of a single exposure
};

// A job ends once it has had its rounds; fetching video, once the camera has given its frames. On
// a busy machine a restart of the video can take longer than the other jobs leave it running, so
// the frames may come only when the jobs that restart it have ended.
class Worker {
public:
    Worker(Application& application, void (Application::*job)(int))
        : thread([this, &application, job](const std::stop_token& stop) {
              const auto enough = [&] {
                  return job == &Application::FetchVideo ? application.frames >= kRounds
                                                         : rounds >= kRounds;
              };
              for (; !stop.stop_requested() && !enough(); ++rounds) {
                  (application.*job)(rounds);
                  std::this_thread::sleep_for(2ms);
              }
              finished = true;
          }) {}

    bool HasDoneEnough() const { return finished; }

private:
    std::atomic<int> rounds = 0;
    std::atomic<bool> finished = false;
    std::jthread thread;
};

using StressTest = CameraTest;

TEST_F(StressTest, TwoCamerasStreamWhileManyThreadsUseThem) {
    std::list<Application> applications;
    const auto start = [&](const sim::Options& options, bool checksPixels) {
        Plug(options);
        if (!checksPixels) {
            camera.SetHotPixels({5000, 200'100, 300'200});
        }
        Connect();
        Init();
        SetRegion(64, 32);
        StartVideo();
        applications.emplace_back(id, Property(), checksPixels);
    };
    start({.productId = pid::kOliveColorApex, .scene = sim::Scene::Lit(30, 50, 20)}, false);
    start({.productId = pid::kAspenMono}, true);

    std::list<Worker> workers;
    for (Application& application : applications) {
        for (const auto job : {&Application::FetchVideo, &Application::ChangeRegion,
                               &Application::MoveRegion, &Application::SetControls,
                               &Application::ReadEverything, &Application::SwitchDarkFrame,
                               &Application::InterruptVideo, &Application::UseIdsAndPorts}) {
            workers.emplace_back(application, job);
        }
    }
    // Under Wine the jobs take a minute or more: the bound is for a test that would never end.
    const auto done = [&] { return std::ranges::all_of(workers, &Worker::HasDoneEnough); };
    EXPECT_TRUE(WaitUntil(done, 300s));
}

}  // namespace
}  // namespace oru::test

// A dark frame, from its file to the caller's pixels.
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "platform/settings_store.h"
#include "support/camera_test.h"
#include "support/odd_files.h"

namespace oru::test {
namespace {

constexpr int kSensorWidth = 1936;
constexpr int kSensorHeight = 1096;

// The sky is an even 40. The dark frame is 10, but for a patch of 26 that is 16 pixels square and
// starts at column 128, row 64.
class DarkFrame : public CameraTest {
protected:
    void SetUp() override {
        Open({.productId = pid::kPineMono, .scene = sim::Scene::Flat(40)});
        SetRegion(32, 16);
        SetStartPos(112, 64);
    }
    ~DarkFrame() override { std::filesystem::remove(path); }

    ORUResult Enable(int width = kSensorWidth, int bits = 8, int rows = kSensorHeight) {
        constexpr int kHeaderBytes = 54;
        std::string file = "BM" + std::string(kHeaderBytes - 2, 0);
        for (const auto& [offset, value] : {std::pair{10, kHeaderBytes},
                                            {14, 40},
                                            {18, width},
                                            {22, kSensorHeight},
                                            {28, bits}}) {
            file[offset] = static_cast<char>(value);
            file[offset + 1] = static_cast<char>(value >> 8);
        }
        file.append(width * rows, 10);
        for (int row = 64; row < 80; ++row) {
            file.replace(kHeaderBytes + row * width + 128, 16, 16, 26);
        }
        std::ofstream(path, std::ios::binary) << file;
        return ORUEnableDarkSubtract(id, path.string().c_str());
    }

    // A pixel from the left edge of the image, and one from the right.
    std::pair<int, int> LeftAndRight() {
        const Image image = SingleExposure();
        return {image.At(2, 4), image.At(image.width - 3, 4)};
    }

    const std::filesystem::path path =
        std::filesystem::temp_directory_path() /
        ("oru-dark-" + std::to_string(std::random_device()()) + ".bmp");
};

TEST_F(DarkFrame, FollowsTheRegionAndTheBin) {
    ASSERT_EQ(Enable(), ORU_RC_OK);
    // The patch is the right half, so the mean is 18: 40 - 10 + 18 and 40 - 26 + 18.
    EXPECT_EQ(LeftAndRight(), std::pair(48, 32));
    SetStartPos(128, 64);
    EXPECT_EQ(LeftAndRight(), std::pair(32, 48));

    // Now it is an eighth of 64 x 32 samples, so the mean is 12, and four samples are summed.
    SetRegion(32, 16, 2);
    SetStartPos(64, 32);
    EXPECT_EQ(LeftAndRight(), std::pair(4 * 26, 4 * 42));

    SetRegion(32, 16, 1, ORU_PIX_16BIT);
    SetStartPos(112, 64);
    EXPECT_EQ(LeftAndRight(), std::pair(40, 40));
}

TEST_F(DarkFrame, OutlastsBadFilesButNotAMissingOne) {
    ASSERT_EQ(Enable(), ORU_RC_OK);
    EXPECT_EQ(Enable(kSensorWidth - 1), ORU_RC_BAD_DARK_FORMAT);
    EXPECT_EQ(Enable(kSensorWidth, 24), ORU_RC_BAD_DARK_FORMAT);
    EXPECT_EQ(Enable(kSensorWidth, 8, kSensorHeight - 1), ORU_RC_BAD_DARK_FORMAT);
    EXPECT_EQ(LeftAndRight(), std::pair(48, 32));

    EXPECT_EQ(ORUEnableDarkSubtract(id, "no such file.bmp"), ORU_RC_BAD_DARK_PATH);
    EXPECT_EQ(LeftAndRight(), std::pair(40, 40));
}

TEST_F(DarkFrame, RefusesAPathThatIsNoFileAtOnce) {
    ASSERT_EQ(Enable(), ORU_RC_OK);
    OddFiles odd;
    for (const auto& [kind, oddPath] : odd.All()) {
        EXPECT_EQ(
            odd.Promptly<ORUResult>([&] { return ORUEnableDarkSubtract(id, oddPath.c_str()); }),
            ORU_RC_BAD_DARK_FORMAT)
            << kind;
    }
    EXPECT_EQ(LeftAndRight(), std::pair(48, 32));
}

TEST_F(DarkFrame, IsLeftOutWhenTheStoredPathIsNoFile) {
    OddFiles odd;
    for (const auto& [kind, oddPath] : odd.All()) {
        SCOPED_TRACE(kind);
        Close();
        const StoredValue on{StoredValue::Type::kBinary, {1}};
        const StoredValue stored{StoredValue::Type::kBinary, {oddPath.begin(), oddPath.end()}};
        ASSERT_TRUE(WriteStoredValues("ORUPineMono", {{"CutDark", on}, {"BMPPATH", stored}}));
        // Both make the camera's object, which loads the settings.
        odd.Promptly([&] {
            ORUCameraProperty property{};
            EXPECT_EQ(ORUGetCameraProperty(&property, 0), ORU_RC_OK);
            Connect();
        });
        Init();
        SetRegion(32, 16);
        SetStartPos(112, 64);
        EXPECT_EQ(LeftAndRight(), std::pair(40, 40));
    }
}

TEST_F(DarkFrame, ComesBackWithTheSettingsUntilItIsDisabled) {
    const auto reopen = [&] {
        Close();
        Connect();
        Init();
        SetRegion(32, 16);
        SetStartPos(112, 64);
    };
    ASSERT_EQ(Enable(), ORU_RC_OK);
    SingleExposure();
    reopen();
    EXPECT_EQ(LeftAndRight(), std::pair(48, 32));

    EXPECT_EQ(ORUDisableDarkSubtract(id), ORU_RC_OK);
    EXPECT_EQ(LeftAndRight(), std::pair(40, 40));
    reopen();
    EXPECT_EQ(LeftAndRight(), std::pair(40, 40));
}

}  // namespace
}  // namespace oru::test

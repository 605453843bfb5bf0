#include <algorithm>

#include "firmware/firmware_images.h"
#include "transport/c2_image.h"
#include "unit/firmware/dummy_firmware.h"
#include "unit/transport/transport_test.h"

namespace oru::test {
namespace {

using Bytes = std::vector<uint8_t>;

// Behind the header of vendor 0x1234 and product 0x5678.
Bytes ImageOf(const Bytes& records) {
    Bytes image = {0xC2, 0x34, 0x12, 0x78, 0x56, 0, 0, 0};
    std::ranges::copy(records, std::back_inserter(image));
    return image;
}

class FirmwareLoaderTest : public TransportTest {
protected:
    FirmwareLoaderTest() { loadsFirmware = true; }

    bool Update(const Bytes& image) {
        return fx3.UpdateFX2Firmware(image, BuiltInFirmware().eepromWriter);
    }

    // Each request as its direction, its address and its length.
    std::string Transfers(uint8_t code) const {
        std::string text;
        for (const sim::Request& sent : camera.Requests()) {
            if (sent.code == code) {
                text += (sent.in ? "r" : "w") + std::to_string(sent.value) + ":" +
                        std::to_string(sent.data.size()) + " ";
            }
        }
        return text;
    }

    DummyFirmware firmware;
    const Bytes twoRecords =
        ImageOf({0, 2, 0x01, 0x00, 0xAA, 0xBB, 0, 1, 0x00, 0x07, 0xCC, 0x80, 0x01, 0xE6, 0, 0});
};

TEST_F(FirmwareLoaderTest, HeaderGivesTheIds) {
    const auto image = C2Image::Parse(twoRecords);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->vendorId, 0x1234);
    EXPECT_EQ(image->productId, 0x5678);
}

TEST_F(FirmwareLoaderTest, RecordsAreLoadedWhileTheCpuIsHeld) {
    EXPECT_TRUE(fx3.LoadFX2Image(twoRecords));
    EXPECT_TRUE(fx3.LoadFX2Image(ImageOf({0x80, 0x01, 0xE6, 0, 0})));
    std::vector<std::pair<int, Bytes>> sent;
    for (const sim::Request& request : camera.Requests()) {
        sent.emplace_back(request.value, request.data);
    }
    EXPECT_EQ(sent, (decltype(sent){{0xE600, {1}},
                                    {0x100, {0xAA, 0xBB}},
                                    {7, {0xCC}},
                                    {0xE600, {0}},
                                    {0xE600, {1}},
                                    {0xE600, {0}}}));
}

TEST_F(FirmwareLoaderTest, FailedTransferFailsTheLoad) {
    for (int good = 0; good < 4; ++good) {
        Open({});
        camera.FailRequests({.skip = good, .count = 1});
        EXPECT_FALSE(fx3.LoadFX2Image(twoRecords));
        EXPECT_EQ(camera.RequestCount(), good + 1u) << "half a program must not be started";
    }
}

TEST_F(FirmwareLoaderTest, NothingIsSentForAMalformedImageOrWithoutTheWriter) {
    Bytes wrongMark = twoRecords;
    wrongMark[0] = 0xC0;
    const std::pair<const char*, Bytes> cases[] = {
        {"not supplied", {}},
        {"wrong mark", wrongMark},
        {"no end record", ImageOf({0, 2, 0, 0, 1, 2})},
        {"cut end record", ImageOf({0x80, 0x01, 0xE6, 0})},
        {"record past the image", ImageOf({0, 9, 0, 0, 1, 0x80, 0x01, 0xE6, 0, 0})},
        {"record past the RAM", ImageOf({0, 2, 0xFF, 0xFF, 1, 2, 0x80, 0x01, 0xE6, 0, 0})},
        {"larger than the EEPROM", DummyImage(1, 65537)},
    };
    for (const auto& [name, image] : cases) {
        EXPECT_FALSE(fx3.LoadFX2Image(image)) << name;
        EXPECT_FALSE(Update(image)) << name;
    }
    EXPECT_FALSE(fx3.UpdateFX2Firmware(twoRecords, {}));
    EXPECT_FALSE(fx3.UpdateFX2Firmware(twoRecords, BuiltInFirmware().eepromWriter.first(3474)));
    EXPECT_EQ(camera.RequestCount(), 0u);
}

TEST_F(FirmwareLoaderTest, UpdateWritesVerifiesAndStartsTheImage) {
    const std::pair<size_t, const char*> cases[] = {
        {4238, "w0:4096 w4096:142 r0:4096 r4096:142 "},
        {8192, "w0:4096 w4096:4096 r0:4096 r4096:4096 "},
    };
    for (const auto& [size, blocks] : cases) {
        Open({});
        const Bytes image = DummyImage(pid::kElmMono, size);
        EXPECT_TRUE(Update(image));
        EXPECT_THAT(Transfers(0xA0),
                    testing::StartsWith("w58880:1 w0:2048 w2048:1427 w58880:1 w58880:1 w0:1000 "));
        EXPECT_EQ(Transfers(0xA9), blocks);
        EXPECT_TRUE(std::equal(image.begin(), image.end(), camera.Eeprom().begin()));
        EXPECT_TRUE(std::equal(&image[12], &image[1012], camera.ControllerRam().begin()));
    }
}

TEST_F(FirmwareLoaderTest, UpdateHasThreePassesAndLoadsTheImageInAnyCase) {
    for (const int badPasses : {2, 3}) {
        Open({});
        camera.CorruptWrites(badPasses);
        EXPECT_EQ(Update(twoRecords), badPasses < 3);
        EXPECT_EQ(Transfers(0xA9), "w0:24 r0:24 w0:24 r0:24 w0:24 r0:24 ");
        EXPECT_EQ(camera.ControllerRam()[0x100], 0xAA);
    }
}

TEST_F(FirmwareLoaderTest, FailedReadBackFailsItsPass) {
    // The second block is all zeros, just as a buffer that nothing was read into.
    Bytes image = twoRecords;
    image.resize(4100);
    camera.FailRequests({.code = 0xA9, .value = 4096});
    EXPECT_FALSE(Update(image));
}

TEST_F(FirmwareLoaderTest, EepromIsLeftAloneWhenTheWriterDidNotLoad) {
    camera.FailRequests({.code = 0xA0, .value = 2048, .count = 1});
    EXPECT_FALSE(Update(twoRecords));
    EXPECT_EQ(Transfers(0xA9), "");
}

}  // namespace
}  // namespace oru::test

/*
 * Exercises what the camera keeps in flash: the packed table of hot pixels, the page with the
 * user's id, and the serial number. The first tests decode tables held in memory; the others fill
 * a simulated camera's flash, use the public calls and then look at the requests sent, the flash
 * or the image. A table and its read failures must be in place before Connect and Init, because
 * the table is read during those calls. Repair is judged by a spot of 200 on a ground of 10, which
 * drops to 10 when its pixel is in the table.
 */
#include <bit>
#include <map>
#include <numeric>

#include "core/hot_pixel_table.h"
#include "support/camera_test.h"

namespace oru::test {
namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint32_t kTable = 0x40000;
constexpr uint32_t kIdPage = 0x70000;
constexpr ORUUserID kId = {{'G', 'u', 'i', 'd', 'e', 'r', '-', '2'}};

// Lays out a table as the flash holds it: four letters, the length with its high byte first, then
// the pairs. The length is written as given, so it can disagree with the bytes that follow.
Bytes Table(uint32_t length, const Bytes& pairs = {}) {
    Bytes table = {'O', 'R', 'U', 'D'};
    for (const int shift : {24, 16, 8, 0}) {
        table.push_back(static_cast<uint8_t>(length >> shift));
    }
    std::ranges::copy(pairs, std::back_inserter(table));
    return table;
}

TEST(HotPixelTable, PairsSetBitmapBytes) {
    // A pair is a place and its bits, with the two hex digits of the place swapped: 0x21 means
    // 0x12 = 18. The pair 0, 0 moves on by 256, so 0x21 after it means 274. In the last row 0xB2
    // is 0x2B = 43, and 256 + 43 = 299 is the last of the 300 bytes; the zero pairs after it run
    // past the end and are still accepted.
    const std::pair<Bytes, std::map<size_t, uint8_t>> cases[] = {
        {{}, {}},
        {{0x21, 0x01}, {{18, 0x01}}},
        {{0, 0, 0x21, 0x01}, {{274, 0x01}}},
        {{0x00, 0x80, 0, 0, 0xB2, 0x03, 0, 0, 0, 0}, {{0, 0x80}, {299, 0x03}}},
    };
    for (const auto& [pairs, setBytes] : cases) {
        Bytes expected(300);
        for (const auto& [place, bits] : setBytes) {
            expected[place] = bits;
        }
        const size_t length = 8 + pairs.size();
        Bytes table = Table(length, pairs);
        table.resize(256, 0xFF);  // erased flash
        // The 0xFF bytes beyond the length would be decoded as pairs if the length were ignored.
        EXPECT_EQ(Uncompress(table, length, 300), expected);
    }
}

TEST(HotPixelTable, DamagedTablesAreRefused) {
    // 0xC2 means 0x2C = 44, and 256 + 44 = 300 is one past the end of the bitmap.
    EXPECT_FALSE(Uncompress(Table(12, {0, 0, 0xC2, 1}), 12, 300));
    EXPECT_EQ(HPCTableLength(Table(0x30000)), 0x30000u);
    EXPECT_FALSE(HPCTableLength(Table(0x30001)));
    EXPECT_FALSE(HPCTableLength(Bytes{'O', 'R', 'U', 'X', 0, 0, 0, 8}));
}

class CameraFlashTest : public CameraTest {
protected:
    void OpenWithTable(const Bytes& table, std::optional<sim::RequestFailure> failure = {}) {
        Plug(pid::kPineMono).SetFlash(kTable, table);
        if (failure) {
            camera.FailRequests(*failure);
        }
        Connect();
        Init();
    }

    // The reads of the table, as offset and length.
    std::vector<std::pair<int, size_t>> TableReads() const {
        std::vector<std::pair<int, size_t>> reads;
        for (const sim::Request& sent : camera.Requests()) {
            // The index counts pages of 256 bytes. The id page is read with the same request code,
            // so it has to be left out here.
            if (sent.code == 0xC3 && sent.index != kIdPage / 256) {
                reads.emplace_back(sent.index * 256 - kTable, sent.data.size());
            }
        }
        return reads;
    }

    // A frame of 64 x 32 sensor pixels at 10, but for two at 200.
    Image ExposeWithSpots(int spotX, int spotY) {
        std::vector<uint16_t> samples(64 * 32, 10);
        samples[spotY * 64 + spotX] = 200;
        samples[20 * 64 + 40] = 200;
        camera.SetScene(sim::Scene::Pixels(64, samples));
        return SingleExposure();
    }
};

TEST_F(CameraFlashTest, UserIdSurvivesACloseAndShowsInTheName) {
    // Each byte differs from the others, so the comparison at the end shows that just the first
    // ten have changed.
    Bytes page(256);
    std::iota(page.begin(), page.end(), 0);
    Open(pid::kPineMono);
    camera.SetFlash(kIdPage, page);
    const std::string plainName = Property().szModelName;
    ORUUserID stored{};
    EXPECT_EQ(ORUGetID(id, &stored), ORU_RC_FAILED);

    EXPECT_EQ(ORUSetID(id, kId), ORU_RC_OK);
    Close();
    Connect();
    EXPECT_EQ(ORUGetID(id, &stored), ORU_RC_OK);
    EXPECT_THAT(stored.id, testing::ElementsAreArray(kId.id));
    ORUCameraProperty listed{};
    EXPECT_EQ(ORUGetCameraProperty(&listed, 0), ORU_RC_OK);
    EXPECT_EQ(listed.szModelName, plainName + "(Guider-2)");
    std::copy_n("IDGuider-2", 10, page.begin());
    EXPECT_EQ(camera.Flash(kIdPage, 256), page);
}

TEST_F(CameraFlashTest, PageIsNotErasedWhenItCouldNotBeRead) {
    Open(pid::kPineMono);
    camera.FailRequests({.code = 0xC3, .count = 1});
    // After the failed read there is nothing between CBE and CBE(1). Erasing here would lose the
    // bytes of the page that do not belong to the id.
    EXPECT_EQ(Trace([&] { EXPECT_EQ(ORUSetID(id, kId), ORU_RC_FAILED); }), "CBE CBE(1) ");
}

TEST_F(CameraFlashTest, PageWriteHasThreeTries) {
    Open(pid::kPineMono);
    // Two spoiled writes leave the third try to succeed; three use up all the tries.
    camera.CorruptWrites(2);
    EXPECT_EQ(ORUSetID(id, kId), ORU_RC_OK);
    camera.CorruptWrites(3);
    EXPECT_EQ(ORUSetID(id, kId), ORU_RC_FAILED);
}

TEST_F(CameraFlashTest, EndlessEraseFailsAndHandsTheFlashBack) {
    Open({.productId = pid::kPineMono, .erasePolls = sim::kAlways});
    // The erase never reports its end, so the request must give up before CC2 and still finish
    // with CBE(1).
    EXPECT_THAT(Trace([&] { EXPECT_EQ(ORUSetID(id, kId), ORU_RC_FAILED); }),
                testing::AllOf(testing::EndsWith("CBE(1) "), Not(testing::HasSubstr("CC2"))));
}

TEST_F(CameraFlashTest, SerialNumberOfZerosIsNone) {
    ORUSerialNumber serial{};
    Open(pid::kPineMono);
    EXPECT_EQ(ORUGetSerialNumber(id, &serial), ORU_RC_OK);
    // The extra parentheses keep the comma in the template arguments from splitting the macro's
    // argument.
    EXPECT_THAT((std::bit_cast<std::array<uint8_t, 8>>(serial)),
                testing::ElementsAre(1, 2, 3, 4, 5, 6, 7, 8));
    Open({.productId = pid::kPineColor, .serialNumber = {}});
    EXPECT_EQ(ORUGetSerialNumber(id, &serial), ORU_RC_FAILED);
}

TEST_F(CameraFlashTest, TableIsReadInPiecesAndWholePages) {
    using Reads = std::vector<std::pair<int, size_t>>;
    // The first 2048 bytes are read before the length is known, hence one read even for 0. The
    // single byte left over from 2049 takes a whole page of 256, and a length above 0x30000 ends
    // the reading.
    const std::pair<uint32_t, Reads> cases[] = {
        {0, {{0, 2048}}},
        {2049, {{0, 2048}, {2048, 256}}},
        {4096, {{0, 2048}, {2048, 2048}}},
        {0x30001, {{0, 2048}}},
    };
    for (const auto& [length, reads] : cases) {
        OpenWithTable(Table(length));
        EXPECT_EQ(TableReads(), reads) << length;
        Close();
        camera.Unplug();
    }
}

TEST_F(CameraFlashTest, TableIsUsedOnlyWhenEveryPieceWasRead) {
    // Sensor pixel (10, 4), which with 1936 columns is bit 2 of byte 3 x 256 + 0xC9.
    Bytes table = Table(4100, {0, 0, 0, 0, 0, 0, 0x9C, 0x04});
    table.resize(4100);
    // In pages of 256 bytes, index 0x408 is offset 2048 and 0x410 is offset 4096. The middle piece
    // survives two failures but not three. For the short last piece one failure is enough to lose
    // the table, and the spot stays at 200.
    const std::pair<sim::RequestFailure, int> cases[] = {
        {{.code = 0xC3, .index = 0x408, .count = 2}, 10},
        {{.code = 0xC3, .index = 0x408, .count = 3}, 200},
        {{.code = 0xC3, .index = 0x410, .count = 1}, 200},
    };
    for (const auto& [failure, pixel] : cases) {
        OpenWithTable(table, failure);
        ASSERT_EQ(Property().iMaxWidth, 1936);
        SetRegion(64, 32);
        SetStartPos(0, 0);
        EXPECT_EQ(ExposeWithSpots(10, 4).At(10, 4), pixel);
        Close();
        camera.Unplug();
    }
}

TEST_F(CameraFlashTest, HotPixelIsRepairedInEveryRegionAndBin) {
    Plug(pid::kPineMono).SetHotPixels({12 * 1936 + 26});
    Connect();
    Init();
    SetRegion(64, 32);
    SetStartPos(0, 0);
    Image image = ExposeWithSpots(26, 12);
    EXPECT_EQ(image.At(26, 12), 10);
    EXPECT_EQ(image.At(40, 20), 200) << "a star is not in the table";

    // The hot pixel now appears at (26 - 16, 12 - 8) = (10, 4) of the image. Image pixel (26, 12)
    // has become sensor pixel (42, 20), which is not in the table.
    SetStartPos(16, 8);
    EXPECT_EQ(ExposeWithSpots(10, 4).At(10, 4), 10);
    EXPECT_EQ(ExposeWithSpots(26, 12).At(26, 12), 200);

    SetRegion(32, 16, 2);
    // The start counts binned pixels, so (8, 4) is again sensor pixel (16, 8). The spot at (10, 4)
    // lands in (5, 2) and the star at (40, 20) in (20, 10), while (8, 8) is plain ground.
    SetStartPos(8, 4);
    image = ExposeWithSpots(10, 4);
    EXPECT_EQ(image.At(5, 2), image.At(8, 8));
    EXPECT_GT(image.At(20, 10), image.At(8, 8));
}

}  // namespace
}  // namespace oru::test

// The chest's pictures and models: the crate's lid must open upwards on the
// turn the opening gives it, sit on the body when closed, and the coin must
// read as a disc (opaque gold inside, clear corners).
#include "engine/render/ModelBuilder.h"
#include "game/content/CoinPicture.h"
#include "game/content/CrateModel.h"
#include "game/content/PrizeRays.h"
#include "game/meta/AnimChest.h"

#include <gtest/gtest.h>

namespace {

// The lid is modelled about its hinge line and then moved to the hinge, so a rotation in the
// placement swings it there. Both poses are measured after placing, in the body's own coordinates.
TEST(CrateModelTest, TheClosedLidCoversTheBodyAndTheOpeningTurnLiftsItsFrontEdge) {
    const rr::MeshData body = CrateModel::BuildBody();
    const rr::MeshData::Box closed =
        rr::ModelBuilder::Placed(CrateModel::BuildLid(), {.position = CrateModel::Hinge()}).Bounds();
    const rr::MeshData::Box box = body.Bounds();
    EXPECT_NEAR(box.min.y, 0.0f, 1e-3f) << "the body stands on its origin";
    // The check allows a gap or an overlap of up to 0.05 between the lid's lowest point and the
    // body's top.
    EXPECT_NEAR(closed.min.y, box.max.y, 0.05f) << "the lid rests on the body";
    EXPECT_GE(closed.max.z, box.max.z) << "and reaches its front";
    // The same lid at the same hinge, now with the angle the opening animation ends on, so a
    // change of kLidDegrees is tested here as well.
    const rr::MeshData::Box open =
        rr::ModelBuilder::Placed(
            CrateModel::BuildLid(),
            {.position = CrateModel::Hinge(), .eulerDegrees = {AnimChest::kLidDegrees, 0.0f, 0.0f}})
            .Bounds();
    EXPECT_GT(open.max.y, closed.max.y + 0.3f) << "the front edge rises";
    // A turn with the wrong sign would swing the lid down into the crate and fail here.
    EXPECT_GT(open.min.y, box.max.y - 0.05f) << "nothing of the lid sinks into the body";
}

TEST(CoinPictureTest, AGoldDiscOnClearCornersRegisteredOnce) {
    const std::vector<std::uint8_t> pixels = CoinPicture::Pixels();
    ASSERT_EQ(pixels.size(), static_cast<std::size_t>(CoinPicture::kSize * CoinPicture::kSize * 4));
    // Pixels are stored row by row, four bytes each, with alpha as channel 3. The alpha of x = 2,
    // y = 0 is at (0 + 2) * 4 + 3 = 11.
    const auto at = [&](int x, int y, int channel) {
        return pixels[static_cast<std::size_t>((y * CoinPicture::kSize + x) * 4 + channel)];
    };
    const int middle = CoinPicture::kSize / 2;
    EXPECT_EQ(at(0, 0, 3), 0) << "corner clear";
    EXPECT_EQ(at(CoinPicture::kSize - 1, CoinPicture::kSize - 1, 3), 0);
    EXPECT_EQ(at(middle, middle, 3), 255) << "centre opaque";
    EXPECT_GT(at(middle, middle, 0), at(middle, middle, 2)) << "gold: more red than blue";
    EXPECT_NE(CoinPicture::Texture(), 0U);
    // Asking twice must give the same handle, so the picture is not uploaded again on each call.
    EXPECT_EQ(CoinPicture::Texture(), CoinPicture::Texture());
}

TEST(PrizeRaysTest, TheBurstLiesFlatFacingTheViewerWithinItsRadius) {
    const rr::MeshData::Box box = PrizeRays::Build(12, glm::vec4(1.0f)).Bounds();
    EXPECT_LT(box.max.z - box.min.z, 0.02f) << "flat in x-y, so a turn about z turns it in place";
    EXPECT_LE(box.max.x, 1.0f + 1e-4f);
    // Together with the limit of 1 on x, this shows that the rays nearly fill the radius upwards
    // and downwards.
    EXPECT_GT(box.max.y, 0.9f);
    EXPECT_LT(box.min.y, -0.9f);
}

} // namespace

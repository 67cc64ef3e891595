#include <gtest/gtest.h>

#include "engine/core/Asset.h"
#include "engine/core/Debug.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"

using namespace ls;

namespace {

class TextureMaterialTest : public ::testing::Test {
protected:
    TextureMaterialTest() { Assets::SetRoot(std::string(LONGSHOT_FIXTURE_DIR) + "/render"); }
    ~TextureMaterialTest() override { Assets::SetRoot(LONGSHOT_DEFAULT_ASSET_DIR); }
};

TEST_F(TextureMaterialTest, PngLoadsWithTheBottomRowFirst) {
    std::string error;
    auto t = Assets::Load<Texture2D>("textures/corners.png", error);
    ASSERT_NE(t, nullptr) << error;
    EXPECT_FALSE(t->isStandIn());
    EXPECT_EQ(t->width(), 2);
    EXPECT_EQ(t->height(), 3);
    // The file's top row (red, green) is row 2; its bottom row (black, half grey) is row 0.
    EXPECT_EQ(t->GetPixel(0, 2), Color::red());
    EXPECT_EQ(t->GetPixel(1, 2), Color::green());
    EXPECT_EQ(t->GetPixel(0, 1), Color::blue());
    EXPECT_EQ(t->GetPixel(0, 0), Color::black());
    EXPECT_NEAR(t->GetPixel(1, 0).a, 128 / 255.0f, 1e-6);
    EXPECT_EQ(Assets::Load<Texture2D>("textures/corners.png", error), t);  // cached
}

TEST_F(TextureMaterialTest, MissingPictureLogsOneLineAndStandsIn) {
    LogCapture log;
    std::string error;
    auto t = Assets::Load<Texture2D>("textures/nowhere.png", error);
    ASSERT_NE(t, nullptr);
    // A null check does not reveal a failed texture load; isStandIn() does.
    EXPECT_TRUE(t->isStandIn());
    EXPECT_GT(t->width(), 0);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_NE(log.lines()[0].text.find("textures/nowhere.png"), std::string::npos);
}

TEST_F(TextureMaterialTest, MaterialFilesLoadTheirFieldsAndRefuseUnknownOnes) {
    std::string error;
    auto bark = Assets::Load<Material>("materials/bark.json", error);
    ASSERT_NE(bark, nullptr) << error;
    EXPECT_EQ(bark->color, Color(0.4f, 0.3f, 0.2f));
    ASSERT_NE(bark->mainTexture, nullptr);
    EXPECT_EQ(bark->mainTexture->width(), 2);
    EXPECT_EQ(bark->mainTextureScale, Vector2(2, 2));
    EXPECT_EQ(bark->queue(), RenderQueue::Geometry);
    auto glass = Assets::Load<Material>("materials/glass.json", error);
    ASSERT_NE(glass, nullptr) << error;
    EXPECT_FALSE(glass->lit);
    EXPECT_EQ(glass->queue(), RenderQueue::Transparent);

    EXPECT_EQ(Assets::Load<Material>("materials/bad_field.json", error), nullptr);
    EXPECT_NE(error.find("bad_field.json"), std::string::npos) << error;
    EXPECT_NE(error.find("unknown field \"shininess\""), std::string::npos) << error;
    EXPECT_EQ(Assets::Load<Material>("materials/none.json", error), nullptr);
    EXPECT_NE(error.find("none.json"), std::string::npos) << error;
}

TEST_F(TextureMaterialTest, MadeTexturesStoreWhatIsSet) {
    Texture2D t(4, 2, Color::clear());
    uint32_t v = t.version();
    t.SetPixel(3, 1, Color(1, 0.5f, 0, 1));
    // Clamped to the nearest edge this would land on (3, 1) and lift its green from 0.5 to 1,
    // which the check below would catch.
    t.SetPixel(9, 9, Color::white());  // outside: ignored
    EXPECT_GT(t.version(), v);
    // Channels are stored in 8 bits: 0.5 x 255 is 127.5, so the value read back is a little off,
    // by less than one step of 1 / 255.
    EXPECT_NEAR(t.GetPixel(3, 1).g, 0.5f, 1.0f / 255);
    EXPECT_EQ(t.GetPixel(0, 0), Color::clear());
    // Four bytes for each of 4 x 2 pixels, 32 in all.
    EXPECT_EQ(t.pixels().size(), 4u * 2 * 4);
}

}  // namespace

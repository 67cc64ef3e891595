/*
 * Loads two scene documents in turn and reads the static RenderSettings after each, showing that a
 * SkyAndFog component wins over the scene's own render block and that its values do not outlive
 * the scene. No frame runs between a load and its checks, so the settings must be in place when
 * LoadSceneDocument returns.
 */
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SkyAndFog.h"

using namespace ls;

namespace {
using SkyAndFogTest = ls::testing::RenderFixture;
}  // namespace

TEST_F(SkyAndFogTest, ValuesFromAnObjectOverridesTheScenesRenderSettingsAndGoesWithTheNextScene) {
    std::string err;
    ASSERT_TRUE(world.LoadSceneDocument(Json::parse(R"({
        "settings": {"render": {"fog": false, "fogColor": [0, 0, 0], "ambientIntensity": 0.5}},
        "objects": [{"name": "Look", "components": [{"type": "SkyAndFog", "fogColor": [0.1, 0.2, 0.3],
                                                     "fogMode": "Linear", "fogEndDistance": 400,
                                                     "skyTopColor": "#204080"}]}]})"),
                                        "look.json", err))
        << err;
    EXPECT_TRUE(RenderSettings::fog) << "the component's own default";
    EXPECT_EQ(RenderSettings::fogColor, Color(0.1f, 0.2f, 0.3f, 1));
    EXPECT_EQ(RenderSettings::fogMode, FogMode::Linear);
    EXPECT_EQ(RenderSettings::fogEndDistance, 400);
    EXPECT_EQ(RenderSettings::ambientIntensity, 1) << "every value applies, not only those the object names";
    // Six hex digits carry no alpha, so it comes out as 1; 0x40 is 64, hence green is 64 / 255,
    // about 0.251.
    EXPECT_EQ(RenderSettings::skyTopColor, Color(0x20 / 255.0f, 0x40 / 255.0f, 0x80 / 255.0f, 1));

    ASSERT_TRUE(world.LoadSceneDocument(Json::parse(R"({"objects": []})"), "next.json", err)) << err;
    EXPECT_FALSE(RenderSettings::fog) << "the next scene starts from the defaults";
}

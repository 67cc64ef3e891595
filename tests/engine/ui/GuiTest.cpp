/*
 * Runs real frames of a small world and checks what its drawing pass recorded. Each test gives a
 * closure to a behaviour in the scene, world.Frame() calls it from OnGUI, and GUI::LastFrame()
 * then holds the recorded commands. GUI's colour and depth are shared static state, which the
 * tests set inside the closure and expect to be reset for the next pass. The last test counts heap
 * allocations over warmed-up frames.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/ui/GUI.h"
#include "support/AllocationCounter.h"

LS_DEFINE_ALLOCATION_COUNTER

using namespace ls;

namespace {

// Draws whatever the test asks for, in the drawing pass.
class Painter : public Behaviour {
public:
    // Empty until a test assigns it, and calling an empty std::function throws, hence the check in
    // OnGUI. The closures capture test locals by reference, so frames may run only while those
    // locals exist.
    std::function<void()> draw;
    void OnGUI() override {
        if (draw) draw();
    }
};

class GuiTest : public ::testing::Test {
protected:
    // Members are built in this order, so the world exists before the painter's initialiser
    // creates an object in the scene. It is also destroyed last.
    World world;
    Painter* painter = GameObject::Create("HUD")->AddComponent<Painter>();
    std::shared_ptr<Texture2D> crosshair = std::make_shared<Texture2D>(32, 16);
    std::shared_ptr<Texture2D> scope = std::make_shared<Texture2D>(512, 512);
};

// The expected numbers come from a 1280 x 720 screen. The crosshair sits at 640 - 16 = 624 and 360
// - 8 = 352. The scope's side is 720 * 1.8 = 1296, so it overhangs the screen and starts at (1280
// - 1296) / 2 = -8 and (720 - 1296) / 2 = -288.
TEST_F(GuiTest, RecordedPassHoldsTheRectanglesAndTintDrawn) {
    painter->draw = [&] {
        // A crosshair centred at its own size, tinted, then the tint put back (as the rifles do).
        const float x = Screen::width() * 0.5f - crosshair->width() * 0.5f;
        const float y = Screen::height() * 0.5f - crosshair->height() * 0.5f;
        GUI::color = Color(1, 1, 1, 0.8f);
        GUI::DrawTexture(Rect(x, y, 32, 16), crosshair);
        // Each command keeps the tint in force when it was drawn, so resetting the colour here
        // leaves the crosshair at 0.8 alpha.
        GUI::color = Color::white();
        const float side = Screen::height() * 1.8f;
        GUI::DrawTexture(Rect((Screen::width() - side) * 0.5f, (Screen::height() - side) * 0.5f, side, side),
                         scope);
        GUI::TextArea(Rect(20, 20, 300, 170), "\n  How to play\n");
        GUIStyle big;
        big.fontSize = 40;
        big.alignment = TextAnchor::MiddleCenter;
        big.textColor = Color::yellow();
        GUI::Label(Rect(0, 0, 1280, 100), "Wave 3", big);
    };
    world.Frame();
    const ScreenDrawList& pass = GUI::LastFrame();
    // Asserted because the commands are indexed below, in the order they were drawn.
    ASSERT_EQ(pass.size(), 4u);
    EXPECT_EQ(pass[0].kind, ScreenDrawKind::Texture);
    EXPECT_EQ(pass[0].rect, Rect(624, 352, 32, 16));
    EXPECT_EQ(pass[0].texture, crosshair.get());
    EXPECT_EQ(pass[0].tint, Color(1, 1, 1, 0.8f));
    EXPECT_EQ(pass[1].rect, Rect(-8, -288, 1296, 1296));
    EXPECT_EQ(pass[1].tint, Color::white());
    EXPECT_EQ(pass[2].kind, ScreenDrawKind::TextArea);
    EXPECT_EQ(pass[2].text, "\n  How to play\n");
    EXPECT_TRUE(pass[2].wordWrap);
    EXPECT_EQ(pass[3].kind, ScreenDrawKind::Label);
    EXPECT_EQ(pass[3].text, "Wave 3");
    EXPECT_EQ(pass[3].fontSize, 40);
    EXPECT_EQ(pass[3].alignment, TextAnchor::MiddleCenter);
    EXPECT_EQ(pass[3].textColor, Color::yellow());
    // The renderer got the pass on top of its cameras.
    EXPECT_EQ(world.GetSubsystem<RenderSystem>()->nullBackend()->lastFrame().screenCommands, 4);
}

TEST_F(GuiTest, EachPassStartsEmptyAndUntinted) {
    int frame = 0;
    painter->draw = [&] {
        // These two checks run inside the pass, on both drawn frames; the second follows a frame
        // that left red and 3 behind.
        EXPECT_EQ(GUI::color, Color::white());
        EXPECT_EQ(GUI::depth, 0);
        if (frame == 0) GUI::Label(Rect(0, 0, 10, 10), "once");
        GUI::color = Color::red();  // left set: the next pass must not inherit it
        GUI::depth = 3;
        GUI::DrawTexture(Rect(1, 2, 3, 4), crosshair);
    };
    world.Frame();
    EXPECT_EQ(GUI::LastFrame().size(), 2u);
    // The closure sees this change by reference and skips the label, so a count of 1 shows that
    // the first frame's commands were dropped.
    ++frame;
    world.Frame();
    ASSERT_EQ(GUI::LastFrame().size(), 1u);
    EXPECT_EQ(GUI::LastFrame()[0].tint, Color::red());
    // A disabled behaviour gets no OnGUI call, and the pass must then be empty and not a repeat of
    // the last one.
    painter->setEnabled(false);
    world.Frame();
    EXPECT_TRUE(GUI::LastFrame().empty());
}

TEST_F(GuiTest, LowerDepthDrawsOnTopAndEqualDepthsKeepTheirOrder) {
    painter->draw = [&] {
        const int depths[] = {0, 5, -2, 5, 0};
        for (int i = 0; i < 5; ++i) {
            GUI::depth = depths[i];
            GUI::Label(Rect(static_cast<float>(i), 0, 1, 1), std::to_string(i));
        }
    };
    world.Frame();
    const auto& order = GUI::LastFrame().drawOrder();
    // The draw order lists command indices from back to front: depth 5 gives 1 and 3, depth 0
    // gives 0 and 4, and depth -2 gives 2, drawn last and so on top.
    EXPECT_EQ(order, (std::vector<uint32_t>{1, 3, 0, 4, 2}));
}

// Each label's string is a temporary that is gone after its statement, so the pass has to hold the
// text itself. Reading entry 0 after 199 more were added shows that growing storage does not spoil
// earlier text.
TEST_F(GuiTest, TextStaysReadableHoweverMuchIsWritten) {
    painter->draw = [&] {
        for (int i = 0; i < 200; ++i)
            GUI::Label(Rect(0, static_cast<float>(i), 100, 20), "Score " + std::to_string(i * 1000));
    };
    world.Frame();
    const auto& pass = GUI::LastFrame();
    ASSERT_EQ(pass.size(), 200u);
    EXPECT_EQ(pass[0].text, "Score 0");
    EXPECT_EQ(pass[199].text, "Score 199000");
}

TEST_F(GuiTest, DrawingOutsideThePassOrWithoutATextureDoesNothing) {
    LogCapture log;
    GUI::DrawTexture(Rect(0, 0, 5, 5), crosshair);
    GUI::Label(Rect(0, 0, 5, 5), "early");
    EXPECT_FALSE(GUI::inPass());
    painter->draw = [&] {
        EXPECT_TRUE(GUI::inPass());
        GUI::DrawTexture(Rect(0, 0, 5, 5), nullptr);
        GUI::DrawTexture(Rect(0, 0, 5, 5), std::shared_ptr<Texture2D>());
        // The only command recorded in this pass; both draws without a texture leave nothing,
        // which gives the size of 1 below.
        EXPECT_EQ(GUI::TextArea(Rect(0, 0, 5, 5), "kept"), "kept");
    };
    world.Frame();
    EXPECT_EQ(GUI::LastFrame().size(), 1u);
    EXPECT_LE(log.ErrorCount(), 1);  // said at most once, however often it happens
}

TEST_F(GuiTest, SteadyPassAllocatesNothingOnceWarm) {
    if (!ls::testing::kCountsAllocations) GTEST_SKIP() << "sanitizer allocator";
    // Over the 100 counted frames the score goes from 100000 to 100990, so the text keeps its
    // length and no buffer has a reason to grow.
    int score = 100000;  // as many digits throughout
    char text[32];
    painter->draw = [&] {
        GUI::color = Color(1, 1, 1, 0.8f);
        GUI::DrawTexture(Rect(624, 352, 32, 16), crosshair);
        GUI::color = Color::white();
        // Formatting into a stack buffer keeps the test's own drawing code from allocating and
        // upsetting the count.
        std::snprintf(text, sizeof text, "Score %d", score);
        GUI::Label(Rect(20, 20, 200, 30), text);
        GUI::TextArea(Rect(20, 60, 300, 170), "\n  How to play\n\n   - Shoot :Left Mouse\n");
    };
    world.RunFrames(10);
    // Opened only after the closure is stored and ten frames have let buffers reach their size, so
    // just the steady frames are counted.
    ls::testing::AllocationScope allocations;
    for (int i = 0; i < 100; ++i, score += 10) world.Frame();
    EXPECT_EQ(allocations.count(), 0);
}

}  // namespace

// The desktop help overlay in the shipped range: its text where the player sees it, and F choosing which
// camera preset films the next shots.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/World.h"
#include "engine/input/InputInjector.h"
#include "engine/ui/GUI.h"
#include "game/bulletcam/APP_BulletFollowPreset.h"
#include "game/bulletcam/APP_FastHit.h"
#include "game/bulletcam/ActionCamera.h"

using namespace ls;

namespace {

// Searches the commands of the last GUI frame, so a key press shows here only after a frame has
// run. The result points into that frame's list; look it up again after running more frames. Null
// when no text area holds the heading.
const ScreenDrawCommand* HelpText() {
    const auto& pass = GUI::LastFrame().commands();
    auto it = std::find_if(pass.begin(), pass.end(), [](const ScreenDrawCommand& d) {
        return d.kind == ScreenDrawKind::TextArea && d.text.find("How to play") != std::string_view::npos;
    });
    return it == pass.end() ? nullptr : &*it;
}

bool EndsWith(std::string_view s, std::string_view tail) {
    // The size check must come first: for a text shorter than the tail the unsigned subtraction
    // would wrap and substr would throw.
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// Runs one frame with the key down and one with it up, so the next call counts as a new press, not
// a held key.
void PressF(World& world) {
    InputInjector::KeyDown(KeyCode::F);
    world.Frame();
    InputInjector::KeyUp(KeyCode::F);
    world.Frame();
}

TEST(RangeHelp, OverlayShowsTheControlsAndFPicksThePresetOfTheNextShots) {
    World world;
    std::string err;
    ASSERT_TRUE(world.LoadSceneNow("Range", err)) << err;
    world.RunFrames(2);
    const ScreenDrawCommand* help = HelpText();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->rect, Rect(20, 20, 300, 170));
    EXPECT_NE(help->text.find("   - Change Bullet Action :F \n"), std::string_view::npos);
    EXPECT_TRUE(EndsWith(help->text, "Random Presets")) << help->text;

    auto* ac = world.FindObjectOfType<ActionCamera>();
    ASSERT_NE(ac, nullptr);
    ASSERT_EQ(ac->ActionPresets.size(), 5u);
    PressF(world);
    ASSERT_TRUE((help = HelpText()));
    EXPECT_TRUE(EndsWith(help->text, "\n     Preset 0")) << help->text;
    // Asked repeatedly because a single match could also come from a random pick.
    for (int i = 0; i < 4; ++i)
        EXPECT_NE(dynamic_cast<APP_BulletFollowPreset*>(ac->GetPresets()), nullptr)
            << "every shot, not by chance";
    PressF(world);
    ASSERT_TRUE((help = HelpText()));
    EXPECT_TRUE(EndsWith(help->text, "Preset 1"));
    EXPECT_NE(dynamic_cast<APP_FastHit*>(ac->GetPresets()), nullptr);
    // The index stands at 1 here: three presses take it to 2, 3 and 4, and the fourth passes the
    // five presets and returns it to -1.
    for (int i = 0; i < 4; ++i) PressF(world);
    ASSERT_TRUE((help = HelpText()));
    EXPECT_TRUE(EndsWith(help->text, "Random Presets")) << "past the last preset";
    EXPECT_EQ(ac->PresetIndex, -1);
}

}  // namespace

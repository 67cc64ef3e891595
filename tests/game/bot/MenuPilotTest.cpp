#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "game/bot/MenuPilot.h"
#include "tests/engine/ui/UiFixture.h"

namespace ls {
namespace {

class MenuPilotTest : public testing::UiFixture {
protected:
    // A button that says `label` on a text child, as the menus' buttons do.
    Button* Labelled(const char* name, const char* label, Vector2 at, int* clicks) {
        Button* b = MakeButton(name, at, {200, 60}, clicks);
        Element("Label", b->transform(), {}, {200, 60})->gameObject()->AddComponent<Text>()->text = label;
        return b;
    }
    // Steps a click through: the press frame, then the release frame.
    void Clicked(MenuPilot& pilot) {
        world.Frame();
        pilot.Step();
        world.Frame();
    }
};

// The button is found by what it says and pressed where it is drawn: the press lands on the next frame
// and the release on the one after, as a player's click does.
TEST_F(MenuPilotTest, PressesTheButtonThatSaysTheLabelWhereItIsDrawn) {
    int play = 0, shop = 0;
    Labelled("Play", "PLAY", {-300, 0}, &play);
    Labelled("Shop", "WEAPON SHOP", {300, 0}, &shop);
    world.Frame();
    MenuPilot pilot;
    ASSERT_TRUE(pilot.Click("WEAPON SHOP"));
    EXPECT_FALSE(pilot.Click("PLAY")) << "one click at a time";
    Clicked(pilot);
    EXPECT_EQ(shop, 1);
    EXPECT_EQ(play, 0);
    EXPECT_FALSE(pilot.busy());
    EXPECT_FALSE(pilot.Click("WEAPON")) << "the whole label, not a part of it";
}

// A player cannot press what is hidden, switched off or covered by another picture.
TEST_F(MenuPilotTest, RefusesButtonsAPlayerCouldNotPress) {
    int clicks = 0;
    Button* hidden = Labelled("Hidden", "Next Wave", {0, 200}, &clicks);
    hidden->gameObject()->SetActive(false);
    Labelled("Off", "Restart", {0, 0}, &clicks)->interactable = false;
    Labelled("Covered", "Level 3", {0, -200}, &clicks);
    MakeImage("Lock", {0, -200}, {220, 80});  // drawn after the button, so on top of it
    world.Frame();
    MenuPilot pilot;
    for (const char* label : {"Next Wave", "Restart", "Level 3", "Nowhere"}) {
        EXPECT_EQ(MenuPilot::Find(label), nullptr) << label;
        EXPECT_FALSE(pilot.Click(label)) << label;
    }
    Clicked(pilot);
    EXPECT_EQ(clicks, 0);
}

}  // namespace
}  // namespace ls

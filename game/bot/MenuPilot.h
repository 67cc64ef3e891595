#pragma once
#include <string>

namespace ls {

class Button;

// Presses screen buttons as a player does: by what they say. It looks for a shown, interactable button
// whose own text reads `label`, and that is the topmost thing under its centre, then moves the mouse
// there, presses and (after the next frame) lets go. Call Step once after every frame.
class MenuPilot {
public:
    // Starts a click; false when no such button can be clicked now.
    bool Click(const std::string& label);
    // The button a click on `label` would press, or none.
    static Button* Find(const std::string& label);
    // Lets go of a held button; true while a click is under way.
    bool Step();
    bool busy() const { return pressed_; }

private:
    bool pressed_ = false;
};

}  // namespace ls

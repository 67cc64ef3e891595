#pragma once
#include <array>
#include <bitset>
#include <cstdint>
#include <vector>

#include "engine/input/InputEvent.h"

union SDL_Event;

namespace ls {

// Where window points land in the frame: drawable pixels per window point and the drawable's height (the
// engine's screen origin is the bottom left, SDL's the top left).
struct PointerSpace {
    float scaleX = 1, scaleY = 1;
    int drawableWidth = 1, drawableHeight = 1;
    bool relative = false;  // the cursor is locked: motion reports deltas only
};

// Turns SDL device events into the engine's input events: keys, mouse (positions, or deltas while the
// cursor is locked), wheel, fingers (and the left mouse button as finger 0 when asked), game controllers.
class SdlInput {
public:
    explicit SdlInput(bool mouseTouch);
    ~SdlInput();

    // Opens every game controller already plugged in; returns how many.
    int OpenControllers(std::vector<InputEvent>& out);
    int controllerCount() const { return static_cast<int>(controllers_.size()); }
    // Appends what `e` means to the game; other events add nothing.
    void Translate(const SDL_Event& e, const PointerSpace& space, std::vector<InputEvent>& out);
    // Lets go of every key, button and finger held (the window lost focus, so their releases never come).
    void ReleaseAll(std::vector<InputEvent>& out);

    // The engine's key for an SDL key code; None for keys the engine does not name.
    static KeyCode KeyFromSdl(int32_t sdlKey);
    // The engine's game-pad button number (KeyCode.h) for an SDL controller button; -1 for none.
    static int PadButtonFromSdl(int sdlButton);

private:
    // Translate's cases, by kind of event.
    void MouseMotion(const SDL_Event& e, const PointerSpace& s, std::vector<InputEvent>& out);
    void MouseButton(const SDL_Event& e, const PointerSpace& s, std::vector<InputEvent>& out);
    void Touch(const SDL_Event& e, const PointerSpace& s, std::vector<InputEvent>& out);
    void ControllerRemoved(const SDL_Event& e, std::vector<InputEvent>& out);
    int FingerSlot(int64_t touchId, int64_t fingerId, bool create);
    void Key(KeyCode k, bool down, std::vector<InputEvent>& out);

    bool mouseTouch_ = false;
    bool mouseFingerDown_ = false;
    int mouseFingerSlot_ = -1;
    std::bitset<kKeyCodeCount> held_;
    struct Finger {
        bool used = false;
        int64_t touch = 0, id = 0;
        Vector2 position;
    };
    std::array<Finger, 16> fingers_{};
    std::vector<void*> controllers_;  // SDL_GameController
    std::vector<int32_t> controllerIds_;
};

}  // namespace ls

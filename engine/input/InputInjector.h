#pragma once
#include <string_view>

#include "engine/input/InputEvent.h"

namespace ls {

// Feeds the running world's input as a device would (tests, the bot, input scripts). Everything queued
// takes effect at the start of the next frame, in the order queued.
struct InputInjector {
    static void Push(const InputEvent& e);

    static void KeyDown(KeyCode k) { Key(k, true); }
    static void KeyUp(KeyCode k) { Key(k, false); }
    static void Key(KeyCode k, bool down);
    static void MouseButton(int button, bool down);
    // Pixels, bottom-left origin.
    static void MoveMouse(Vector2 position);
    static void MoveMouseBy(Vector2 delta);
    static void Scroll(Vector2 delta);
    static void TouchBegan(int fingerId, Vector2 position);
    static void TouchMoved(int fingerId, Vector2 position);
    // The finger keeps its last position.
    static void TouchEnded(int fingerId);
    static void TouchCanceled(int fingerId);
    // Holds or releases a named engine button ("Fire1"); false for a name that is none.
    static bool Button(std::string_view name, bool down);
    // Holds a named engine axis at `value` until set again; false for a name that is none.
    static bool SetAxis(std::string_view name, float value);
    static void GamepadButton(int button, bool down) { Key(GamepadButtonKey(button), down); }
    static void GamepadAxisValue(GamepadAxis axis, float value);
    static void GamepadConnected(bool connected);
};

}  // namespace ls

#pragma once

namespace ls {

// The cursor for play: locked shows no pointer and holds it at the window's centre, so the mouse looks;
// unlocked shows it and lets it go, for panels.
class MouseLockKit {
public:
    static bool MouseLocked() { return mouseLocked; }
    // Stores the flag, shows the pointer when false and hides it when true, and locks it while hidden.
    static void SetMouseLocked(bool locked);

private:
    static inline bool mouseLocked = false;
};

}  // namespace ls

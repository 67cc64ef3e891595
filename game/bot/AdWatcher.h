#pragma once

namespace ls {

// The bot's hands on a full-screen ad that a window shows (headless, the ad policy ends every show): a
// rewarded ad is watched until it says the reward is earned, any other is closed at once, both with the
// ad's Close button, clicked as a player would. Call Step once after every frame, before anything else
// the bot does: while an ad covers the screen nothing under it can be pressed.
class AdWatcher {
public:
    // True while a full-screen ad is showing (the rest of the bot waits).
    bool Step();

private:
    bool pressed_ = false;
};

}  // namespace ls

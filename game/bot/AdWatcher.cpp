/*
 * Closes full-screen ads with simulated mouse input, one step per frame, spreading each click over
 * two steps.
 */
#include "game/bot/AdWatcher.h"

#include "engine/input/InputInjector.h"
#include "engine/render/Screen.h"
#include "engine/sdk/AdOverlay.h"
#include "engine/sdk/FullScreenAd.h"
#include "engine/sdk/LocalAdProvider.h"

namespace ls {

bool AdWatcher::Step() {
    // The release comes before the ad check, because the press may already have closed the ad and
    // the button must not stay down.
    if (pressed_) {
        InputInjector::MouseButton(0, false);
        pressed_ = false;
    }
    const auto ad = LocalAdProvider::showingAd();
    if (!ad) return false;
    if (!LocalAdProvider::config().interactive) return true;
    // The overlay counts down to "Reward earned"; closing before that forfeits the reward.
    if (ad->kind() == AdKind::Rewarded &&
        LocalAdProvider::showingSeconds() < LocalAdProvider::config().adSeconds)
        return true;
    // Mouse y counts from the bottom: on a 1080-high screen, a button centred 40 below the top is
    // clicked at 1040.
    const Rect close = AdOverlay::CloseButtonRect();  // top-left origin
    InputInjector::MoveMouse(Vector2(close.x + close.width * 0.5f,
                                     static_cast<float>(Screen::height()) - (close.y + close.height * 0.5f)));
    InputInjector::MouseButton(0, true);
    pressed_ = true;
    return true;
}

}  // namespace ls

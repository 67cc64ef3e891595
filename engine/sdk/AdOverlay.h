#pragma once
#include "engine/core/Subsystem.h"
#include "engine/input/Input.h"
#include "engine/math/Rect.h"

namespace ls {

class World;

// What the local ad network puts on screen: a full-screen ad as a plain panel (it says it is a test ad,
// counts down, has a close button, and says "Reward earned" once a rewarded ad has run to its end), and
// each visible banner as a strip in its corner. While a full-screen ad shows it holds the game as a phone
// does: the world is told it is covered and is held (no behaviour hook runs and no input reaches the game,
// see World::SetHeld), game time stops, sound pauses and the cursor is freed; all of it comes back as it
// was when the ad closes, without the input that closed it. In a window the close button (or Escape) ends the
// ad. It also tells the SDK's application-state notifier when the window goes to the background and comes
// back.
class AdOverlay final : public Subsystem {
public:
    explicit AdOverlay(World& world);
    ~AdOverlay() override;

    void BeginFrame() override;
    void BeginGUI() override;

    bool holding() const { return holding_; }
    // Screen pixels, origin at the top left.
    static Rect CloseButtonRect();
    static Rect BannerRect(int position, int width, int height);

    static AdOverlay* Get();

private:
    void Hold();
    void Release();
    bool ClosePressed() const;
    void DrawFullScreenAd();
    void DrawBanners();

    World& world_;
    bool holding_ = false;
    bool background_ = false;
    float savedTimeScale_ = 1;
    bool savedAudioPause_ = false;
    bool savedCursorVisible_ = true;
    CursorLockMode savedCursorLock_ = CursorLockMode::None;
};

}  // namespace ls

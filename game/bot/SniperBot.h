#pragma once
#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace ls {

class Camera;
class DamageManagerKit;
class GunKit;
class Collider;

// A player made of code. It reads what a player sees (the creatures in view, the target counters, the
// panels and their buttons, the rifle's state) and acts only through injected input: it clicks panel
// buttons at their screen rectangles, turns with the mouse, holds its breath with Shift, fires with the
// left button and reloads with R. Call Step once after every frame; it queues the next frame's input.
class SniperBot {
public:
    enum class Outcome { Playing, Won, Lost, TimedOut, Softlocked };

    // One line per event (level started, each shot, the level's end).
    std::function<void(const std::string&)> say;
    float timeLimit = 600;       // game seconds for a level
    float softlockSeconds = 60;  // no progress and no panel for this long stops the play

    // False while the world holds no player camera yet.
    bool Step();
    Outcome outcome() const { return outcome_; }
    const std::string& why() const { return why_; }
    int shots() const { return shots_; }
    int hits() const { return hits_; }
    int kills() const { return kills_; }

private:
    enum class Phase { Panel, Acquire, Aim, Flying };
    struct Mark {
        Ref<DamageManagerKit> life;
        Ref<Collider> zone;
        std::string zoneName;
        Vector3 last;
        Vector3 velocity;
        bool seen = false;
    };

    bool ClickPanelButton();
    Vector2 FreeSpot() const;
    // The turn actually asked of the device, in degrees.
    Vector2 Look(float yawDegrees, float pitchDegrees);
    void SetStick(float x, float y);
    bool PickTarget();
    void Aim();
    void Fire();
    void Judge();
    void Finish(Outcome o, const std::string& why);
    void Say(const std::string& line) const;
    Vector3 AimPoint(Vector3& targetPoint);

    Phase phase_ = Phase::Panel;
    Outcome outcome_ = Outcome::Playing;
    std::string why_;
    Ref<Camera> eye_;
    Mark mark_;
    int clickStage_ = 0;
    Vector2 clickAt_;
    float pendingYaw_ = 0, pendingPitch_ = 0;
    int steadyFrames_ = 0;
    float phaseStart_ = 0, lastProgress_ = 0, started_ = -1;
    int hpBefore_ = 0;
    float shotDistance_ = 0;
    bool breathHeld_ = false, fireHeld_ = false, padConnected_ = false;
    float stickX_ = 0, stickY_ = 0;
    int shots_ = 0, hits_ = 0, kills_ = 0;
};

}  // namespace ls

#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace ls {

class Bullet;
class Camera;
class Collider;
class DamageManagerKit;

// The hands and eyes of the bot at the rifle: given a creature and the body zone to hit, it turns the view
// with the mouse (or the pad's right stick while the cursor is free), aims with a ballistic solution for
// the rifle's bullet speed, gravity and the scene's wind, holds its breath with Shift, fires with Ctrl,
// reloads with R, and reads the shot's result off the creature as a player sees it. Everything it does
// goes through injected input. Call Step once after every frame.
class Marksman {
public:
    enum class State { Idle, Aiming, Flying };
    struct Shot {
        float distance = 0;
        std::string zone;   // struck, as the impact showed; the zone aimed at when none was seen struck
        std::string aimed;  // the zone aimed at
        const char* result = "miss";  // "kill", "hit" or "miss"
        bool filmed = false;          // the view left the player's camera during the flight
        Ref<DamageManagerKit> target;
    };

    // Starts aiming at `zone` of `life` (its position when there is no zone), `offset` from the zone's centre
    // (a point of it the eye sees).
    void Engage(DamageManagerKit* life, Collider* zone, const std::string& zoneName, Vector3 offset = {});
    // Gives up the mark and lets go of the keys it holds.
    void Stand();
    State Step();
    State state() const { return state_; }
    // The result of the shot that just ended (Step went from Flying to Idle); Engage again for another.
    bool TakeShot(Shot& out);
    bool hasMark() const;
    // The last mark was given up: the view could not turn onto it.
    bool unreachable() const { return unreachable_; }
    DamageManagerKit* lastMark() const;
    int shots() const { return shots_; }

private:
    Vector3 AimPoint(Vector3& targetPoint);
    // The turn actually asked of the device, in degrees.
    Vector2 Look(float yawDegrees, float pitchDegrees);
    void SetStick(float x, float y);
    void Aim();
    void Judge();
    // Follows the shot's bullet (its tracer, as a player watches it) and learns from where it passed.
    void Watch();
    // Notes the zone of the mark the bullet's next stretch enters first, as a player sees where it struck.
    void FollowStrike();

    State state_ = State::Idle;
    Ref<Camera> eye_;
    Ref<DamageManagerKit> life_;
    Ref<Collider> zone_;
    std::string zoneName_;
    Vector3 zoneOffset_;
    Vector3 last_, velocity_;
    bool seen_ = false;
    // The wanted view of the last frame, to lead a mark that moves across it.
    Vector2 lastWant_;
    bool tracked_ = false;
    // The mark is within the birth ray's reach: aimed along the line of sight, nothing to learn.
    bool straight_ = false, firedStraight_ = false;
    float pendingYaw_ = 0, pendingPitch_ = 0;
    int steadyFrames_ = 0;
    float phaseStart_ = 0;
    int hpBefore_ = 0;
    Shot shot_;
    // The bullet in flight, the line it was fired along and how far it passed from the mark there.
    Ref<Bullet> bullet_;
    Vector3 firedFrom_, firedAt_, trail_[2];
    bool watched_ = false, tracking_ = false;
    // Learned from the shots that passed beside their marks: a turn of the aim per unit of range,
    // as a player walks shots onto a target.
    Vector3 correction_;
    bool shotReady_ = false;
    bool breathHeld_ = false, fireHeld_ = false, padConnected_ = false;
    float stickX_ = 0, stickY_ = 0;
    int shots_ = 0;
    Vector2 lastHave_;  // the view's yaw and pitch a frame ago
    int closerFrame_ = 0;
    bool unreachable_ = false;
    Ref<DamageManagerKit> lastMark_;
    // The mark the shot was fired at, and the zone its bullet was last seen about to enter.
    Ref<DamageManagerKit> strikeMark_;
    std::string struck_;
    bool strikeSeen_ = false, strikeDone_ = false;
    int skippedAt_ = -10;  // the frame the bot last tapped a key to skip a shot's film
};

}  // namespace ls

#pragma once
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace ls {
class World;
class Camera;
class DamageManagerKit;
class GunKit;
class Bullet;
}  // namespace ls

namespace ls::app {

// The headless demo of the range: the rifle on the main camera shoots each creature in the head, nearest
// first, through the game's own rifle, bullet, receivers and damage; each step is printed as it happens.
// It drives the rifle the way a player's fire button would, and touches nothing else.
class RangeDemo {
public:
    // Mounts the rifle on the main camera and lists the creatures; false, with the reason, when the
    // scene lacks a camera, a creature or the rifle template.
    bool Begin(ls::World& world, std::string& why);
    // After each frame. False once every creature has been shot at and its shot has ended.
    bool Step();
    // The closing line: shots, kills and the game time it took.
    void PrintSummary() const;

private:
    struct Target {
        std::string name;
        ls::Ref<ls::DamageManagerKit> life;
        ls::Vector3 aim;  // the head's centre, or the creature's position without one
        float distance = 0;
        int shots = 0;
    };
    enum class Phase { Settle, Aim, Flying, Done };

    void Say(const char* fmt, ...) const;
    void NextTarget();

    ls::World* world_ = nullptr;
    ls::Ref<ls::Camera> camera_;
    ls::Ref<ls::GunKit> gun_;
    ls::Ref<ls::Bullet> bullet_;
    std::vector<Target> targets_;
    size_t current_ = 0;
    Phase phase_ = Phase::Settle;
    float phaseStart_ = 0;
    bool filmed_ = false;
    int shots_ = 0, kills_ = 0;
};

}  // namespace ls::app

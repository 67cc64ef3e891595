#pragma once
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "game/bot/Marksman.h"

namespace ls {
class World;
class Camera;
class DamageManagerKit;
class Bullet;
class Collider;
}  // namespace ls

namespace ls::app {

// The headless demo of the range: the player's rifle shoots each creature in the head, nearest first,
// through the game's own input, rifle, bullet, receivers and damage; each step is printed as it happens.
// The bot's marksman aims and fires through injected input; the demo only chooses the marks and tells.
class RangeDemo {
public:
    // Lists the creatures; false, with the reason, when the scene lacks a camera or a creature.
    bool Begin(ls::World& world, std::string& why);
    // After each frame. False once every creature has been shot at and its shot has ended.
    bool Step();
    // The closing line: shots, kills and the game time it took.
    void PrintSummary() const;

private:
    struct Target {
        std::string name;
        ls::Ref<ls::DamageManagerKit> life;
        ls::Ref<ls::Collider> head;  // none: the creature's position is the mark
        float distance = 0;
        int shots = 0;
    };
    enum class Phase { Settle, Aim, Done };

    void Say(const char* fmt, ...) const;
    void NextTarget();
    void Flying();
    void Ended(const ls::Marksman::Shot& shot);

    ls::World* world_ = nullptr;
    ls::Marksman hands_;
    ls::Ref<ls::Bullet> bullet_;
    std::vector<Target> targets_;
    size_t current_ = 0;
    Phase phase_ = Phase::Settle;
    float phaseStart_ = 0;
    bool filmed_ = false;
    int shots_ = 0, kills_ = 0;
};

}  // namespace ls::app

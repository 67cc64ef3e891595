#pragma once
#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "game/bot/Marksman.h"
#include "game/bot/MenuPilot.h"

namespace ls {

class DamageManagerKit;

// A player made of code, in the gameplay scene. It reads what a player sees (the creatures in view, the
// target counters, the panels and their buttons, the rifle's state) and acts only through injected
// input: it clicks panel buttons at their screen rectangles (the mission's OK, the cutscene's Skip, Next
// Wave, the objective's Next), and its marksman turns with the mouse, holds its breath, fires and
// reloads. Campaign is won with the level; Hunter after `goal` objectives, Survival after `goal` waves.
// Call Step once after every frame; it queues the next frame's input.
class SniperBot {
public:
    enum class Outcome { Playing, Won, Lost, TimedOut, Softlocked };

    // One line per event (level started, each shot, the level's end).
    std::function<void(const std::string&)> say;
    float timeLimit = 600;       // game seconds for a level
    float softlockSeconds = 60;  // no progress and no panel for this long stops the play
    int goal = 1;                // Hunter objectives or Survival waves to get through

    // False while the world holds no player camera yet.
    bool Step();
    Outcome outcome() const { return outcome_; }
    const std::string& why() const { return why_; }
    int shots() const { return shots_; }
    int hits() const { return hits_; }
    int kills() const { return kills_; }
    int waves() const { return waves_; }
    int objectives() const { return objectives_; }
    int revives() const { return revives_; }
    int revivesPerWave = 3;  // a Survival play that needs more in one wave is lost
    // A full-screen ad covers the screen (whoever steps the bot may hold it back meanwhile).
    void Covered() {
        if (reviving_) sawAd_ = true;
    }

private:
    enum class Phase { Panel, Acquire, Shooting };

    bool ClickPanelButton();
    bool Ended();
    // Whether the counters (or, in Survival, any attacker) make this creature a mark.
    bool Wanted(const DamageManagerKit& life) const;
    bool PickTarget();
    void Report(const Marksman::Shot& shot);
    void Finish(Outcome o, const std::string& why);
    void Say(const std::string& line) const;

    Marksman hands_;
    MenuPilot pilot_;
    Phase phase_ = Phase::Panel;
    Outcome outcome_ = Outcome::Playing;
    std::string why_;
    Ref<DamageManagerKit> headMissed_;  // the creature whose head the last shots missed, and how often
    int headMisses_ = 0;
    Ref<DamageManagerKit> skipped_;  // out of the view's reach until then
    float skippedUntil_ = 0;
    float lastProgress_ = 0, started_ = -1;
    int shots_ = 0, hits_ = 0, kills_ = 0, waves_ = 0, objectives_ = 0;

    // Survival's revive: the end panel's button, then the rewarded ad watched to its end.
    bool Revive();
    bool reviving_ = false, sawAd_ = false;
    int revives_ = 0, reviveWave_ = 0, waveRevives_ = 0, revivePresses_ = 0;
    float pressedAt_ = 0, adGoneAt_ = -1;
};

}  // namespace ls

#pragma once
#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "game/bot/Marksman.h"

namespace ls {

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
    enum class Phase { Panel, Acquire, Shooting };

    bool ClickPanelButton();
    bool PickTarget();
    void Report(const Marksman::Shot& shot);
    void Finish(Outcome o, const std::string& why);
    void Say(const std::string& line) const;

    Marksman hands_;
    Phase phase_ = Phase::Panel;
    Outcome outcome_ = Outcome::Playing;
    std::string why_;
    int clickStage_ = 0;
    float lastProgress_ = 0, started_ = -1;
    int shots_ = 0, hits_ = 0, kills_ = 0;
};

}  // namespace ls

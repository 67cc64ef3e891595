/*
 * Runs the Hunter objectives: it takes a row of ObjectiveTable, shows the amounts wanted and
 * counts them down as creatures are killed. A wrong kill or a completed objective goes through
 * Settle, which reports to GamePlayScene after one second. The counter count remembers the next
 * row between calls.
 */
#include "game/gameplay/ObjectivesManager.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Text.h"
#include "game/gameplay/GamePlayScene.h"
#include "game/gameplay/GameplayRules.h"

namespace ls {

void ObjectivesManager::Awake() {
    instance = this;
}

void ObjectivesManager::OnDestroy() {
    if (instance.get() == this) instance.reset();
}

// Capped at three, the number of columns in an objective row.
int ObjectivesManager::Kinds() const {
    return std::min<int>(3, static_cast<int>(targetNames.size()));
}

void ObjectivesManager::Start() {
    instance = this;
    const auto& table = ObjectiveTable();
    targetsCount.assign(table.begin(), table.end());
    targetsInLine.assign(3, TargetsInLane{});
    for (size_t j = 0; j < targetSprites.size() && j < targetImages.size(); ++j)
        if (Image* image = targetImages[j].get(); image && targetSprites[j]) image->sprite = targetSprites[j];
    GenerateObjective();
}

void ObjectivesManager::ShowAmount(int kind, int amount) {
    if (kind < 0 || kind >= static_cast<int>(targetImages.size())) return;
    if (Image* image = targetImages[kind].get())
        if (auto* text = image->GetComponentInChildren<Text>(true)) text->text = std::to_string(amount);
}

// A row asks nothing of a kind the scene does not name; a row that then needs nothing at all is skipped,
// so an objective can always be completed.
void ObjectivesManager::GenerateObjective() {
    // The loop below writes three lanes, so they have to exist even if Start has not run.
    if (targetsInLine.size() < 3) targetsInLine.resize(3);
    const int kinds = Kinds();
    if (count < 0) count = 0;
    // The bound ends the search after a full round. Example: with one kind named, row 0 is taken
    // first, then rows 1 and 2 are skipped and row 3 asks for one.
    for (int tries = 0; tries <= kObjectiveRows; ++tries) {
        if (count >= kObjectiveRows) count = 0;
        const ObjectiveRow& row = ObjectiveTable()[count];
        bool needsAny = false;
        for (int j = 0; j < kinds; ++j) needsAny = needsAny || row[j] > 0;
        if (needsAny || kinds == 0) break;
        ++count;
    }
    if (count >= kObjectiveRows) count = 0;
    const ObjectiveRow& row = ObjectiveTable()[count];
    for (const Ref<Image>& image : targetImages)
        if (Image* i = image.get()) i->gameObject()->SetActive(false);
    for (int j = 0; j < 3; ++j) {
        const bool named = j < kinds;
        targetsInLine[j] = {named ? targetNames[j] : std::string(), named ? row[j] : 0};
        ShowAmount(j, targetsInLine[j].amount);
        if (named && row[j] > 0 && j < static_cast<int>(targetImages.size()))
            if (Image* i = targetImages[j].get()) i->gameObject()->SetActive(true);
    }
    // May step past the last row; the next call wraps it to 0.
    ++count;
}

void ObjectivesManager::ObjectiveTargetKilled(GameObject* obj) {
    if (!obj || settling_) return;
    bool hit = false;
    for (int j = 0; j < Kinds() && j < static_cast<int>(targetsInLine.size()); ++j) {
        TargetsInLane& lane = targetsInLine[j];
        // The name has to match exactly, and a kind already used up counts as a wrong kill.
        if (obj->name() != targetNames[j] || lane.amount <= 0) continue;
        --lane.amount;
        ShowAmount(j, lane.amount);
        hit = true;
    }
    // The amounts stay as they are after a wrong kill; only the failure is reported.
    if (!hit) {
        StartCoroutine(Settle(false));
        return;
    }
    const bool remaining =
        std::any_of(targetsInLine.begin(), targetsInLine.end(), [](const auto& l) { return l.amount > 0; });
    if (remaining) return;
    // The next objective is on show before the finished one is reported.
    GenerateObjective();
    StartCoroutine(Settle(true));
}

Routine ObjectivesManager::Settle(bool completed) {
    // Kills are ignored while this is set, so one made during the wait neither counts nor fails
    // the new objective.
    settling_ = true;
    co_await WaitForSeconds(1);
    settling_ = false;
    if (GamePlayScene* game = GamePlayScene::instance.get()) game->HuntingObjectiveEnded(completed);
}

LS_COMPONENT(ObjectivesManager);

}  // namespace ls

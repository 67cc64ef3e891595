#include "game/creatures/levelfailedKit.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/gameplay/GameComplete.h"
#include "game/gameplay/ScoresManagerKit.h"

namespace ls {

void levelfailedKit::OnTriggerEnter(Collider* other) {
    if (!other || failed_ || !other->gameObject()->CompareTag("Enemy")) return;
    failed_ = true;  // one load, however many colliders of the creature enter
    if (auto* scores = FindObjectOfType<ScoresManagerKit>()) GameComplete::Score = scores->Score;
    GameComplete::levelfail = true;
    // Every other way out of a play leaves the result screen running at normal speed.
    Time::SetTimeScale(1);
    SceneManager::LoadScene("GameOver");
}

LS_COMPONENT(levelfailedKit);

}  // namespace ls

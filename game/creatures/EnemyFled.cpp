#include "game/creatures/EnemyFled.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/creatures/DamageManagerKit.h"
#include "game/gameplay/GamePlayScene.h"

namespace ls {

namespace {
void Escaped() {
    if (GamePlayScene* game = GamePlayScene::instance.get()) {
        game->failMessage = "Target Escaped";
        game->gameover();
    }
}
}  // namespace

void EnemyFled::OnTriggerEnter(Collider* other) {
    if (!other || !other->gameObject()->CompareTag("Enemy")) return;
    GameObject* creature = CreatureOf(other);
    if (!counted_.Add(creature)) return;  // another zone collider of a creature already counted
    --failCount;
    bool ended = false;
    if (failCount == 0 && gameOver) {
        Destroy(gameObject());
        Escaped();
        ended = true;
    }
    if (!destroyOtherObject) return;
    auto* dm = other->GetComponentInParent<DamageManagerKit>();
    if (!dm) return;
    // A creature removed without a kill report could be a target that then can never be completed: it
    // counts as escaped, which fails the play. A Hunter herd is not made of targets: its spawner makes
    // another on the point the fled one held, so a fled animal just leaves the ground.
    GamePlayScene* game = GamePlayScene::instance.get();
    if (!gameOver && !ended && !(game && game->mode() == ModeType::Hunter)) Escaped();
    Destroy(dm->gameObject());
}

LS_COMPONENT(EnemyFled);

}  // namespace ls

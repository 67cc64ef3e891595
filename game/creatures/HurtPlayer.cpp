/*
 * Finds the player through the current play scene and hits the DamageManagerKit on that object
 * itself; if any of them is absent, nothing happens.
 */
#include "game/creatures/HurtPlayer.h"

#include "engine/reflect/TypeBuilder.h"
#include "game/creatures/DamageManagerKit.h"
#include "game/gameplay/GamePlayScene.h"

namespace ls {

void HurtPlayer::Damage() {
    GamePlayScene* game = GamePlayScene::instance.get();
    GameObject* player = game ? game->player.get() : nullptr;
    if (!player) return;
    if (auto* dm = player->GetComponent<DamageManagerKit>()) dm->ApplyDamage(500);
}

LS_COMPONENT(HurtPlayer);

}  // namespace ls

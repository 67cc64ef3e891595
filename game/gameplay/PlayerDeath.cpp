#include "game/gameplay/PlayerDeath.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/gameplay/GamePlayScene.h"
#include "game/player/CameraLookAt.h"

namespace ls {

// The first "Stuck" object with a child within 20 units takes the body's place; one without children has
// nothing to show and is passed over.
void PlayerDeath::Start() {
    if (GamePlayScene* game = GamePlayScene::instance.get()) game->playerDeadBody = gameObject();
    std::vector<Collider*> nearby;
    Physics::OverlapSphere(transform()->position(), 20, nearby);
    for (Collider* c : nearby) {
        GameObject* go = c ? c->gameObject() : nullptr;
        if (!go || !go->CompareTag("Stuck") || go->transform()->children().empty()) continue;
        if (GameObject* ragdoll = hunterRagdoll.get()) ragdoll->SetActive(false);
        GameObject* pose = go->transform()->children().front()->gameObject();
        pose->SetActive(true);
        if (GameObject* cam = deathCamera.get())
            if (auto* look = cam->GetComponent<CameraLookAt>()) look->target = pose;
        break;
    }
    Invoke("GameOver", 6);
}

void PlayerDeath::GameOver() {
    if (GamePlayScene* game = GamePlayScene::instance.get()) game->ModeGameOver();
}

LS_COMPONENT(PlayerDeath);

}  // namespace ls

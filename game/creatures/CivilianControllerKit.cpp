/*
 * Polls the scene's FirstFire flag and, once it is set, enables navigation and switches the patrol
 * and the animator to running.
 */
#include "game/creatures/CivilianControllerKit.h"

#include "engine/reflect/TypeBuilder.h"
#include "game/creatures/NavControllerKit.h"
#include "game/creatures/PatrolBehavior.h"
#include "game/gameplay/GamePlayScene.h"

namespace ls {

void CivilianControllerKit::Start() {
    if (isRun)
        if (Animator* a = animator.get()) a->speed = AnimSpeed;
}

void CivilianControllerKit::Update() {
    GamePlayScene* game = GamePlayScene::instance.get();
    // Nothing records that the switch was made, so the writes below repeat every frame and
    // override values set elsewhere in between.
    if (!game || !game->FirstFire) return;
    if (NavMeshAgent* a = agent.get()) a->setEnabled(true);
    if (NavControllerKit* n = navControllerKit.get()) n->setEnabled(true);
    // The animator is switched only together with a patrol; without one it keeps its state.
    if (PatrolBehavior* p = patrolBehavior.get()) {
        p->patrolWalkSpeed = 2;
        if (Animator* a = animator.get()) {
            a->SetBool("IsRun", true);
            a->speed = AnimSpeed;
        }
    }
}

LS_COMPONENT(CivilianControllerKit);

}  // namespace ls

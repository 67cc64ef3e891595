/*
 * Switches one object on from a key release and off from its particle effect's state; without the
 * object neither check runs.
 */
#include "game/player/PlayAnimOnKeyUp.h"

#include "engine/input/Input.h"

namespace ls {

void PlayAnimOnKeyUp::Update() {
    GameObject* projectile = mainProjectile.get();
    if (!projectile) return;
    if (Input::GetKeyUp(KeyCode::Space)) projectile->SetActive(true);
    if (ParticleSystem* ps = mainParticleSystem.get(); ps && !ps->IsAlive(true)) projectile->SetActive(false);
}

LS_COMPONENT(PlayAnimOnKeyUp);

}  // namespace ls

/*
 * Looks the target up once in Start, then turns to it and moves closer each frame; without a
 * target it stays put.
 */
#include "game/creatures/movertowardKit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/creatures/PatrolState.h"

namespace ls {

void movertowardKit::Start() {
    if (GameObject* t = GameObject::FindWithTag("target")) target = t->transform();
}

void movertowardKit::Update() {
    Transform* t = target.get();
    if (!t) return;
    const Vector3 at = transform()->position();
    FaceAlong(*transform(), t->position() - at);
    // MoveTowards stops at the target instead of overshooting: at speed 5 a 0.02 second frame
    // covers at most 0.1.
    transform()->setPosition(Vector3::MoveTowards(at, t->position(), speed * Time::deltaTime));
}

LS_COMPONENT(movertowardKit);

}  // namespace ls

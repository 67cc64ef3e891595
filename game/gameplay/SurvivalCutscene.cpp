/*
 * Slides up to two children of the second scene entry backwards along their own facing while
 * playing_ is 1.
 */
#include "game/gameplay/SurvivalCutscene.h"

#include "engine/core/Time.h"
#include "engine/reflect/TypeBuilder.h"

namespace ls {

void SurvivalCutscene::Update() {
    if (playing_ != 1 || scenes.size() < 2) return;
    GameObject* staged = scenes[1].scene.get();
    if (!staged) return;
    const auto& children = staged->transform()->children();
    for (size_t i = 0; i < children.size() && i < 2; ++i) {
        Transform* c = children[i];
        // Scaled by frame time: a 0.02 s frame moves each 0.16 units.
        c->setPosition(c->position() + c->forward() * (-8.0f * Time::deltaTime));
    }
}

LS_COMPONENT(SurvivalCutscene);

}  // namespace ls

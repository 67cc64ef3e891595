/*
 * Waits once from start, then walks both lists, skipping empty references; an object in both lists
 * ends up off, because the disabling runs last.
 */
#include "game/creatures/EnableDisableAfterSeconds.h"

#include "engine/reflect/TypeBuilder.h"

namespace ls {

void EnableDisableAfterSeconds::Start() {
    StartCoroutine(SwitchLater());
}

Routine EnableDisableAfterSeconds::SwitchLater() {
    co_await WaitForSeconds(time);
    for (const auto& o : enableObjects)
        if (GameObject* go = o.get()) go->SetActive(true);
    for (const auto& o : disableObjects)
        if (GameObject* go = o.get()) go->SetActive(false);
}

LS_COMPONENT(EnableDisableAfterSeconds);

}  // namespace ls

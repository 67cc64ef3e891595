/*
 * Starts a countdown coroutine on every enabling, so an object that is switched on again also goes
 * off again.
 */
#include "game/creatures/DisableObjectC.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeBuilder.h"

namespace ls {

void DisableObjectC::OnEnable() {
    StartCoroutine(DisableLater());
}

Routine DisableObjectC::DisableLater() {
    co_await WaitForSeconds(duration);
    gameObject()->SetActive(false);
}

LS_COMPONENT(DisableObjectC);

}  // namespace ls

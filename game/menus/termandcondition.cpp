/*
 * Holds its scene for showSeconds, with the time scale put back to 1 first so a leftover scale
 * cannot stretch the wait.
 */
#include "game/menus/termandcondition.h"

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/reflect/TypeBuilder.h"

namespace ls {

void termandcondition::Start() {
    Time::SetTimeScale(1);
    StartCoroutine(ShowThenLeave());
}

Routine termandcondition::ShowThenLeave() {
    co_await WaitForSeconds(showSeconds);
    SceneManager::LoadScene("Splash");
}

LS_COMPONENT(termandcondition);

}  // namespace ls

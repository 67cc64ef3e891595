/*
 * Resets the time scale, then asks SceneManager for the scene the caller names.
 */
#include "game/gameplay/SceneLink.h"

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/reflect/TypeBuilder.h"

namespace ls {

void SceneLink::Load(std::string scene) {
    Time::SetTimeScale(1);
    SceneManager::LoadScene(scene);
}

LS_COMPONENT(SceneLink);

}  // namespace ls

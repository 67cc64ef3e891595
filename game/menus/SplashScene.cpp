/*
 * The ad request comes 2 seconds before the scene change, giving the ad time to load; without an
 * ad manager the menu still opens.
 */
#include "game/menus/SplashScene.h"

#include "engine/core/SceneManager.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/menus/MenuKit.h"

namespace ls {

void SplashScene::Start() {
    StartCoroutine(Run());
}

Routine SplashScene::Run() {
    co_await WaitForSeconds(1);
    menu::RequestRewarded();
    co_await WaitForSeconds(2);
    SceneManager::LoadScene("Mainmenu");
}

LS_COMPONENT(SplashScene);

}  // namespace ls

#include "game/gameplay/EnvironmentSetting.h"

#include <string>

#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/nav/NavigationWorld.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "game/gameplay/GamePlayScene.h"
#include "game/menus/LevelsSelection.h"
#include "game/menus/ModesSelection.h"

namespace ls {

int EnvironmentIndexFor(ModeType mode, int currentLevel, const std::vector<LevelEnvironment>& levels) {
    switch (mode) {
        case ModeType::Hunter:
            return static_cast<int>(EnvironmentNum::African);
        case ModeType::Survival:
            return static_cast<int>(EnvironmentNum::DesertNight);
        case ModeType::Campaign:
            break;
    }
    const int entry = currentLevel - 1;
    if (entry < 0 || entry >= static_cast<int>(levels.size())) return -1;
    return static_cast<int>(levels[entry].environmentNum);
}

void EnvironmentSetting::Start() {
    // The gameplay controller knows the play (and stands in for missing holders); without one, the holders.
    ModeType mode = ModeType::Campaign;
    int level = 1;
    if (const GamePlayScene* game = GamePlayScene::instance.get()) {
        mode = game->mode();
        level = game->currentLevel();
    } else if (const ModesSelection* modes = ModesSelection::instance.get()) {
        mode = modes->modeType;
        const LevelsSelection* levels = LevelsSelection::instance.get();
        level = levels ? levels->CurrentLevel : 1;
    } else {
        return;  // not a play: keep the scene's own look
    }
    int index = EnvironmentIndexFor(mode, level, levelEnvironment);
    if (index < 0) {
        // A play without ground is no play: a level missing from the table plays in the first environment.
        Debug::LogError("EnvironmentSetting: Campaign level " + std::to_string(level) +
                        " has no entry in the level table of " + std::to_string(levelEnvironment.size()) +
                        "; playing the Desert");
        index = static_cast<int>(EnvironmentNum::Desert);
    }
    SetEnvironment(index);
}

void EnvironmentSetting::SetEnvironment(int index) {
    // A level table or environment list shorter than the scene expects is a data slip: keep the scene's
    // own look rather than read past the list.
    if (index < 0 || index >= static_cast<int>(environment.size())) {
        Debug::LogError("EnvironmentSetting: no environment " + std::to_string(index) + " (the scene has " +
                        std::to_string(environment.size()) + ")");
        return;
    }
    const Environment& env = environment[index];
    RenderSettings::skybox = env.skybox;
    RenderSettings::ambientLight = env.ambientColor;
    RenderSettings::fogColor = env.fogColor;
    RenderSettings::fog = env.enableFog;
    const GameObject* original = env.terrainPrefab.get();
    if (!original) {
        Debug::LogError("EnvironmentSetting: environment " + std::to_string(index) +
                        " has no terrain template");
        return;
    }
    // Switching environments replaces the ground; the old one must be out of the navigation bake below.
    if (GameObject* old = terrain_.get()) {
        old->SetActive(false);
        Destroy(old);
    }
    GameObject* copy =
        Instantiate(original, original->transform()->position(), original->transform()->rotation());
    terrain_ = copy;
    UseOwnSun(copy);
    if (NavigationWorld* nav = NavigationWorld::Get()) nav->BakeFromScene(nav->settings());
}

// Two suns would light the play twice and cast two shadows: the environment's own sun wins.
void EnvironmentSetting::UseOwnSun(GameObject* copy) const {
    bool hasSun = false;
    for (const Light* l : copy->GetComponentsInChildren<Light>(true))
        hasSun = hasSun || l->type == LightType::Directional;
    if (!hasSun) return;
    for (Light* l : World::Get().FindObjectsOfType<Light>())
        if (l->type == LightType::Directional && !l->transform()->IsChildOf(copy->transform()))
            l->setEnabled(false);
}

LS_COMPONENT(EnvironmentSetting);

}  // namespace ls

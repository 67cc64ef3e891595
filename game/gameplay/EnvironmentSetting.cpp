#include "game/gameplay/EnvironmentSetting.h"

#include "engine/core/World.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/RenderSettings.h"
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
    ModesSelection* modes = ModesSelection::instance.get();
    if (!modes) return;
    const LevelsSelection* levels = LevelsSelection::instance.get();
    const int level = levels ? levels->CurrentLevel : 1;
    const int index = EnvironmentIndexFor(modes->modeType, level, levelEnvironment);
    if (index >= 0) SetEnvironment(index);
}

void EnvironmentSetting::SetEnvironment(int index) {
    // A level table or environment list shorter than the scene expects is a data slip: keep the scene's
    // own look rather than read past the list.
    if (index < 0 || index >= static_cast<int>(environment.size())) return;
    const Environment& env = environment[index];
    RenderSettings::skybox = env.skybox;
    RenderSettings::ambientLight = env.ambientColor;
    RenderSettings::fogColor = env.fogColor;
    RenderSettings::fog = env.enableFog;
    if (const GameObject* terrain = env.terrainPrefab.get())
        Instantiate(terrain, terrain->transform()->position(), terrain->transform()->rotation());
}

LS_COMPONENT(EnvironmentSetting);

}  // namespace ls

#pragma once
#include <array>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/reflect/Codec.h"
#include "engine/render/Material.h"
#include "game/menus/ModeType.h"

namespace ls {

enum class EnvironmentNum { Desert = 0, DesertNight = 1, Tropical = 2, Volcanic = 3, African = 4 };

template <>
struct EnumNames<EnvironmentNum> {
    static constexpr std::array<const char*, 5> names{"Desert", "DesertNight", "Tropical", "Volcanic",
                                                      "African"};
};

// Entry i of the level table belongs to Campaign level i + 1; `level` is only a label.
struct LevelEnvironment {
    int level = 0;
    EnvironmentNum environmentNum = EnvironmentNum::Desert;

    template <class B>
    static void Describe(B& b) {
        b.Field("level", &LevelEnvironment::level);
        b.Field("environmentNum", &LevelEnvironment::environmentNum);
    }
};

// Environment index for a play: Hunter is always African, Survival always DesertNight, Campaign follows
// the level table. -1 when a Campaign level has no entry.
int EnvironmentIndexFor(ModeType mode, int currentLevel, const std::vector<LevelEnvironment>& levels);

// Picks the gameplay scene's sky, ambient light, fog and terrain for the mode and level. The terrain
// template brings the ground, its props, water and its own sun (which puts out the scene's other
// directional lights); the navigation mesh is baked again over the new ground.
class EnvironmentSetting : public Behaviour {
public:
    struct Environment {
        std::shared_ptr<Material> skybox;
        Color ambientColor;
        bool enableFog = false;
        Color fogColor;
        Ref<GameObject> terrainPrefab;

        template <class B>
        static void Describe(B& b) {
            b.Field("skybox", &Environment::skybox);
            b.Field("ambientColor", &Environment::ambientColor);
            b.Field("enableFog", &Environment::enableFog);
            b.Field("fogColor", &Environment::fogColor);
            b.Field("terrainPrefab", &Environment::terrainPrefab);
        }
    };

    std::vector<Environment> environment;
    std::vector<LevelEnvironment> levelEnvironment;

    void Start() override;
    void SetEnvironment(int index);

    // The terrain copy of the environment applied last; null before one is applied.
    GameObject* terrain() const { return terrain_.get(); }

    template <class B>
    static void Describe(B& b) {
        b.Field("environment", &EnvironmentSetting::environment);
        b.Field("levelEnvironment", &EnvironmentSetting::levelEnvironment);
        b.Method("SetEnvironment", &EnvironmentSetting::SetEnvironment);
    }

private:
    void UseOwnSun(GameObject* copy) const;
    Ref<GameObject> terrain_;
};

}  // namespace ls

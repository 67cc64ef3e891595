#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"

namespace ls {

// The scene's sky, ambient light and fog as a component, so a template can bring its look with it: every
// value goes to RenderSettings whenever the component becomes enabled (after the scene's own "render"
// settings, which apply before any object wakes). The defaults are a clear, lightly hazy day.
class SkyAndFog : public Behaviour {
public:
    std::shared_ptr<Material> skybox;  // none: the gradient of the three sky colours
    Color skyTopColor = Color(0.27f, 0.47f, 0.78f, 1);
    Color skyHorizonColor = Color(0.78f, 0.85f, 0.9f, 1);
    Color skyBottomColor = Color(0.42f, 0.4f, 0.34f, 1);
    float sunSize = 2.5f;
    float starBrightness = 0;
    Color ambientLight = Color(0.36f, 0.38f, 0.4f, 1);
    float ambientIntensity = 1;
    bool fog = true;
    Color fogColor = Color(0.74f, 0.8f, 0.86f, 1);
    FogMode fogMode = FogMode::Linear;
    float fogDensity = 0.002f;
    float fogStartDistance = 150;
    float fogEndDistance = 900;

    void OnEnable() override;

    template <class B>
    static void Describe(B& b) {
        b.Field("skybox", &SkyAndFog::skybox);
        b.Field("skyTopColor", &SkyAndFog::skyTopColor);
        b.Field("skyHorizonColor", &SkyAndFog::skyHorizonColor);
        b.Field("skyBottomColor", &SkyAndFog::skyBottomColor);
        b.Field("sunSize", &SkyAndFog::sunSize);
        b.Field("starBrightness", &SkyAndFog::starBrightness);
        b.Field("ambientLight", &SkyAndFog::ambientLight);
        b.Field("ambientIntensity", &SkyAndFog::ambientIntensity);
        b.Field("fog", &SkyAndFog::fog);
        b.Field("fogColor", &SkyAndFog::fogColor);
        b.Field("fogMode", &SkyAndFog::fogMode);
        b.Field("fogDensity", &SkyAndFog::fogDensity);
        b.Field("fogStartDistance", &SkyAndFog::fogStartDistance);
        b.Field("fogEndDistance", &SkyAndFog::fogEndDistance);
    }
};

}  // namespace ls

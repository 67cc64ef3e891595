/*
 * Copies the component's sky, ambient and fog values into the shared RenderSettings on enable.
 * Disabling restores nothing, so the component enabled last wins, and a field changed later
 * reaches RenderSettings only when OnEnable runs again.
 */
#include "engine/render/SkyAndFog.h"

namespace ls {

void SkyAndFog::OnEnable() {
    RenderSettings::skybox = skybox;
    RenderSettings::skyTopColor = skyTopColor;
    RenderSettings::skyHorizonColor = skyHorizonColor;
    RenderSettings::skyBottomColor = skyBottomColor;
    RenderSettings::sunSize = sunSize;
    RenderSettings::starBrightness = starBrightness;
    RenderSettings::ambientLight = ambientLight;
    RenderSettings::ambientIntensity = ambientIntensity;
    RenderSettings::fog = fog;
    RenderSettings::fogColor = fogColor;
    RenderSettings::fogMode = fogMode;
    RenderSettings::fogDensity = fogDensity;
    RenderSettings::fogStartDistance = fogStartDistance;
    RenderSettings::fogEndDistance = fogEndDistance;
}

LS_COMPONENT(SkyAndFog);

}  // namespace ls

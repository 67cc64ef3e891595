#include "game/player/FPSInputControllerKit.h"

#include "engine/reflect/TypeBuilder.h"

namespace ls {

void FPSInputControllerKit::Start() {
    instance = this;
}

void FPSInputControllerKit::EnableZoom() {
    if (GameObject* img = zoomimage.get()) img->SetActive(true);
}

void FPSInputControllerKit::DisableZoom() {
    if (GameObject* img = zoomimage.get()) img->SetActive(false);
}

LS_COMPONENT(FPSInputControllerKit);

}  // namespace ls

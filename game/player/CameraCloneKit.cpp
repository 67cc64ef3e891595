#include "game/player/CameraCloneKit.h"

#include "engine/core/GameObject.h"

namespace ls {

void CameraCloneKit::Start() {
    Camera* own = GetComponent<Camera>();
    if (!own) return;
    own->layerCullDistances.assign(32, 0.0f);
    own->layerCullDistances[kNearLayer] = kNearLayerDistance;
}

void CameraCloneKit::FixedUpdate() {
    Camera* src = Source.get();
    Camera* own = GetComponent<Camera>();
    if (!src || !own) return;
    if (CopyFOV) own->fieldOfView = src->fieldOfView;
    own->cullingMask = src->cullingMask;
    Transform* from = src->transform();
    Transform* to = own->transform();
    to->setPosition(from->position());
    to->setRotation(from->rotation());
    // The local values land last: under a parent that differs from the source's, they win.
    to->setLocalRotation(from->localRotation());
    to->setLocalPosition(from->localPosition());
}

LS_COMPONENT(CameraCloneKit);

}  // namespace ls

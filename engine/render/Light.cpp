/*
 * Enabled lights add themselves to one shared list, ordered by instance id, which allLights()
 * returns by reference; disabling removes them.
 */
#include "engine/render/Light.h"

#include "engine/render/LiveList.h"

namespace ls {

namespace {
LiveList<Light>& Lights() {
    static LiveList<Light> list;
    return list;
}
}  // namespace

const std::vector<Light*>& Light::allLights() {
    return Lights().items();
}
void Light::OnEnable() {
    Lights().Add(this);
}
void Light::OnDisable() {
    Lights().Remove(this);
}

LS_COMPONENT(Light);

}  // namespace ls

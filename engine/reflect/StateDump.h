#pragma once
#include "engine/reflect/Field.h"

namespace ls {

class World;
class GameObject;

// The whole live world as a scene document: every object with its id, tag, layer, active flag, local pose,
// and every component with every declared field. References become "#id" of the dumped objects, or
// template paths. The document loads back as a scene.
Json DumpWorld(const World& world);
Json DumpObject(const GameObject& go);

// Every registered component type with its fields, their kinds and a new component's values.
Json ListComponents();

}  // namespace ls

#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/reflect/Field.h"

namespace ls {

class World;
class GameObject;
class Component;

// Builds and copies object trees: the one place objects are made for Instantiate, scene loading,
// templates and templates inside templates. A tree is made either live in the world (woken when the
// world's batch ends) or as part of a template, kept in a store and never run.
class ObjectTree {
public:
    // Live objects of `world`.
    explicit ObjectTree(World& world) : world_(world) {}
    // Template objects, owned by `store`.
    ObjectTree(World& world, std::vector<std::unique_ptr<GameObject>>& store)
        : world_(world), store_(&store) {}

    // An empty object under `parent` (a root when null), at the parent's origin.
    GameObject* NewObject(std::string name, GameObject* parent);

    // A deep copy of `source` under `parent`: header, components with their enabled flags and field
    // values, and children, minus destroyed ones. References from the copied tree into itself follow the
    // copy; those pointing out of it are kept. A component whose type cannot be created is left out with
    // one error line. The copy keeps the source's name.
    GameObject* Copy(const GameObject& source, GameObject* parent);

    // Levels of objects in the tree of `root` (1 for an object without children).
    static int Height(const GameObject& root);

private:
    using Pairs = std::vector<std::pair<const Component*, Component*>>;
    GameObject* CopyNode(const GameObject& source, GameObject* parent, CopyContext& ctx, Pairs& pairs);

    World& world_;
    std::vector<std::unique_ptr<GameObject>>* store_ = nullptr;
};

}  // namespace ls

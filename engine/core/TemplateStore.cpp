/*
 * Loads a template tree once per path, hands out the same root afterwards and owns the objects
 * until Clear.
 */
#include "engine/core/TemplateStore.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/SceneLoader.h"

namespace ls {

GameObject* TemplateStore::Load(const std::string& path, std::string& error) {
    if (auto it = byPath_.find(path); it != byPath_.end()) return it->second;
    // A path still in loading_ is being built further up the call chain: A holding B holding A
    // stops here instead of recursing forever.
    if (std::find(loading_.begin(), loading_.end(), path) != loading_.end()) {
        error = path + ": the template refers to itself";
        return nullptr;
    }
    loading_.push_back(path);
    // Built apart and kept only when whole.
    std::vector<std::unique_ptr<GameObject>> built;
    SceneLoader loader(world_);
    GameObject* root = loader.BuildTemplate(path, built, error);
    // Popped on failure too, so a refused path can be tried again later.
    loading_.pop_back();
    if (!root) return nullptr;
    for (auto& g : built) objects_.push_back(std::move(g));
    byPath_[path] = root;
    return root;
}

const std::string* TemplateStore::PathOf(const GameObject* root) const {
    for (const auto& [p, g] : byPath_)
        if (g == root) return &p;
    return nullptr;
}

void TemplateStore::Clear() {
    byPath_.clear();
    objects_.clear();
}

}  // namespace ls

#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace ls {

class World;
class GameObject;

// The templates (prefabs) of a world: object trees loaded once from assets/templates/ by path, copied by
// Instantiate and never run.
class TemplateStore {
public:
    explicit TemplateStore(World& world) : world_(world) {}

    // The template at `path`, loading it on first use; null with `error` set when it is refused (a
    // refused template leaves nothing behind; the templates it loaded on the way stay).
    GameObject* Load(const std::string& path, std::string& error);
    // The path a template root was loaded from, or null for any other object.
    const std::string* PathOf(const GameObject* root) const;
    void Clear();

private:
    World& world_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::unordered_map<std::string, GameObject*> byPath_;
    std::vector<std::string> loading_;  // paths being built, to refuse a template holding itself
};

}  // namespace ls

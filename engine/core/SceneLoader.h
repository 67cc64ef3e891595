#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/reflect/Field.h"

namespace ls {

class World;
class GameObject;
class Component;
struct ObjectHeader;

// Builds object trees from scene and template files. A file is refused as a whole, with one line naming
// the file, the object path and the field, when anything in it is wrong.
class SceneLoader {
public:
    // Deeper trees are refused: the loader, the copy and the dump walk them recursively.
    static constexpr int kMaxObjectDepth = 256;

    explicit SceneLoader(World& world) : world_(world) {}

    // The scene named in the build settings (or a path to a scene file). Objects are live but not woken.
    bool BuildScene(const std::string& name, std::vector<GameObject*>& created, Json& settings, int& index,
                    std::string& canonicalName, std::string& error);
    // A scene document already parsed; `label` names it in errors.
    bool BuildDocument(const Json& doc, const std::string& label, std::vector<GameObject*>& created,
                       Json& settings, std::string& error);
    // A template: one object tree, its objects owned by `store`.
    GameObject* BuildTemplate(const std::string& path, std::vector<std::unique_ptr<GameObject>>& store,
                              std::string& error);

private:
    struct Pending {
        Component* component;
        const Json* json;
        std::string objectPath;
    };
    struct FileState;
    // One object entry and its children, in phases.
    GameObject* BuildObject(const Json& j, GameObject* parent, const std::string& parentPath, int depth,
                            FileState& fs);
    void CheckKeys(const Json& j, const std::string& path, FileState& fs);
    GameObject* MakeObject(const Json& j, const ObjectHeader& header, GameObject* parent,
                           const std::string& path, int depth, FileState& fs);
    void RegisterId(const Json& j, GameObject* go, const std::string& path, FileState& fs);
    void AddComponents(const Json& j, GameObject* go, const std::string& path, FileState& fs);
    bool ApplyFields(FileState& fs);

    World& world_;
};

}  // namespace ls

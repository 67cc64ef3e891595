/*
 * Turns scene and template JSON into game objects in two passes. BuildObject walks the entries
 * recursively, making each object, filing its id and adding its components, but only queues the
 * component fields. ApplyFields reads those once every object exists, so a reference may name an
 * object that comes later in the file. A FileState carries the ids, the queue and the roots of one
 * document through both passes. A mistake in the content throws LoadError out of the walk, and
 * BuildDocument or BuildTemplate turns it into an error text and a false or null result.
 */
#include "engine/core/SceneLoader.h"

#include <set>

#include "engine/core/Asset.h"
#include "engine/core/BuildSettings.h"
#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonAsset.h"
#include "engine/core/ObjectHeader.h"
#include "engine/core/ObjectTree.h"
#include "engine/core/World.h"
#include "engine/reflect/Codec.h"

namespace ls {

namespace {
// Thrown by FileState::Fail, and caught in the two methods that run the passes, so it does not
// reach their callers.
struct LoadError {
    std::string message;
};

// The keys an object entry may hold. CheckKeys refuses others, so a new key must be added here as
// well as where it is read.
const std::set<std::string, std::less<>> kObjectKeys = {"name",       "id",       "tag",      "layer",
                                                        "active",     "position", "rotation", "scale",
                                                        "components", "children", "template"};
}  // namespace

// Lives for one build of one document. Ids are therefore local to their file, and two files may
// use the same one.
struct SceneLoader::FileState {
    FileState(std::string f, ObjectTree t) : file(std::move(f)), tree(t) {}
    std::string file;
    ObjectTree tree;  // live objects, or a template's
    std::unordered_map<std::string, GameObject*> ids;
    // Entries point into the parsed JSON, so the document must stay alive and unchanged until
    // ApplyFields has run.
    std::vector<Pending> pending;
    // Top-level objects in file order, filled as they are made, so after a failure it still lists
    // those that exist.
    std::vector<GameObject*> roots;

    // Messages read file, object path, reason, as in: level.json: /Door/Handle: id "h" is used
    // twice. An empty path, used for the document itself, is shown as "/".
    [[noreturn]] void Fail(const std::string& path, const std::string& msg) const {
        throw LoadError{file + ": " + (path.empty() ? std::string("/") : path) + ": " + msg};
    }
};

namespace {
// Finds what a reference text in a field stands for. "#door" is the object with that id,
// "#door/Light" its first component whose type is named Light, and a text ending in .json a
// template. Anything else gives null and an error text.
class FileResolver final : public ReferenceResolver {
public:
    FileResolver(World& w, const std::unordered_map<std::string, GameObject*>& ids) : world_(w), ids_(ids) {}
    Object* Resolve(std::string_view text, std::string& error) override {
        if (!text.empty() && text[0] == '#') {
            std::string_view rest = text.substr(1);
            size_t slash = rest.find('/');
            // Without a slash the position is npos, and substr then takes the whole rest as the
            // id.
            std::string id(rest.substr(0, slash));
            auto it = ids_.find(id);
            if (it == ids_.end()) {
                error = "reference \"" + std::string(text) + "\" names no object of this file";
                return nullptr;
            }
            if (slash == std::string_view::npos) return it->second;
            std::string_view typeName = rest.substr(slash + 1);
            for (const auto& c : it->second->components())
                if (c->type().name == typeName) return c.get();
            error = "reference \"" + std::string(text) + "\": the object has no " + std::string(typeName);
            return nullptr;
        }
        std::string path(text);
        // The length must exceed 5, so a bare ".json" does not count as a path.
        if (path.size() > 5 && path.compare(path.size() - 5, 5, ".json") == 0) {
            GameObject* t = world_.LoadTemplate(path, error);
            return t;
        }
        error = "reference \"" + path + "\" is neither \"#id\" nor a template path";
        return nullptr;
    }

private:
    World& world_;
    const std::unordered_map<std::string, GameObject*>& ids_;
};
}  // namespace

// Refusing unknown keys makes a misspelt one fail the load instead of being dropped silently.
void SceneLoader::CheckKeys(const Json& j, const std::string& path, FileState& fs) {
    for (auto it = j.begin(); it != j.end(); ++it)
        if (!kObjectKeys.count(it.key())) fs.Fail(path, "unknown key \"" + it.key() + "\"");
}

GameObject* SceneLoader::MakeObject(const Json& j, const ObjectHeader& header, GameObject* parent,
                                    const std::string& path, int depth, FileState& fs) {
    if (!j.contains("template")) return fs.tree.NewObject(header.name, parent);
    // An instance of a template: a copy of it, with this entry's values on top.
    if (!j["template"].is_string()) fs.Fail(path, "\"template\" must be a path");
    std::string err;
    GameObject* tpl = world_.LoadTemplate(j["template"].get<std::string>(), err);
    if (!tpl) fs.Fail(path, err);
    // depth counts from 1 and the template's root sits on that level, hence the minus 1. At depth
    // 250 a height of 7 gives 256 and passes, while 8 gives 257 and is refused. Checking before
    // the copy means a tree that is too deep is never made.
    if (depth - 1 + ObjectTree::Height(*tpl) > kMaxObjectDepth)
        fs.Fail(path, "with this template, objects nest deeper than " + std::to_string(kMaxObjectDepth) +
                          " levels");
    return fs.tree.Copy(*tpl, parent);
}

void SceneLoader::RegisterId(const Json& j, GameObject* go, const std::string& path, FileState& fs) {
    if (!j.contains("id")) return;
    if (!j["id"].is_string()) fs.Fail(path, "\"id\" must be a string");
    std::string id = j["id"].get<std::string>();
    // emplace leaves an existing entry alone and reports false, which is how a duplicate is
    // noticed. Only entries written in this file are filed, not the children that a template copy
    // brings along.
    if (!fs.ids.emplace(id, go).second) fs.Fail(path, "id \"" + id + "\" is used twice");
}

// Adds or finds the component for each entry and queues its fields. On a template instance the
// first component of the type is taken, so two entries of one type both set the same component. On
// a plain object each entry adds its own.
void SceneLoader::AddComponents(const Json& j, GameObject* go, const std::string& path, FileState& fs) {
    if (!j.contains("components")) return;
    const Json& comps = j["components"];
    if (!comps.is_array()) fs.Fail(path, "\"components\" must be an array");
    for (const Json& cj : comps) {
        if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string())
            fs.Fail(path, "each component needs a \"type\"");
        std::string typeName = cj["type"].get<std::string>();
        const ComponentType* type = ComponentType::Find(typeName);
        if (!type) fs.Fail(path, "unknown component type \"" + typeName + "\"");
        // Refused here because the object's own position, rotation and scale keys set it.
        if (typeName == "Transform") fs.Fail(path, "the transform is set by position, rotation and scale");
        Component* c = nullptr;
        if (j.contains("template")) {
            // Overrides go to the instance's own component of that type when it has one.
            for (const auto& existing : go->components())
                if (&existing->type() == type) {
                    c = existing.get();
                    break;
                }
        }
        if (!c) {
            // Checked only when a new component is needed: a type without a create function can
            // still be overridden on a template instance.
            if (!type->create) fs.Fail(path, "component type \"" + typeName + "\" cannot be created");
            c = go->AddComponent(*type);
        }
        // Set straight away and not as a field, which is why ApplyFields passes over this key.
        // Components that are not a Behaviour have no such switch and are refused.
        if (cj.contains("enabled")) {
            auto* b = dynamic_cast<Behaviour*>(c);
            if (!cj["enabled"].is_boolean() || !b)
                fs.Fail(path, typeName + ".enabled: expected true or false");
            b->setEnabled(cj["enabled"].get<bool>());
        }
        fs.pending.push_back({c, &cj, path});
    }
}

// Builds one entry and then its children, depth first. The object must exist before its id,
// components and children can be attached, and the header goes on after a template is copied, so
// that the entry's values win.
GameObject* SceneLoader::BuildObject(const Json& j, GameObject* parent, const std::string& parentPath,
                                     int depth, FileState& fs) {
    if (!j.is_object()) fs.Fail(parentPath, "an object must be a JSON object");
    ObjectHeader header;
    std::string headerError;
    // The result is kept instead of failing at once, because the path in the message needs the
    // name that the header holds.
    const bool headerOk = header.Read(j, headerError);
    const std::string path = parentPath + "/" + header.name;
    if (!headerOk) fs.Fail(path, headerError);
    CheckKeys(j, path, fs);
    if (depth > kMaxObjectDepth)
        fs.Fail(path, "objects nest deeper than " + std::to_string(kMaxObjectDepth) + " levels");

    GameObject* go = MakeObject(j, header, parent, path, depth, fs);
    // Noted before the steps that may still fail, so that a half-built root is also handed back to
    // the caller of BuildDocument.
    if (!parent) fs.roots.push_back(go);
    RegisterId(j, go, path, fs);
    // A template instance keeps the template's values where the entry gives none.
    header.ApplyTo(*go);
    AddComponents(j, go, path, fs);
    if (j.contains("children")) {
        if (!j["children"].is_array()) fs.Fail(path, "\"children\" must be an array");
        // These become new objects under this one, next to any children copied from a template;
        // they are not matched with those by name.
        for (const Json& ch : j["children"]) BuildObject(ch, go, path, depth + 1, fs);
    }
    return go;
}

// Second pass: writes the queued values into the components. A failure leaves by LoadError, so a
// normal return is always true. Fields written before a failure keep their new values.
bool SceneLoader::ApplyFields(FileState& fs) {
    FileResolver resolver(world_, fs.ids);
    for (const Pending& p : fs.pending) {
        const ComponentType& type = p.component->type();
        // The address that the type's fields read into, asked from the type itself instead of
        // casting the component pointer here.
        void* self = type.self(p.component);
        for (auto it = p.json->begin(); it != p.json->end(); ++it) {
            const std::string& key = it.key();
            if (key == "type" || key == "enabled") continue;
            const FieldBase* f = type.FindField(key);
            if (!f) fs.Fail(p.objectPath, type.name + ": unknown field \"" + key + "\"");
            // A fresh context for each field, so an error text cannot carry over from one to the
            // next.
            ReadContext ctx;
            ctx.resolver = &resolver;
            if (!f->Read(self, it.value(), ctx))
                fs.Fail(p.objectPath, type.name + "." + key + ": " + ctx.error);
        }
    }
    return true;
}

bool SceneLoader::BuildDocument(const Json& doc, const std::string& label, std::vector<GameObject*>& created,
                                Json& settings, std::string& error) {
    FileState fs(label, ObjectTree(world_));
    try {
        if (!doc.is_object()) fs.Fail("", "a scene must be a JSON object");
        // "frame" and "time" are accepted but not read here.
        for (auto it = doc.begin(); it != doc.end(); ++it)
            if (it.key() != "name" && it.key() != "settings" && it.key() != "objects" &&
                it.key() != "frame" && it.key() != "time")
                fs.Fail("", "unknown key \"" + it.key() + "\"");
        if (doc.contains("settings")) {
            if (!doc["settings"].is_object()) fs.Fail("", "\"settings\" must be an object");
            settings = doc["settings"];
        } else {
            // On success the caller thus gets an object even when the file has no settings.
            settings = Json::object();
        }
        if (doc.contains("objects")) {
            if (!doc["objects"].is_array()) fs.Fail("", "\"objects\" must be an array");
            for (const Json& o : doc["objects"]) BuildObject(o, nullptr, "", 1, fs);
        }
        ApplyFields(fs);
    } catch (const LoadError& e) {
        error = e.message;
        // The objects already made are handed over on failure too; the loader does not destroy
        // them.
        created = fs.roots;
        return false;
    }
    created = fs.roots;
    return true;
}

// Looks the name up in the build settings first, and only then takes it as a path if it ends in
// .json. For such a path the index stays negative. The index and canonicalName may be set even
// when the load fails later.
bool SceneLoader::BuildScene(const std::string& name, std::vector<GameObject*>& created, Json& settings,
                             int& index, std::string& canonicalName, std::string& error) {
    const BuildSettings& bs = BuildSettings::Get();
    index = bs.Find(name);
    std::string path;
    if (index >= 0) {
        path = bs.scenes[index].path;
        canonicalName = bs.scenes[index].name;
    } else if (name.size() > 5 && name.compare(name.size() - 5, 5, ".json") == 0) {
        path = name;
        canonicalName = name;
    } else {
        error = "Scene '" + name + "' couldn't be loaded because it has not been added to the build settings";
        return false;
    }
    std::string text;
    if (!Assets::ReadText(path, text, error)) return false;
    Json doc;
    if (!ParseJsonText(text, doc, error)) {
        // The parser sees only the text, so the path is put in front here.
        error = path + ": " + error;
        return false;
    }
    // A name from the build settings wins over the one in the file. Only a scene loaded by path
    // takes the file's name, and keeps the path if there is none.
    if (doc.contains("name") && doc["name"].is_string() && index < 0)
        canonicalName = doc["name"].get<std::string>();
    return BuildDocument(doc, path, created, settings, error);
}

// Like a scene, but the whole document is a single object entry without settings. The returned
// root is a plain pointer; store owns the objects, so it must outlive every use of the root.
GameObject* SceneLoader::BuildTemplate(const std::string& path,
                                       std::vector<std::unique_ptr<GameObject>>& store, std::string& error) {
    std::string text;
    if (!Assets::ReadText(path, text, error)) return nullptr;
    Json doc;
    if (!ParseJsonText(text, doc, error)) {
        error = path + ": " + error;
        return nullptr;
    }
    FileState fs(path, ObjectTree(world_, store));
    try {
        GameObject* root = BuildObject(doc, nullptr, "", 1, fs);
        ApplyFields(fs);
        return root;
    } catch (const LoadError& e) {
        error = e.message;
        return nullptr;
    }
}

}  // namespace ls

#include "engine/core/SceneLoader.h"

#include <set>

#include "engine/core/Asset.h"
#include "engine/core/BuildSettings.h"
#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonAsset.h"
#include "engine/core/World.h"
#include "engine/reflect/Codec.h"

namespace ls {

namespace {
struct LoadError {
    std::string message;
};

const std::set<std::string, std::less<>> kObjectKeys = {"name",       "id",       "tag",      "layer",
                                                        "active",     "position", "rotation", "scale",
                                                        "components", "children", "template"};
}  // namespace

struct SceneLoader::FileState {
    std::string file;
    bool dormant = false;
    std::vector<std::unique_ptr<GameObject>>* store = nullptr;
    std::unordered_map<std::string, GameObject*> ids;
    std::vector<Pending> pending;
    std::vector<GameObject*> roots;

    [[noreturn]] void Fail(const std::string& path, const std::string& msg) const {
        throw LoadError{file + ": " + (path.empty() ? std::string("/") : path) + ": " + msg};
    }
};

namespace {
class FileResolver final : public ReferenceResolver {
public:
    FileResolver(World& w, const std::unordered_map<std::string, GameObject*>& ids) : world_(w), ids_(ids) {}
    Object* Resolve(std::string_view text, std::string& error) override {
        if (!text.empty() && text[0] == '#') {
            std::string_view rest = text.substr(1);
            size_t slash = rest.find('/');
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

GameObject* SceneLoader::NewObject(const std::string& name, GameObject* parent, FileState& fs) {
    if (!fs.dormant) return world_.CreateObject(name, parent ? parent->transform() : nullptr);
    auto go = std::unique_ptr<GameObject>(new GameObject(name));
    GameObject* raw = go.get();
    raw->dormant_ = true;
    raw->transform_->dormant_ = true;
    fs.store->push_back(std::move(go));
    if (parent) {
        raw->transform_->parent_ = parent->transform_;
        parent->transform_->children_.push_back(raw->transform_);
    }
    raw->UpdateActiveInHierarchy(parent ? parent->activeInHierarchy() : true);
    return raw;
}

GameObject* SceneLoader::CloneTemplate(const GameObject* tpl, GameObject* parent, FileState& fs) {
    GameObject* copy = NewObject(tpl->name(), parent, fs);
    copy->tag_ = tpl->tag_;
    copy->layer_ = tpl->layer_;
    Transform* t = copy->transform();
    t->setLocalPosition(tpl->transform()->localPosition());
    t->setLocalRotation(tpl->transform()->localRotation());
    t->setLocalScale(tpl->transform()->localScale());
    if (!tpl->activeSelf()) copy->SetActive(false);
    return copy;
}

GameObject* SceneLoader::BuildObject(const Json& j, GameObject* parent, const std::string& parentPath,
                                     FileState& fs) {
    if (!j.is_object()) fs.Fail(parentPath, "an object must be a JSON object");
    std::string name =
        j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : "GameObject";
    std::string path = parentPath + "/" + name;
    for (auto it = j.begin(); it != j.end(); ++it)
        if (!kObjectKeys.count(it.key())) fs.Fail(path, "unknown key \"" + it.key() + "\"");
    if (j.contains("name") && !j["name"].is_string()) fs.Fail(path, "\"name\" must be a string");

    GameObject* go = nullptr;
    if (j.contains("template")) {
        // An instance of a template: a copy of it, with this entry's values on top.
        if (!j["template"].is_string()) fs.Fail(path, "\"template\" must be a path");
        std::string err;
        GameObject* tpl = world_.LoadTemplate(j["template"].get<std::string>(), err);
        if (!tpl) fs.Fail(path, err);
        if (fs.dormant) {
            // Templates holding templates copy them dormant, component by component.
            CopyContext ctx;
            std::vector<std::pair<const Component*, Component*>> pairs;
            std::function<GameObject*(const GameObject*, GameObject*)> clone = [&](const GameObject* s,
                                                                                   GameObject* p) {
                GameObject* d = CloneTemplate(s, p, fs);
                ctx.map[s] = d;
                ctx.map[s->transform()] = d->transform();
                for (size_t i = 1; i < s->components().size(); ++i) {
                    const Component* sc = s->components()[i].get();
                    if (!sc->type().create) continue;
                    Component* dc = d->AddComponent(sc->type());
                    if (auto* sb = dynamic_cast<const Behaviour*>(sc))
                        static_cast<Behaviour*>(dc)->setEnabled(sb->enabled());
                    ctx.map[sc] = dc;
                    pairs.emplace_back(sc, dc);
                }
                for (Transform* ch : s->transform()->children()) clone(ch->gameObject(), d);
                return d;
            };
            go = clone(tpl, parent);
            for (auto& [s, d] : pairs)
                for (const auto& f : s->type().fields)
                    f->Copy(s->type().constSelf(s), d->type().self(d), ctx);
        } else {
            go = world_.Instantiate(tpl, parent ? parent->transform() : nullptr);
            go->setName(tpl->name());
        }
        if (j.contains("name")) go->setName(name);
    } else {
        go = NewObject(name, parent, fs);
    }
    if (!parent) fs.roots.push_back(go);

    if (j.contains("id")) {
        if (!j["id"].is_string()) fs.Fail(path, "\"id\" must be a string");
        std::string id = j["id"].get<std::string>();
        if (!fs.ids.emplace(id, go).second) fs.Fail(path, "id \"" + id + "\" is used twice");
    }
    if (j.contains("tag")) {
        if (!j["tag"].is_string()) fs.Fail(path, "\"tag\" must be a string");
        go->setTag(j["tag"].get<std::string>());
    }
    if (j.contains("layer")) {
        const Json& l = j["layer"];
        int layer = -1;
        if (l.is_number_integer()) layer = l.get<int>();
        if (l.is_string()) layer = LayerMask::NameToLayer(l.get<std::string>());
        if (layer < 0 || layer > 31) fs.Fail(path, "\"layer\" must be a layer number (0-31) or name");
        go->layer_ = layer;
    }
    Vector3 v;
    if (j.contains("position")) {
        ReadContext rc;
        if (!FieldCodec<Vector3>::Read(j["position"], v, rc)) fs.Fail(path, "\"position\": " + rc.error);
        go->transform()->setLocalPosition(v);
    }
    if (j.contains("rotation")) {
        ReadContext rc;
        Quaternion q;
        if (!FieldCodec<Quaternion>::Read(j["rotation"], q, rc)) fs.Fail(path, "\"rotation\": " + rc.error);
        go->transform()->setLocalRotation(q);
    }
    if (j.contains("scale")) {
        ReadContext rc;
        if (!FieldCodec<Vector3>::Read(j["scale"], v, rc)) fs.Fail(path, "\"scale\": " + rc.error);
        go->transform()->setLocalScale(v);
    }
    if (j.contains("components")) {
        const Json& comps = j["components"];
        if (!comps.is_array()) fs.Fail(path, "\"components\" must be an array");
        for (const Json& cj : comps) {
            if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string())
                fs.Fail(path, "each component needs a \"type\"");
            std::string typeName = cj["type"].get<std::string>();
            const ComponentType* type = ComponentType::Find(typeName);
            if (!type) fs.Fail(path, "unknown component type \"" + typeName + "\"");
            if (typeName == "Transform")
                fs.Fail(path, "the transform is set by position, rotation and scale");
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
                if (!type->create) fs.Fail(path, "component type \"" + typeName + "\" cannot be created");
                c = go->AddComponent(*type);
            }
            if (cj.contains("enabled")) {
                auto* b = dynamic_cast<Behaviour*>(c);
                if (!cj["enabled"].is_boolean() || !b)
                    fs.Fail(path, typeName + ".enabled: expected true or false");
                b->setEnabled(cj["enabled"].get<bool>());
            }
            fs.pending.push_back({c, &cj, path});
        }
    }
    if (j.contains("children")) {
        if (!j["children"].is_array()) fs.Fail(path, "\"children\" must be an array");
        for (const Json& ch : j["children"]) BuildObject(ch, go, path, fs);
    }
    if (j.contains("active")) {
        if (!j["active"].is_boolean()) fs.Fail(path, "\"active\" must be true or false");
        if (!j["active"].get<bool>()) go->SetActive(false);
    }
    return go;
}

bool SceneLoader::ApplyFields(FileState& fs) {
    FileResolver resolver(world_, fs.ids);
    for (const Pending& p : fs.pending) {
        const ComponentType& type = p.component->type();
        void* self = type.self(p.component);
        for (auto it = p.json->begin(); it != p.json->end(); ++it) {
            const std::string& key = it.key();
            if (key == "type" || key == "enabled") continue;
            const FieldBase* f = type.FindField(key);
            if (!f) fs.Fail(p.objectPath, type.name + ": unknown field \"" + key + "\"");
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
    FileState fs;
    fs.file = label;
    try {
        if (!doc.is_object()) fs.Fail("", "a scene must be a JSON object");
        for (auto it = doc.begin(); it != doc.end(); ++it)
            if (it.key() != "name" && it.key() != "settings" && it.key() != "objects" &&
                it.key() != "frame" && it.key() != "time")
                fs.Fail("", "unknown key \"" + it.key() + "\"");
        if (doc.contains("settings")) {
            if (!doc["settings"].is_object()) fs.Fail("", "\"settings\" must be an object");
            settings = doc["settings"];
        } else {
            settings = Json::object();
        }
        if (doc.contains("objects")) {
            if (!doc["objects"].is_array()) fs.Fail("", "\"objects\" must be an array");
            for (const Json& o : doc["objects"]) BuildObject(o, nullptr, "", fs);
        }
        ApplyFields(fs);
    } catch (const LoadError& e) {
        error = e.message;
        created = fs.roots;
        return false;
    }
    created = fs.roots;
    return true;
}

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
        error = path + ": " + error;
        return false;
    }
    if (doc.contains("name") && doc["name"].is_string() && index < 0)
        canonicalName = doc["name"].get<std::string>();
    return BuildDocument(doc, path, created, settings, error);
}

GameObject* SceneLoader::BuildTemplate(const std::string& path,
                                       std::vector<std::unique_ptr<GameObject>>& store, std::string& error) {
    std::string text;
    if (!Assets::ReadText(path, text, error)) return nullptr;
    Json doc;
    if (!ParseJsonText(text, doc, error)) {
        error = path + ": " + error;
        return nullptr;
    }
    FileState fs;
    fs.file = path;
    fs.dormant = true;
    fs.store = &store;
    size_t before = store.size();
    try {
        GameObject* root = BuildObject(doc, nullptr, "", fs);
        ApplyFields(fs);
        return root;
    } catch (const LoadError& e) {
        error = e.message;
        // A refused template leaves nothing behind.
        store.resize(before);
        return nullptr;
    }
}

}  // namespace ls

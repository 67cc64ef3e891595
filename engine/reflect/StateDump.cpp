/*
 * Turns live objects into JSON by walking the object tree depth first, writing each GameObject's
 * header, id and components before its children. Component values come from the field list of each
 * ComponentType, so this code knows no concrete field. One WriteContext is passed down the whole
 * walk, and its DumpRefs builds reference text from the same instance ids that the walk writes,
 * which is what lets a reference find its object in the document.
 */
#include "engine/reflect/StateDump.h"

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectHeader.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/reflect/Codec.h"

namespace ls {

namespace {
class DumpRefs final : public ReferenceWriter {
public:
    explicit DumpRefs(const World* w) : world_(w) {}
    // A component is named through its owner. Instance 12 gives "#o12", and a component of type
    // Gun on it gives "#o12/Gun".
    Json Write(const Object* target) override {
        const GameObject* go = dynamic_cast<const GameObject*>(target);
        const Component* comp = dynamic_cast<const Component*>(target);
        if (comp) go = comp->gameObject();
        if (!go) return nullptr;
        if (go->isTemplate()) {
            const GameObject* root = go->transform()->root()->gameObject();
            const std::string* p = world_ ? world_->TemplatePathOf(root) : nullptr;
            // Only a template's root has a path to write; a reference to a deeper template object
            // becomes null. A component on the root is written as the bare path, and
            // AdaptReference picks the component again on reading.
            if (p && root == go) return *p;
            return nullptr;
        }
        std::string id = "#o" + std::to_string(go->GetInstanceID());
        // A Transform needs no suffix, since AdaptReference reaches it from the GameObject.
        if (comp && !dynamic_cast<const Transform*>(comp)) id += "/" + comp->type().name;
        return id;
    }

private:
    const World* world_;
};

Json DumpTree(const GameObject& go, WriteContext& ctx) {
    Json o = Json::object();
    ObjectHeader::Of(go).Write(o);
    // Set after the header, so this id stands whatever the header wrote. It must keep the form
    // DumpRefs uses, without the "#".
    o["id"] = "o" + std::to_string(go.GetInstanceID());
    const Transform* t = go.transform();
    Json comps = Json::array();
    for (const auto& c : go.components()) {
        if (dynamic_cast<const Transform*>(c.get())) continue;
        const ComponentType& type = c->type();
        Json cj = Json::object();
        cj["type"] = type.name;
        if (auto* b = dynamic_cast<const Behaviour*>(c.get())) cj["enabled"] = b->enabled();
        // Field writers cast this void pointer straight to the described type, so it must come
        // from constSelf; the address of the Component base may differ.
        const void* self = type.constSelf(c.get());
        for (const auto& f : type.fields) cj[f->name()] = f->Write(self, ctx);
        comps.push_back(std::move(cj));
    }
    o["components"] = std::move(comps);
    Json kids = Json::array();
    for (const Transform* ch : t->children()) kids.push_back(DumpTree(*ch->gameObject(), ctx));
    o["children"] = std::move(kids);
    return o;
}
}  // namespace

Json DumpWorld(const World& world) {
    DumpRefs refs(&world);
    WriteContext ctx{&refs};
    Json doc = Json::object();
    doc["name"] = world.activeSceneName();
    doc["frame"] = Time::frameCount;
    doc["time"] = Time::time;
    doc["settings"] = world.sceneSettings();
    Json objs = Json::array();
    for (GameObject* root : world.RootObjects()) objs.push_back(DumpTree(*root, ctx));
    doc["objects"] = std::move(objs);
    return doc;
}

Json DumpObject(const GameObject& go) {
    // With no world the lookup of template paths is skipped, and template references are written
    // as null.
    DumpRefs refs(World::TryGet());
    WriteContext ctx{&refs};
    return DumpTree(go, ctx);
}

Json ListComponents() {
    Json out = Json::array();
    // Without a reference writer, Ref fields are written as null.
    WriteContext ctx{nullptr};
    for (const ComponentType* t : ComponentType::All()) {
        Json tj = Json::object();
        tj["type"] = t->name;
        Json fields = Json::array();
        // A type that yields no sample still lists its fields, but without "default".
        std::unique_ptr<Component> sample = t->create ? t->create() : nullptr;
        for (const auto& f : t->fields) {
            Json fj = Json::object();
            fj["name"] = f->name();
            fj["kind"] = f->typeName();
            if (sample) fj["default"] = f->Write(t->constSelf(sample.get()), ctx);
            fields.push_back(std::move(fj));
        }
        tj["fields"] = std::move(fields);
        Json methods = Json::array();
        for (const auto& m : t->methods) methods.push_back(m.name);
        tj["operations"] = std::move(methods);
        out.push_back(std::move(tj));
    }
    return out;
}

}  // namespace ls

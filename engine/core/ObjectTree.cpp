/*
 * Makes single objects and deep copies of trees, either live in the World or kept in a store as
 * template parts. Copy works in two passes within one World batch: CopyNode builds objects and
 * components and maps each source to its copy, then the field values are copied using the finished
 * map.
 */
#include "engine/core/ObjectTree.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectHeader.h"
#include "engine/core/World.h"

namespace ls {

GameObject* ObjectTree::NewObject(std::string name, GameObject* parent) {
    Transform* p = parent ? parent->transform() : nullptr;
    if (!store_) return world_.CreateObject(std::move(name), p);
    // The constructor is private and open to this class as a friend, so std::make_unique could not
    // call it.
    auto go = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject* raw = go.get();
    // Marked before components are added, so that Attach passes the flag on and does not report
    // them to the World.
    raw->MarkTemplate();
    store_->push_back(std::move(go));
    if (p) raw->transform()->SetParent(p, false);
    return raw;
}

GameObject* ObjectTree::CopyNode(const GameObject& source, GameObject* parent, CopyContext& ctx,
                                 Pairs& pairs) {
    GameObject* copy = NewObject(source.name(), parent);
    ObjectHeader::Of(source).ApplyTo(*copy);
    ctx.map[&source] = copy;
    ctx.map[source.transform()] = copy->transform();
    for (const auto& c : source.components()) {
        // NewObject has already made the copy's Transform, and the header has set its pose.
        if (c.get() == source.transform() || c->dead_) continue;
        const ComponentType& type = c->type();
        if (!type.create) {
            Debug::LogError("Cannot copy component " + type.name + " of " + source.name() +
                            ": the type cannot be created");
            continue;
        }
        Component* dc = copy->AddComponent(type);  // woken, if live, when the batch ends
        // The enabled flag is carried over here, apart from the fields copied later. The cast
        // relies on both components having the same type.
        if (auto* sb = dynamic_cast<const Behaviour*>(c.get()))
            static_cast<Behaviour*>(dc)->setEnabled(sb->enabled());
        ctx.map[c.get()] = dc;
        pairs.emplace_back(c.get(), dc);
    }
    for (const Transform* ch : source.transform()->children())
        if (!ch->gameObject()->dead_) CopyNode(*ch->gameObject(), copy, ctx, pairs);
    return copy;
}

int ObjectTree::Height(const GameObject& root) {
    int height = 0;
    // Each entry carries its level: a root with a child and a grandchild gives 1, 2 and 3, so the
    // height is 3.
    std::vector<std::pair<const GameObject*, int>> stack{{&root, 1}};
    while (!stack.empty()) {
        auto [g, level] = stack.back();
        stack.pop_back();
        height = std::max(height, level);
        for (const Transform* c : g->transform()->children()) stack.push_back({c->gameObject(), level + 1});
    }
    return height;
}

GameObject* ObjectTree::Copy(const GameObject& source, GameObject* parent) {
    CopyContext ctx;
    Pairs pairs;
    // The batch spans both passes, so live components wake with their field values in place.
    world_.BeginBatch();
    GameObject* root = CopyNode(source, parent, ctx, pairs);
    // Fields last: references resolve against the whole copied tree.
    for (const auto& [s, d] : pairs) {
        const ComponentType& type = s->type();
        const void* from = type.constSelf(s);
        void* to = type.self(d);
        for (const auto& f : type.fields) f->Copy(from, to, ctx);
    }
    world_.EndBatch();
    return root;
}

}  // namespace ls

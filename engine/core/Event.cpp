/*
 * Calls listeners bound by object and operation name, then plain functions, passing both the
 * invoke argument unless a bound one has its own.
 */
#include "engine/core/Event.h"

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"

namespace ls {

int Event::AddListener(std::function<void()> f) {
    return AddListener(
        std::function<void(const MessageArg&)>([f = std::move(f)](const MessageArg&) { f(); }));
}

int Event::AddListener(std::function<void(const MessageArg&)> f) {
    // Ids only count up, so a removed id never matches a later listener.
    int id = nextId_++;
    runtime_.push_back({id, std::move(f)});
    return id;
}

void Event::RemoveListener(int id) {
    for (auto it = runtime_.begin(); it != runtime_.end(); ++it)
        if (it->id == id) {
            runtime_.erase(it);
            return;
        }
}

void Event::Invoke(const MessageArg& arg) const {
    // Listeners may change the lists; walk copies.
    auto persistent = this->persistent;
    for (const auto& p : persistent) {
        GameObject* go = p.target.get();
        if (!go) continue;
        for (const auto& c : go->components()) {
            const ComponentType& t = c->type();
            // An empty type name accepts whichever component first has the operation.
            if (!p.type.empty() && t.name != p.type) continue;
            const MethodEntry* m = t.FindMethod(p.method);
            if (!m) continue;
            m->call(t.self(c.get()), p.hasArg ? p.arg : arg);
            // One component per listener is called. Leaving here also means the component list,
            // which the call may have changed, is not walked further.
            break;
        }
    }
    // Copied after the persistent calls, so functions those added or removed already count.
    auto runtime = runtime_;
    for (const auto& r : runtime) r.f(arg);
}

}  // namespace ls

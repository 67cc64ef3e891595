/*
 * Keeps a list of timed method calls on behaviours and fires those that are due. Add looks the
 * method up once and stores its entry; Cancel only marks entries. Run erases nothing until its
 * loop is over, so its indexes hold while called methods add or cancel calls, and DropDestroyed
 * then removes marked entries and those whose target is gone.
 */
#include "engine/core/InvokeScheduler.h"

#include <algorithm>

#include "engine/core/ComponentType.h"
#include "engine/core/Debug.h"

namespace ls {

void InvokeScheduler::Add(Behaviour* b, std::string_view method, double due, float rate, bool repeating) {
    const MethodEntry* m = b->type().FindMethod(method);
    if (!m) {
        Debug::LogError("Trying to Invoke method: " + b->type().name + "." + std::string(method) +
                        " couldn't be called.");
        return;
    }
    entries_.push_back({Ref<Behaviour>(b), m, std::string(method), due, rate, repeating, false});
}

void InvokeScheduler::Cancel(const Behaviour* b, std::string_view method, bool all) {
    for (auto& e : entries_)
        if (e.target.get() == b && (all || e.name == method)) e.cancelled = true;
}

bool InvokeScheduler::Has(const Behaviour* b, std::string_view method, bool any) const {
    for (const auto& e : entries_)
        if (!e.cancelled && e.target.get() == b && (any || e.name == method)) return true;
    return false;
}

void InvokeScheduler::Run(double now) {
    if (entries_.empty()) return;
    size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        if (entries_[i].cancelled || entries_[i].due > now) continue;
        Behaviour* b = entries_[i].target.get();
        if (!b) {
            entries_[i].cancelled = true;
            continue;
        }
        const MethodEntry* m = entries_[i].method;
        // The entry is updated before the call, so a Cancel made by the method itself still holds.
        // With due 1.0 and rate 0.5, a pass at 2.2 calls once and sets due to 1.5; missed calls
        // are caught up one per pass.
        if (entries_[i].repeating && entries_[i].rate > 0)
            entries_[i].due += entries_[i].rate;
        else if (entries_[i].repeating)
            entries_[i].due = now;  // every frame
        else
            entries_[i].cancelled = true;
        // The call may add entries and so move the vector: nothing of it is held across the call.
        m->call(b->type().self(b), MessageArg{});
    }
    DropDestroyed();
}

void InvokeScheduler::DropDestroyed() {
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [](const Entry& e) { return e.cancelled || !e.target; }),
                   entries_.end());
}

}  // namespace ls

#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace ls {

struct MethodEntry;

// Delayed and repeating calls of behaviours' own operations by name, in game time (see
// Behaviour::Invoke). They keep running while their object is inactive and end with it.
class InvokeScheduler {
public:
    // Logs one error and adds nothing when the behaviour has no such operation.
    void Add(Behaviour* b, std::string_view method, double due, float rate, bool repeating);
    void Cancel(const Behaviour* b, std::string_view method, bool all);
    bool Has(const Behaviour* b, std::string_view method, bool any) const;
    // Calls the ones due by `now`; calls added meanwhile wait for the next pass.
    void Run(double now);
    // Forgets the calls of destroyed behaviours (a scene unload).
    void DropDestroyed();

private:
    struct Entry {
        Ref<Behaviour> target;
        const MethodEntry* method = nullptr;
        std::string name;
        double due = 0;
        float rate = 0;
        bool repeating = false;
        bool cancelled = false;
    };
    std::vector<Entry> entries_;
};

}  // namespace ls

#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Message.h"
#include "engine/core/Ref.h"

namespace ls {

class GameObject;

// A list of listeners. Persistent ones come from scene data (an object, a component type on it, an
// operation name, and an optional constant argument); run-time ones are functions.
class Event {
public:
    struct Persistent {
        Ref<GameObject> target;
        std::string type;    // component type name on the target
        std::string method;  // operation in that type's method table
        MessageArg arg;      // used instead of the invoke argument when set
        bool hasArg = false;
    };

    int AddListener(std::function<void()> f);
    int AddListener(std::function<void(const MessageArg&)> f);
    void RemoveListener(int id);
    void RemoveAllListeners() { runtime_.clear(); }

    // Calls the persistent listeners, then the run-time ones, in the order they were added.
    void Invoke(const MessageArg& arg = {}) const;

    std::vector<Persistent> persistent;
    int GetPersistentEventCount() const { return static_cast<int>(persistent.size()); }
    int listenerCount() const { return static_cast<int>(runtime_.size()); }

private:
    struct Runtime {
        int id;
        std::function<void(const MessageArg&)> f;
    };
    std::vector<Runtime> runtime_;
    int nextId_ = 1;
};

}  // namespace ls

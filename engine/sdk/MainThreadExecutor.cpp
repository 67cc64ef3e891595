/*
 * Keeps one mutex-guarded pointer to the bound world, set and cleared by a registered subsystem's
 * constructor and destructor, and passes callbacks posted from other threads on to that world.
 */
#include "engine/sdk/MainThreadExecutor.h"

#include <memory>
#include <mutex>

#include "engine/core/Subsystem.h"
#include "engine/core/World.h"

namespace ls {

namespace {
std::mutex& TargetMutex() {
    static std::mutex m;
    return m;
}
World*& Target() {
    static World* w = nullptr;
    return w;
}

// Binds the executor to the world it lives in, for as long as that world lives.
class ExecutorBinding : public Subsystem {
public:
    explicit ExecutorBinding(World& w) {
        std::lock_guard<std::mutex> lock(TargetMutex());
        Target() = &w;
    }
    ~ExecutorBinding() override {
        std::lock_guard<std::mutex> lock(TargetMutex());
        Target() = nullptr;
    }
};

[[maybe_unused]] const bool registered = RegisterSubsystem(
    {"main-thread executor", -1000, [](World& w) { return std::make_unique<ExecutorBinding>(w); }});
}  // namespace

void MainThreadExecutor::ExecuteInUpdate(std::function<void()> callback) {
    if (!callback) return;
    std::lock_guard<std::mutex> lock(TargetMutex());
    // The lock stays held through the call, so the binding's destructor cannot clear the pointer
    // between the null test and its use.
    if (World* w = Target()) w->RunOnMainThread(std::move(callback));
}

}  // namespace ls

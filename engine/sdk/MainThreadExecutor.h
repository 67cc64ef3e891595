#pragma once
#include <functional>

namespace ls {

// Hands work from the SDKs' threads to the engine's main thread: a posted callback runs at the start of the
// next frame of the running world (before input and Start hooks). Posted while no world runs, or left when
// the world ends, it is dropped: nothing it could reach is alive any more. Safe to call from any thread.
class MainThreadExecutor {
public:
    static void ExecuteInUpdate(std::function<void()> callback);
};

}  // namespace ls

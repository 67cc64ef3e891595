#pragma once
#include <functional>

namespace ls {

// The local SDKs' own thread. Jobs run one at a time in the order they fall due (delays in real seconds),
// never on the thread that posted them, so callbacks arrive the way a device SDK delivers them.
class SdkWorker {
public:
    static void Post(std::function<void()> job, double delaySeconds = 0);
    // Blocks until no job is waiting or running (tests, and the end of a headless run).
    static void WaitIdle();
    // Jobs waiting or running now.
    static int Pending();
};

}  // namespace ls

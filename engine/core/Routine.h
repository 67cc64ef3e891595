#pragma once
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace ls {

class Behaviour;
struct RoutineState;

// A resumable sequence in time, written as a C++20 coroutine and owned by a behaviour:
//
//   Routine attack() { canattack = false; co_await WaitForSeconds(attackDelay); canattack = true; }
//   ... StartCoroutine(attack());
//
// It runs at once up to its first wait. It ends when it returns, when its owner is deactivated or
// destroyed, when stopped, or with the scene. Awaiting another Routine runs it and waits for its end.
class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    Handle release() {
        Handle h = h_;
        h_ = {};
        return h;
    }
    bool valid() const { return static_cast<bool>(h_); }

    // Awaiting a routine from another starts it as a child of the same owner.
    bool await_ready() const noexcept { return !h_; }
    std::coroutine_handle<> await_suspend(Handle parent);
    void await_resume() noexcept {}

private:
    Handle h_;
};

// A started routine, for StopCoroutine.
class Coroutine {
public:
    Coroutine() = default;
    explicit Coroutine(uint64_t id) : id_(id) {}
    uint64_t id() const { return id_; }
    explicit operator bool() const { return id_ != 0; }

private:
    uint64_t id_ = 0;
};

// Waits so many seconds of game time (stops while the time scale is 0).
struct WaitForSeconds {
    explicit WaitForSeconds(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Waits so many seconds of real time (unaffected by the time scale).
struct WaitForSecondsRealtime {
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Resumes in the next frame, after its Update hooks.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Resumes after the next physics step.
struct WaitForFixedUpdate {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Resumes in the first frame (after Update) in which the condition holds.
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    std::function<bool()> condition;
    bool await_ready() const { return condition(); }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

enum class WaitKind : uint8_t { Running, Seconds, Realtime, NextFrame, FixedUpdate, Until, Child, Stopped };

struct RoutineState {
    Routine::Handle handle;
    Behaviour* owner = nullptr;
    uint32_t ownerSlot = 0, ownerGen = 0;
    uint64_t id = 0;
    WaitKind kind = WaitKind::Running;
    double wake = 0;
    int frame = 0;  // frame in which it suspended
    std::function<bool()> until;
    RoutineState* parent = nullptr;  // waiting for this one to end
    RoutineState* child = nullptr;
};

// Every routine of the world. Stopped and finished routines are freed at the next sweep, never while
// they may be on the stack.
class RoutineScheduler {
public:
    ~RoutineScheduler();
    Coroutine Start(Behaviour* owner, Routine r);
    void Stop(uint64_t id);
    void StopAllOf(const Behaviour* owner);
    void StopAll();
    // Frame phases.
    void RunFixed();
    void RunFrame();
    void Sweep();
    size_t count() const { return states_.size(); }

    RoutineState* Adopt(Behaviour* owner, Routine::Handle h, RoutineState* parent);
    static RoutineScheduler* current;

private:
    void Resume(RoutineState* s);
    void MarkStopped(RoutineState* s);
    std::vector<std::unique_ptr<RoutineState>> states_;
    uint64_t nextId_ = 1;
    bool dirty_ = false;
};

}  // namespace ls

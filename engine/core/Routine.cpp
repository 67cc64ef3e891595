/*
 * Runs coroutines as a list of states which the scheduler resumes when their wait is over. An
 * awaiter writes the kind of wait into the RoutineState reached through the promise; RunFixed and
 * RunFrame read it and call Resume. A routine that awaits another becomes its parent, and control
 * passes between the two directly, without going back through the scheduler's loop. Ending or
 * stopping only marks a state as Stopped; Sweep later destroys the coroutine frame and the state
 * together.
 */
#include "engine/core/Routine.h"

#include <algorithm>
#include <exception>

#include "engine/core/Component.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"

namespace ls {

// Set only while Resume is running a routine. Awaiting a child needs it to find the scheduler, and
// Sweep uses it to tell that frames are in use.
RoutineScheduler* RoutineScheduler::current = nullptr;

namespace {
RoutineState* StateOf(Routine::Handle h) {
    return h.promise().state;
}
// Files the wait in the routine's state. The frame number stored here is what keeps RunFrame from
// resuming the routine again within the same frame.
void Suspend(Routine::Handle h, WaitKind kind, double wake = 0) {
    RoutineState* s = StateOf(h);
    if (!s || s->kind == WaitKind::Stopped) return;  // stopped while running: stays stopped
    s->kind = kind;
    s->wake = wake;
    s->frame = Time::frameCount;
}
}  // namespace

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        // The routine held so far is destroyed, then o is emptied so that only one Routine owns
        // the frame.
        if (h_) h_.destroy();
        h_ = o.h_;
        o.h_ = {};
    }
    return *this;
}

Routine::~Routine() {
    // Starting or awaiting a routine takes its handle out through release(), so this frees only
    // routines that were never run.
    if (h_) h_.destroy();
}

void Routine::promise_type::unhandled_exception() {
    try {
        // Rethrown to learn its type. The exception ends here: the coroutine goes on to its final
        // suspend, so a failed routine ends like a finished one and a waiting parent continues.
        throw;
    } catch (const std::exception& e) {
        Debug::LogError(std::string("Routine failed: ") + e.what());
    } catch (...) {
        Debug::LogError("Routine failed");
    }
}

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    RoutineState* s = h.promise().state;
    if (!s) return std::noop_coroutine();
    s->kind = WaitKind::Stopped;
    RoutineState* p = s->parent;
    s->parent = nullptr;
    if (RoutineScheduler::current) RoutineScheduler::current->Sweep();  // marks the scheduler dirty only
    // The parent goes on only if it still waits for this very child. Returning its handle runs it
    // at once, in the same frame in which the child ended.
    if (p && p->kind == WaitKind::Child && p->child == s) {
        p->child = nullptr;
        p->kind = WaitKind::Running;
        return p->handle;
    }
    return std::noop_coroutine();
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) {
    RoutineState* ps = StateOf(parent);
    Handle child = release();
    if (!ps || !RoutineScheduler::current) {
        // Not inside a started routine: run the child detached.
        child.destroy();
        return parent;
    }
    // The child gets the parent's owner, so StopAllOf reaches both. Returning its handle below
    // runs it up to its first wait straight away.
    RoutineState* cs = RoutineScheduler::current->Adopt(ps->owner, child, ps);
    ps->kind = WaitKind::Child;
    ps->child = cs;
    return child;
}

void WaitForSeconds::await_suspend(Routine::Handle h) const {
    // The wake time is absolute: waiting 0.5 at time 10 gives 10.5, which RunFrame compares with
    // the current time.
    Suspend(h, WaitKind::Seconds, Time::time + seconds);
}
void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
    Suspend(h, WaitKind::Realtime, Time::realtimeSinceStartup + seconds);
}
void NextFrame::await_suspend(Routine::Handle h) const {
    Suspend(h, WaitKind::NextFrame);
}
void WaitForFixedUpdate::await_suspend(Routine::Handle h) const {
    Suspend(h, WaitKind::FixedUpdate);
}
void WaitUntil::await_suspend(Routine::Handle h) {
    Suspend(h, WaitKind::Until);
    // Moved into the state, where RunFrame polls it. await_ready has already tried it once, so a
    // condition that holds from the start never suspends.
    if (RoutineState* s = StateOf(h)) s->until = std::move(condition);
}

RoutineScheduler::~RoutineScheduler() {
    for (auto& s : states_)
        if (s->handle) s->handle.destroy();
}

// Takes ownership of the handle. The state is held by pointer, so the promise and the parent and
// child links stay valid when the list grows. Ids start at 1, which leaves 0 for an empty
// Coroutine.
RoutineState* RoutineScheduler::Adopt(Behaviour* owner, Routine::Handle h, RoutineState* parent) {
    auto st = std::make_unique<RoutineState>();
    st->handle = h;
    st->owner = owner;
    if (owner) {
        st->ownerSlot = owner->handleSlot();
        st->ownerGen = owner->handleGeneration();
    }
    st->id = nextId_++;
    st->parent = parent;
    st->kind = WaitKind::Running;
    h.promise().state = st.get();
    RoutineState* raw = st.get();
    states_.push_back(std::move(st));
    return raw;
}

Coroutine RoutineScheduler::Start(Behaviour* owner, Routine r) {
    if (!r.valid()) return {};
    RoutineState* s = Adopt(owner, r.release(), nullptr);
    uint64_t id = s->id;
    // Runs the body up to its first wait, so the returned Coroutine may name a routine that has
    // already ended.
    Resume(s);
    return Coroutine(id);
}

void RoutineScheduler::Resume(RoutineState* s) {
    // Saved and put back because a running routine may start another. Clearing it instead would
    // make Sweep believe that the outer routine was no longer running.
    RoutineScheduler* prev = current;
    current = this;
    s->kind = WaitKind::Running;
    // May run more than this one coroutine: a child that ends here carries on into its parent
    // before the call returns.
    s->handle.resume();
    current = prev;
    if (s->handle.done()) s->kind = WaitKind::Stopped;
    if (s->kind == WaitKind::Stopped) dirty_ = true;
}

// Stopping travels up to waiting parents but not down. If A awaits B and B awaits C, stopping C
// stops B and then A, while stopping A only unlinks B, which runs on alone.
void RoutineScheduler::MarkStopped(RoutineState* s) {
    if (s->kind == WaitKind::Stopped) return;
    s->kind = WaitKind::Stopped;
    dirty_ = true;
    if (s->parent && s->parent->child == s) {
        // The parent waited for this one; it stops with it.
        s->parent->child = nullptr;
        MarkStopped(s->parent);
    }
    if (s->child) {
        s->child->parent = nullptr;
        s->child = nullptr;
    }
}

void RoutineScheduler::Stop(uint64_t id) {
    for (auto& s : states_)
        if (s->id == id) MarkStopped(s.get());
}

void RoutineScheduler::StopAllOf(const Behaviour* owner) {
    for (auto& s : states_)
        if (s->owner == owner && s->kind != WaitKind::Stopped) MarkStopped(s.get());
}

void RoutineScheduler::StopAll() {
    for (auto& s : states_) MarkStopped(s.get());
}

void RoutineScheduler::RunFixed() {
    // Routines started during the pass are appended beyond n and wait for a later pass. The index
    // stays valid when the list reallocates, which an iterator would not.
    size_t n = states_.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineState* s = states_[i].get();
        if (s->kind == WaitKind::FixedUpdate) Resume(s);
    }
}

void RoutineScheduler::RunFrame() {
    const int frame = Time::frameCount;
    // The small margin keeps rounding from costing a frame: a wake time of 0.5 counts as reached
    // at 0.499995.
    const double now = Time::time + 1e-5;
    const double real = Time::realtimeSinceStartup + 1e-5;
    size_t n = states_.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineState* s = states_[i].get();
        if (s->frame >= frame) continue;  // suspended this frame: not before the next one
        switch (s->kind) {
            case WaitKind::NextFrame:
                Resume(s);
                break;
            case WaitKind::Seconds:
                if (now >= s->wake) Resume(s);
                break;
            case WaitKind::Realtime:
                if (real >= s->wake) Resume(s);
                break;
            case WaitKind::Until:
                if (!s->until || s->until()) Resume(s);
                break;
            default:
                break;
        }
    }
}

void RoutineScheduler::Sweep() {
    // Called from a routine's final suspend too: only free when no routine is running.
    if (current == this) {
        dirty_ = true;
        return;
    }
    // Nothing has ended since the last sweep, so the list need not be searched.
    if (!dirty_) return;
    dirty_ = false;
    auto it = std::remove_if(states_.begin(), states_.end(), [](std::unique_ptr<RoutineState>& s) {
        if (s->kind != WaitKind::Stopped) return false;
        // Links were cut when it stopped or finished.
        s->handle.destroy();
        return true;
    });
    states_.erase(it, states_.end());
}

}  // namespace ls

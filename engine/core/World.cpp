/*
 * Runs the game: owns the objects, services and templates and steps them one frame at a time. An
 * attached Behaviour is filed under the hooks its type has and queued for Start; Wake gives it
 * Awake and OnEnable, RunStarts its Start, and Dispatch its per-frame hooks. Destroying marks
 * things dead but leaves them in memory until Compact, so pointers held by running loops stay
 * good. BeginBatch and EndBatch hold waking back while a copy or a scene is built. Scene loads
 * requested during a frame happen at its end.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/Heap.h"
#include "engine/core/Json.h"
#include "engine/core/ObjectTree.h"
#include "engine/core/Random.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Time.h"
#include "engine/core/WorldReset.h"

namespace ls {

// Set before the services are created and cleared last in the destructor, so hooks run at either
// end can still reach the world.
World* World::current_ = nullptr;

namespace {
constexpr int kFixedList = 0, kUpdateList = 1, kLateList = 2, kGuiList = 3;
}  // namespace

World::World(const WorldOptions& options)
    : options_(options), sceneSettings_(std::make_unique<Json>(Json::object())) {
    assert(!current_ && "one World at a time");
    current_ = this;
    Heap::ConfigureOnce();
    RoutineScheduler::current = nullptr;
    // Time, registered resets and the random seed come before the services, so nothing of a former
    // World leaks into their creation.
    Time::Reset();
    RunWorldResets();
    Random::InitState(options_.seed);
    wallClock_ = options_.startDate;
    if (options_.headless) {
        // Real time and the date advance with the frames, so real-time windows repeat exactly.
        Time::SetRealtimeClock([this] { return realTime_; });
        Time::SetWallClock([this] { return wallClock_ + static_cast<int64_t>(realTime_); });
    } else {
        Time::SetRealtimeClock({});
        Time::SetWallClock({});
    }
    // A create function that returns null leaves its service out of this world.
    for (const auto& info : RegisteredSubsystems())
        if (auto s = info.create(*this)) AddSubsystem(std::move(s), info.order);
}

World::~World() {
    // Tear down live objects with their hooks, like a scene unload, then the templates.
    for (auto& [o, s] : subsystems_) s->SceneUnloading();
    // Objects kept across scene loads are roots as well, so they go here too.
    for (GameObject* root : RootObjects()) DestroyTree(root);
    routines_.StopAll();
    routines_.Sweep();
    // Frees the dead objects while the services still exist.
    Compact();
    graveyardComponents_.clear();
    graveyardObjects_.clear();
    objects_.clear();
    templates_.Clear();
    // These are raw pointers into subsystems_, so they go before the services they point to.
    subsystemsByType_.clear();
    // Services go last-first: later ones may use earlier ones.
    while (!subsystems_.empty()) subsystems_.pop_back();
    // The headless clocks capture this world and must not outlive it.
    Time::SetRealtimeClock({});
    Time::SetWallClock({});
    current_ = nullptr;
}

World& World::Get() {
    // Callers must know that a World exists; builds with NDEBUG do not check it.
    assert(current_ && "no World exists");
    return *current_;
}

void World::AddSubsystem(std::unique_ptr<Subsystem> s, int order) {
    Subsystem* raw = s.get();
    // Keyed by the concrete class. A second service of the same class takes over the entry, though
    // both are still stepped.
    subsystemsByType_[std::type_index(typeid(*raw))] = raw;
    // Inserts after entries of equal order, so ties run in the order they were added: 20 added to
    // 10, 20, 30 goes between 20 and 30.
    auto it = std::upper_bound(subsystems_.begin(), subsystems_.end(), order,
                               [](int o, const auto& p) { return o < p.first; });
    subsystems_.insert(it, {order, std::move(s)});
}

// Callable from any thread; the functions run in the order queued at the start of a later frame,
// before the services' BeginFrame.
void World::RunOnMainThread(std::function<void()> f) {
    std::lock_guard<std::mutex> lock(mainThreadMutex_);
    mainThreadQueue_.push_back(std::move(f));
}

// ---------------------------------------------------------------------------------------------------------
// Objects

GameObject* World::CreateObject(std::string name, Transform* parent) {
    auto go = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject* raw = go.get();
    objects_.push_back(std::move(go));
    // With false the new object keeps its local pose and so appears at its parent, not at the
    // world origin.
    if (parent) raw->transform()->SetParent(parent, false);
    raw->UpdateActiveInHierarchy(parent ? parent->gameObject()->activeInHierarchy() : true);
    return raw;
}

std::vector<GameObject*> World::RootObjects() const {
    // A copy, so callers can destroy or create objects while walking it. Inactive roots are
    // included, dead ones are not.
    std::vector<GameObject*> out;
    for (const auto& go : objects_)
        if (!go->dead_ && !go->transform()->parent()) out.push_back(go.get());
    return out;
}

// Files the behaviour whether or not it is active; Dispatch passes over those that are not
// runnable. Appending makes attachment order the call order within a hook. Waking happens at once
// for an active object, or at EndBatch inside a batch.
void World::OnComponentAttached(Component* c) {
    if (auto* b = dynamic_cast<Behaviour*>(c)) {
        const ComponentType& t = *c->type_;
        if (t.Has(Hook::FixedUpdate)) hookLists_[kFixedList].push_back(b);
        if (t.Has(Hook::Update)) hookLists_[kUpdateList].push_back(b);
        if (t.Has(Hook::LateUpdate)) hookLists_[kLateList].push_back(b);
        if (t.Has(Hook::OnGUI)) hookLists_[kGuiList].push_back(b);
        b->startQueued_ = true;
        startQueue_.push_back(b);
    }
    if (batchDepth_ > 0) {
        batch_.push_back(c);
        return;
    }
    if (c->gameObject_->activeInHierarchy()) Wake(c);
}

// May be called again for the same component: Awake runs once in its life, OnEnable each time it
// turns from not live to live. A disabled behaviour on an active object still gets Awake.
void World::Wake(Component* c) {
    if (c->dead_ || c->inTemplate_) return;
    if (!c->awoken_) {
        // Set before the hook, so an Awake that leads back here does not run twice.
        c->awoken_ = true;
        if (auto* b = dynamic_cast<Behaviour*>(c)) {
            if (b->type_->Has(Hook::Awake)) b->Awake();
        }
    }
    if (auto* b = dynamic_cast<Behaviour*>(c)) {
        // Tested after Awake, which may have disabled the behaviour or deactivated its object;
        // OnEnable is then left out.
        if (b->enabled_ && !b->live_ && !b->dead_ && b->gameObject_->activeInHierarchy()) SetLive(b, true);
    }
}

// The one place where live_ changes. Returning when nothing flips makes OnEnable and OnDisable
// alternate strictly.
void World::SetLive(Behaviour* b, bool live) {
    if (b->live_ == live) return;
    b->live_ = live;
    // Live alone is not enough: a behaviour gets no Update before its Start. One that is enabled
    // again after it started can run at once.
    b->runnable_ = live && b->started_;
    if (live) {
        // RunStarts drops behaviours that were not live, so one enabled later needs a new place in
        // the queue.
        if (!b->started_ && !b->startQueued_) {
            b->startQueued_ = true;
            startQueue_.push_back(b);
        }
        if (b->type_->Has(Hook::OnEnable)) b->OnEnable();
    } else {
        if (b->type_->Has(Hook::OnDisable)) b->OnDisable();
    }
}

void World::OnEnabledChanged(Behaviour* b) {
    // Before Awake there is nothing to switch; Wake reads enabled_ itself when the object first
    // becomes active.
    if (b->inTemplate_ || b->dead_ || !b->awoken_) return;
    bool shouldLive = b->enabled_ && b->gameObject_->activeInHierarchy();
    SetLive(b, shouldLive);
}

void World::OnActiveChanged(GameObject* go) {
    // Template objects keep their flags right but run no hooks.
    if (go->inTemplate_) {
        Transform* p = go->transform()->parent();
        go->UpdateActiveInHierarchy(p ? p->gameObject()->activeInHierarchy() : true);
        return;
    }
    // The old value is the cached flag, the new one is worked out from the object and its parent.
    // An object that is active itself under an inactive parent gives false, so switching it on
    // there flips nothing.
    bool was = go->activeInHierarchy();
    Transform* p = go->transform()->parent();
    bool now = go->activeSelf() && (p ? p->gameObject()->activeInHierarchy() : true);
    if (was == now) {
        // Children may still change when re-parenting; recompute without hooks when nothing flips.
        go->UpdateActiveInHierarchy(p ? p->gameObject()->activeInHierarchy() : true);
        return;
    }
    if (now)
        ActivateTree(go);
    else
        DeactivateTree(go);
}

void World::ActivateTree(GameObject* go) {
    // Called when `go` turns active in the hierarchy; its active children turn with it.
    go->activeInHierarchy_ = true;
    // During a batch only the flags are set; EndBatch wakes the components it collected.
    if (batchDepth_ == 0) {
        // Components that an Awake adds are woken as they attach, so the loop stops at the old
        // count. It goes by index because adding may move the array.
        size_t n = go->components_.size();
        for (size_t i = 0; i < n && i < go->components_.size(); ++i) Wake(go->components_[i].get());
    }
    // A copy, as hooks may reparent. The test in the loop also stops the walk if a hook turned
    // this object off again.
    auto kids = go->transform()->children();
    for (Transform* c : kids)
        if (c->gameObject()->activeSelf() && !c->gameObject()->dead_ && go->activeInHierarchy_)
            ActivateTree(c->gameObject());
}

void World::DeactivateTree(GameObject* go) {
    // Below an inactive object everything is inactive already, so the walk can end here.
    if (!go->activeInHierarchy_) return;
    go->activeInHierarchy_ = false;
    for (auto& c : go->components_) {
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
            // Routines end with deactivation. Disabling a behaviour goes through SetLive alone,
            // which leaves them in place.
            routines_.StopAllOf(b);
            if (b->live_) SetLive(b, false);
        }
    }
    auto kids = go->transform()->children();
    for (Transform* c : kids) DeactivateTree(c->gameObject());
}

// Batches nest: with a depth of 2 the inner EndBatch returns at 1 and only the outer one wakes
// anything. Each BeginBatch needs its end.
void World::BeginBatch() {
    ++batchDepth_;
}

void World::EndBatch() {
    if (--batchDepth_ > 0) return;
    // Taken out first, because an Awake may call Instantiate, which opens a batch of its own and
    // needs an empty list.
    std::vector<Component*> batch;
    batch.swap(batch_);
    // Awake and OnEnable per component in creation order, for those active by now.
    for (Component* c : batch)
        if (!c->dead_ && c->gameObject_->activeInHierarchy()) Wake(c);
}

void World::DontDestroyOnLoad(GameObject* go) {
    if (!go) return;
    // Keeping one object keeps its entire tree, since unloading picks roots.
    GameObject* root = go->transform()->root()->gameObject();
    root->dontDestroyOnLoad_ = true;
    root->scene_ = -1;
}

// ---------------------------------------------------------------------------------------------------------
// Copies

GameObject* World::Instantiate(const GameObject* original, Transform* parent) {
    return CopyObject(original, parent, nullptr, nullptr);
}

GameObject* World::Instantiate(const GameObject* original, const Vector3& position,
                               const Quaternion& rotation, Transform* parent) {
    return CopyObject(original, parent, &position, &rotation);
}

// The position and rotation come together or not at all: the rotation is read whenever a position
// is given.
GameObject* World::CopyObject(const GameObject* original, Transform* parent, const Vector3* position,
                              const Quaternion* rotation) {
    if (!original) {
        Debug::LogError("The Object you want to instantiate is null.");
        return nullptr;
    }
    ++profile_.copies;
    // Woken at the end of the batch, with the copy's pose and name in place.
    BeginBatch();
    GameObject* root = ObjectTree(*this).Copy(*original, parent ? parent->gameObject() : nullptr);
    // These are world values, even when the copy has a parent.
    if (position) root->transform()->SetPositionAndRotation(*position, *rotation);
    // "Crate" becomes "Crate(Clone)", and copying that copy adds a second "(Clone)".
    root->setName(original->name() + "(Clone)");
    EndBatch();
    return root;
}

// ---------------------------------------------------------------------------------------------------------
// Destruction

void World::Destroy(Object* o, float delay) {
    if (!o) return;
    if (auto* c = dynamic_cast<Component*>(o); c && dynamic_cast<Transform*>(c)) {
        Debug::LogError(
            "Can't destroy Transform component of '" + c->gameObject()->name() +
            "'. If you want to destroy the game object, please call 'Destroy' on the game object instead.");
        return;
    }
    if (auto* go = dynamic_cast<GameObject*>(o); go && go->inTemplate_) return;  // templates are assets
    // A delayed destroy leaves the object fully alive (contacts, queries) until it comes due.
    if (delay <= 0) o->pendingDestroy_ = true;
    // Stored as a handle, not a pointer: the object may be gone before the entry comes due, and
    // Resolve then finds nothing. The delay counts in game time, so it stands still at time scale
    // 0, and a negative one counts as 0.
    destroys_.push_back({o->handleSlot(), o->handleGeneration(), time_ + std::max(0.0f, delay)});
}

// Runs OnDisable, then OnDestroy, the latter just for behaviours that had their Awake. The memory
// stays until Compact, which needs the flag set here.
void World::DestroyComponentNow(Component* c) {
    if (c->dead_) return;
    if (auto* b = dynamic_cast<Behaviour*>(c)) {
        routines_.StopAllOf(b);
        if (b->live_) SetLive(b, false);
        if (b->awoken_ && b->type_->Has(Hook::OnDestroy)) b->OnDestroy();
    }
    c->dead_ = true;
    needsCompaction_ = true;
}

void World::DestroyTree(GameObject* go) {
    if (go->dead_) return;
    // Disable the whole tree first, then destroy each object's components, parents before children.
    std::vector<GameObject*> order;
    std::vector<GameObject*> stack{go};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        order.push_back(g);
        // Pushed in reverse so the first child is popped first: A with children B and C, where B
        // holds D, gives A, B, D, C.
        for (auto it = g->transform_->children_.rbegin(); it != g->transform_->children_.rend(); ++it)
            stack.push_back((*it)->gameObject());
    }
    for (GameObject* g : order)
        for (auto& c : g->components_)
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
                routines_.StopAllOf(b);
                if (b->live_) SetLive(b, false);
            }
    for (GameObject* g : order) {
        for (auto& c : g->components_) DestroyComponentNow(c.get());
        g->dead_ = true;
        g->activeInHierarchy_ = false;
    }
    // Just the top is cut from its parent, which may live on; links inside the tree are left, as
    // both ends are dead.
    if (Transform* p = go->transform_->parent_) {
        auto& sib = p->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), go->transform_), sib.end());
        go->transform_->parent_ = nullptr;
    }
    needsCompaction_ = true;
}

void World::ProcessDestroys() {
    if (destroys_.empty()) return;
    // The small margin keeps rounding in the summed time from pushing an entry that is due now
    // into the next frame.
    const double now = time_ + 1e-6;
    std::vector<DestroyEntry> due;
    // Moves due entries to the tail and keeps request order in both halves: due times 5, 1, 3 at
    // time 3 leave 5 waiting and take 1, then 3.
    auto it = std::stable_partition(destroys_.begin(), destroys_.end(),
                                    [now](const DestroyEntry& e) { return e.due > now; });
    due.assign(it, destroys_.end());
    // Removed before any hook runs, because OnDisable or OnDestroy may call Destroy and grow
    // destroys_. Such new entries wait for the next pass.
    destroys_.erase(it, destroys_.end());
    for (const DestroyEntry& e : due) {
        Object* o = Object::Resolve(e.slot, e.gen);
        if (!o) continue;
        ++profile_.destroyed;
        if (auto* go = dynamic_cast<GameObject*>(o)) {
            DestroyTree(go);
        } else if (auto* c = dynamic_cast<Component*>(o)) {
            DestroyComponentNow(c);
        }
    }
}

// Frees what was marked dead. It must not run while a loop is walking the hook lists or objects_,
// so Frame calls it after its passes.
void World::Compact() {
    if (!needsCompaction_) return;
    needsCompaction_ = false;
    auto deadB = [](Behaviour* b) { return b->dead_; };
    // The raw pointer lists are cleaned first, while the dead behaviours can still be read; after
    // the frees below, these tests would touch released memory.
    for (auto& list : hookLists_) list.erase(std::remove_if(list.begin(), list.end(), deadB), list.end());
    startQueue_.erase(std::remove_if(startQueue_.begin(), startQueue_.end(), deadB), startQueue_.end());
    batch_.erase(std::remove_if(batch_.begin(), batch_.end(), [](Component* c) { return c->dead_; }),
                 batch_.end());
    // Dead components of live objects move to the graveyard; dead objects take theirs along.
    for (auto& go : objects_) {
        if (go->dead_) continue;
        auto& comps = go->components_;
        for (auto& c : comps)
            if (c->dead_) graveyardComponents_.push_back(std::move(c));
        // Moving a component out leaves a null in its place, which this removes; objects_ gets the
        // same treatment below.
        comps.erase(std::remove(comps.begin(), comps.end(), nullptr), comps.end());
    }
    for (auto& go : objects_)
        if (go->dead_) graveyardObjects_.push_back(std::move(go));
    objects_.erase(std::remove(objects_.begin(), objects_.end(), nullptr), objects_.end());
    // Freeing bumps every handle's generation: references read as none from here on.
    graveyardComponents_.clear();
    graveyardObjects_.clear();
}

// ---------------------------------------------------------------------------------------------------------
// Delayed calls

void World::AddInvoke(Behaviour* b, std::string_view method, float delay, float rate, bool repeating) {
    // Due in game time like Destroy, so delayed calls also wait while the time scale is 0.
    invokes_.Add(b, method, time_ + std::max(0.0f, delay), rate, repeating);
}
void World::CancelInvokes(const Behaviour* b, std::string_view method, bool all) {
    invokes_.Cancel(b, method, all);
}
bool World::HasInvoke(const Behaviour* b, std::string_view method, bool any) const {
    return invokes_.Has(b, method, any);
}

// ---------------------------------------------------------------------------------------------------------
// The frame

void World::RunStarts() {
    if (startQueue_.empty()) return;
    std::vector<Behaviour*> waiting;
    // Starts may create components; those start in this same pass.
    for (size_t i = 0; i < startQueue_.size(); ++i) {
        // Read by index, since a Start that adds components grows this queue and may move its
        // storage.
        Behaviour* b = startQueue_[i];
        if (b->dead_ || b->started_) continue;
        if (!b->live_) {
            waiting.push_back(b);
            continue;
        }
        // Destroyed before its first frame (a duplicate singleton in Awake): it never starts.
        if (b->destroyRequested()) continue;
        // All three flags are set before the hook. If Start disables its own behaviour, SetLive
        // clears runnable_ and nothing afterwards turns it back on. Otherwise the behaviour gets
        // its first Update in this same frame.
        b->started_ = true;
        b->startQueued_ = false;
        b->runnable_ = true;
        if (b->type_->Has(Hook::Start)) {
            ++profile_.starts;
            b->Start();
        }
    }
    for (Behaviour* b : waiting) b->startQueued_ = false;
    startQueue_.clear();
    // Components not yet enabled start once they are (SetLive queues them again).
}

template <Hook H>
void World::Dispatch() {
    // Chosen at compile time from the hook, so each instantiation walks one list and calls one
    // method.
    constexpr int idx = H == Hook::FixedUpdate  ? kFixedList
                        : H == Hook::Update     ? kUpdateList
                        : H == Hook::LateUpdate ? kLateList
                                                : kGuiList;
    auto& list = hookLists_[idx];
    const size_t n = list.size();  // components added during the pass run from the next one
    for (size_t i = 0; i < n; ++i) {
        // By index again, because hooks may attach components and move the array.
        Behaviour* b = list[i];
        // Looked at just before the call, so a behaviour switched off earlier in the pass is
        // skipped. One with a Destroy pending still runs until the end of the frame.
        if (!b->runnable_) continue;
        if constexpr (H == Hook::FixedUpdate) b->FixedUpdate();
        if constexpr (H == Hook::Update) b->Update();
        if constexpr (H == Hook::LateUpdate) b->LateUpdate();
        if constexpr (H == Hook::OnGUI) b->OnGUI();
    }
}

// Turns the varying frame time into steps of fixed length and keeps the remainder in accumulator_:
// a frame of 0.05 with a step of 0.02 runs two steps and carries 0.01.
void World::RunPhysicsSteps() {
    const float scaled = Time::deltaTime;
    accumulator_ += scaled;
    if (Time::fixedDeltaTime <= 0) Time::state_.fixedDeltaTime = 0.02f;
    // The steps the longest allowed frame needs, plus one for carried time. With the defaults
    // (1/3) / 0.02 is 16.7, rounded up to 17, so 18; the cap of 5 is then the lower limit.
    int maxSteps =
        std::max(1, static_cast<int>(std::ceil(Time::maximumDeltaTime / Time::fixedDeltaTime)) + 1);
    const int cap = std::min(maxSteps, std::max(1, Time::maximumPhysicsSteps));
    int steps = 0;
    // The margin lets a sum that rounding left just short of a step still count. The time scale is
    // tested each round, as a hook may stop time inside a step.
    while (accumulator_ + 1e-7 >= Time::fixedDeltaTime && Time::timeScale > 0 && steps < cap) {
        const float fdt = Time::fixedDeltaTime;  // game code may change it inside a step
        accumulator_ -= fdt;
        fixedTime_ += fdt;
        ++steps;
        ++profile_.physicsSteps;
        Time::state_.inFixedTimeStep = true;
        // Hooks that read deltaTime get the step length here; the frame's value is put back after
        // the loop.
        Time::state_.deltaTime = fdt;
        Time::state_.fixedTime = static_cast<float>(fixedTime_);
        // Real time per step: at half speed a step of 0.02 stands for 0.04 seconds.
        Time::state_.fixedUnscaledDeltaTime = Time::timeScale > 0 ? fdt / Time::timeScale : fdt;
        PhaseClock clock(profile_);
        Dispatch<Hook::FixedUpdate>();
        clock.Lap(FrameProfile::FixedUpdate);
        // After the hooks, so a step works with what FixedUpdate has just set.
        for (auto& [o, s] : subsystems_) s->PhysicsStep(fdt);
        clock.Lap(FrameProfile::Physics);
        routines_.RunFixed();
        clock.Lap(FrameProfile::FixedUpdate);
        Time::state_.inFixedTimeStep = false;
    }
    // Reached when maximumPhysicsSteps is at least maxSteps. With the defaults the other branch
    // applies: a frame of 1/3 second runs five steps, uses 0.1 and carries about 0.233.
    if (steps >= maxSteps) {
        accumulator_ = 0;  // do not spiral after a long frame
    } else if (steps == cap) {
        // Capped: the rest waits for the next frames, never more than one longest frame of it.
        accumulator_ = std::min(accumulator_, static_cast<double>(Time::maximumDeltaTime * Time::timeScale));
    }
    Time::state_.deltaTime = scaled;
}

void World::Frame(float unscaledDelta) {
    // Written as a negated test so NaN is caught along with negative values; infinity needs its
    // own check.
    if (!(unscaledDelta >= 0) || !std::isfinite(unscaledDelta)) unscaledDelta = 0;
    ++Time::state_.frameCount;
    // Headless real time is the sum of the frame deltas, which the injected clocks read back.
    realTime_ = options_.headless ? realTime_ + unscaledDelta : Time::ReadRealtimeClock();
    Time::state_.realtimeSinceStartup = static_cast<float>(realTime_);
    Time::state_.unscaledDeltaTime = unscaledDelta;
    unscaledTime_ += unscaledDelta;
    Time::state_.unscaledTime = static_cast<float>(unscaledTime_);
    float scale = std::max(0.0f, Time::timeScale);
    // Clamped first, then scaled: a hitch of 2 seconds moves game time by 1/3 at scale 1 and by
    // 1/6 at scale 0.5, while the unscaled values keep the full 2.
    float dt = std::min(unscaledDelta, Time::maximumDeltaTime) * scale;
    time_ += dt;
    Time::state_.time = static_cast<float>(time_);
    Time::state_.deltaTime = dt;

    // 1
    profile_ = {};
    PhaseClock clock(profile_);
    std::vector<std::function<void()>> queued;
    {
        std::lock_guard<std::mutex> lock(mainThreadMutex_);
        // Taken under the lock but run outside it, so a queued function can call RunOnMainThread
        // without a deadlock; what it adds runs next frame.
        queued.swap(mainThreadQueue_);
    }
    for (auto& f : queued) f();
    for (auto& [o, s] : subsystems_) s->BeginFrame();
    clock.Lap(FrameProfile::Queue);
    // Whatever holds the game has said so by now (an overlay does in its BeginFrame).
    const bool held = held_;
    // A held game skips Start, physics, the game's hooks, routines and delayed calls, while the
    // services still update, draw and present. The flag is read once, so a change later in the
    // frame cannot leave it half held.
    if (!held) {
        // 2
        RunStarts();
        clock.Lap(FrameProfile::Starts);
        // 3
        RunPhysicsSteps();
        clock.Restart();  // the steps timed their own phases
        // 4
        Dispatch<Hook::Update>();
        routines_.RunFrame();
        // The margin keeps a call that is due now from slipping a frame through rounding.
        invokes_.Run(time_ + 1e-5);
        clock.Lap(FrameProfile::Update);
    }
    for (auto& [o, s] : subsystems_) s->AfterUpdate();
    clock.Lap(FrameProfile::AfterUpdate);
    // 5
    if (!held) Dispatch<Hook::LateUpdate>();
    clock.Lap(FrameProfile::Late);
    // 6
    for (auto& [o, s] : subsystems_) s->Render();
    clock.Lap(FrameProfile::Render);
    for (auto& [o, s] : subsystems_) s->BeginGUI();
    if (!held) Dispatch<Hook::OnGUI>();
    for (auto& [o, s] : subsystems_) s->EndGUI();
    for (auto& [o, s] : subsystems_) s->EndFrame();
    clock.Lap(FrameProfile::Gui);
    // 7
    EndHoldAtFrameEnd();
    routines_.Sweep();
    // Before Compact, so what is destroyed now is also freed in this frame.
    ProcessDestroys();
    Compact();
    clock.Lap(FrameProfile::End);
    // Last, when no pass is walking the lists that a scene switch compacts.
    if (hasPendingScene_) {
        PerformSceneLoad();
        clock.Lap(FrameProfile::SceneLoad);
    }
}

// ---------------------------------------------------------------------------------------------------------
// Scenes and templates

void World::RequestSceneLoad(const std::string& name) {
    // A single slot: of several requests in one frame the last one wins.
    pendingScene_ = name;
    hasPendingScene_ = true;
}

void World::PerformSceneLoad() {
    // Cleared before loading, so an Awake in the new scene can ask for another one, which then
    // loads at the end of the next frame.
    hasPendingScene_ = false;
    std::string err;
    if (!LoadSceneNow(pendingScene_, err)) Debug::LogError(err);
    Heap::ReturnFreePages();  // the old scene's objects were freed all over the heap
}

bool World::LoadSceneNow(const std::string& name, std::string& error) {
    // The build function fills in both values while SwitchScene runs; SwitchScene takes them by
    // reference and reads them after the build.
    int index = -1;
    std::string canonical;
    return SwitchScene(
        [&](SceneLoader& loader, std::vector<GameObject*>& fresh, Json& settings, std::string& err) {
            return loader.BuildScene(name, fresh, settings, index, canonical, err);
        },
        canonical, index, error);
}

bool World::LoadSceneDocument(const Json& doc, const std::string& label, std::string& error) {
    // A document has no build index, so it stays -1. Its "name" is used when it is a string; a
    // missing name or a number falls back to the label.
    int index = -1;
    std::string canonical = doc.is_object() && doc.contains("name") && doc["name"].is_string()
                                ? doc["name"].get<std::string>()
                                : label;
    return SwitchScene(
        [&](SceneLoader& loader, std::vector<GameObject*>& fresh, Json& settings, std::string& err) {
            return loader.BuildDocument(doc, label, fresh, settings, err);
        },
        canonical, index, error);
}

bool World::SwitchScene(
    const std::function<bool(SceneLoader&, std::vector<GameObject*>&, Json&, std::string&)>& build,
    const std::string& canonical, const int& index, std::string& error) {
    SceneLoader loader(*this);
    std::vector<GameObject*> fresh;
    Json settings;
    // The new scene is built beside the running one, so a failed build can be dropped. The batch
    // keeps its components asleep until the old scene is gone.
    BeginBatch();
    bool ok = build(loader, fresh, settings, error);
    if (!ok) {
        // Nothing of the refused scene stays; the running one goes on.
        for (GameObject* g : fresh) DestroyTree(g);
        // The batch is emptied and closed by hand, because EndBatch would try to wake it. Objects
        // that never woke get no OnDisable or OnDestroy from the loop above.
        batch_.clear();
        --batchDepth_;
        Compact();
        return false;
    }
    // Unload the old scene: everything not kept across loads and not just made.
    for (auto& [o, s] : subsystems_) s->SceneUnloading();
    // Collected before anything is destroyed, because hooks may create objects and so change
    // objects_ during the walk.
    std::vector<GameObject*> old;
    for (const auto& go : objects_)
        if (!go->dead_ && !go->transform()->parent() && !go->dontDestroyOnLoad_ &&
            std::find(fresh.begin(), fresh.end(), go.get()) == fresh.end())
            old.push_back(go.get());
    for (GameObject* g : old) DestroyTree(g);
    routines_.Sweep();
    // Frees the old scene before the new one wakes, so an Awake finds none of its objects in
    // memory.
    Compact();
    invokes_.DropDestroyed();  // delayed calls of the old scene go with it
    activeScene_ = canonical;
    activeSceneIndex_ = index;
    *sceneSettings_ = settings.is_object() ? settings : Json::object();
    // Before EndBatch, so services have read the settings by the first Awake.
    for (auto& [o, s] : subsystems_) s->SceneCreated(*sceneSettings_);
    // Awake and OnEnable of the new scene run here, before SceneLoaded; Start waits for RunStarts
    // in a coming frame.
    EndBatch();
    for (auto& [o, s] : subsystems_) s->SceneLoaded();
    return true;
}

GameObject* World::LoadTemplate(const std::string& path, std::string& error) {
    return templates_.Load(path, error);
}

const std::string* World::TemplatePathOf(const GameObject* root) const {
    return templates_.PathOf(root);
}

}  // namespace ls

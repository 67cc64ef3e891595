/*
 * Checks when the engine calls a behaviour's hooks, routines, delayed calls and messages, and when
 * it must not. Test behaviours append a line to one global log as each hook runs; a test drives
 * the World frame by frame, takes the log and compares it with the exact order or count expected.
 * Taking also empties the log, so each comparison covers only what happened since the last one.
 * Time settings are global too, and the tests change them only through their setters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeBuilder.h"

using namespace ls;

namespace {
// Shared by every logging behaviour here, so the order between different objects is visible as
// well.
std::vector<std::string> gLog;

// Logs every hook it receives, prefixed with its name.
class Recorder : public Behaviour {
public:
    // Awake and OnEnable run inside AddComponent, so a label set afterwards shows only in later
    // lines.
    std::string label = "r";
    void Awake() override { gLog.push_back(label + ".Awake"); }
    void OnEnable() override { gLog.push_back(label + ".OnEnable"); }
    void OnDisable() override { gLog.push_back(label + ".OnDisable"); }
    void Start() override { gLog.push_back(label + ".Start"); }
    void FixedUpdate() override { gLog.push_back(label + ".FixedUpdate"); }
    void Update() override { gLog.push_back(label + ".Update"); }
    void LateUpdate() override { gLog.push_back(label + ".LateUpdate"); }
    void OnGUI() override { gLog.push_back(label + ".OnGUI"); }
    void OnDestroy() override { gLog.push_back(label + ".OnDestroy"); }
    void Ping() { gLog.push_back(label + ".Ping"); }
    // The part before co_await runs inside StartCoroutine itself; the rest runs in the next frame,
    // after Update.
    Routine Waiting() {
        gLog.push_back(label + ".routine-start");
        co_await NextFrame();
        gLog.push_back(label + ".routine-resume");
    }
    // Registers Ping by name, which is how Invoke, SendMessage and persistent event calls reach
    // it.
    template <class B>
    static void Describe(B& b) {
        b.Field("label", &Recorder::label);
        b.Method("Ping", &Recorder::Ping);
    }
};
LS_COMPONENT(Recorder);

// Overrides a single hook, so its type should report Update and nothing else.
class UpdateOnly : public Behaviour {
public:
    int updates = 0;
    void Update() override { ++updates; }
};

class Plain : public Behaviour {};

// Returns the lines logged since the last call and clears them. Tests also call it just to discard
// setup noise.
std::vector<std::string> Take() {
    auto out = gLog;
    gLog.clear();
    return out;
}

class LifecycleTest : public ::testing::Test {
protected:
    // The log outlives each fixture, so lines left by the test before are dropped here.
    void SetUp() override { gLog.clear(); }
    World world;
};
}  // namespace

TEST_F(LifecycleTest, HooksFollowTheFrameOrder) {
    GameObject* go = GameObject::Create("a");
    auto* r = go->AddComponent<Recorder>();
    // No frame has run yet: both hooks are called by AddComponent on an active object.
    EXPECT_EQ(Take(), (std::vector<std::string>{"r.Awake", "r.OnEnable"}));

    // One frame of exactly one physics step: start, fixed, update, routine, delayed call, late, gui.
    world.options();
    Time::SetFixedDeltaTime(1.0f / 60.0f);
    // A zero delay does not call at once; Ping waits for the frame and comes after Update.
    r->Invoke("Ping", 0);
    world.Frame(1.0f / 60.0f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"r.Start", "r.FixedUpdate", "r.Update", "r.Ping",
                                                "r.LateUpdate", "r.OnGUI"}));

    r->StartCoroutine(r->Waiting());
    EXPECT_EQ(Take(), std::vector<std::string>{"r.routine-start"});
    world.Frame(1.0f / 60.0f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"r.FixedUpdate", "r.Update", "r.routine-resume",
                                                "r.LateUpdate", "r.OnGUI"}));

    Destroy(go);
    EXPECT_TRUE(Take().empty()) << "destruction waits for the end of the frame";
    world.Frame(1.0f / 60.0f);
    auto log = Take();
    // The final frame may still log its ordinary hooks first, so only the last two lines are
    // checked.
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[log.size() - 2], "r.OnDisable");
    EXPECT_EQ(log.back(), "r.OnDestroy");
}

TEST_F(LifecycleTest, StartRunsOnceBeforeFirstUpdateAndOnlyWhenEnabled) {
    GameObject* go = GameObject::Create("a");
    auto* r = go->AddComponent<Recorder>();
    r->setEnabled(false);
    // Discards the lines from adding and disabling, so the empty log below speaks for the frame
    // alone.
    Take();
    world.Frame();
    EXPECT_TRUE(Take().empty());
    r->setEnabled(true);
    EXPECT_EQ(Take(), std::vector<std::string>{"r.OnEnable"});
    world.Frame();
    auto log = Take();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "r.Start");
    world.Frame();
    // The second frame shows that Start is not repeated.
    for (const auto& l : Take()) EXPECT_NE(l, "r.Start");
}

TEST_F(LifecycleTest, TimeScaleZeroStopsPhysicsStepsButNotUpdate) {
    auto* u = GameObject::Create("u")->AddComponent<UpdateOnly>();
    auto* r = GameObject::Create("r")->AddComponent<Recorder>();
    world.Frame();
    Take();
    Time::SetTimeScale(0);
    world.Frame();
    auto log = Take();
    EXPECT_EQ(std::count(log.begin(), log.end(), "r.FixedUpdate"), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "r.Update"), 1);
    EXPECT_EQ(Time::deltaTime, 0.0f);
    // One update from the frame before the change and one from the frame at scale zero.
    EXPECT_EQ(u->updates, 2);
    (void)r;
}

TEST_F(LifecycleTest, PhysicsStepsFollowScaledTime) {
    auto* r = GameObject::Create("r")->AddComponent<Recorder>();
    (void)r;
    Time::SetFixedDeltaTime(0.02f);
    world.Frame(0.1f);  // five steps of 0.02
    auto log = Take();
    EXPECT_EQ(std::count(log.begin(), log.end(), "r.FixedUpdate"), 5);
    Time::SetTimeScale(0.5f);
    world.Frame(0.1f);  // 0.05 of game time: two steps, 0.01 carried
    log = Take();
    EXPECT_EQ(std::count(log.begin(), log.end(), "r.FixedUpdate"), 2);
    Time::SetFixedDeltaTime(0.01f);  // game code may change the step length
    world.Frame(0.1f);               // 0.05 + 0.01 carried: six steps due, five run (the default cap)
    log = Take();
    EXPECT_EQ(std::count(log.begin(), log.end(), "r.FixedUpdate"), 5);
    world.Frame(0.0f);  // the sixth, carried
    log = Take();
    EXPECT_EQ(std::count(log.begin(), log.end(), "r.FixedUpdate"), 1);

    // A hitch: a second-long frame counts as the longest frame, 1/3 s, half of it game time: 16 steps of
    // 0.01 due, at most 3 a frame, so 3, 3, 3, 3, 3 and 1 over the frames that follow.
    Time::SetMaximumPhysicsSteps(3);
    std::vector<long> perFrame;
    // 1/3 s at half scale is 0.1667 s, which holds 16 whole steps of 0.01; the remainder is too
    // short for another.
    world.Frame(1.0f);
    // Each pass counts the frame already run and then runs the next, so the first count is the
    // hitch itself. The zero-length frames add no time and only work off the steps still owed.
    for (int i = 0; i < 6; ++i) {
        log = Take();
        perFrame.push_back(std::count(log.begin(), log.end(), "r.FixedUpdate"));
        world.Frame(0.0f);
    }
    EXPECT_EQ(perFrame, (std::vector<long>{3, 3, 3, 3, 3, 1}));
    Time::SetMaximumPhysicsSteps(0);  // refused
    EXPECT_EQ(Time::maximumPhysicsSteps, 3);
}

TEST_F(LifecycleTest, OnlyOverridingClassesAreDispatched) {
    EXPECT_TRUE(ComponentTypeOf<UpdateOnly>().Has(Hook::Update));
    EXPECT_FALSE(ComponentTypeOf<UpdateOnly>().Has(Hook::FixedUpdate));
    EXPECT_FALSE(ComponentTypeOf<UpdateOnly>().Has(Hook::Start));
    // A class that overrides nothing has an empty hook mask, so there is nothing to dispatch to
    // it.
    EXPECT_EQ(ComponentTypeOf<Plain>().hooks, 0u);
    EXPECT_EQ(ComponentTypeOf<Recorder>().Has(Hook::OnGUI), true);
}

TEST_F(LifecycleTest, DeactivationDisablesChildrenAndEndsTheirRoutinesButNotDelayedCalls) {
    GameObject* parent = GameObject::Create("p");
    GameObject* child = GameObject::Create("c", parent->transform());
    auto* r = child->AddComponent<Recorder>();
    world.Frame();
    r->StartCoroutine(r->Waiting());
    // Due after 0.05 s, which falls within the five frames run below (about 0.083 s).
    r->Invoke("Ping", 0.05f);
    Take();
    parent->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    // The child's own flag is untouched; only its state in the hierarchy follows the parent.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_EQ(Take(), std::vector<std::string>{"r.OnDisable"});
    world.RunFrames(5);
    auto log = Take();
    EXPECT_EQ(log, std::vector<std::string>{"r.Ping"}) << "the routine ended; the delayed call still ran";
    parent->SetActive(true);
    // Reactivation calls OnEnable alone: Awake and Start are not repeated.
    EXPECT_EQ(Take(), std::vector<std::string>{"r.OnEnable"});
}

TEST_F(LifecycleTest, AwakeWaitsForFirstActivation) {
    GameObject* go = GameObject::Create("a");
    // The object must be inactive before the component is added, or Awake would run inside
    // AddComponent.
    go->SetActive(false);
    go->AddComponent<Recorder>();
    EXPECT_TRUE(Take().empty());
    go->SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
}

TEST_F(LifecycleTest, ReferencesReadAsNoneOnceDestroyed) {
    GameObject* go = GameObject::Create("a");
    auto* r = go->AddComponent<Recorder>();
    Ref<GameObject> ref(go);
    Ref<Recorder> cref(r);
    Ref<Transform> tref(go->transform());
    // Due after 0.1 s: the 0.05 s frame falls short, and the 0.06 s frame brings the total to 0.11
    // s.
    Destroy(go, 0.1f);
    world.Frame(0.05f);
    EXPECT_TRUE(ref) << "not due yet";
    EXPECT_FALSE(go->isPendingDestroy()) << "alive in every respect until due";
    world.Frame(0.06f);
    EXPECT_FALSE(ref);
    // References to the component and the transform end together with the object that owned them.
    EXPECT_FALSE(cref);
    EXPECT_FALSE(tref);
    EXPECT_EQ(GameObject::Find("a"), nullptr);
    // A new object in the freed slot is not the old one.
    GameObject* other = GameObject::Create("b");
    EXPECT_FALSE(ref);
    // The old reference must not resolve to the newcomer, even if its slot is used again.
    EXPECT_NE(ref.get(), other);
}

TEST_F(LifecycleTest, DestroyingAComponentKeepsTheObject) {
    GameObject* go = GameObject::Create("a");
    auto* r = go->AddComponent<Recorder>();
    Ref<Recorder> ref(r);
    Destroy(r);
    world.Frame();
    EXPECT_FALSE(ref);
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    LogCapture logs;
    // A transform cannot be removed from its object: the request logs one error and the object
    // survives the next frame.
    Destroy(go->transform());
    EXPECT_EQ(logs.ErrorCount(), 1);
    world.Frame();
    EXPECT_NE(GameObject::Find("a"), nullptr);
}

TEST_F(LifecycleTest, MessagesReachEveryReceiverAndRequiredOnesReportNone) {
    GameObject* parent = GameObject::Create("p");
    auto* pr = parent->AddComponent<Recorder>();
    // Tells the two recorders apart in the shared log.
    pr->label = "parent";
    GameObject* child = GameObject::Create("c", parent->transform());
    auto* cr = child->AddComponent<Recorder>();
    cr->label = "child";
    Take();
    child->SendMessageUpwards("Ping", {}, SendMessageOptions::DontRequireReceiver);
    // The object itself comes first, then its parent.
    EXPECT_EQ(Take(), (std::vector<std::string>{"child.Ping", "parent.Ping"}));
    LogCapture logs;
    child->SendMessage("Nothing", 1.5f, SendMessageOptions::DontRequireReceiver);
    EXPECT_EQ(logs.ErrorCount(), 0);
    // The same unanswered message is an error only when a receiver is required.
    child->SendMessage("Nothing", 1.5f, SendMessageOptions::RequireReceiver);
    EXPECT_EQ(logs.ErrorCount(), 1);
    EXPECT_EQ(logs.Count("SendMessage Nothing has no receiver!"), 1);
}

TEST_F(LifecycleTest, DelayedCallsRepeatCancelAndReportThemselves) {
    auto* r = GameObject::Create("a")->AddComponent<Recorder>();
    r->InvokeRepeating("Ping", 0.1f, 0.1f);
    EXPECT_TRUE(r->IsInvoking("Ping"));
    // The extra 0.01 s keeps the third call clear of rounding at 0.3 s.
    for (int i = 0; i < 31; ++i) world.Frame(0.01f);  // 0.31 s: calls at 0.1, 0.2, 0.3
    auto log = Take();
    EXPECT_EQ(std::count(log.begin(), log.end(), "r.Ping"), 3);
    r->CancelInvoke("Ping");
    EXPECT_FALSE(r->IsInvoking("Ping"));
    // Half a second at the default frame length, long enough for several more calls had the cancel
    // failed.
    world.RunFrames(30);
    log = Take();
    EXPECT_EQ(std::count(log.begin(), log.end(), "r.Ping"), 0);
    LogCapture logs;
    // The unknown name is reported by Invoke itself, not when the call would fall due a second
    // later.
    r->Invoke("NoSuchOperation", 1);
    EXPECT_EQ(logs.ErrorCount(), 1);
}

TEST_F(LifecycleTest, EventsCallPersistentThenRuntimeListeners) {
    auto* r = GameObject::Create("a")->AddComponent<Recorder>();
    Take();
    Event e;
    // A persistent call finds its target by object, component type name and method name, so it
    // relies on the names Recorder registers.
    e.persistent.push_back({Ref<GameObject>(r->gameObject()), "Recorder", "Ping", {}, false});
    int calls = 0;
    int id = e.AddListener([&] { ++calls; });
    e.Invoke();
    EXPECT_EQ(Take(), std::vector<std::string>{"r.Ping"});
    EXPECT_EQ(calls, 1);
    // Removed first, so the count must stay at 1 when the event fires again.
    e.RemoveListener(id);
    Destroy(r->gameObject());
    world.Frame();
    // Discards the hooks logged while the object was being destroyed.
    Take();
    e.Invoke();  // a destroyed target is skipped
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(Take().empty());
}

TEST_F(LifecycleTest, DontDestroyOnLoadKeepsObjectsAcrossSceneLoads) {
    GameObject* kept = GameObject::Create("kept");
    DontDestroyOnLoad(kept);
    GameObject::Create("dropped")->AddComponent<Recorder>();
    std::string err;
    ASSERT_TRUE(world.LoadSceneDocument(Json::parse(R"({"objects": [{"name": "fresh"}]})"), "test", err))
        << err;
    EXPECT_NE(GameObject::Find("kept"), nullptr);
    EXPECT_NE(GameObject::Find("fresh"), nullptr);
    EXPECT_EQ(GameObject::Find("dropped"), nullptr);
    auto log = Take();
    // No frame has run since the load, so the dropped object's OnDestroy was called by the load
    // itself.
    EXPECT_NE(std::find(log.begin(), log.end(), "r.OnDestroy"), log.end());
}

namespace {
// Destroys its object, itself or disables itself in Awake, as a duplicate singleton does.
class Quitter : public Behaviour {
public:
    enum Way { DestroyObject, DestroySelf, DestroyParent, Disable, Stay };
    // Static because Awake runs inside AddComponent or the scene load, before a test could set a
    // member on the instance.
    static inline Way way = Stay;
    void Awake() override {
        gLog.push_back("q.Awake");
        if (way == DestroyObject) Destroy(gameObject());
        if (way == DestroySelf) Destroy(this);
        // Needs a parent; the scene used for this case nests the object under "p".
        if (way == DestroyParent) Destroy(transform()->parent()->gameObject());
        if (way == Disable) setEnabled(false);
    }
    void Start() override { gLog.push_back("q.Start"); }
    void Update() override { gLog.push_back("q.Update"); }
};
// The scene document below creates this component by its type name.
LS_COMPONENT(Quitter);

// Records application pause and focus changes.
class AppWatcher : public Behaviour {
public:
    void OnApplicationPause(bool p) override { gLog.push_back(p ? "pause" : "resume"); }
    void OnApplicationFocus(bool f) override { gLog.push_back(f ? "focus" : "blur"); }
};
LS_COMPONENT(AppWatcher);
}  // namespace

TEST_F(LifecycleTest, ObjectsDestroyedOrDisabledInAwakeNeverStart) {
    struct Case {
        Quitter::Way way;
        bool fromScene;
    };
    // Scene cases wake the component during loading, live ones inside AddComponent, and the
    // outcome must be the same.
    const Case cases[] = {{Quitter::DestroyObject, true}, {Quitter::DestroyObject, false},
                          {Quitter::DestroySelf, true},   {Quitter::DestroyParent, true},
                          {Quitter::Disable, true},       {Quitter::Disable, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.way) + (c.fromScene ? " scene" : " live"));
        Quitter::way = c.way;
        Take();
        if (c.fromScene) {
            // Loaded outside a frame: the first frame's start pass comes before its destructions.
            std::string err;
            ASSERT_TRUE(
                world.LoadSceneDocument(Json::parse(R"({"objects": [{"name": "p", "children": [{"name": "q",
                              "components": [{"type": "Quitter"}]}]}]})"),
                                        "test", err))
                << err;
        } else {
            GameObject::Create("q", GameObject::Create("p")->transform())->AddComponent<Quitter>();
        }
        // The first frame is where a wrong Start or Update would show; the second covers the time
        // after the pending destruction.
        world.RunFrames(2);
        EXPECT_EQ(Take(), std::vector<std::string>{"q.Awake"});
    }
    // The control: one that stays starts and updates.
    Quitter::way = Quitter::Stay;
    // Quitters left from the last case are disabled and add nothing, so the log holds this one
    // alone.
    GameObject::Create("q")->AddComponent<Quitter>();
    world.Frame();
    EXPECT_EQ(Take(), (std::vector<std::string>{"q.Awake", "q.Start", "q.Update"}));
}

TEST_F(LifecycleTest, PauseAndFocusFollowTheWindowAndOverlays) {
    auto* w = GameObject::Create("w")->AddComponent<AppWatcher>();
    GameObject* off = GameObject::Create("off");
    off->AddComponent<AppWatcher>();
    off->SetActive(false);  // inactive objects hear nothing
    Take();
    world.SetWindowFocus(false);
    world.SetMinimised(true);
    world.SetMinimised(true);  // no change, no call
    world.SetMinimised(false);
    world.SetWindowFocus(true);
    // Each line appears once: the second watcher is inactive, and the repeated minimise made no
    // call.
    EXPECT_EQ(Take(), (std::vector<std::string>{"blur", "pause", "resume", "focus"}));

    // A full-screen overlay takes both at once, and gives them back in the opposite order.
    world.SetCoveredByOverlay(true);
    EXPECT_TRUE(world.applicationPaused());
    EXPECT_FALSE(world.applicationFocused());
    // Minimising under the overlay changes nothing; restoring while still covered stays paused.
    world.SetMinimised(true);
    world.SetMinimised(false);
    world.SetCoveredByOverlay(false);
    // The same four lines as before, because minimising and restoring under the overlay made no
    // calls of their own.
    EXPECT_EQ(Take(), (std::vector<std::string>{"blur", "pause", "resume", "focus"}));

    // Still dispatched while game time stands.
    Time::SetTimeScale(0);
    w->setEnabled(false);
    world.SetCoveredByOverlay(true);
    EXPECT_TRUE(Take().empty()) << "a disabled behaviour hears nothing";
    w->setEnabled(true);
    world.SetCoveredByOverlay(false);
    // Enabling does not replay the blur and pause that were missed; the behaviour hears only the
    // changes that follow.
    EXPECT_EQ(Take(), (std::vector<std::string>{"resume", "focus"}));
}

// A held game runs no hook of its behaviours (not even the first Start of one made under the hold), no
// physics step, routine or delayed call; a release takes effect at the end of the next frame, which is
// still held (its input belongs to what held the game), and everything picks up after it.
TEST_F(LifecycleTest, AHeldGameRunsNothingUntilTheFrameThatReleasesItHasEnded) {
    // One physics step per frame, so any held time still owed would show up as extra FixedUpdate
    // lines.
    Time::SetFixedDeltaTime(1.0f / 60.0f);
    auto* r = GameObject::Create("a")->AddComponent<Recorder>();
    world.Frame(1.0f / 60.0f);
    r->StartCoroutine(r->Waiting());
    r->Invoke("Ping", 0);
    world.SetHeld(true);
    // Made under the hold: Awake and OnEnable still run as it is added, but its Start has to wait.
    GameObject::Create("b")->AddComponent<Recorder>();
    EXPECT_EQ(Take(), (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.FixedUpdate",
                                                "r.Update", "r.LateUpdate", "r.OnGUI", "r.routine-start",
                                                "r.Awake", "r.OnEnable"}));
    world.Frame(1.0f / 60.0f);
    world.Frame(1.0f / 60.0f);
    world.SetHeld(false);
    EXPECT_TRUE(world.held()) << "until the end of the next frame";
    world.Frame(1.0f / 60.0f);
    // Three held frames, the releasing one included, log nothing at all.
    EXPECT_TRUE(Take().empty());
    EXPECT_FALSE(world.held());
    EXPECT_TRUE(world.holdJustEnded());

    world.Frame(1.0f / 60.0f);
    EXPECT_FALSE(world.holdJustEnded());
    // Both recorders share the label "r", so paired lines are one from each. The single Start is
    // the new object's; the routine and Ping belong to the first. One FixedUpdate apiece shows
    // that the held frames left no steps to catch up on.
    EXPECT_EQ(Take(), (std::vector<std::string>{"r.Start", "r.FixedUpdate", "r.FixedUpdate", "r.Update",
                                                "r.Update", "r.routine-resume", "r.Ping", "r.LateUpdate",
                                                "r.LateUpdate", "r.OnGUI", "r.OnGUI"}));
}

// Engine-owned time is read-only outside the engine; the settings change through their setters, which
// refuse what cannot be stepped with.
static_assert(!std::is_assignable_v<decltype((Time::timeScale)), float>);
// The double parentheses make decltype yield a reference to the variable. With single ones a plain
// float type would count as not assignable even if the variable could be written.
static_assert(!std::is_assignable_v<decltype((Time::deltaTime)), float>);
static_assert(!std::is_assignable_v<decltype((Time::frameCount)), int>);

TEST_F(LifecycleTest, TimeSettingsRefuseValuesTheFrameCannotStepWith) {
    Time::SetFixedDeltaTime(0);
    Time::SetFixedDeltaTime(-0.01f);
    Time::SetMaximumDeltaTime(0);
    // All three calls above were refused, so both settings keep their earlier values.
    EXPECT_EQ(Time::fixedDeltaTime, 0.02f);
    EXPECT_EQ(Time::maximumDeltaTime, 1.0f / 3.0f);
    Time::SetTimeScale(-2);
    // A negative scale is not refused like the others but raised to zero, which stops game time.
    EXPECT_EQ(Time::timeScale, 0.0f);
    Time::SetTimeScale(0.25f);
    world.Frame(0.1f);
    // Only the scaled delta shrinks: 0.1 * 0.25 = 0.025, while the unscaled one keeps the frame's
    // full length.
    EXPECT_FLOAT_EQ(Time::deltaTime, 0.025f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime, 0.1f);
}

/*
 * Turns the movement of a clip's clock into event calls, and writes a clip's active-flag and
 * colour tracks to scene objects. An event goes from Collect, which uses Crossings to count how
 * often a looping step met it, into pending_, and Fire later calls it by method name on the
 * target's components. On the property side, Bind looks up objects and colour fields once and
 * Apply samples the curves into them. Apply uses curve numbers taken by Bind, so both need the
 * same clip.
 */
#include "engine/anim/ClipPlayback.h"

#include <cmath>
#include <cstdio>

#include "engine/core/ComponentType.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace ls {

namespace {
// A step longer than this many passes through a clip (a hitch, a huge speed) fires each event this often.
constexpr int kMaxPassesPerStep = 16;

std::string Seconds(float s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", s);
    return buf;
}

// How many of the points offset + k * period (k >= 0) lie in [from, to) going forward, or in (to, from]
// going backward.
int Crossings(double offset, double period, double from, double to) {
    // One end of the range is open so that two steps meeting at a point count it once. With offset
    // 0.25 and period 1, going from 0.9 to 2.25 gives first = ceil(0.65) = 1 and last = ceil(2) -
    // 1 = 1: one crossing, at 1.25. The point at 2.25 belongs to the step that starts there. The
    // cap is applied while the count is still a double, before the cast.
    if (to > from) {
        const double first = std::max(0.0, std::ceil((from - offset) / period));
        const double last = std::ceil((to - offset) / period) - 1;  // offset + last * period < to
        return last < first ? 0 : static_cast<int>(std::min(last - first + 1, double(kMaxPassesPerStep)));
    }
    // Going back from 2.25 to 1.25 with offset 0.25 and period 1, first is 2 and last is 1 + 1 =
    // 2: the point at 2.25 counts, the one at 1.25 does not.
    const double first = std::floor((from - offset) / period);  // offset + first * period <= from
    const double last = std::max(0.0, std::floor((to - offset) / period) + 1);
    return first < last ? 0 : static_cast<int>(std::min(first - last + 1, double(kMaxPassesPerStep)));
}
}  // namespace

void ClipEventQueue::Push(const std::shared_ptr<AnimationClip>& clip, size_t event, int times) {
    for (int i = 0; i < times; ++i) pending_.push_back({clip, event});
}

// Within one call the queue follows the clip's event list, not the clock: all passes of one event
// come before those of the next.
void ClipEventQueue::Collect(const std::shared_ptr<AnimationClip>& clip, double from, double to,
                             WrapMode mode) {
    if (!clip || clip->events.empty() || from == to) return;
    const double length = clip->length;
    if (!(length > 0)) return;
    const bool forward = to > from;
    for (size_t i = 0; i < clip->events.size(); ++i) {
        const double e = clip->events[i].time;
        if (mode == WrapMode::Loop) {
            Push(clip, i, Crossings(e, length, from, to));
        } else if (mode == WrapMode::PingPong) {
            // Forward passes meet the event at e, backward ones at 2 * length - e.
            Push(clip, i, Crossings(e, 2 * length, from, to));
            // With length 2, an event at 0.5 is met at 0.5, 4.5 and so on, and on the way back at
            // 3.5, 7.5. An event at 0 or at length has its mirror point in the first series
            // already and would be queued twice.
            if (e > 0 && e < length) Push(clip, i, Crossings(2 * length - e, 2 * length, from, to));
        } else if (forward) {
            // Played once: the last instant is reached when the clock arrives at the end.
            const bool hit = e < length ? from <= e && e < to : from < length && to >= length;
            if (hit) Push(clip, i, 1);
        } else if (to < e && e <= from) {
            Push(clip, i, 1);
        }
    }
}

void ClipEventQueue::Fire(GameObject* target) {
    if (pending_.empty()) return;
    // Handlers may play clips, which queues more; those wait for the next step.
    firing_.swap(pending_);
    for (const Pending& p : firing_) {
        const ClipEvent& e = p.clip->events[p.event];
        // Tested before each event because a handler may deactivate the target; the events left
        // are then dropped, not kept for the next step.
        if (!target || !target->activeInHierarchy()) break;
        int handled = 0;
        // Handlers may add components: walk by index over the ones present now.
        const auto& comps = target->components();
        const size_t n = comps.size();
        // n is taken before the calls, so components a handler adds are not called for this event;
        // the second test covers a list that has shrunk.
        for (size_t k = 0; k < n && k < comps.size(); ++k) {
            Component* c = comps[k].get();
            if (c->isPendingDestroy()) continue;
            const MethodEntry* m = c->type().FindMethod(e.method);
            if (!m) continue;
            ++handled;
            m->call(c->type().self(c), e.argument);
        }
        if (handled == 0 && !e.reportedMissing) {
            e.reportedMissing = true;
            const std::string clipName = p.clip->path.empty() ? p.clip->name : p.clip->path;
            Debug::LogError(clipName + ": event at " + Seconds(e.time) + " s: no component of '" +
                            target->name() + "' has a method \"" + e.method + "\"");
        }
    }
    firing_.clear();
}

void PropertyBinding::Bind(const AnimationClip& clip, Transform* root) {
    targets_.clear();
    if (!root) return;
    const std::string clipName = clip.path.empty() ? clip.name : clip.path;
    for (size_t i = 0; i < clip.curves.size(); ++i) {
        const TransformCurve& c = clip.curves[i];
        if (!c.hasActive() && !c.hasColor()) continue;
        const std::string where = clipName + ": curves[" + std::to_string(i) + "] (" +
                                  (c.path.empty() ? std::string("the animated object") : c.path) + ")";
        Transform* t = c.path.empty() ? root : root->Find(c.path);
        if (!t) {
            Debug::LogError(where + ": no child \"" + c.path + "\" below '" + root->gameObject()->name() +
                            "'; its tracks do nothing");
            continue;
        }
        Target target;
        target.curve = i;
        target.object.reset(t->gameObject());
        if (c.hasColor()) {
            // The first component that fits wins; with no component name in the curve, any type
            // with a Color field called "color" will do.
            for (const auto& comp : t->gameObject()->components()) {
                if (!c.component.empty() && comp->type().name != c.component) continue;
                const FieldBase* f = comp->type().FindField("color");
                if (!f || f->typeName() != "Color") continue;
                target.graphic.reset(comp.get());
                target.field = f;
                target.self = comp->type().self(comp.get());
                break;
            }
            if (!target.field) {
                Debug::LogError(where + ": no " +
                                (c.component.empty() ? std::string("component") : c.component) +
                                " with a colour field \"color\" on '" + t->gameObject()->name() +
                                "'; its colour track does nothing");
                // A curve that also has an active track is kept with a null field, which makes
                // Apply skip its colour.
                if (!c.hasActive()) continue;
            }
            target.value = Json::array({1.0f, 1.0f, 1.0f, 1.0f});
        }
        targets_.push_back(std::move(target));
    }
}

void PropertyBinding::Apply(const AnimationClip& clip, float clipTime) {
    for (Target& t : targets_) {
        if (t.curve >= clip.curves.size()) continue;
        const TransformCurve& c = clip.curves[t.curve];
        GameObject* go = t.object.get();
        if (!go) continue;
        // self is a raw pointer belonging to the component, so it is used only after graphic has
        // been tested.
        if (t.field && t.graphic) {
            const Color col = c.SampleColor(clipTime);
            t.value[0] = col.r;
            t.value[1] = col.g;
            t.value[2] = col.b;
            t.value[3] = col.a;
            ReadContext ctx;
            t.field->Read(t.self, t.value, ctx);
        }
        // Colour first: a track that hides the object still leaves it in its last colour.
        if (c.hasActive()) {
            const bool active = c.SampleActive(clipTime);
            if (go->activeSelf() != active) go->SetActive(active);
        }
    }
}

}  // namespace ls

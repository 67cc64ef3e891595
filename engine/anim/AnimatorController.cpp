/*
 * Turns a JSON document into an AnimatorController and resolves the names in it to indices.
 * ControllerReader reads parameters, then states, then transitions, since transitions look up what
 * the earlier stages stored, and it stops at the first error with a message saying where.
 * BindClipPaths then merges the curve paths of all clips into one shared list, so playback can
 * refer to a target by number. A document that fails gives null, so callers do not receive a
 * half-filled controller.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/JsonAsset.h"

namespace ls {

// Compares names exactly, in list order, and gives -1 for no match. ReadStates uses that to refuse
// duplicates, so a loaded name has one index.
int AnimatorController::FindState(std::string_view name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

// Gives each distinct curve path one index across all states. If state 0 has curves on A and B and
// state 1 on B and C, boundPaths becomes A, B, C and the bindings {0, 1} and {1, 2}. Each state's
// list has one entry per curve in curve order, and a state with no clip keeps an empty one. Run it
// again after states or clips change, since the lists are rebuilt from nothing.
void AnimatorController::BindClipPaths() {
    boundPaths.clear();
    boundChannels.clear();
    stateCurveBindings.assign(states.size(), {});
    for (size_t s = 0; s < states.size(); ++s) {
        const auto& clip = states[s].clip;
        if (!clip) continue;
        for (const TransformCurve& curve : clip->curves) {
            auto it = std::find(boundPaths.begin(), boundPaths.end(), curve.path);
            // For a new path this distance equals the old size, which is the index push_back is
            // about to give it. It must be taken first, as push_back may invalidate the iterator.
            int index = static_cast<int>(it - boundPaths.begin());
            if (it == boundPaths.end()) {
                boundPaths.push_back(curve.path);
                boundChannels.push_back(0);
            }
            boundChannels[index] |= PoseBinding::ChannelsOf(curve);
            stateCurveBindings[s].push_back(index);
        }
    }
}

namespace {
using PType = AnimatorControllerParameterType;
using CMode = AnimatorConditionMode;

// The cast to unsigned char is needed because tolower is undefined for most negative values, which
// a plain char can hold beyond ASCII.
std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Keeps references to the label, the error text and the controller, so all three must outlive it.
// On failure the controller is left partly filled and the caller has to drop it.
class ControllerReader {
public:
    ControllerReader(const std::string& label, std::string& error, AnimatorController& c)
        : label_(label), error_(error), c_(c) {}

    // Returns false so a caller can report and leave in one statement. A message reads like
    // "label: states[1] (Run): declared twice".
    bool Fail(const std::string& where, const std::string& what) {
        error_ = label_ + ": " + where + ": " + what;
        return false;
    }

    bool Read(const Json& doc) {
        if (!doc.is_object()) {
            error_ = label_ + ": expected a controller object";
            return false;
        }
        // Unknown keys are errors at every level, so a misspelt optional key is reported and not
        // silently dropped.
        for (auto it = doc.begin(); it != doc.end(); ++it)
            if (it.key() != "parameters" && it.key() != "states" && it.key() != "transitions" &&
                it.key() != "defaultState")
                return Fail(it.key(), "unknown key");
        // Parameters and states first: transitions name both.
        if (doc.contains("parameters") && !ReadParameters(doc["parameters"])) return false;
        if (!doc.contains("states")) return Fail("states", "missing");
        if (!ReadStates(doc["states"])) return false;
        if (doc.contains("defaultState")) {
            const Json& d = doc["defaultState"];
            if (!d.is_string()) return Fail("defaultState", "expected a state name");
            c_.defaultState = c_.FindState(d.get<std::string>());
            if (c_.defaultState < 0) return Fail("defaultState", "no state \"" + d.get<std::string>() + "\"");
        }
        if (doc.contains("transitions") && !ReadTransitions(doc["transitions"])) return false;
        // Comes last, because it needs the finished list of states and their loaded clips.
        c_.BindClipPaths();
        return true;
    }

private:
    bool ReadParameters(const Json& list) {
        if (!list.is_array()) return Fail("parameters", "expected an array");
        for (size_t i = 0; i < list.size(); ++i) {
            const Json& p = list[i];
            std::string where = "parameters[" + std::to_string(i) + "]";
            if (!p.is_object() || !p.contains("name") || !p["name"].is_string() ||
                p["name"].get<std::string>().empty())
                return Fail(where, "expected {\"name\": ..., \"type\": ...}");
            AnimatorControllerParameter param;
            param.name = p["name"].get<std::string>();
            where += " (" + param.name + ")";
            if (c_.FindParameter(param.name) >= 0) return Fail(where, "declared twice");
            for (auto it = p.begin(); it != p.end(); ++it)
                if (it.key() != "name" && it.key() != "type" && it.key() != "default")
                    return Fail(where, "unknown key \"" + it.key() + "\"");
            if (!p.contains("type") || !p["type"].is_string()) return Fail(where, "expected a \"type\"");
            // Type names ignore case, so "Float" and "float" are equal; condition modes further
            // down must match exactly.
            std::string type = Lower(p["type"].get<std::string>());
            if (type == "float")
                param.type = PType::Float;
            else if (type == "int" || type == "integer")
                param.type = PType::Int;
            else if (type == "bool")
                param.type = PType::Bool;
            else if (type == "trigger")
                param.type = PType::Trigger;
            else
                return Fail(where, "unknown type \"" + p["type"].get<std::string>() + "\"");
            // Each type fills just its own default field, and the others keep their initial
            // values. A trigger takes a boolean, so it can begin already set.
            if (p.contains("default")) {
                const Json& d = p["default"];
                bool ok = true;
                switch (param.type) {
                    case PType::Float:
                        ok = d.is_number() && std::isfinite(d.get<float>());
                        if (ok) param.defaultFloat = d.get<float>();
                        break;
                    case PType::Int:
                        ok = d.is_number_integer();
                        if (ok) param.defaultInt = d.get<int>();
                        break;
                    case PType::Bool:
                    case PType::Trigger:
                        ok = d.is_boolean();
                        if (ok) param.defaultBool = d.get<bool>();
                        break;
                }
                if (!ok) return Fail(where, "default does not suit the type");
            }
            c_.parameters.push_back(std::move(param));
        }
        return true;
    }

    bool ReadStates(const Json& list) {
        if (!list.is_array() || list.empty()) return Fail("states", "expected a non-empty array");
        for (size_t i = 0; i < list.size(); ++i) {
            const Json& s = list[i];
            std::string where = "states[" + std::to_string(i) + "]";
            if (!s.is_object() || !s.contains("name") || !s["name"].is_string() ||
                s["name"].get<std::string>().empty())
                return Fail(where, "expected {\"name\": ..., \"clip\": ...}");
            AnimatorState st;
            st.name = s["name"].get<std::string>();
            where += " (" + st.name + ")";
            if (c_.FindState(st.name) >= 0) return Fail(where, "declared twice");
            // Remembers whether the document set the loop itself. The fallback to the clip waits
            // until all keys are read, because "loop" and "clip" may come in either order.
            bool loopGiven = false;
            for (auto it = s.begin(); it != s.end(); ++it) {
                const std::string& k = it.key();
                const Json& v = *it;
                if (k == "name") continue;
                if (k == "clip") {
                    // A null clip is the same as none: the state is kept, has no curves and adds
                    // nothing to the pose.
                    if (v.is_null()) continue;
                    if (!v.is_string()) return Fail(where, "clip: expected a clip path");
                    std::string err;
                    st.clip = Assets::Load<AnimationClip>(v.get<std::string>(), err);
                    if (!st.clip) {
                        // The clip's own error starts with its path: name it once.
                        const std::string path = v.get<std::string>();
                        if (err.rfind(path + ": ", 0) == 0) err = err.substr(path.size() + 2);
                        return Fail(where, "clip " + path + ": " + err);
                    }
                } else if (k == "speed") {
                    if (!v.is_number() || !std::isfinite(v.get<float>()))
                        return Fail(where, "speed: expected a number");
                    st.speed = v.get<float>();
                } else if (k == "loop") {
                    if (!v.is_boolean()) return Fail(where, "loop: expected true or false");
                    st.loop = v.get<bool>();
                    loopGiven = true;
                } else {
                    return Fail(where, "unknown key \"" + k + "\"");
                }
            }
            if (!loopGiven) st.loop = st.clip && st.clip->isLooping();
            c_.states.push_back(std::move(st));
        }
        return true;
    }

    // Resolves a state name to an index in out. With allowAny, "any" is tested before the lookup
    // and gives -1, which ReadTransitions takes as the shared list; without it, "any" is an
    // ordinary name.
    bool StateRef(const Json& t, const char* key, const std::string& where, bool allowAny, int& out) {
        if (!t.contains(key)) return Fail(where, std::string("missing \"") + key + "\"");
        const Json& v = t[key];
        if (!v.is_string()) return Fail(where, std::string("\"") + key + "\": expected a state name");
        std::string name = v.get<std::string>();
        if (allowAny && name == "any") {
            out = -1;
            return true;
        }
        out = c_.FindState(name);
        if (out < 0) return Fail(where, std::string("\"") + key + "\" names no state \"" + name + "\"");
        return true;
    }

    // Fills one condition, storing the parameter's index and not its name. ConditionsHold uses
    // that index on both parameters and values_, so the parameter order must not change after
    // loading.
    bool ReadCondition(const Json& j, const std::string& where, AnimatorCondition& out) {
        if (!j.is_object() || !j.contains("param") || !j["param"].is_string())
            return Fail(where, "expected {\"param\": ..., \"mode\": ...}");
        for (auto it = j.begin(); it != j.end(); ++it)
            if (it.key() != "param" && it.key() != "mode" && it.key() != "threshold")
                return Fail(where, "unknown key \"" + it.key() + "\"");
        std::string param = j["param"].get<std::string>();
        out.parameter = c_.FindParameter(param);
        if (out.parameter < 0) return Fail(where, "no parameter \"" + param + "\"");
        PType type = c_.parameters[out.parameter].type;
        if (!j.contains("mode") || !j["mode"].is_string()) return Fail(where, "expected a \"mode\"");
        static const std::pair<const char*, CMode> kModes[] = {
            {"If", CMode::If},     {"IfNot", CMode::IfNot},   {"Greater", CMode::Greater},
            {"Less", CMode::Less}, {"Equals", CMode::Equals}, {"NotEqual", CMode::NotEqual}};
        std::string mode = j["mode"].get<std::string>();
        auto m = std::find_if(std::begin(kModes), std::end(kModes),
                              [&](const auto& p) { return mode == p.first; });
        if (m == std::end(kModes)) return Fail(where, "unknown mode \"" + mode + "\"");
        out.mode = m->second;
        bool numeric = type == PType::Float || type == PType::Int;
        // If and IfNot need a bool or trigger, Greater and Less a float or int, Equals and
        // NotEqual an int only. ConditionsHold relies on this: it reads v.b for If and v.i for
        // Equals with no look at the type.
        bool suits = (out.mode == CMode::If || out.mode == CMode::IfNot)       ? !numeric
                     : (out.mode == CMode::Greater || out.mode == CMode::Less) ? numeric
                                                                               : type == PType::Int;
        if (!suits) return Fail(where, "mode " + mode + " does not suit parameter \"" + param + "\"");
        // Numeric conditions must have a threshold. One given for a bool or trigger is read but
        // plays no part in ConditionsHold.
        if (j.contains("threshold")) {
            if (!j["threshold"].is_number()) return Fail(where, "threshold: expected a number");
            out.threshold = j["threshold"].get<float>();
        } else if (numeric) {
            return Fail(where, "missing \"threshold\"");
        }
        return true;
    }

    // A missing key succeeds and leaves out as it was, so the transition's own default stands. The
    // bound lo is inclusive: with 0, a value of 0 passes and -0.1 fails.
    bool Number(const Json& t, const char* key, const std::string& where, float lo, float& out) {
        if (!t.contains(key)) return true;
        const Json& v = t[key];
        if (!v.is_number() || !std::isfinite(v.get<float>()) || v.get<float>() < lo)
            return Fail(where, std::string(key) + ": expected a number of at least " +
                                   std::to_string(static_cast<int>(lo)));
        out = v.get<float>();
        return true;
    }

    bool ReadTransitions(const Json& list) {
        if (!list.is_array()) return Fail("transitions", "expected an array");
        for (size_t i = 0; i < list.size(); ++i) {
            const Json& t = list[i];
            std::string where = "transitions[" + std::to_string(i) + "]";
            if (!t.is_object()) return Fail(where, "expected an object");
            for (auto it = t.begin(); it != t.end(); ++it) {
                static const char* kKeys[] = {"from",     "to",       "conditions", "hasExitTime",
                                              "exitTime", "duration", "offset",     "canTransitionToSelf"};
                if (std::find(std::begin(kKeys), std::end(kKeys), it.key()) == std::end(kKeys))
                    return Fail(where, "unknown key \"" + it.key() + "\"");
            }
            AnimatorStateTransition tr;
            if (!StateRef(t, "from", where, true, tr.from) || !StateRef(t, "to", where, false, tr.to))
                return false;
            where += " (" + (tr.from < 0 ? std::string("any") : c_.states[tr.from].name) + " -> " +
                     c_.states[tr.to].name + ")";
            if (t.contains("conditions")) {
                const Json& cs = t["conditions"];
                if (!cs.is_array()) return Fail(where, "conditions: expected an array");
                for (size_t k = 0; k < cs.size(); ++k) {
                    AnimatorCondition cond;
                    if (!ReadCondition(cs[k], where + " conditions[" + std::to_string(k) + "]", cond))
                        return false;
                    tr.conditions.push_back(cond);
                }
            }
            if (t.contains("hasExitTime")) {
                if (!t["hasExitTime"].is_boolean()) return Fail(where, "hasExitTime: expected true or false");
                tr.hasExitTime = t["hasExitTime"].get<bool>();
            }
            if (t.contains("canTransitionToSelf")) {
                if (!t["canTransitionToSelf"].is_boolean())
                    return Fail(where, "canTransitionToSelf: expected true or false");
                tr.canTransitionToSelf = t["canTransitionToSelf"].get<bool>();
            }
            if (!Number(t, "exitTime", where, 0, tr.exitTime) ||
                !Number(t, "duration", where, 0, tr.duration) || !Number(t, "offset", where, 0, tr.offset))
                return false;
            // ConditionsHold is true for an empty list, and exit time counts as reached when it is
            // not asked for, so without this check such a transition would start as soon as its
            // state was current.
            if (!tr.hasExitTime && tr.conditions.empty())
                return Fail(where, "never fires: no conditions and no exit time");
            // The index is the list size before the push, thus the place the transition is about
            // to take. Lists keep document order, and TryTransitions starts the first that passes,
            // so reordering the document can change which one wins.
            int index = static_cast<int>(c_.transitions.size());
            (tr.from < 0 ? c_.anyStateTransitions : c_.states[tr.from].transitions).push_back(index);
            c_.transitions.push_back(std::move(tr));
        }
        return true;
    }

    const std::string& label_;
    std::string& error_;
    AnimatorController& c_;
};
}  // namespace

// Reads into a fresh controller and hands it out only on success; a partly filled one is freed
// when c goes out of scope.
std::shared_ptr<AnimatorController> AnimatorController::FromJson(const Json& doc, const std::string& label,
                                                                 std::string& error) {
    auto c = std::make_shared<AnimatorController>();
    if (!ControllerReader(label, error, *c).Read(doc)) return nullptr;
    return c;
}

// Goes through the same FromJson as the registered loader, so both follow one set of rules.
std::shared_ptr<AnimatorController> AnimatorController::Parse(std::string_view text, const std::string& label,
                                                              std::string& error) {
    return ParseJsonAsset<AnimatorController>(text, label, error, &AnimatorController::FromJson);
}

namespace {
// The initializer runs the registration during static initialization, without a call from
// elsewhere; the bool just gives it something to initialize.
const bool kControllerLoader = [] {
    RegisterJsonLoader<AnimatorController>(&AnimatorController::FromJson);
    return true;
}();
}  // namespace

}  // namespace ls

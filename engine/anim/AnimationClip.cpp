/*
 * Turns clip JSON into a checked AnimationClip and samples its curves at a given time. Loading
 * runs from FromJson through ReadCurve, ReadTrack and ReadKeys; the first failed check stops it,
 * fills the shared error string and yields null, so a caller gets a whole clip or none. The latest
 * key time is carried through these readers and becomes the length when the document gives none.
 * The samplers rely on what loading ensures: a track that is present has at least one key, and its
 * times never decrease.
 */
#include "engine/anim/AnimationClip.h"

#include <cmath>
#include <cstdio>
#include <set>

#include "engine/core/JsonAsset.h"

namespace ls {

namespace {
// Quaternion::Euler (z, then x, then y: q = qy * qx * qz) written out from the half-angle sines and cosines,
// without the three axis rotations and their normalisations: this runs for every bone every frame.
Quaternion EulerToQuaternion(const Vector3& e) {
    // Degrees to radians and halved in one factor, since a quaternion holds half angles. For e =
    // (90, 0, 0) sx and cx are both about 0.707, which gives (0.707, 0, 0, 0.707).
    const float k = Mathf::Deg2Rad * 0.5f;
    const float sx = std::sin(e.x * k), cx = std::cos(e.x * k);
    const float sy = std::sin(e.y * k), cy = std::cos(e.y * k);
    const float sz = std::sin(e.z * k), cz = std::cos(e.z * k);
    return {cy * sx * cz + sy * cx * sz, sy * cx * cz - cy * sx * sz, cy * cx * sz - sy * sx * cz,
            cy * cx * cz + sy * sx * sz};
}
}  // namespace

// Call only when hasRotation() is true: with both tracks empty there is no values[0] to read.
// Euler keys are blended as angles before the conversion, which is what lets a key pair from 0 to
// 360 turn fully.
Quaternion TransformCurve::SampleRotation(float t) const {
    float f;
    if (!euler.empty()) {
        size_t i = euler.Locate(t, f);
        const Vector3& a = euler.values[i];
        // Locate gives f == 0 at the last key, where values[i + 1] would lie past the end, so the
        // test guards the index as well as saving a blend.
        return EulerToQuaternion(f == 0 ? a : Vector3::LerpUnclamped(a, euler.values[i + 1], f));
    }
    size_t i = rotation.Locate(t, f);
    const Quaternion& a = rotation.values[i];
    return f == 0 ? a : Quaternion::Lerp(a, rotation.values[i + 1], f);
}

bool TransformCurve::SampleActive(float t) const {
    // Held from key to key: the last key at or before t.
    size_t i = static_cast<size_t>(std::upper_bound(active.times.begin(), active.times.end(), t) -
                                   active.times.begin());
    // With keys at 0 and 1, t = 1 gives i = 2 and so reads key 1, the new value, exactly on its
    // time. A t before the first key gives i = 0 and takes the first key's value. The track must
    // not be empty.
    return active.values[i == 0 ? 0 : i - 1] != 0;
}

Color TransformCurve::SampleColor(float t) const {
    float f;
    size_t i = color.Locate(t, f);
    const Color& a = color.values[i];
    // Also keeps values[i + 1] in range, as f is 0 at and after the last key.
    if (f == 0) return a;
    const Color& b = color.values[i + 1];
    return Color(a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f, a.a + (b.a - a.a) * f);
}

// True as soon as one curve keys an active flag or a colour; position, rotation and scale keys do
// not count.
bool AnimationClip::hasPropertyTracks() const {
    for (const TransformCurve& c : curves)
        if (c.hasActive() || c.hasColor()) return true;
    return false;
}

float AnimationClip::WrapTime(double time, float length, WrapMode mode) {
    // The negated test also catches a NaN length, which a plain length <= 0 would let through.
    if (!(length > 0)) return 0;
    float t = static_cast<float>(time);
    switch (mode) {
        case WrapMode::Loop:
            return Mathf::Repeat(t, length);
        case WrapMode::PingPong:
            return Mathf::PingPong(t, length);
        // Default, Once and ClampForever all hold the end pose here: 2.5 s into a 2 s clip gives
        // 2, where PingPong gives 1.5 on the way back and Loop 0.5.
        default:
            return Mathf::Clamp(t, 0.0f, length);
    }
}

namespace {
// %g drops trailing zeros, so an error says 0.8 and not 0.800000.
std::string FormatSeconds(float s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", s);
    return buf;
}

// Holds references to the caller's label and error, so it must not outlive the FromJson call that
// makes it.
struct ClipReader {
    const std::string& label;
    std::string& error;

    // Always returns false, so a reader can report and leave in a single return statement.
    bool Fail(const std::string& where, const std::string& what) {
        error = label + ": " + where + ": " + what;
        return false;
    }

    // Keys as [[time, v0, v1, ...], ...] with N values each; `make` turns the values into a key.
    template <class T, int N, class Make>
    bool ReadKeys(const Json& j, const std::string& where, const char* shape, Track<T>& out, float& lastTime,
                  Make make) {
        if (!j.is_array() || j.empty()) return Fail(where, "expected a non-empty array of keys");
        out.times.reserve(j.size());
        out.values.reserve(j.size());
        for (size_t k = 0; k < j.size(); ++k) {
            const Json& key = j[k];
            std::string at = where + " key " + std::to_string(k);
            // N values plus the time: a vector key has 4 numbers, a colour or quaternion key 5.
            if (!key.is_array() || key.size() != N + 1) return Fail(at, std::string("expected ") + shape);
            float v[N + 1];
            for (int i = 0; i <= N; ++i) {
                if (!key[i].is_number()) return Fail(at, "expected numbers");
                v[i] = key[i].get<float>();
                // Tested after narrowing to float, as that is the value stored; an infinity in a
                // track would spoil every blend next to it.
                if (!std::isfinite(v[i])) return Fail(at, "not a finite number");
            }
            if (v[0] < 0) return Fail(at, "negative time");
            // Locate searches the times by bisection and needs them in order. Equal times pass and
            // make a jump: with keys at 0, 1, 1 and 2, t = 1 lands on the second key at 1.
            if (!out.times.empty() && v[0] < out.times.back()) return Fail(at, "time goes backwards");
            T value;
            // `make` gets the numbers after the time and returns null on success or the text of
            // the error.
            if (const char* bad = make(v + 1, value)) return Fail(at, bad);
            out.times.push_back(v[0]);
            out.values.push_back(value);
        }
        // The times are in order, so the last one is this track's maximum; lastTime keeps the
        // largest over all tracks of all curves.
        lastTime = std::max(lastTime, out.times.back());
        return true;
    }

    bool ReadVectorKeys(const Json& j, const std::string& where, Track<Vector3>& out, float& lastTime) {
        return ReadKeys<Vector3, 3>(j, where, "[time, x, y, z]", out, lastTime,
                                    [](const float* v, Vector3& o) {
                                        o = Vector3(v[0], v[1], v[2]);
                                        return static_cast<const char*>(nullptr);
                                    });
    }

    // A false return has two meanings, told apart by `known`: true means the track was refused and
    // the error is already written, false means k names no track and the caller must report it.
    bool ReadTrack(const std::string& k, const Json& v, const std::string& where, TransformCurve& out,
                   float& lastTime, bool& known) {
        known = true;
        const std::string at = where + " " + k;
        if (k == "position") return ReadVectorKeys(v, at, out.position, lastTime);
        if (k == "rotation") return ReadVectorKeys(v, at, out.euler, lastTime);
        if (k == "scale") return ReadVectorKeys(v, at, out.scale, lastTime);
        if (k == "rotationQuaternion")
            return ReadKeys<Quaternion, 4>(v, at, "[time, x, y, z, w]", out.rotation, lastTime,
                                           [](const float* q, Quaternion& o) -> const char* {
                                               o = Quaternion(q[0], q[1], q[2], q[3]);
                                               // A squared length this small has no usable
                                               // direction to normalise. Other keys are scaled to
                                               // unit length, so (0, 0, 0, 2) is stored as (0, 0,
                                               // 0, 1).
                                               if (Quaternion::Dot(o, o) < 1e-12f) return "zero quaternion";
                                               o = o.normalized();
                                               return nullptr;
                                           });
        if (k == "active")
            return ReadKeys<float, 1>(v, at, "[time, 0 or 1]", out.active, lastTime,
                                      [](const float* a, float& o) -> const char* {
                                          o = a[0] != 0 ? 1.0f : 0.0f;
                                          return nullptr;
                                      });
        if (k == "color")
            return ReadKeys<Color, 4>(v, at, "[time, r, g, b, a]", out.color, lastTime,
                                      [](const float* c, Color& o) -> const char* {
                                          o = Color(c[0], c[1], c[2], c[3]);
                                          return nullptr;
                                      });
        known = false;
        return false;
    }

    bool ReadCurve(const Json& c, size_t index, TransformCurve& out, float& lastTime) {
        std::string where = "curves[" + std::to_string(index) + "]";
        if (!c.is_object()) return Fail(where, "expected an object");
        if (!c.contains("path") || !c["path"].is_string()) return Fail(where, "expected a \"path\" string");
        out.path = c["path"].get<std::string>();
        where += " (" + (out.path.empty() ? std::string("the animated object") : out.path) + ")";
        for (auto it = c.begin(); it != c.end(); ++it) {
            const std::string& k = it.key();
            if (k == "path") continue;
            if (k == "component") {
                if (!it->is_string() || it->get<std::string>().empty())
                    return Fail(where + " component", "expected a component type name");
                out.component = it->get<std::string>();
                continue;
            }
            bool known = false;
            if (ReadTrack(k, *it, where, out, lastTime, known)) continue;
            // Reports only names that ReadTrack did not know; otherwise the more exact error it
            // wrote for a bad key would be overwritten.
            if (!known) return Fail(where, "unknown key \"" + k + "\"");
            return false;
        }
        // These checks wait until the loop is done because they compare keys that may come in any
        // order.
        if (!out.component.empty() && !out.hasColor()) return Fail(where, "\"component\" without \"color\"");
        if (!out.euler.empty() && !out.rotation.empty())
            return Fail(where, "both \"rotation\" and \"rotationQuaternion\"");
        if (!out.hasPosition() && !out.hasRotation() && !out.hasScale() && !out.hasActive() &&
            !out.hasColor())
            return Fail(where, "no keys");
        return true;
    }
};

// {"time": t, "method": "Name"} with at most one of "float", "int" or "string".
bool ReadEvent(ClipReader& r, const Json& e, size_t index, ClipEvent& out) {
    std::string where = "events[" + std::to_string(index) + "]";
    if (!e.is_object()) return r.Fail(where, "expected an object");
    if (!e.contains("method") || !e["method"].is_string() || e["method"].get<std::string>().empty())
        return r.Fail(where, "expected a \"method\" name");
    out.method = e["method"].get<std::string>();
    where += " (" + out.method + ")";
    if (!e.contains("time") || !e["time"].is_number()) return r.Fail(where, "expected a \"time\" in seconds");
    out.time = e["time"].get<float>();
    if (!std::isfinite(out.time)) return r.Fail(where, "time is not a finite number");
    for (auto it = e.begin(); it != e.end(); ++it) {
        const std::string& k = it.key();
        if (k == "time" || k == "method") continue;
        // Index 0 is taken as no argument yet. An event with both "float" and "int" fails here on
        // whichever is visited second.
        if (out.argument.index() != 0) return r.Fail(where, "more than one argument");
        if (k == "float") {
            if (!it->is_number() || !std::isfinite(it->get<float>()))
                return r.Fail(where, "float: expected a number");
            out.argument = it->get<float>();
        } else if (k == "int") {
            if (!it->is_number_integer()) return r.Fail(where, "int: expected a whole number");
            out.argument = it->get<int>();
        } else if (k == "string") {
            if (!it->is_string()) return r.Fail(where, "string: expected a string");
            out.argument = it->get<std::string>();
        } else {
            return r.Fail(where, "unknown key \"" + k + "\"");
        }
    }
    return true;
}

std::string StemOf(const std::string& label) {
    std::string s = label;
    if (auto p = s.find_last_of('/'); p != std::string::npos) s = s.substr(p + 1);
    // The longer ending is tried first: the other way round, "anim/Bolt.clip.json" would become
    // "Bolt.clip" instead of "Bolt".
    for (const char* ext : {".clip.json", ".json"}) {
        size_t n = std::char_traits<char>::length(ext);
        if (s.size() > n && s.compare(s.size() - n, n, ext) == 0) return s.substr(0, s.size() - n);
    }
    return s;
}
}  // namespace

std::shared_ptr<AnimationClip> AnimationClip::FromJson(const Json& doc, const std::string& label,
                                                       std::string& error) {
    ClipReader r{label, error};
    auto refuse = [&](const std::string& where, const std::string& what) {
        r.Fail(where, what);
        return std::shared_ptr<AnimationClip>();
    };
    if (!doc.is_object()) {
        error = label + ": expected a clip object";
        return nullptr;
    }
    auto clip = std::make_shared<AnimationClip>();
    clip->name = StemOf(label);
    bool hasLength = false, hasLoop = false, hasWrap = false;
    float lastTime = 0;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const std::string& k = it.key();
        const Json& v = *it;
        if (k == "name") {
            if (!v.is_string()) return refuse("name", "expected a string");
            clip->name = v.get<std::string>();
        } else if (k == "length") {
            if (!v.is_number() || !(v.get<float>() > 0) || !std::isfinite(v.get<float>()))
                return refuse("length", "expected a positive number of seconds");
            clip->length = v.get<float>();
            hasLength = true;
        } else if (k == "wrapMode") {
            ReadContext ctx;
            if (!FieldCodec<WrapMode>::Read(v, clip->wrapMode, ctx)) return refuse("wrapMode", ctx.error);
            hasWrap = true;
        } else if (k == "loop") {
            if (!v.is_boolean()) return refuse("loop", "expected true or false");
            // "loop": false leaves the mode at Default, yet still counts as given, so it cannot
            // stand beside "wrapMode" either.
            if (v.get<bool>()) clip->wrapMode = WrapMode::Loop;
            hasLoop = true;
        } else if (k == "curves") {
            if (!v.is_array()) return refuse("curves", "expected an array");
            std::set<std::string> paths;
            clip->curves.resize(v.size());
            for (size_t i = 0; i < v.size(); ++i) {
                if (!r.ReadCurve(v[i], i, clip->curves[i], lastTime)) return nullptr;
                // One curve holds all the tracks of a path, so a second entry for the same path is
                // refused, not merged.
                if (!paths.insert(clip->curves[i].path).second)
                    return refuse("curves[" + std::to_string(i) + "]",
                                  "path \"" + clip->curves[i].path + "\" is animated twice");
            }
        } else if (k == "events") {
            if (!v.is_array()) return refuse("events", "expected an array");
            clip->events.resize(v.size());
            for (size_t i = 0; i < v.size(); ++i)
                if (!ReadEvent(r, v[i], i, clip->events[i])) return nullptr;
        } else {
            return refuse(k, "unknown key");
        }
    }
    if (hasLoop && hasWrap) return refuse("loop", "give \"loop\" or \"wrapMode\", not both");
    // Keys up to 0.4 s in one track and 0.2 s in another give a length of 0.4. Event times do not
    // extend it.
    if (!hasLength) clip->length = lastTime;
    // Refuses a clip whose keys all sit at time 0 unless it states a length.
    if (!(clip->length > 0)) return refuse("length", "no length and no key after time 0");
    for (size_t i = 0; i < clip->events.size(); ++i) {
        const ClipEvent& e = clip->events[i];
        // Checked after the main loop, since "length" or the curves may be read later than
        // "events". Both ends are allowed.
        if (e.time < 0 || e.time > clip->length)
            return refuse("events[" + std::to_string(i) + "] (" + e.method + ")",
                          "time " + FormatSeconds(e.time) + " is outside the clip (0 to " +
                              FormatSeconds(clip->length) + " s)");
    }
    // A stable sort keeps events of equal time in document order.
    std::stable_sort(clip->events.begin(), clip->events.end(),
                     [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
    return clip;
}

std::shared_ptr<AnimationClip> AnimationClip::Parse(std::string_view text, const std::string& label,
                                                    std::string& error) {
    return ParseJsonAsset<AnimationClip>(text, label, error, &AnimationClip::FromJson);
}

namespace {
// The constant exists for its initialiser, which registers FromJson as the clip loader during
// static initialisation.
const bool kClipLoader = [] {
    RegisterJsonLoader<AnimationClip>(&AnimationClip::FromJson);
    return true;
}();
}  // namespace

}  // namespace ls

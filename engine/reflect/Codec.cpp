/*
 * Converts values between JSON and the engine's field types, and message arguments between their
 * own types. Records are walked field by field, each field calling its codec, and the codecs share
 * the number and reference helpers in detail. Readers return false with the reason in the
 * ReadContext, and ReadRecord puts the field's name in front as the failure travels outwards.
 * Ranges are checked before any narrowing cast. The colour, quaternion, curve, mask and event
 * readers assign their result only once the whole value has been accepted.
 */
#include "engine/reflect/Codec.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "engine/reflect/TypeBuilder.h"

namespace ls {

namespace detail {

// Accepts from minCount to n numbers and writes only as many as the array holds, so callers with
// optional entries fill out with defaults first. A failure part of the way leaves the earlier
// entries written.
bool ReadFloats(const Json& j, float* out, int n, int minCount, ReadContext& ctx, const char* what) {
    if (!j.is_array() || static_cast<int>(j.size()) < minCount || static_cast<int>(j.size()) > n)
        return ctx.Fail(std::string("expected ") + what + " as an array of " + std::to_string(n) +
                        " numbers");
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) return ctx.Fail(std::string("expected ") + what + " as numbers");
        if (!ReadFloat(j[i], out[i]))
            return ctx.Fail(std::string("expected ") + what + " as numbers within the float range (3.4e38)");
    }
    return true;
}

// Expects j to be a number already; its callers test that. The range is checked on the double
// because casting one beyond float's range is undefined. out is untouched on failure.
bool ReadFloat(const Json& j, float& out) {
    const double d = j.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
        return false;
    out = static_cast<float>(d);
    return true;
}

// Reads a whole number from lo to hi, both included, however the JSON spells it: 3 and 3.0 pass,
// 3.5 does not. out is written only on success.
bool ReadWhole(const Json& j, long double lo, long double hi, long double& out) {
    // Compared as the JSON holds the number (64-bit integers fit a long double's 64-bit mantissa).
    long double w = 0;
    // Unsigned is asked first because values above 9223372036854775807 do not fit the signed
    // branch.
    if (j.is_number_unsigned())
        w = static_cast<long double>(j.get<uint64_t>());
    else if (j.is_number_integer())
        w = static_cast<long double>(j.get<int64_t>());
    else if (j.is_number_float()) {
        const double d = j.get<double>();
        // The finite test is needed as well: infinity equals its own floor.
        if (!std::isfinite(d) || std::floor(d) != d) return false;
        w = static_cast<long double>(d);
    } else {
        return false;
    }
    if (w < lo || w > hi) return false;
    out = w;
    return true;
}

Json WriteFloats(const float* v, int n) {
    Json a = Json::array();
    for (int i = 0; i < n; ++i) a.push_back(v[i]);
    return a;
}

// A JSON null is a valid reference to nothing, so true with a null out is possible and callers
// that need an object must test for it.
bool ReadReference(const Json& j, Object*& out, ReadContext& ctx) {
    out = nullptr;
    if (j.is_null()) return true;
    if (!j.is_string())
        return ctx.Fail("expected a reference (\"#id\", \"#id/Type\" or a template path) or null");
    if (!ctx.resolver) return ctx.Fail("references cannot be resolved here");
    std::string err;
    out = ctx.resolver->Resolve(j.get<std::string>(), err);
    // The resolver's own message is preferred; the general one stands in when it gives none.
    if (!out) return ctx.Fail(err.empty() ? "reference to nothing" : err);
    return true;
}

// Goes through the JSON's keys, not the fields, so a field the JSON leaves out keeps its value and
// a misspelt key is an error. Fields read before a failure stay changed.
bool ReadRecord(const std::vector<std::unique_ptr<FieldBase>>& fields, void* self, const Json& j,
                ReadContext& ctx) {
    if (!j.is_object()) return ctx.Fail("expected an object");
    for (auto it = j.begin(); it != j.end(); ++it) {
        const FieldBase* f = nullptr;
        for (const auto& c : fields)
            if (c->name() == it.key()) f = c.get();
        if (!f) return ctx.Fail("unknown field \"" + it.key() + "\"");
        if (!f->Read(self, it.value(), ctx)) {
            // Builds a path to the fault: if field "a" is itself read as a record and its field
            // "b" fails, the error reads "a: b: ...".
            ctx.error = it.key() + ": " + ctx.error;
            return false;
        }
    }
    return true;
}

// Writes every field, whatever its value, under the name ReadRecord looks up.
Json WriteRecord(const std::vector<std::unique_ptr<FieldBase>>& fields, const void* self, WriteContext& ctx) {
    Json o = Json::object();
    for (const auto& f : fields) o[f->name()] = f->Write(self, ctx);
    return o;
}

// The overloads fit a message argument to a parameter's type. Numbers and bools convert into one
// another, while strings and objects match only their own kind; false means no conversion exists.
// The comma in each return assigns out first, then yields true.
bool ConvertArg(const MessageArg& a, float& out) {
    if (auto* f = std::get_if<float>(&a)) return out = *f, true;
    if (auto* i = std::get_if<int>(&a)) return out = static_cast<float>(*i), true;
    if (auto* b = std::get_if<bool>(&a)) return out = *b ? 1.0f : 0.0f, true;
    return false;
}
bool ConvertArg(const MessageArg& a, int& out) {
    if (auto* i = std::get_if<int>(&a)) return out = *i, true;
    // The cast drops the fraction: 2.9 becomes 2 and -2.9 becomes -2.
    if (auto* f = std::get_if<float>(&a)) return out = static_cast<int>(*f), true;
    if (auto* b = std::get_if<bool>(&a)) return out = *b ? 1 : 0, true;
    return false;
}
bool ConvertArg(const MessageArg& a, bool& out) {
    if (auto* b = std::get_if<bool>(&a)) return out = *b, true;
    // Any non-zero number is true.
    if (auto* i = std::get_if<int>(&a)) return out = *i != 0, true;
    if (auto* f = std::get_if<float>(&a)) return out = *f != 0.0f, true;
    return false;
}
bool ConvertArg(const MessageArg& a, std::string& out) {
    if (auto* s = std::get_if<std::string>(&a)) return out = *s, true;
    return false;
}
bool ConvertArg(const MessageArg& a, Object*& out) {
    if (auto* o = std::get_if<Object*>(&a)) return out = *o, true;
    return false;
}
bool ConvertArg(const MessageArg& a, GameObject*& out) {
    // True says the argument held an object reference; out is null when that object is not a
    // GameObject.
    if (auto* o = std::get_if<Object*>(&a)) return out = dynamic_cast<GameObject*>(*o), true;
    return false;
}

}  // namespace detail

bool FieldCodec<Color>::Read(const Json& j, Color& v, ReadContext& ctx) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        unsigned r = 0, g = 0, b = 0, a = 255;
        // The length is tested along with the digits because sscanf would ignore anything after
        // the ones it needs. "#FF8000" gives 255, 128, 0 and keeps alpha at 255, so v becomes
        // about (1, 0.502, 0, 1). Nine characters carry alpha as well.
        if (s.size() == 7 && s[0] == '#' && std::sscanf(s.c_str() + 1, "%2x%2x%2x", &r, &g, &b) == 3) {
        } else if (s.size() == 9 && s[0] == '#' &&
                   std::sscanf(s.c_str() + 1, "%2x%2x%2x%2x", &r, &g, &b, &a) == 4) {
        } else {
            return ctx.Fail("expected a colour as [r, g, b, a] or \"#RRGGBB\"");
        }
        v = Color(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f);
        return true;
    }
    // Three numbers are enough; alpha then stays 1.
    float c[4] = {0, 0, 0, 1};
    if (!detail::ReadFloats(j, c, 4, 3, ctx, "Color")) return false;
    v = Color(c[0], c[1], c[2], c[3]);
    return true;
}

// Takes either an object with all of x, y, z and w, or an array of three Euler angles. Write
// produces the array form only.
bool FieldCodec<Quaternion>::Read(const Json& j, Quaternion& v, ReadContext& ctx) {
    if (j.is_object()) {
        float q[4];
        int i = 0;
        // i moves on only when a component is present and numeric, and any failure returns, so q
        // is completely filled after the loop.
        for (const char* k : {"x", "y", "z", "w"})
            if (!j.contains(k) || !j[k].is_number() || !detail::ReadFloat(j[k], q[i++]))
                return ctx.Fail("expected a quaternion {x, y, z, w} of numbers within the float range");
        // Normalising means the numbers in the file need not have unit length.
        v = Quaternion(q[0], q[1], q[2], q[3]).normalized();
        return true;
    }
    float e[3];
    if (!detail::ReadFloats(j, e, 3, 3, ctx, "Euler angles [x, y, z]")) return false;
    v = Quaternion::Euler(e[0], e[1], e[2]);
    return true;
}

Json FieldCodec<Quaternion>::Write(const Quaternion& v, WriteContext&) {
    Vector3 e = v.eulerAngles();
    return Json::array({e.x, e.y, e.z});
}

bool FieldCodec<AnimationCurve>::Read(const Json& j, AnimationCurve& v, ReadContext& ctx) {
    if (!j.is_array()) return ctx.Fail("expected a curve as [[time, value, inTangent, outTangent], ...]");
    std::vector<Keyframe> keys;
    for (const Json& k : j) {
        // Declared afresh for each key, so tangents left out are 0 and never carried over from the
        // key before: [0, 1] means time 0, value 1 and flat tangents.
        float f[4] = {0, 0, 0, 0};
        if (!detail::ReadFloats(k, f, 4, 2, ctx, "a key")) return false;
        keys.push_back({f[0], f[1], f[2], f[3]});
    }
    v = AnimationCurve(std::move(keys));
    return true;
}

Json FieldCodec<AnimationCurve>::Write(const AnimationCurve& v, WriteContext&) {
    Json a = Json::array();
    for (const auto& k : v.keys) a.push_back(Json::array({k.time, k.value, k.inTangent, k.outTangent}));
    return a;
}

bool FieldCodec<LayerMask>::Read(const Json& j, LayerMask& v, ReadContext& ctx) {
    long double w = 0;
    if (j.is_number()) {
        // 32 bits of mask, written signed (-1 for every layer) or unsigned (4294967295).
        if (!detail::ReadWhole(j, -2147483648.0L, 4294967295.0L, w))
            return ctx.Fail("expected a layer mask from -2147483648 to 4294967295");
        // Going through int64_t keeps negative values defined, and uint32_t keeps the low 32 bits:
        // -1 and 4294967295 both set every bit, and 2147483648 sets layer 31 alone.
        v.value = static_cast<int>(static_cast<uint32_t>(static_cast<int64_t>(w)));
        return true;
    }
    if (j.is_array()) {
        int m = 0;
        for (const Json& n : j) {
            // Stays -1 for an entry that is neither a name nor a whole number from 0 to 31, which
            // the test below refuses.
            int l = -1;
            if (n.is_string()) l = LayerMask::NameToLayer(n.get<std::string>());
            if (n.is_number() && detail::ReadWhole(n, 0, 31, w)) l = static_cast<int>(w);
            if (l < 0 || l > 31) return ctx.Fail("unknown layer in mask (a layer is 0 to 31 or a name)");
            // [0, 3] gives 1 | 8 = 9. Repeated layers change nothing, and an empty list gives a
            // mask of 0.
            m |= 1 << l;
        }
        v.value = m;
        return true;
    }
    return ctx.Fail("expected a layer mask (a number or a list of layers)");
}

namespace {
// The JSON's spelling picks the type: 1 is an int, 1.0 a float. A whole number outside 32 bits,
// such as 3000000000, is refused and not rounded to a float.
bool ReadArg(const Json& j, MessageArg& out) {
    long double w = 0;
    float f = 0;
    if (j.is_boolean())
        out = j.get<bool>();
    else if (j.is_number_integer() && detail::ReadWhole(j, INT32_MIN, INT32_MAX, w))
        out = static_cast<int>(w);
    else if (j.is_number_float() && detail::ReadFloat(j, f))
        out = f;
    else if (j.is_string())
        out = j.get<std::string>();
    else
        return false;
    return true;
}
Json WriteArg(const MessageArg& a) {
    if (auto* b = std::get_if<bool>(&a)) return *b;
    if (auto* i = std::get_if<int>(&a)) return *i;
    if (auto* f = std::get_if<float>(&a)) return *f;
    if (auto* s = std::get_if<std::string>(&a)) return *s;
    // An argument of another kind, such as an object reference, is written as null.
    return nullptr;
}
}  // namespace

// Reads listeners into a separate list and checks each against its live target, so the target's
// components must already be in place when this runs. One bad listener fails the whole list and
// leaves v as it was.
bool FieldCodec<Event>::Read(const Json& j, Event& v, ReadContext& ctx) {
    if (!j.is_array()) return ctx.Fail("expected a list of listeners");
    std::vector<Event::Persistent> out;
    for (const Json& l : j) {
        if (!l.is_object() || !l.contains("target") || !l.contains("method") || !l["method"].is_string())
            return ctx.Fail("each listener needs \"target\" and \"method\"");
        Event::Persistent p;
        Object* o = nullptr;
        if (!detail::ReadReference(l["target"], o, ctx)) return false;
        GameObject* go = detail::AdaptReference<GameObject>(o);
        if (!go) return ctx.Fail("a listener's target must be an object");
        p.target.reset(go);
        // A reference to a component narrows the listener to that component's type; an explicit
        // "type" below replaces it.
        if (auto* c = dynamic_cast<Component*>(o)) p.type = c->type().name;
        if (l.contains("type")) {
            if (!l["type"].is_string())
                return ctx.Fail("a listener's \"type\" must be a component type name");
            p.type = l["type"].get<std::string>();
        }
        p.method = l["method"].get<std::string>();
        const ComponentType* t = p.type.empty() ? nullptr : ComponentType::Find(p.type);
        if (!p.type.empty() && !t) return ctx.Fail("unknown component type \"" + p.type + "\" in a listener");
        if (t && !t->FindMethod(p.method)) return ctx.Fail(p.type + " has no operation \"" + p.method + "\"");
        // A listener that would find nothing to call on its target is refused here, not skipped at the
        // first press.
        bool found = false;
        for (const auto& c : go->components())
            if (p.type.empty() ? c->type().FindMethod(p.method) != nullptr : c->type().name == p.type)
                found = true;
        if (!found)
            return ctx.Fail(p.type.empty() ? "no component of the listener's target \"" + go->name() +
                                                 "\" has an operation \"" + p.method + "\""
                                           : "the listener's target \"" + go->name() + "\" has no " + p.type);
        if (l.contains("arg")) {
            if (!ReadArg(l["arg"], p.arg))
                return ctx.Fail("a listener's \"arg\" must be a bool, number or string");
            p.hasArg = true;
        }
        out.push_back(std::move(p));
    }
    v.persistent = std::move(out);
    return true;
}

Json FieldCodec<Event>::Write(const Event& v, WriteContext& ctx) {
    Json a = Json::array();
    for (const auto& p : v.persistent) {
        Json l = Json::object();
        // The target becomes null when it is gone or when the context has no reference writer.
        l["target"] = p.target && ctx.refs ? ctx.refs->Write(p.target.get()) : Json(nullptr);
        if (!p.type.empty()) l["type"] = p.type;
        l["method"] = p.method;
        if (p.hasArg) l["arg"] = WriteArg(p.arg);
        a.push_back(std::move(l));
    }
    return a;
}

// Replaces only d's persistent listeners, then swaps each target for the object the copy context
// maps it to. The cast is unchecked, so Remap has to return a GameObject or null for a GameObject
// target.
void FieldCodec<Event>::Copy(const Event& s, Event& d, CopyContext& ctx) {
    d.persistent = s.persistent;
    for (auto& p : d.persistent) p.target.reset(static_cast<GameObject*>(ctx.Remap(p.target.get())));
}

}  // namespace ls

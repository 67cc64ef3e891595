/*
 * Implements the object-graph model's type comparison, member access and structural equality. A
 * class object holds its values in a list parallel to its shared metadata's members, so a name is
 * resolved to an index there and the same index picks the value. Equality walks two graphs
 * together, comparing metadata by content rather than by address.
 */
#include <cstring>
#include <set>
#include <utility>

#include "engine/serial/Nrbf.h"

namespace ls::nrbf {

bool TypeInfo::operator==(const TypeInfo& o) const {
    if (kind != o.kind) return false;
    switch (kind) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray:
            return primitive == o.primitive;
        case BinaryType::SystemClass:
            return className == o.className;
        case BinaryType::Class:
            return className == o.className && library == o.library;
        default:
            // String, object and array-of-those kinds carry no further detail, so leftover names
            // or primitives in them do not matter.
            return true;
    }
}

int ClassInfo::IndexOf(std::string_view member) const {
    for (std::size_t i = 0; i < members.size(); ++i)
        if (members[i].name == member) return static_cast<int>(i);
    return -1;
}

namespace {
Value DefaultFor(const TypeInfo& type) {
    if (type.kind != BinaryType::Primitive) return nullptr;
    switch (type.primitive) {
        case PrimitiveType::Boolean:
            return false;
        case PrimitiveType::Int32:
            return std::int32_t{0};
        case PrimitiveType::Single:
            return 0.0f;
    }
    return nullptr;
}
}  // namespace

// The metadata must not be null. Each member gets one value here, which keeps the two lists'
// indexes in step.
ClassObject::ClassObject(std::shared_ptr<const ClassInfo> classInfo) : info(std::move(classInfo)) {
    values.reserve(info->members.size());
    for (const auto& m : info->members) values.push_back(DefaultFor(m.type));
}

const Value* ClassObject::Get(std::string_view member) const {
    int i = info->IndexOf(member);
    // Points into the object's own list: a later Set of this member shows through it, and resizing
    // the list invalidates it.
    return i < 0 ? nullptr : &values[static_cast<std::size_t>(i)];
}

void ClassObject::Set(std::string_view member, Value value) {
    int i = info->IndexOf(member);
    if (i < 0) throw std::invalid_argument("class " + info->name + " has no member " + std::string(member));
    // The value's type is not compared with the member's declared type here; a misfit surfaces
    // when the graph is written.
    values[static_cast<std::size_t>(i)] = std::move(value);
}

namespace {
// Pairs already compared (or being compared) count as equal, so shared and cyclic graphs terminate
// without re-walking shared parts.
struct Comparer {
    std::set<std::pair<const void*, const void*>> seen;

    bool Values(const Value& a, const Value& b) {
        // Different alternatives are unequal even when they look alike: integer 0 differs from
        // float 0, and a plain null differs from a null class pointer.
        if (a.index() != b.index()) return false;
        if (auto* ca = std::get_if<ClassPtr>(&a)) return Classes(*ca, std::get<ClassPtr>(b));
        if (auto* aa = std::get_if<ArrayPtr>(&a)) return Arrays(*aa, std::get<ArrayPtr>(b));
        if (auto* fa = std::get_if<float>(&a)) {  // bitwise, so NaNs and signed zeros round-trip
            float fb = std::get<float>(b);
            return std::memcmp(fa, &fb, sizeof fb) == 0;
        }
        return a == b;
    }
    bool Classes(const ClassPtr& a, const ClassPtr& b) {
        if (!a || !b) return a == b;
        // The pair is entered before its members are walked, so a cycle leading back to it stops
        // here. Answering true is sound because a mismatch found anywhere in the walk already
        // makes the whole result false.
        if (!seen.insert({a.get(), b.get()}).second) return true;
        if (a->info->name != b->info->name || a->info->library != b->info->library ||
            a->info->members != b->info->members || a->values.size() != b->values.size())
            return false;
        for (std::size_t i = 0; i < a->values.size(); ++i)
            if (!Values(a->values[i], b->values[i])) return false;
        return true;
    }
    bool Arrays(const ArrayPtr& a, const ArrayPtr& b) {
        if (!a || !b) return a == b;
        if (!seen.insert({a.get(), b.get()}).second) return true;
        if (a->element != b->element || a->items.size() != b->items.size()) return false;
        for (std::size_t i = 0; i < a->items.size(); ++i)
            if (!Values(a->items[i], b->items[i])) return false;
        return true;
    }
};
}  // namespace

bool Equivalent(const Value& a, const Value& b) {
    // Each call starts with an empty set of pairs, as graphs may change between calls.
    return Comparer{}.Values(a, b);
}

}  // namespace ls::nrbf

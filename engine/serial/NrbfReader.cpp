// Reads MS-NRBF without trusting the input: every length and count is checked against the bytes
// left before anything is allocated for it, array lengths draw on one budget the size of the input
// (so null runs cannot blow a few bytes up into billions of items), and references are resolved only
// after the whole stream is read and the graph is known to be acyclic and shallow.
#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "engine/serial/Nrbf.h"
#include "engine/serial/NrbfRecords.h"

namespace ls::nrbf {
namespace {

using detail::Record;

// Parses one MS-NRBF stream from a byte span into a Value graph. Run checks the header, then loops
// over top-level records, and ReadClass and ReadArray fill their slots through Slot, which calls
// them again for nested objects. All of them move the shared cursor pos_ and register what they
// read in objects_ by id, while MemberReference records are only noted in references_ and edges_
// collects parent-to-child links. At MessageEnd, Link checks the graph and fills in the noted
// references. An instance serves one stream, since its cursor and budgets are never reset, and
// every failure throws Error with a byte position.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes)
        : in_(bytes), itemBudget_(bytes.size()), copyBudget_(bytes.size()) {}

    Value Run() {
        if (in_.empty()) Fail("empty input");
        if (U8("record type") != static_cast<std::uint8_t>(Record::SerializedStreamHeader))
            Fail("not an MS-NRBF stream: it does not start with a serialization header");
        std::int32_t rootId = I32("root id");
        // The header id is read only to move the cursor past it; its value is not checked.
        I32("header id");
        std::int32_t major = I32("major version");
        std::int32_t minor = I32("minor version");
        if (major != detail::kMajorVersion || minor != detail::kMinorVersion)
            Fail("unsupported format version " + std::to_string(major) + "." + std::to_string(minor));

        // Objects may follow one another at top level in any order, because references by id are
        // not resolved until Link. The loop ends only at MessageEnd or by throwing, so a stream
        // that stops early fails in U8 as truncated.
        for (;;) {
            std::size_t at = pos_;
            auto type = static_cast<Record>(U8("record type"));
            switch (type) {
                case Record::MessageEnd:
                    return Link(rootId);
                case Record::BinaryLibrary:
                    ReadLibrary();
                    break;
                case Record::ClassWithId:
                case Record::ClassWithMembersAndTypes:
                case Record::SystemClassWithMembersAndTypes:
                    // Top-level objects start at depth 1, and Slot passes depth + 1 for each
                    // object nested inside another.
                    ReadClass(type, 1);
                    break;
                case Record::BinaryArray:
                case Record::ArraySingleObject:
                    ReadArray(type, 1);
                    break;
                case Record::BinaryObjectString:
                    ReadString();
                    break;
                default:
                    Unexpected(type, at, "between objects");
            }
        }
    }

private:
    // A slot to fill later. It keeps the vector and an index, not a pointer to the element,
    // because an array's items can reallocate while the array is still being read. The vector
    // itself stays put, as it belongs to an object that objects_ keeps alive.
    struct Reference {
        std::int32_t owner;
        std::vector<Value>* slots;
        std::size_t index;
        std::int32_t target;
    };

    std::span<const std::uint8_t> in_;
    std::size_t pos_ = 0;
    // Shared by all arrays of the stream. With a 100-byte input, an array of length 60 leaves 40,
    // so a second one of length 50 is refused.
    std::size_t itemBudget_;
    // Charged in Link for each reference that copies a string. With a 100-byte input, a 30-byte
    // string may be referenced three times, leaving 10, and the fourth reference fails.
    std::size_t copyBudget_;
    std::unordered_map<std::int32_t, Value> objects_;  // classes, arrays and strings by id
    std::unordered_map<std::int32_t, std::string> libraries_;
    // Class layouts by the id of the object that carried them in full; ClassWithId records look
    // them up here.
    std::unordered_map<std::int32_t, std::shared_ptr<const ClassInfo>> metadata_;
    std::vector<Reference> references_;
    // Ids of the classes and arrays each object holds. Nested objects are added while parsing,
    // references at the start of Link; strings are left out because they have no children.
    std::unordered_map<std::int32_t, std::vector<std::int32_t>> edges_;

    [[noreturn]] void Fail(const std::string& what, std::size_t at) const {
        throw Error("MS-NRBF, byte " + std::to_string(at) + ": " + what);
    }
    [[noreturn]] void Fail(const std::string& what) const { Fail(what, pos_); }
    // Takes the position of the record type byte, since pos_ has already moved past it. The listed
    // codes get the word "unsupported" instead of "unexpected"; both cases throw.
    [[noreturn]] void Unexpected(Record type, std::size_t at, const char* where) const {
        auto code = static_cast<int>(type);
        std::string what = "unexpected record type " + std::to_string(code) + " " + where;
        if (code == 2 || code == 3 || code == 15 || code == 17 || code == 21 || code == 22)
            what = "unsupported record type " + std::to_string(code) + " " + where;
        Fail(what, at);
    }

    // Cannot wrap below zero, because pos_ advances only after a check that the bytes are there.
    // New reading code must keep that rule.
    std::size_t Remaining() const { return in_.size() - pos_; }
    void Need(std::size_t n, const char* what) const {
        if (Remaining() < n)
            Fail("truncated: " + std::to_string(n) + " bytes needed for the " + what + ", " +
                 std::to_string(Remaining()) + " left");
    }
    std::uint8_t U8(const char* what) {
        Need(1, what);
        return in_[pos_++];
    }
    // Assembles the value low byte first whatever the host's byte order, in unsigned arithmetic so
    // that the top byte can be shifted without signed overflow. Bytes 01 02 00 00 give 1 + 2 * 256
    // = 513.
    std::int32_t I32(const char* what) {
        Need(4, what);
        std::uint32_t u = 0;
        for (int i = 0; i < 4; ++i) u |= std::uint32_t{in_[pos_ + i]} << (8 * i);
        pos_ += 4;
        return static_cast<std::int32_t>(u);
    }
    // The length comes first in groups of seven bits, lowest group first, with the high bit of a
    // byte meaning that another follows. Bytes AC 02 give 0x2C + (2 << 7) = 44 + 256 = 300.
    std::string LengthPrefixed(const char* what) {
        std::size_t at = pos_;
        std::uint32_t length = 0;
        for (int i = 0;; ++i) {
            std::uint8_t b = U8(what);
            // The fifth byte supplies bits 28 to 30, so the cap of 0x07 keeps the length within
            // 0x7fffffff. It also refuses a continuation bit there, so a prefix is at most five
            // bytes long.
            if (i == 4 && b > 0x07) Fail(std::string("bad length prefix of the ") + what, at);
            length |= std::uint32_t{b & 0x7fu} << (7 * i);
            if (!(b & 0x80)) break;
            if (i == 4) Fail(std::string("bad length prefix of the ") + what, at);
        }
        // Must come before the string is built, or a few bytes could ask for a huge allocation.
        if (length > Remaining())
            Fail(std::string("the ") + what + " claims " + std::to_string(length) + " bytes, " +
                 std::to_string(Remaining()) + " left");
        std::string s(reinterpret_cast<const char*>(in_.data() + pos_), length);
        pos_ += length;
        return s;
    }

    // Objects, strings and libraries share one id space, so both maps are searched. Classes and
    // arrays are defined before their contents are read, which means a nested record that reuses
    // the id of its container is refused too.
    void Define(std::int32_t id, Value value, std::size_t at) {
        if (id == 0) Fail("object id 0 is reserved for null", at);
        if (objects_.count(id) || libraries_.count(id))
            Fail("id " + std::to_string(id) + " is defined twice", at);
        objects_.emplace(id, std::move(value));
    }

    void ReadLibrary() {
        std::size_t at = pos_;
        std::int32_t id = I32("library id");
        std::string name = LengthPrefixed("library name");
        if (id == 0) Fail("library id 0 is reserved", at);
        if (objects_.count(id) || libraries_.count(id))
            Fail("id " + std::to_string(id) + " is defined twice", at);
        libraries_.emplace(id, std::move(name));
    }

    // A library has to be defined earlier in the stream than the record that names it; unlike
    // object references, this look-up is not deferred.
    const std::string& LibraryName(std::int32_t id, std::size_t at) const {
        auto it = libraries_.find(id);
        if (it == libraries_.end()) Fail("library id " + std::to_string(id) + " was never defined", at);
        return it->second;
    }

    PrimitiveType Primitive(std::uint8_t code, std::size_t at) const {
        switch (code) {
            case 1:
                return PrimitiveType::Boolean;
            case 8:
                return PrimitiveType::Int32;
            case 11:
                return PrimitiveType::Single;
            default:
                Fail("unsupported primitive type " + std::to_string(code), at);
        }
    }

    Value PrimitiveValue(PrimitiveType type) {
        switch (type) {
            case PrimitiveType::Boolean:
                // Any non-zero byte counts as true.
                return U8("Boolean value") != 0;
            case PrimitiveType::Int32:
                return I32("Int32 value");
            case PrimitiveType::Single: {
                auto bits = static_cast<std::uint32_t>(I32("Single value"));
                float f;
                std::memcpy(&f, &bits, sizeof f);
                return f;
            }
        }
        return nullptr;
    }

    // Reads the extra data that follows a type kind. Primitive kinds carry a code, SystemClass a
    // name, and Class a name and a library id; the other kinds have none and consume nothing. The
    // range check comes first so that the cast yields a known BinaryType.
    TypeInfo TypeDetail(std::uint8_t kindCode, std::size_t at) {
        if (kindCode > static_cast<std::uint8_t>(BinaryType::PrimitiveArray))
            Fail("unknown member type kind " + std::to_string(kindCode), at);
        TypeInfo t;
        t.kind = static_cast<BinaryType>(kindCode);
        switch (t.kind) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray: {
                std::size_t p = pos_;
                t.primitive = Primitive(U8("primitive type"), p);
                break;
            }
            case BinaryType::SystemClass:
                t.className = LengthPrefixed("class name");
                break;
            case BinaryType::Class: {
                t.className = LengthPrefixed("class name");
                // Saved before the id is read, so that an error points at the id and not at the
                // byte after it.
                std::size_t p = pos_;
                t.library = LibraryName(I32("library id"), p);
                break;
            }
            default:
                break;
        }
        return t;
    }

    // Reads a class object whose type byte the caller has already consumed, hence pos_ - 1 for the
    // record's start. The layout is either taken from an earlier object or read in full here, and
    // then the values follow in member order. Returns the id so that Slot can fetch the object and
    // record the edge.
    std::int32_t ReadClass(Record type, int depth) {
        std::size_t at = pos_ - 1;
        std::int32_t id = I32("object id");
        std::shared_ptr<const ClassInfo> info;
        if (type == Record::ClassWithId) {
            std::int32_t metadataId = I32("metadata id");
            auto it = metadata_.find(metadataId);
            if (it == metadata_.end())
                Fail("object " + std::to_string(id) + " uses the members of " + std::to_string(metadataId) +
                         ", which is not a class read before it",
                     at);
            info = it->second;
        } else {
            auto fresh = std::make_shared<ClassInfo>();
            fresh->name = LengthPrefixed("class name");
            std::int32_t count = I32("member count");
            // Each member name needs at least its one-byte length prefix, so a count above the
            // bytes left can never be satisfied. Checking it here bounds the resize below.
            if (count < 0 || static_cast<std::size_t>(count) > Remaining())
                Fail("member count " + std::to_string(count) + " does not fit in the input");
            fresh->members.resize(static_cast<std::size_t>(count));
            for (auto& m : fresh->members) m.name = LengthPrefixed("member name");
            std::vector<std::uint8_t> kinds(fresh->members.size());
            Need(kinds.size(), "member types");
            // The kinds of all members are stored together, ahead of the details of any of them,
            // so they are collected first and TypeDetail runs in a second pass.
            for (auto& k : kinds) k = in_[pos_++];
            for (std::size_t i = 0; i < kinds.size(); ++i)
                fresh->members[i].type = TypeDetail(kinds[i], pos_);
            if (type == Record::ClassWithMembersAndTypes) {
                std::size_t p = pos_;
                fresh->library = LibraryName(I32("library id"), p);
            } else {
                fresh->library.clear();
            }
            info = std::move(fresh);
        }
        // Each member value takes at least one byte, since null runs are refused outside arrays.
        // This matters most for ClassWithId, where a few bytes can name a layout with many
        // members.
        if (info->members.size() > Remaining())
            Fail("object " + std::to_string(id) + " has more members than bytes left");
        auto object = std::make_shared<ClassObject>(info);
        Define(id, object, at);
        // Registered before the values are read, so that a member can itself be a ClassWithId
        // object of this class. Define has already refused a repeated id, so emplace always
        // inserts.
        if (type != Record::ClassWithId) metadata_.emplace(id, info);
        for (std::size_t i = 0; i < info->members.size(); ++i) {
            const TypeInfo& t = info->members[i].type;
            if (t.kind == BinaryType::Primitive)
                object->values[i] = PrimitiveValue(t.primitive);
            else
                Slot(id, object->values, i, depth, false);
        }
        return id;
    }

    // Reads either array record. ArraySingleObject has just an id and a length, while BinaryArray
    // adds shape, rank and element type, with the length between rank and type.
    std::int32_t ReadArray(Record type, int depth) {
        std::size_t at = pos_ - 1;
        std::int32_t id = I32("object id");
        auto array = std::make_shared<ArrayObject>();
        std::int32_t length = 0;
        if (type == Record::ArraySingleObject) {
            length = I32("array length");
            array->element = TypeInfo::Object();
        } else {
            std::uint8_t shape = U8("array shape");
            if (shape != static_cast<std::uint8_t>(detail::ArrayShape::Single))
                Fail("unsupported array shape " + std::to_string(shape) + " (only single-dimension arrays)",
                     at);
            std::int32_t rank = I32("array rank");
            if (rank != 1) Fail("a single-dimension array of rank " + std::to_string(rank), at);
            length = I32("array length");
            std::size_t p = pos_;
            array->element = TypeDetail(U8("element type"), p);
            if (array->element.kind == BinaryType::Primitive)
                Fail("arrays of primitives are not supported", at);
        }
        if (length < 0) Fail("negative array length " + std::to_string(length), at);
        // The budget is charged before any item is stored. Comparing with the bytes left would not
        // do, because one null run can stand for many items.
        if (static_cast<std::size_t>(length) > itemBudget_)
            Fail("array length " + std::to_string(length) + " is more than the input can hold", at);
        itemBudget_ -= static_cast<std::size_t>(length);
        Define(id, array, at);

        auto& items = array->items;
        const auto total = static_cast<std::size_t>(length);
        while (items.size() < total) {
            std::size_t index = items.size();
            std::size_t runAt = pos_;
            // Slot writes to slots[index], so the element must exist before the call. It also
            // supplies the first null of a run.
            items.emplace_back(nullptr);
            std::size_t run = Slot(id, items, index, depth, true);
            // With length 5 and one item read, index is 1 and a run of up to 4 fits. Slot never
            // returns 0, so the loop always advances.
            if (run > total - index)
                Fail("a run of " + std::to_string(run) + " nulls overruns array " + std::to_string(id),
                     runAt);
            items.resize(index + run);
        }
        return id;
    }

    std::pair<std::int32_t, std::string> StringBody() {
        std::int32_t id = I32("object id");
        return {id, LengthPrefixed("string")};
    }

    void ReadString() {
        std::size_t at = pos_ - 1;
        auto [id, s] = StringBody();
        Define(id, std::move(s), at);
    }

    // Reads one non-primitive member or array item into slots[index]. Returns how many items it
    // stands for: 1, or the length of a null run (arrays only).
    std::size_t Slot(std::int32_t owner, std::vector<Value>& slots, std::size_t index, int depth,
                     bool inArray) {
        // Goes round again only for library records, which may stand ahead of the record that
        // fills the slot.
        for (;;) {
            std::size_t at = pos_;
            auto type = static_cast<Record>(U8("record type"));
            switch (type) {
                case Record::BinaryLibrary:
                    ReadLibrary();
                    continue;
                case Record::ObjectNull:
                    slots[index] = nullptr;
                    return 1;
                case Record::ObjectNullMultiple256:
                case Record::ObjectNullMultiple: {
                    // A member takes exactly one record; only ReadArray uses the returned count to
                    // skip ahead.
                    if (!inArray) Unexpected(type, at, "as a member value");
                    std::int32_t n =
                        type == Record::ObjectNullMultiple ? I32("null count") : U8("null count");
                    if (n <= 0) Fail("a run of " + std::to_string(n) + " nulls", at);
                    return static_cast<std::size_t>(n);
                }
                case Record::MemberReference: {
                    std::int32_t target = I32("reference id");
                    if (target == owner) Fail("object " + std::to_string(owner) + " refers to itself", at);
                    // The target may come later in the stream, so the slot is filled by Link and
                    // must not be relied on before then.
                    references_.push_back({owner, &slots, index, target});
                    return 1;
                }
                case Record::BinaryObjectString: {
                    auto [id, s] = StringBody();
                    // The slot gets its copy before s is moved into objects_, where later
                    // references find the string by id.
                    slots[index] = s;
                    Define(id, std::move(s), at);
                    return 1;
                }
                case Record::MemberPrimitiveTyped: {
                    std::size_t p = pos_;
                    slots[index] = PrimitiveValue(Primitive(U8("primitive type"), p));
                    return 1;
                }
                case Record::ClassWithId:
                case Record::ClassWithMembersAndTypes:
                case Record::SystemClassWithMembersAndTypes:
                case Record::BinaryArray:
                case Record::ArraySingleObject: {
                    // Checked before recursing, so it also bounds the call stack of Slot,
                    // ReadClass and ReadArray.
                    if (depth >= kMaxDepth)
                        Fail("objects nested deeper than " + std::to_string(kMaxDepth), at);
                    bool isClass = type == Record::ClassWithId || type == Record::ClassWithMembersAndTypes ||
                                   type == Record::SystemClassWithMembersAndTypes;
                    std::int32_t id = isClass ? ReadClass(type, depth + 1) : ReadArray(type, depth + 1);
                    edges_[owner].push_back(id);
                    slots[index] = objects_.at(id);
                    return 1;
                }
                default:
                    Unexpected(type, at, inArray ? "as an array item" : "as a member value");
            }
        }
    }

    // Checks references and the shape of the graph reachable from the root, then connects it.
    Value Link(std::int32_t rootId) {
        auto root = objects_.find(rootId);
        if (root == objects_.end())
            Fail("the root object " + std::to_string(rootId) + " is not in the stream");
        for (const auto& r : references_) {
            auto target = objects_.find(r.target);
            if (target == objects_.end())
                Fail("object " + std::to_string(r.owner) + " refers to id " + std::to_string(r.target) +
                     ", which is not an object in the stream");
            // Every reference must have a target, even one in an object the root does not reach.
            // Only classes and arrays become edges, as a string cannot be part of a cycle.
            if (!std::holds_alternative<std::string>(target->second)) edges_[r.owner].push_back(r.target);
        }

        // Iterative depth-first walk: a back edge is a cycle; depth is the longest path below a node.
        enum class State : std::uint8_t { Active, Done };
        std::unordered_map<std::int32_t, State> state;
        std::unordered_map<std::int32_t, int> height;
        struct Frame {
            std::int32_t id;
            std::size_t next;
        };
        // The stack is explicit because references can chain objects far deeper than records may
        // nest, so the limit checked in Slot does not bound this walk.
        std::vector<Frame> stack{{rootId, 0}};
        state[rootId] = State::Active;
        static const std::vector<std::int32_t> kNone;
        while (!stack.empty()) {
            // push_back below may invalidate this reference. That is why next is advanced before
            // the push and the loop starts over after it.
            Frame& top = stack.back();
            auto e = edges_.find(top.id);
            const auto& children = e == edges_.end() ? kNone : e->second;
            if (top.next < children.size()) {
                std::int32_t child = children[top.next++];
                auto s = state.find(child);
                if (s == state.end()) {
                    state[child] = State::Active;
                    stack.push_back({child, 0});
                } else if (s->second == State::Active) {
                    Fail("reference cycle through object " + std::to_string(child));
                }
                continue;
            }
            // All children are Done by now, so their heights are final. For a chain A to B to C, C
            // gets 1, B gets 2 and A gets 3. A shared child is walked once and its height reused.
            int h = 1;
            for (auto c : children) h = std::max(h, height[c] + 1);
            if (h > kMaxDepth) Fail("objects nested deeper than " + std::to_string(kMaxDepth));
            height[top.id] = h;
            state[top.id] = State::Done;
            stack.pop_back();
        }

        for (const auto& r : references_) {
            // Skipped objects were never checked for cycles. Connecting them could make shared
            // pointers that keep each other alive after the Reader is gone.
            if (!state.count(r.owner)) continue;  // not reachable from the root
            const Value& target = objects_.at(r.target);
            if (auto* s = std::get_if<std::string>(&target)) {
                if (s->size() > copyBudget_)
                    Fail("strings are referenced more often than the input can hold");
                copyBudget_ -= s->size();
            }
            (*r.slots)[r.index] = target;
        }
        return root->second;
    }
};

}  // namespace

Value Read(std::span<const std::uint8_t> bytes) {
    return Reader(bytes).Run();
}

}  // namespace ls::nrbf

// Writes a graph the way the .NET binary formatter does, so that our files are byte-identical to its.
//
// The formatter's ordering rules reproduced here:
// - objects are written breadth-first from a queue; a member or item that is an object is written as
//   a reference to an id handed out when it is first met, and the object itself follows later;
// - ids come from one counter shared by objects, strings and library records. Every id look-up
//   advances the counter, even for an object that already has an id, unless it is the same object as
//   the look-up just before. That is why ids can skip numbers;
// - a library record is written just before the first record that needs it: the object's own library
//   first, then the libraries of its non-primitive members in member order;
// - the second and later objects of a class with the same members are ClassWithId records;
// - null items of an array are gathered into ObjectNull / ObjectNullMultiple256 / ObjectNullMultiple.
#include <cstring>
#include <deque>
#include <map>
#include <unordered_map>

#include "engine/serial/Nrbf.h"
#include "engine/serial/NrbfRecords.h"

namespace ls::nrbf {
namespace {

using detail::Record;

// Flattens a Value graph into one byte vector. Run gives the root an id and queues it, then
// WriteClass or WriteArray writes each queued object, and Reference queues the objects they meet
// for the first time. Ids, libraries and class layouts are remembered for the whole run, and
// FreshId and IdFor draw on the same counter, so moving a call that takes an id changes the bytes
// that follow. Library writes a record of its own, so it has to be called before the record that
// needs it is begun.
std::string_view ArrayLibrary(const ArrayObject& a) {
    return a.element.kind == BinaryType::Class ? std::string_view(a.element.library) : std::string_view();
}

class Writer {
public:
    std::vector<std::uint8_t> Run(const Value& root) {
        const void* rootPtr = Identity(root);
        // Strings, primitives, nulls and empty pointers have no identity, so they are refused as a
        // root before anything is written.
        if (!rootPtr) throw std::invalid_argument("the root of a graph must be a class object or an array");
        bool isNew = false;
        std::int32_t rootId = IdFor(rootPtr, isNew);
        out_.reserve(1024);
        queue_.push_back({root, rootId});

        Byte(Record::SerializedStreamHeader);
        Int32(rootId);
        Int32(detail::kHeaderId);
        Int32(detail::kMajorVersion);
        Int32(detail::kMinorVersion);

        while (!queue_.empty()) {
            // Moved out before the pop, so the value stays valid while writing it adds more
            // entries to the queue.
            auto [value, id] = std::move(queue_.front());
            queue_.pop_front();
            if (auto* c = std::get_if<ClassPtr>(&value))
                WriteClass(**c, id);
            else
                WriteArray(*std::get<ArrayPtr>(value), id);
        }
        Byte(Record::MessageEnd);
        // Hands over the buffer without copying it, which leaves the Writer spent; Write makes a
        // new one for each graph.
        return std::move(out_);
    }

private:
    struct Pending {
        Value value;
        std::int32_t id;
    };
    // The id of the object that last carried this class in full, and its layout. The raw pointer
    // is valid because the caller's root keeps the graph alive throughout Run.
    struct Metadata {
        std::int32_t id;
        const ClassInfo* info;
    };

    std::vector<std::uint8_t> out_;
    std::deque<Pending> queue_;
    std::int32_t counter_ = 1;
    // The object of the last look-up, or null after a fresh id, in which case the next look-up is
    // sure to advance the counter.
    const void* previous_ = nullptr;
    std::int32_t previousId_ = 0;
    std::unordered_map<const void*, std::int32_t> ids_;
    // The transparent comparator allows look-ups by string_view without building a string.
    std::map<std::string, std::int32_t, std::less<>> libraries_;
    std::map<std::pair<std::string, std::string>, Metadata> metadata_;  // by (class, library)

    static const void* Identity(const Value& v) {
        if (auto* c = std::get_if<ClassPtr>(&v)) return c->get();
        if (auto* a = std::get_if<ArrayPtr>(&v)) return a->get();
        return nullptr;
    }

    // Starting at 1, looking up A, B, A gives 1, 2, 1, but the third call uses up 3, so the next
    // new object gets 4. Asking for A twice in a row uses up nothing the second time.
    std::int32_t IdFor(const void* object, bool& isNew) {
        if (object == previous_) {
            isNew = false;
            return previousId_;
        }
        std::int32_t candidate = counter_++;
        auto [it, inserted] = ids_.try_emplace(object, candidate);
        isNew = inserted;
        previous_ = object;
        previousId_ = it->second;
        return it->second;
    }

    // Strings and library names have no identity of their own here: always a fresh id.
    std::int32_t FreshId() {
        // Forgetting the last object means that A, then a string, then A again costs a number for
        // the second A.
        previous_ = nullptr;
        return counter_++;
    }

    void Byte(std::uint8_t b) { out_.push_back(b); }
    void Byte(Record r) { out_.push_back(static_cast<std::uint8_t>(r)); }
    void Int32(std::int32_t v) {
        auto u = static_cast<std::uint32_t>(v);
        for (int i = 0; i < 4; ++i) out_.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
    }
    // Writes the length seven bits at a time, lowest first, with the high bit set while more
    // follow: 300 becomes AC 02. The loop body runs at least once, so an empty string still gets
    // its single zero byte. The size limit is the largest length that LengthPrefixed in the reader
    // accepts.
    void String(std::string_view s) {
        if (s.size() > 0x7fffffffu) throw std::invalid_argument("string too long for the format");
        auto n = static_cast<std::uint32_t>(s.size());
        do {
            std::uint8_t b = n & 0x7f;
            n >>= 7;
            if (n) b |= 0x80;
            out_.push_back(b);
        } while (n);
        out_.insert(out_.end(), s.begin(), s.end());
    }

    // Returns the id of a library, writing its record on first use. An empty name stands for no
    // library and gives 0 with nothing written.
    std::int32_t Library(std::string_view name) {
        if (name.empty()) return 0;
        if (auto it = libraries_.find(name); it != libraries_.end()) return it->second;
        std::int32_t id = FreshId();
        libraries_.emplace(std::string(name), id);
        Byte(Record::BinaryLibrary);
        Int32(id);
        String(name);
        return id;
    }

    // Used while a class or array record is already partly written. WriteClass and WriteArray have
    // registered any non-empty name by then, so the look-up succeeds and no library record lands
    // inside another record.
    std::int32_t KnownLibrary(std::string_view name) {
        auto it = libraries_.find(name);
        return it == libraries_.end() ? Library(name) : it->second;
    }

    // Tells whether a value can stand in a slot of the declared type. WriteClass and WriteArray
    // run it on every value before writing their record, so the later steps can dereference
    // pointers and take a bool without checking again.
    static bool Fits(const TypeInfo& type, const Value& v) {
        bool ok = false;
        switch (type.kind) {
            case BinaryType::Primitive:
                ok = (type.primitive == PrimitiveType::Int32 && std::holds_alternative<std::int32_t>(v)) ||
                     (type.primitive == PrimitiveType::Single && std::holds_alternative<float>(v)) ||
                     (type.primitive == PrimitiveType::Boolean && std::holds_alternative<bool>(v));
                break;
            case BinaryType::String:
                ok = std::holds_alternative<std::nullptr_t>(v) || std::holds_alternative<std::string>(v);
                break;
            case BinaryType::Object:
                ok = true;
                break;
            case BinaryType::SystemClass:
            case BinaryType::Class:
            case BinaryType::ObjectArray:
            case BinaryType::StringArray:
            case BinaryType::PrimitiveArray:
                ok = std::holds_alternative<std::nullptr_t>(v) || std::holds_alternative<ClassPtr>(v) ||
                     std::holds_alternative<ArrayPtr>(v);
                break;
        }
        if (ok && Identity(v) == nullptr &&
            (std::holds_alternative<ClassPtr>(v) || std::holds_alternative<ArrayPtr>(v)))
            ok = false;  // an empty pointer is not a null; the caller should say nullptr
        return ok;
    }

    // The library the formatter registers for a non-primitive member before the object's record.
    static std::string_view MemberLibrary(const MemberInfo& m, const Value& v) {
        // The library of the actual object wins over the declared one, which is used only when
        // there is no object to ask.
        if (auto* c = std::get_if<ClassPtr>(&v)) return (*c)->info->library;
        if (auto* a = std::get_if<ArrayPtr>(&v)) return ArrayLibrary(**a);
        if (m.type.kind == BinaryType::Class) return m.type.library;
        return {};
    }

    void WriteClass(const ClassObject& obj, std::int32_t id) {
        const ClassInfo& info = *obj.info;
        // Both checks come before the first byte of the record and before any id is taken for it.
        if (obj.values.size() != info.members.size())
            throw std::invalid_argument("object of class " + info.name + " has the wrong number of values");
        for (std::size_t i = 0; i < info.members.size(); ++i)
            if (!Fits(info.members[i].type, obj.values[i]))
                throw std::invalid_argument(info.name + "." + info.members[i].name +
                                            " does not fit its declared type");

        std::int32_t libraryId = Library(info.library);
        for (std::size_t i = 0; i < info.members.size(); ++i) {
            const MemberInfo& m = info.members[i];
            if (m.type.kind == BinaryType::Primitive || m.type.kind == BinaryType::String) continue;
            Library(MemberLibrary(m, obj.values[i]));
            // The declared library is registered after the actual one, because the class header
            // names it in the member's type detail. If the two are the same, this finds the
            // existing entry and writes nothing.
            if (m.type.kind == BinaryType::Class) Library(m.type.library);
        }

        auto key = std::make_pair(info.name, info.library);
        auto known = metadata_.find(key);
        // The same name and library do not prove the same layout, so the members are compared as
        // well; the pointer test merely saves that comparison when the layout is shared.
        if (known != metadata_.end() &&
            (known->second.info == &info || known->second.info->members == info.members)) {
            Byte(Record::ClassWithId);
            Int32(id);
            Int32(known->second.id);
        } else {
            WriteClassHeader(info, id, libraryId);
            // The newest layout replaces the old one. If objects of one class come with layouts
            // S1, S2, S1, all three get a full header, since the third is compared with S2.
            metadata_.insert_or_assign(key, Metadata{id, &info});
        }
        for (std::size_t i = 0; i < info.members.size(); ++i) {
            if (info.members[i].type.kind == BinaryType::Primitive)
                Primitive(obj.values[i]);
            else
                Reference(obj.values[i]);
        }
    }

    // The field order must match ReadClass: all names, then all kinds, then all details, and the
    // library id last. System classes have no library id.
    void WriteClassHeader(const ClassInfo& info, std::int32_t id, std::int32_t libraryId) {
        const bool system = info.library.empty();
        Byte(system ? Record::SystemClassWithMembersAndTypes : Record::ClassWithMembersAndTypes);
        Int32(id);
        String(info.name);
        Int32(static_cast<std::int32_t>(info.members.size()));
        for (const auto& m : info.members) String(m.name);
        for (const auto& m : info.members) Byte(static_cast<std::uint8_t>(m.type.kind));
        for (const auto& m : info.members) TypeDetail(m.type);
        if (!system) Int32(libraryId);
    }

    // Counterpart of the reader's TypeDetail. A kind that gains extra data must be handled in
    // both, or the reader loses its place.
    void TypeDetail(const TypeInfo& t) {
        switch (t.kind) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray:
                Byte(static_cast<std::uint8_t>(t.primitive));
                break;
            case BinaryType::SystemClass:
                String(t.className);
                break;
            case BinaryType::Class:
                String(t.className);
                Int32(KnownLibrary(t.library));
                break;
            default:
                break;
        }
    }

    // Writes the bare value with no type code. Members have their type in the class header, and
    // Reference writes the code itself for boxed values.
    void Primitive(const Value& v) {
        if (auto* i = std::get_if<std::int32_t>(&v)) {
            Int32(*i);
        } else if (auto* f = std::get_if<float>(&v)) {
            std::uint32_t bits;
            std::memcpy(&bits, f, sizeof bits);
            Int32(static_cast<std::int32_t>(bits));
        } else {
            Byte(std::get<bool>(v) ? 1 : 0);
        }
    }

    static PrimitiveType PrimitiveOf(const Value& v) {
        if (std::holds_alternative<std::int32_t>(v)) return PrimitiveType::Int32;
        if (std::holds_alternative<float>(v)) return PrimitiveType::Single;
        return PrimitiveType::Boolean;
    }

    // A non-primitive member or item: null, an inline string, a boxed primitive or a reference.
    void Reference(const Value& v) {
        if (std::holds_alternative<std::nullptr_t>(v)) {
            Byte(Record::ObjectNull);
        } else if (auto* s = std::get_if<std::string>(&v)) {
            Byte(Record::BinaryObjectString);
            Int32(FreshId());
            String(*s);
        } else if (const void* p = Identity(v)) {
            bool isNew = false;
            std::int32_t id = IdFor(p, isNew);
            // Only the first meeting queues an object, so each is written once and the queue runs
            // dry even if the graph has a cycle.
            if (isNew) queue_.push_back({v, id});
            Byte(Record::MemberReference);
            Int32(id);
        } else {
            Byte(Record::MemberPrimitiveTyped);
            Byte(static_cast<std::uint8_t>(PrimitiveOf(v)));
            Primitive(v);
        }
    }

    // Writes the pending nulls in the shortest form and resets the caller's count. A run of 0
    // writes nothing, 255 still fits the one-byte count, and 256 needs the four-byte form.
    void Nulls(std::int32_t& run) {
        if (run == 1) {
            Byte(Record::ObjectNull);
        } else if (run > 1 && run < 256) {
            Byte(Record::ObjectNullMultiple256);
            Byte(static_cast<std::uint8_t>(run));
        } else if (run >= 256) {
            Byte(Record::ObjectNullMultiple);
            Int32(run);
        }
        run = 0;
    }

    void WriteArray(const ArrayObject& a, std::int32_t id) {
        const TypeInfo& e = a.element;
        if (e.kind != BinaryType::Class && e.kind != BinaryType::SystemClass && e.kind != BinaryType::Object)
            throw std::invalid_argument("only arrays of class references or objects can be written");
        // Keeps the length, and with it the null count, within a signed 32-bit integer.
        if (a.items.size() > 0x7fffffffu) throw std::invalid_argument("array too long for the format");
        for (const auto& item : a.items)
            if (!Fits(e, item)) throw std::invalid_argument("an array item does not fit the element type");

        Library(ArrayLibrary(a));
        // Arrays of Object use the short record, which needs no element type; the others state
        // shape, rank 1, length and type in the order ReadArray expects.
        if (e.kind == BinaryType::Object) {
            Byte(Record::ArraySingleObject);
            Int32(id);
            Int32(static_cast<std::int32_t>(a.items.size()));
        } else {
            Byte(Record::BinaryArray);
            Int32(id);
            Byte(static_cast<std::uint8_t>(detail::ArrayShape::Single));
            Int32(1);
            Int32(static_cast<std::int32_t>(a.items.size()));
            Byte(static_cast<std::uint8_t>(e.kind));
            TypeDetail(e);
        }
        std::int32_t nullRun = 0;
        for (const auto& item : a.items) {
            if (std::holds_alternative<std::nullptr_t>(item)) {
                ++nullRun;
                continue;
            }
            // Pending nulls go out before the item to keep positions right: null, null, X, null
            // becomes a run of 2, X, then a single null.
            Nulls(nullRun);
            Reference(item);
        }
        // Nulls at the end have no later item to flush them; without this call the array would
        // hold fewer items than its stated length.
        Nulls(nullRun);
    }
};

}  // namespace

std::vector<std::uint8_t> Write(const Value& root) {
    return Writer{}.Run(root);
}

}  // namespace ls::nrbf

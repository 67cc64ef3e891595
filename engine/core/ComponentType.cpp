/*
 * Holds the table from class name to type record, and searches a record's fields and operations by
 * name. A type can be found here only after Register has run for it.
 */
#include "engine/core/ComponentType.h"

#include <cxxabi.h>

#include <cstdlib>
#include <map>

namespace ls {

namespace {
// The transparent comparator lets a string_view be looked up without building a string. The table
// does not own the records.
std::map<std::string, ComponentType*, std::less<>>& Registry() {
    static std::map<std::string, ComponentType*, std::less<>> r;
    return r;
}
}  // namespace

const FieldBase* ComponentType::FindField(std::string_view n) const {
    for (const auto& f : fields)
        if (f->name() == n) return f.get();
    return nullptr;
}

const MethodEntry* ComponentType::FindMethod(std::string_view n) const {
    for (const auto& m : methods)
        if (m.name == n) return &m;
    return nullptr;
}

const ComponentType* ComponentType::Find(std::string_view name) {
    auto it = Registry().find(name);
    return it == Registry().end() ? nullptr : it->second;
}

// The map sorts its keys, so the result is in name order, whatever the order of registration.
std::vector<const ComponentType*> ComponentType::All() {
    std::vector<const ComponentType*> out;
    for (auto& [n, t] : Registry()) out.push_back(t);
    return out;
}

// Registering a second record under the same name replaces the first.
void ComponentType::Register(ComponentType& t) {
    t.registered = true;
    Registry()[t.name] = &t;
}

namespace detail {
// Keeps what follows the last "::", so "ls::Behaviour" becomes "Behaviour". The demangler
// allocates with malloc, hence the free.
std::string DemangledName(const std::type_info& ti) {
    int status = 0;
    char* d = abi::__cxa_demangle(ti.name(), nullptr, nullptr, &status);
    std::string s = (status == 0 && d) ? d : ti.name();
    std::free(d);
    if (auto p = s.rfind("::"); p != std::string::npos) s = s.substr(p + 2);
    return s;
}
}  // namespace detail

}  // namespace ls

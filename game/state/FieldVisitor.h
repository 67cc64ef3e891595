#pragma once

namespace ls {

// Walks a record's Describe list with its values: visit(name, field) for each field, in declaration order.
// Self is the record or a const one.
template <class Self, class Visit>
struct FieldVisitor {
    Self& self;
    Visit& visit;
    template <class O, class T>
    FieldVisitor& Field(const char* name, T O::*member) {
        visit(name, self.*member);
        return *this;
    }
};

}  // namespace ls

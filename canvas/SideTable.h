#pragma once
// Values kept beside the shapes under the address of a field of theirs, for what few shapes hold: the field
// itself stays small. One table per kind of field, made on first use and never destroyed, as shapes may end
// in destructors that run at exit.
#include <mutex>
#include <unordered_map>

template <class Field, class Value>
struct TSideTable {
    std::mutex Lock;
    std::unordered_map<const Field*, Value> Values;

    static TSideTable& Instance()
    {
        static auto* table = new TSideTable;
        return *table;
    }
};

#pragma once

#include <cstring>
#include <map>
#include <set>
#include <utility>

#include "Runtime/Core/Containers/StlAllocator.h"
#include "Runtime/Core/Memory/MemLabel.h"

// Old field names still accepted for a field, keyed by (type name of the enclosing node, new field name).
class AllowNameConversionTable
{
public:
    struct StringLess
    {
        bool operator()(const char* a, const char* b) const { return std::strcmp(a, b) < 0; }
    };
    struct KeyLess
    {
        bool operator()(const std::pair<const char*, const char*>& a,
                        const std::pair<const char*, const char*>& b) const
        {
            const int type = std::strcmp(a.first, b.first);
            return type != 0 ? type < 0 : std::strcmp(a.second, b.second) < 0;
        }
    };
    using OldNames = std::set<const char*, StringLess, stl_allocator<const char*, kMemSerialization>>;

    // Without owned strings every name must outlive the table.
    explicit AllowNameConversionTable(bool ownsStrings = false) noexcept : m_OwnsStrings(ownsStrings) {}
    ~AllowNameConversionTable();
    AllowNameConversionTable(const AllowNameConversionTable&) = delete;
    AllowNameConversionTable& operator=(const AllowNameConversionTable&) = delete;

    void Add(const char* typeName, const char* oldName, const char* newName);
    // Null when no old name is registered for the field.
    const OldNames* Find(const char* typeName, const char* newName) const;

private:
    using Key = std::pair<const char*, const char*>;
    using Value = std::pair<const Key, OldNames>;

    const char* Keep(const char* text);

    std::map<Key, OldNames, KeyLess, stl_allocator<Value, kMemSerialization>> m_Table;
    bool m_OwnsStrings;
};

// The process-wide table, from start-up to shutdown.
AllowNameConversionTable* GetAllowNameConversionTable();
// Lets data stored under oldName be read into the field newName of typeName.
void RegisterAllowNameConversion(const char* typeName, const char* oldName, const char* newName);

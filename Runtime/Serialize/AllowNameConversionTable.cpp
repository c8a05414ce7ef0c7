#include "Runtime/Serialize/AllowNameConversionTable.h"

#include "Runtime/Core/Assert.h"
#include "Runtime/Core/Init/RuntimeStatic.h"
#include "Runtime/Core/Memory/MemoryManager.h"

namespace
{
RuntimeStatic<AllowNameConversionTable> s_AllowNameConversion("Serialize", "AllowNameConversion",
                                                              kRuntimeStaticCreateAtInit, 0, kMemSerialization);

void FreeString(const char* text)
{
    VANTO_FREE(kMemSerialization, const_cast<char*>(text));
}
} // namespace

AllowNameConversionTable::~AllowNameConversionTable()
{
    if (!m_OwnsStrings)
        return;
    for (auto& [key, names] : m_Table)
    {
        FreeString(key.first);
        FreeString(key.second);
        for (const char* name : names)
            FreeString(name);
    }
}

// An owning table may be filled from short-lived text, so it keeps copies of keys as well as old names.
const char* AllowNameConversionTable::Keep(const char* text)
{
    if (!m_OwnsStrings)
        return text;
    const size_t length = std::strlen(text) + 1;
    char* copy = static_cast<char*>(VANTO_MALLOC(kMemSerialization, length));
    std::memcpy(copy, text, length);
    return copy;
}

void AllowNameConversionTable::Add(const char* typeName, const char* oldName, const char* newName)
{
    auto found = m_Table.find(Key(typeName, newName));
    if (found == m_Table.end())
        found = m_Table.emplace(Key(Keep(typeName), Keep(newName)), OldNames()).first;
    const char* kept = Keep(oldName);
    if (!found->second.insert(kept).second && m_OwnsStrings)
        FreeString(kept);
}

const AllowNameConversionTable::OldNames* AllowNameConversionTable::Find(const char* typeName,
                                                                         const char* newName) const
{
    const auto found = m_Table.find(Key(typeName, newName));
    return found == m_Table.end() ? nullptr : &found->second;
}

AllowNameConversionTable* GetAllowNameConversionTable()
{
    return s_AllowNameConversion.Get();
}

void RegisterAllowNameConversion(const char* typeName, const char* oldName, const char* newName)
{
    AllowNameConversionTable* table = GetAllowNameConversionTable();
    VANTO_ASSERT(table != nullptr);
    table->Add(typeName, oldName, newName);
}

/*
 * Maps tag texts to dense integers through an ordering that ignores ASCII letter case. A request
 * first searches under the shared lock; a miss prepares an owned copy and searches again under the
 * exclusive lock, where a new text takes the current entry count as its number. Entries are never
 * removed singly, so the numbers stay gapless until Cleanup drops them all. The free functions at
 * the end forward to one process-wide table.
 */
#include "Runtime/Shaders/ShaderTags.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Strings/Format.h"

namespace
{
// The position is the identifier, so the order must match BuiltinShaderTag: registered into an
// empty table, "QUEUE", the eighth text, gets 7.
const char* const kBuiltinShaderTagTexts[kBuiltinShaderTagCount] = {
    "LIGHTMODE", "SHADOWCASTER",   "SHADOWCOLLECTOR",      "Vertex",          "VertexLM",      "VertexLMRGBM", "true",
    "QUEUE",     "REQUIREOPTIONS", "FORCENOSHADOWCASTING", "IGNOREPROJECTOR", "SHADOWSUPPORT", "PASSFLAGS",
};

unsigned char ShaderTagLowerCase(char c)
{
    // Working on the unsigned byte keeps values above 127 positive in the comparison; they pass
    // through unfolded.
    const unsigned char byte = static_cast<unsigned char>(c);
    return byte >= 'A' && byte <= 'Z' ? static_cast<unsigned char>(byte + ('a' - 'A')) : byte;
}
} // namespace

bool ShaderTagTable::TextLessIgnoringCase::operator()(std::string_view a, std::string_view b) const
{
    const size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i)
    {
        const unsigned char x = ShaderTagLowerCase(a[i]);
        const unsigned char y = ShaderTagLowerCase(b[i]);
        if (x != y)
            return x < y;
    }
    // A prefix sorts first, "Vertex" before "VertexLM"; with equal lengths neither is less, which
    // the map treats as the same key.
    return a.size() < b.size();
}

int32_t ShaderTagTable::GetID(std::string_view text)
{
    if (const int32_t found = Find(text); found != -1)
        return found;
    char* copy = static_cast<char*>(VANTO_MALLOC(kMemShader, text.size() + 1));
    std::memcpy(copy, text.data(), text.size());
    copy[text.size()] = '\0';
    {
        ReadWriteSpinLock::AutoExclusive lock(m_Lock);
        // Another thread may have added the text since Find released its lock. A text already held
        // is answered even when the table is full.
        const auto found = m_Texts.find(text);
        if (found != m_Texts.end() || m_Texts.size() < size_t(kMaxShaderTags))
        {
            // The size is read before the insertion, so the first text after the 13 built-in ones
            // gets 13.
            const auto [entry, inserted] =
                m_Texts.emplace(std::string_view(copy, text.size()), static_cast<int32_t>(m_Texts.size()));
            if (!inserted)
                VANTO_FREE(kMemShader, copy);
            return entry->second;
        }
    }
    VANTO_FREE(kMemShader, copy);
    // Reported outside the lock, once: a log observer may ask for a tag.
    if (!m_ReportedFull.exchange(true))
        ErrorString(Format("Maximum number (%i) of shader tags exceeded, tag %s will be ignored.", kMaxShaderTags,
                           EngineString(text).c_str())
                        .c_str());
    return -1;
}

int32_t ShaderTagTable::Find(std::string_view text) const
{
    ReadWriteSpinLock::AutoShared lock(m_Lock);
    const auto found = m_Texts.find(text);
    return found != m_Texts.end() ? found->second : -1;
}

EngineString ShaderTagTable::GetName(int32_t id) const
{
    ReadWriteSpinLock::AutoShared lock(m_Lock);
    // The map is ordered by text, so finding a number takes a walk over the entries.
    for (const auto& [text, registered] : m_Texts)
    {
        if (registered == id)
            return EngineString(text);
    }
    return EngineString("<unknown tag>");
}

int32_t ShaderTagTable::GetCount() const
{
    ReadWriteSpinLock::AutoShared lock(m_Lock);
    return static_cast<int32_t>(m_Texts.size());
}

void ShaderTagTable::RegisterBuiltinTags()
{
    for (const char* text : kBuiltinShaderTagTexts)
        GetID(text);
}

void ShaderTagTable::Cleanup()
{
    ReadWriteSpinLock::AutoExclusive lock(m_Lock);
    // The keys dangle from here until clear(), which destroys the nodes without comparing them.
    for (const auto& [text, id] : m_Texts)
        VANTO_FREE(kMemShader, const_cast<char*>(text.data()));
    m_Texts.clear();
    m_ReportedFull.store(false);
}

ShaderTagTable& GetShaderTagTable()
{
    // Never destroyed, as the keyword registry.
    alignas(ShaderTagTable) static unsigned char s_Storage[sizeof(ShaderTagTable)];
    static ShaderTagTable* const s_Table = new (s_Storage) ShaderTagTable();
    return *s_Table;
}

int32_t GetShaderTagID(std::string_view text)
{
    return GetShaderTagTable().GetID(text);
}

EngineString GetShaderTagName(int32_t id)
{
    return GetShaderTagTable().GetName(id);
}

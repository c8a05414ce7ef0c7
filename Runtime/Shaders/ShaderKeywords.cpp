/*
 * Maps shader keyword names to small indices and keeps sets of them as bits in 64-bit words. Text
 * is split at blanks and each name becomes an index through the map, either registering new names
 * or only finding known ones; the way back collects the names of the set bits and sorts them, so
 * equal sets give equal text. Indices are handed out in registration order and stay fixed until
 * Cleanup. The map is guarded by a read-write spin lock, and overflow reports by a separate mutex.
 */
#include "Runtime/Shaders/ShaderKeywords.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdio>
#include <cstring>
#include <new>
#include <set>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryManager.h"

namespace
{
// The order matters: a new name gets the current number of names as its index, so on an empty map
// SPOT becomes 0 and DIRECTIONAL 1. Moving an entry shifts the indices after it.
const char* const kBuiltinShaderKeywordNames[kBuiltinShaderKeywordCount] = {
    "SPOT",
    "DIRECTIONAL",
    "DIRECTIONAL_COOKIE",
    "POINT",
    "POINT_COOKIE",
    "SHADOWS_DEPTH",
    "SHADOWS_SCREEN",
    "SHADOWS_CUBE",
    "SHADOWS_SOFT",
    "SHADOWS_SPLIT_SPHERES",
    "SHADOWS_SINGLE_CASCADE",
    "LIGHTMAP_ON",
    "DIRLIGHTMAP_COMBINED",
    "DIRLIGHTMAP_SEPARATE",
    "DYNAMICLIGHTMAP_ON",
    "FOG_LINEAR",
    "FOG_EXP",
    "FOG_EXP2",
    "_EMISSION",
    "VERTEXLIGHT_ON",
    "SOFTPARTICLES_ON",
    "VANTO_HDR_ON",
    "LOD_FADE_PERCENTAGE",
    "LOD_FADE_CROSSFADE",
    "INSTANCING_ON",
    "VANTO_SINGLE_PASS_STEREO",
    "ETC1_EXTERNAL_ALPHA",
    "STEREO_INSTANCING_ON",
};

bool IsShaderKeywordIndex(int index)
{
    return index >= 0 && index < kMaxShaderKeywords;
}

// Compares bytes over the common length, and on a tie the shorter name comes first: "FOG_EXP"
// sorts before "FOG_EXP2".
bool ShaderKeywordNameLess(std::string_view a, std::string_view b)
{
    const size_t common = std::min(a.size(), b.size());
    const int order = std::memcmp(a.data(), b.data(), common);
    return order != 0 ? order < 0 : a.size() < b.size();
}
} // namespace

// Index 70 lands in word 1 (70 / 64) at bit 6 (70 % 64). An index out of range is ignored, so the
// result of a failed lookup can be passed in unchecked.
void ShaderKeywordSet::Enable(int index)
{
    if (IsShaderKeywordIndex(index))
        words[index / 64] |= uint64_t(1) << (index % 64);
}

void ShaderKeywordSet::Disable(int index)
{
    if (IsShaderKeywordIndex(index))
        words[index / 64] &= ~(uint64_t(1) << (index % 64));
}

bool ShaderKeywordSet::IsEnabled(int index) const
{
    return IsShaderKeywordIndex(index) && (words[index / 64] >> (index % 64) & 1) != 0;
}

bool ShaderKeywordSet::IsEmpty() const
{
    return Count() == 0;
}

int ShaderKeywordSet::Count() const
{
    int count = 0;
    for (const uint64_t word : words)
        count += std::popcount(word);
    return count;
}

ShaderKeywordSet& ShaderKeywordSet::operator|=(const ShaderKeywordSet& other)
{
    for (size_t i = 0; i < std::size(words); ++i)
        words[i] |= other.words[i];
    return *this;
}

namespace
{
// The set of the blank-separated names of the text, each turned into its index by `indexOf`. The pieces are
// views into the text: the registry copies what it keeps, so parsing allocates nothing.
template <class IndexOf> ShaderKeywordSet ParseKeywordNames(std::string_view text, IndexOf indexOf)
{
    ShaderKeywordSet set;
    size_t start = 0;
    // Runs of blanks yield empty pieces, which are skipped. For "A  B" the pieces start at 0, 2
    // and 3, the one at 2 is empty, and start then becomes 5, past the size of 4, which ends the
    // loop.
    while (start <= text.size())
    {
        size_t end = text.find(' ', start);
        if (end == std::string_view::npos)
            end = text.size();
        if (end > start)
            set.Enable(indexOf(text.substr(start, end - start)));
        start = end + 1;
    }
    return set;
}
} // namespace

ShaderKeywordSet ShaderKeywordSet::FromString(std::string_view text)
{
    return FromString(text, GetShaderKeywordMap());
}

ShaderKeywordSet ShaderKeywordSet::FromString(std::string_view text, ShaderKeywordMap& map)
{
    return ParseKeywordNames(text, [&map](std::string_view name) { return map.Create(name); });
}

ShaderKeywordSet ShaderKeywordSet::FromRegisteredNames(std::string_view text)
{
    return FromRegisteredNames(text, GetShaderKeywordMap());
}

// Unknown names are dropped and the map stays unchanged, hence the const map.
ShaderKeywordSet ShaderKeywordSet::FromRegisteredNames(std::string_view text, const ShaderKeywordMap& map)
{
    return ParseKeywordNames(text, [&map](std::string_view name) { return map.Find(name); });
}

ShaderKeywordSet ShaderKeywordSet::FromSavedString(std::string_view text, int maxNewNames, int& newNames)
{
    const ShaderKeywordMap& map = GetShaderKeywordMap();
    // A counting pass: every name answers none, so nothing is set or registered. A name named again is one name.
    std::set<std::string_view> unknown;
    ParseKeywordNames(text,
                      [&](std::string_view name)
                      {
                          if (map.Find(name) == kNoShaderKeyword)
                              unknown.insert(name);
                          return kNoShaderKeyword;
                      });
    newNames = static_cast<int>(std::min<size_t>(unknown.size(), INT_MAX));
    // All or nothing: with a limit of 2, "A B C" with three unknown names registers none of them
    // and keeps only known names, while "A A B" counts two and registers both.
    return newNames <= maxNewNames ? FromString(text) : FromRegisteredNames(text);
}

std::vector<EngineString> ShaderKeywordSet::GetNames(const ShaderKeywordSet& set)
{
    return GetNames(set, GetShaderKeywordMap());
}

std::vector<EngineString> ShaderKeywordSet::GetNames(const ShaderKeywordSet& set, const ShaderKeywordMap& map)
{
    std::vector<EngineString> names;
    names.reserve(static_cast<size_t>(set.Count()));
    for (int index = 0; index < kMaxShaderKeywords; ++index)
    {
        // A set bit without a registered name adds an empty text. It sorts to the front and
        // becomes an extra blank when joined, which parsing skips again.
        if (set.IsEnabled(index))
            names.push_back(map.GetKeywordName(index));
    }
    std::sort(names.begin(), names.end(),
              [](const EngineString& a, const EngineString& b) { return ShaderKeywordNameLess(a, b); });
    return names;
}

EngineString ShaderKeywordSet::ToString(const ShaderKeywordSet& set)
{
    return JoinKeywordNames(GetNames(set));
}

EngineString ShaderKeywordSet::ToString(const ShaderKeywordSet& set, const ShaderKeywordMap& map)
{
    return JoinKeywordNames(GetNames(set, map));
}

EngineString JoinKeywordNames(const std::vector<EngineString>& names)
{
    EngineString text;
    for (size_t i = 0; i < names.size(); ++i)
    {
        if (i != 0)
            text += ' ';
        text += names[i];
    }
    return text;
}

EngineString SortAndJoinKeywordNames(std::vector<EngineString> names)
{
    std::sort(names.begin(), names.end(),
              [](const EngineString& a, const EngineString& b) { return ShaderKeywordNameLess(a, b); });
    return JoinKeywordNames(names);
}

bool ShaderKeywordMap::NameLess::operator()(std::string_view a, std::string_view b) const
{
    return ShaderKeywordNameLess(a, b);
}

int ShaderKeywordMap::Find(std::string_view name) const
{
    ReadWriteSpinLock::AutoShared lock(m_Lock);
    const auto found = m_Names.find(name);
    return found != m_Names.end() ? found->second : kNoShaderKeyword;
}

int ShaderKeywordMap::Create(std::string_view name)
{
    // The empty text is what an unheld index is named; as a name it would be indistinguishable from none.
    if (name.empty())
        return kNoShaderKeyword;
    // The common case of a known name needs only the shared lock. The count check after it avoids
    // allocating a copy when the map is already full.
    if (const int found = Find(name); found != kNoShaderKeyword)
        return found;
    if (GetKeywordCount() >= kMaxShaderKeywords)
        return ReportOverflow(name);

    // The map's keys are views, so the characters need an owner: this copy lives until Cleanup
    // frees it. It is allocated before the exclusive lock is taken to keep that lock short.
    char* copy = static_cast<char*>(VANTO_MALLOC(kMemShader, name.size() + 1));
    std::memcpy(copy, name.data(), name.size());
    copy[name.size()] = '\0';
    {
        ReadWriteSpinLock::AutoExclusive lock(m_Lock);
        // Looked up again because another thread may have registered the name or taken the last
        // index since the checks above. In that case the copy is not needed and is freed.
        const auto found = m_Names.find(name);
        if (found == m_Names.end() && m_Names.size() < kMaxShaderKeywords)
        {
            const int index = static_cast<int>(m_Names.size());
            m_Names.emplace(std::string_view(copy, name.size()), index);
            return index;
        }
        VANTO_FREE(kMemShader, copy);
        if (found != m_Names.end())
            return found->second;
    }
    return ReportOverflow(name);
}

// Reported outside the registry's lock, so a log observer that asks for a keyword cannot deadlock on it.
int ShaderKeywordMap::ReportOverflow(std::string_view name)
{
    {
        std::lock_guard<std::mutex> guard(m_ReportedOverflowMutex);
        // Each name is reported once, and the set of reported names is itself capped, so endless
        // new names can neither flood the log nor grow memory without limit.
        if (m_ReportedOverflow.size() >= size_t(kMaxShaderKeywords) || !m_ReportedOverflow.emplace(name).second)
            return kNoShaderKeyword;
    }
    char head[64];
    std::snprintf(head, sizeof(head), "Maximum number (%i) of shader keywords exceeded, keyword ", kMaxShaderKeywords);
    EngineString message = head;
    message += name;
    message += " will be ignored.\nYou will have to delete some shaders or make them use less keywords.\n"
               "Keywords used in project now:";
    {
        ReadWriteSpinLock::AutoShared lock(m_Lock);
        for (const auto& [registered, index] : m_Names)
        {
            message += ' ';
            message += registered;
        }
    }
    ReportLogMessage(message.c_str(), 0, "", 0, kLogModeError, 0, 0, 0);
    return kNoShaderKeyword;
}

EngineString ShaderKeywordMap::GetKeywordName(int index) const
{
    ReadWriteSpinLock::AutoShared lock(m_Lock);
    // The map is ordered by name, so finding an index means walking through it. The name is
    // returned as a copy, which stays valid after Cleanup.
    for (const auto& [name, registered] : m_Names)
    {
        if (registered == index)
            return EngineString(name);
    }
    return EngineString();
}

int ShaderKeywordMap::GetKeywordCount() const
{
    ReadWriteSpinLock::AutoShared lock(m_Lock);
    return static_cast<int>(m_Names.size());
}

void ShaderKeywordMap::RegisterBuiltinKeywords()
{
    for (const char* name : kBuiltinShaderKeywordNames)
        Create(name);
}

void ShaderKeywordMap::Cleanup()
{
    ReadWriteSpinLock::AutoExclusive lock(m_Lock);
    // The keys point into the memory being freed, so they must not be compared between this loop
    // and the clear. Afterwards indices start at 0 again, and sets made earlier no longer match
    // the names.
    for (const auto& [name, index] : m_Names)
        VANTO_FREE(kMemShader, const_cast<char*>(name.data()));
    m_Names.clear();
    std::lock_guard<std::mutex> guard(m_ReportedOverflowMutex);
    m_ReportedOverflow.clear();
}

ShaderKeywordMap& GetShaderKeywordMap()
{
    // Never destroyed: the module's cleanup frees the names, and static destruction must not run after
    // the heap it allocated from is gone.
    alignas(ShaderKeywordMap) static unsigned char s_Storage[sizeof(ShaderKeywordMap)];
    static ShaderKeywordMap* const s_Map = new (s_Storage) ShaderKeywordMap();
    return *s_Map;
}

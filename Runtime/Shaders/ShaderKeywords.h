#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string_view>
#include <vector>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Containers/StlAllocator.h"
#include "Runtime/Core/Memory/MemLabel.h"
#include "Runtime/Core/Threads/ReadWriteSpinLock.h"

constexpr int kMaxShaderKeywords = 256;
constexpr int kBuiltinShaderKeywordCount = 28;
// What the registry answers for a name it cannot hold: a set ignores it, so a keyword past the
// maximum switches no variant instead of standing in for whichever keyword holds the last bit.
constexpr int kNoShaderKeyword = -1;

// The built-in keywords hold these indices in every run; code sets them by index.
enum BuiltinShaderKeyword : int
{
    kShaderKeywordShadowsDepth = 5,
    kShaderKeywordShadowsScreen = 6,
    kShaderKeywordShadowsCube = 7,
    kShaderKeywordShadowsSoft = 8,
    kShaderKeywordShadowsSplitSpheres = 9,
    kShaderKeywordShadowsSingleCascade = 10,
    kShaderKeywordLightmapOn = 11,
    kShaderKeywordDirLightmapCombined = 12,
    kShaderKeywordDirLightmapSeparate = 13,
    kShaderKeywordDynamicLightmapOn = 14,
    kShaderKeywordFogLinear = 15,
    kShaderKeywordFogExp = 16,
    kShaderKeywordFogExp2 = 17,
    kShaderKeywordSoftParticlesOn = 20,
    kShaderKeywordStereoInstancingOn = 27,
};

class ShaderKeywordMap;

// A set of keyword indices, one bit per index of the registry.
struct ShaderKeywordSet
{
    uint64_t words[kMaxShaderKeywords / 64] = {};

    // Indices outside 0..255 (kNoShaderKeyword) are ignored.
    void Enable(int index);
    void Disable(int index);
    bool IsEnabled(int index) const;
    bool IsEmpty() const;
    int Count() const;
    void Reset() { *this = ShaderKeywordSet(); }

    ShaderKeywordSet& operator|=(const ShaderKeywordSet& other);
    friend bool operator==(const ShaderKeywordSet&, const ShaderKeywordSet&) = default;

    // Names separated by blanks; every non-empty piece is registered and set.
    static ShaderKeywordSet FromString(std::string_view text);
    static ShaderKeywordSet FromString(std::string_view text, ShaderKeywordMap& map);
    // The same, but only names the registry already holds are set: stored text never adds names to it.
    static ShaderKeywordSet FromRegisteredNames(std::string_view text);
    static ShaderKeywordSet FromRegisteredNames(std::string_view text, const ShaderKeywordMap& map);
    // As FromString, for text read from saved data, which may be damaged into any number of names: the names the
    // registry does not hold yet are counted (each once) into `newNames` and registered only when there are at most
    // `maxNewNames` of them; otherwise none is, and only the known names are set.
    static ShaderKeywordSet FromSavedString(std::string_view text, int maxNewNames, int& newNames);
    // The names of the set bits, sorted byte-wise.
    static std::vector<EngineString> GetNames(const ShaderKeywordSet& set);
    static std::vector<EngineString> GetNames(const ShaderKeywordSet& set, const ShaderKeywordMap& map);
    static EngineString ToString(const ShaderKeywordSet& set);
    static EngineString ToString(const ShaderKeywordSet& set, const ShaderKeywordMap& map);
};

// Names joined by single blanks, in the given order.
EngineString JoinKeywordNames(const std::vector<EngineString>& names);
EngineString SortAndJoinKeywordNames(std::vector<EngineString> names);

// Gives every keyword name a lifelong index 0..255 in registration order. Any thread: lookups share
// the lock, only a new name takes it alone. The engine has one (GetShaderKeywordMap); tests make their
// own for a fresh numbering.
class ShaderKeywordMap
{
public:
    ShaderKeywordMap() = default;
    ShaderKeywordMap(const ShaderKeywordMap&) = delete;
    ShaderKeywordMap& operator=(const ShaderKeywordMap&) = delete;
    ~ShaderKeywordMap() { Cleanup(); }

    // The index of the name, registering it when new; kNoShaderKeyword for the empty name and, once 256
    // names are held, for a new one (reported once for each name refused).
    int Create(std::string_view name);
    // The index of a registered name; kNoShaderKeyword for any other. Registers nothing.
    int Find(std::string_view name) const;
    // The name holding the index, or the empty text.
    EngineString GetKeywordName(int index) const;
    int GetKeywordCount() const;

    // Registers the 28 built-in names in their fixed order.
    void RegisterBuiltinKeywords();
    // Frees every name; the map may be filled again afterwards.
    void Cleanup();

private:
    struct NameLess
    {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const;
    };
    using NameMap =
        std::map<std::string_view, int, NameLess, stl_allocator<std::pair<const std::string_view, int>, kMemShader>>;

    // Reports a name refused past the maximum (once per name); answers kNoShaderKeyword. Called without the lock.
    int ReportOverflow(std::string_view name);

    // Keys view copies the map owns (shader label).
    NameMap m_Names;
    mutable ReadWriteSpinLock m_Lock;
    // Names already reported past the maximum, so each message is logged once from any thread; at most
    // kMaxShaderKeywords of them, so a stream of new names cannot grow it.
    std::set<EngineString> m_ReportedOverflow;
    std::mutex m_ReportedOverflowMutex;
};

ShaderKeywordMap& GetShaderKeywordMap();

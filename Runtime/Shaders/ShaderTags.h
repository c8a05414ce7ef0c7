#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <string_view>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Containers/StlAllocator.h"
#include "Runtime/Core/Memory/MemLabel.h"
#include "Runtime/Core/Threads/ReadWriteSpinLock.h"

// Tag identifiers that code compares against; the table registers them first, in this order.
enum BuiltinShaderTag : int32_t
{
    kShaderTagLightMode = 0,
    kShaderTagShadowCaster = 1,
    kShaderTagShadowCollector = 2,
    kShaderTagVertex = 3,
    kShaderTagVertexLM = 4,
    kShaderTagVertexLMRGBM = 5,
    kShaderTagTrue = 6,
    kShaderTagQueue = 7,
    kShaderTagRequireOptions = 8,
    kShaderTagForceNoShadowCasting = 9,
    kShaderTagIgnoreProjector = 10,
    kShaderTagShadowSupport = 11,
    kShaderTagPassFlags = 12,
    kBuiltinShaderTagCount = 13,
};

// The most texts the tag table holds: a project names a few hundred; damaged data could name any number, and the
// table never forgets one.
constexpr int32_t kMaxShaderTags = 65536;

// Turns tag names and values into dense identifiers, ignoring letter case, so passes and materials
// compare tags as integers. Any thread: lookups share the lock, a new text takes it alone. The engine
// has one (GetShaderTagTable), filled by the shader module; tests make their own.
class ShaderTagTable
{
public:
    ShaderTagTable() = default;
    ShaderTagTable(const ShaderTagTable&) = delete;
    ShaderTagTable& operator=(const ShaderTagTable&) = delete;
    ~ShaderTagTable() { Cleanup(); }

    // The text's identifier, registering it when new; -1 for a new text once kMaxShaderTags are held (the first
    // such text is reported).
    int32_t GetID(std::string_view text);
    // The identifier of a text already held; -1 otherwise.
    int32_t Find(std::string_view text) const;
    // The first text stored for the identifier, or "<unknown tag>".
    EngineString GetName(int32_t id) const;
    int32_t GetCount() const;

    // Registers the built-in texts in identifier order.
    void RegisterBuiltinTags();
    void Cleanup();

private:
    struct TextLessIgnoringCase
    {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const;
    };
    using TextMap = std::map<std::string_view, int32_t, TextLessIgnoringCase,
                             stl_allocator<std::pair<const std::string_view, int32_t>, kMemShader>>;

    TextMap m_Texts; // keys view copies the table owns (shader label)
    mutable ReadWriteSpinLock m_Lock;
    std::atomic<bool> m_ReportedFull{false};
};

ShaderTagTable& GetShaderTagTable();
int32_t GetShaderTagID(std::string_view text);
EngineString GetShaderTagName(int32_t id);

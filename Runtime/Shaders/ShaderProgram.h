#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Threads/ReadWriteSpinLock.h"
#include "Runtime/Core/Threads/ThreadSharedObject.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/ShaderVariantCache.h"

struct GpuProgramParameters;
struct ParserBindChannels;

namespace ShaderLab
{
// Program kinds of a pass: 0 (never filled), vertex, fragment, geometry, hull, domain.
constexpr int kProgramKindCount = 6;
constexpr int kProgramKindVertex = 1;
constexpr int kProgramKindFragment = 2;

// The GPU program kind of a GL program object that carries every stage: the GLSL text sits in the vertex
// sub-program and the fragment sub-program may be an empty text of the same type, which builds a supported
// program that draws nothing. A pass whose vertex variant is missing beside such a fragment variant is
// therefore broken.
constexpr int kGpuProgramKindGlslAllStages = 6;

using KeywordSetList = dynamic_array<ShaderKeywordSet>;
// The properties a pass's created GPU programs read, sorted; shared by the pass's sub-programs.
using ProgramPropertyList = std::vector<int32_t>;

// One compiled variant of a program kind for one keyword set. Its GPU program is made on first use.
class SubProgram : public ::SubProgram
{
public:
    static constexpr int kChannelCount = 8;
    // Binding targets 12 to 27 map to channel targets 0 to 15.
    static constexpr int kFirstChannelTarget = 12;
    static constexpr int kChannelTargetCount = 16;

    // `properties` (may be null) outlives the sub-program.
    SubProgram(const char* name, int gpuProgramType, const uint8_t* data, size_t size, ProgramPropertyList* properties,
               const ShaderKeywordSet& keywords);
    ~SubProgram() override;

    const ShaderKeywordSet& GetKeywords() const { return m_Keywords; }
    int GetGpuProgramType() const { return m_GpuProgramType; }
    GpuProgramParameters& GetParameters() { return *m_Parameters; }
    const GpuProgramParameters& GetParameters() const override { return *m_Parameters; }
    // Null until EnsureGpuProgram made it, and when the device could not.
    GpuProgram* GetGpuProgram() const override { return m_GpuProgram.load(std::memory_order_acquire); }
    uint32_t GetChannelMask() const { return m_ChannelMask; }
    const uint32_t* GetChannelMaskPointer() const { return &m_ChannelMask; }
    void SetChannelMask(uint32_t mask) { m_ChannelMask = mask; }
    int32_t GetChannelTarget(int channel) const { return m_ChannelTargets[channel]; }

    // The channel targets of the stored bindings. A binding of a source channel outside 0..7 has no slot:
    // it is ignored, with a warning the first time one is met.
    void SetChannelTargets(const ParserBindChannels& channels);

    // Creates the GPU program through the current device unless that was done; several threads may ask at
    // once, and all of them see the one program made.
    void EnsureGpuProgram();
    // After EnsureGpuProgram: a program exists and is supported, or the device is the null device.
    bool IsUsable();

private:
    GpuProgramParameters* m_Parameters;
    uint32_t m_ChannelMask = 1;
    std::atomic<GpuProgram*> m_GpuProgram{nullptr};
    std::atomic<bool> m_CreationDone{false};
    std::mutex m_CreationMutex;
    int32_t m_ChannelTargets[kChannelCount] = {-1, -1, -1, -1, -1, -1, -1, -1};
    ShaderKeywordSet m_Keywords;
    int32_t m_GpuProgramType;
    dynamic_array<uint8_t> m_ProgramData{kMemShader};
    EngineString m_Name;
    ProgramPropertyList* m_ProgramProperties;
};

// FindSubProgram's status.
enum FindSubProgramStatus : int
{
    kFindSubProgramNormal = 0,
    // The chosen variant proved unsupported: not cached, the caller retries.
    kFindSubProgramUnsupported = 2,
};

// The variants of one program kind of a pass, chosen by keyword set. Held by reference count, one
// reference per pass slot.
class Program : public ThreadSharedObject
{
public:
    Program(size_t reserveCount, int programKind);

    // Keeps the variant unless its GPU program exists and is unsupported (off the null device): then its
    // keyword set is recorded as unsupported and the variant destroyed.
    void AddSubProgram(SubProgram* subProgram);
    // The variant serving `keywords`, cached per set (a null answer too). A chosen variant that proves
    // unsupported is answered with status kFindSubProgramUnsupported, uncached; its set and the request are
    // then unsupported and `matched` (when given) receives its set.
    SubProgram* FindSubProgram(const ShaderKeywordSet& keywords, ShaderKeywordSet* matched, int& status);
    // Scores each variant not known unsupported: +1 per requested keyword it has, -16 per keyword it has
    // beyond the request; the first of the highest wins.
    SubProgram* BestMatch(const ShaderKeywordSet& keywords) const;

    void AddUnsupportedKeywordSet(const ShaderKeywordSet& keywords);
    KeywordSetList GetUnsupportedKeywordSets() const;
    bool HasSubProgramWith(const KeywordSetList& sets) const;
    // Destroys every variant whose set is listed, and clears the cache.
    void RemoveSubProgramsWith(const KeywordSetList& sets);

    size_t GetSubProgramCount() const { return m_SubPrograms.size(); }
    SubProgram* GetSubProgram(size_t index) const { return m_SubPrograms[index]; }
    bool HasSubPrograms() const { return m_HasSubPrograms; }
    bool HasShadowVariants() const { return m_HasShadowVariants; }
    void SetHasShadowVariants(bool value) { m_HasShadowVariants = value; }
    int GetProgramKind() const { return m_ProgramKind; }
    int32_t GetGpuProgramID() const { return m_GpuProgramID; }
    void SetGpuProgramID(int32_t id) { m_GpuProgramID = id; }
    const ShaderVariantCache& GetVariantCache() const { return m_VariantCache; }

protected:
    ~Program() override;

private:
    dynamic_array<SubProgram*> m_SubPrograms{kMemDynamicArray};
    dynamic_array<ShaderKeywordSet> m_SubProgramKeywords{kMemDynamicArray};
    ShaderVariantCache m_VariantCache;
    KeywordSetList m_UnsupportedKeywordSets{kMemDynamicArray};
    mutable ReadWriteSpinLock m_UnsupportedLock;
    int32_t m_GpuProgramID = -1;
    int32_t m_ProgramKind;
    bool m_HasSubPrograms = false;
    bool m_HasShadowVariants = false;
};

// Whether a keyword set holds one of the shadow keywords (indices 5, 6, 7).
bool HasShadowKeyword(const ShaderKeywordSet& keywords);
// Whether the current device is the null device (every program counts as supported there).
bool IsNullShaderDevice();
} // namespace ShaderLab

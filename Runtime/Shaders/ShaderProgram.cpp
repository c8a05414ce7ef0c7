/*
 * Holds the compiled variants of a shader program and finds the one that best fits a set of
 * keywords. A variant starts as raw bytes and becomes a GPU program when it is first asked whether
 * it is usable, which may happen on several threads at once. FindSubProgram looks in the cache,
 * scores the variants on a miss, and records the keyword sets of those the device cannot run so
 * that later searches pass over them. Variants are destroyed through the device when there is one.
 */
#include "Runtime/Shaders/ShaderProgram.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <string>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuProgramCreation.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/Shaders/SerializedSubProgram.h"

namespace ShaderLab
{
namespace
{
constexpr int kShadowKeywordFirst = 5; // SHADOWS_DEPTH, SHADOWS_SCREEN, SHADOWS_CUBE
constexpr int kShadowKeywordLast = 7;

// Shared by all variants, so a faulty binding is reported once per run and not once per variant.
std::atomic<bool> s_ReportedUnboundSourceChannel{false};
// Guards the pass property lists, which the variants of one pass fill from any rendering thread.
std::mutex s_ProgramPropertiesMutex;

bool ContainsKeywordSet(const KeywordSetList& sets, const ShaderKeywordSet& keywords)
{
    return std::find(sets.begin(), sets.end(), keywords) != sets.end();
}

// Each shared keyword adds 1 and each keyword the request lacks costs 16. For a request of A and
// B, a variant with A and C scores 1 - 16 = -15 and loses to one without keywords, which scores 0.
// Requested keywords the variant lacks cost nothing by themselves.
int ScoreVariant(const ShaderKeywordSet& requested, const ShaderKeywordSet& variant)
{
    int matched = 0;
    int extra = 0;
    for (size_t i = 0; i < std::size(requested.words); ++i)
    {
        matched += std::popcount(requested.words[i] & variant.words[i]);
        extra += std::popcount(variant.words[i] & ~requested.words[i]);
    }
    return matched - 16 * extra;
}

// The device that owns the GPU programs, or none (tests without a device).
GfxDevice* ShaderProgramDevice()
{
    return GetUncheckedGfxDevice();
}

void DestroySubProgramOnDevice(SubProgram* subProgram)
{
    if (GfxDevice* device = ShaderProgramDevice())
        device->DestroySubProgram(subProgram);
    else
        delete subProgram;
}
} // namespace

bool HasShadowKeyword(const ShaderKeywordSet& keywords)
{
    for (int index = kShadowKeywordFirst; index <= kShadowKeywordLast; ++index)
    {
        if (keywords.IsEnabled(index))
            return true;
    }
    return false;
}

// Having no device counts as the null device, so callers need not tell the two apart.
bool IsNullShaderDevice()
{
    const GfxDevice* device = ShaderProgramDevice();
    return device == nullptr || device->GetRenderer() == kGfxRendererNull;
}

// Copies the program bytes, so the caller may free them afterwards. The parameters are owned; the
// property list is only pointed to and must still exist when the GPU program is created.
SubProgram::SubProgram(const char* name, int gpuProgramType, const uint8_t* data, size_t size,
                       ProgramPropertyList* properties, const ShaderKeywordSet& keywords)
    : m_Parameters(VANTO_NEW(GpuProgramParameters, kMemGfxDevice)()), m_Keywords(keywords),
      m_GpuProgramType(gpuProgramType), m_Name(name != nullptr ? name : ""), m_ProgramProperties(properties)
{
    if (size != 0)
        m_ProgramData.assign(data, data + size);
}

SubProgram::~SubProgram()
{
    if (GpuProgram* program = m_GpuProgram.load(std::memory_order_acquire))
    {
        if (GfxDevice* device = ShaderProgramDevice())
            device->DestroyGpuProgram(program);
    }
    VantoDelete(m_Parameters, kMemGfxDevice);
}

// Call before the GPU program is created, since EnsureGpuProgram hands the targets over at that
// point. Targets are stored counted from kFirstChannelTarget, and when two bindings name the same
// source channel the later one wins.
void SubProgram::SetChannelTargets(const ParserBindChannels& channels)
{
    for (const ShaderBindChannel& binding : channels.m_Channels)
    {
        if (binding.target < kFirstChannelTarget || binding.target >= kFirstChannelTarget + kChannelTargetCount)
            continue;
        if (binding.source < 0 || binding.source >= kChannelCount)
        {
            // exchange lets exactly one thread see false, so the message is built and sent once.
            if (!s_ReportedUnboundSourceChannel.exchange(true))
            {
                const std::string message = "Shader '" + std::string(m_Name.c_str()) +
                                            "': vertex channel binding of source channel " +
                                            std::to_string(binding.source) + " ignored (channels 0 to 7 only)";
                ReportLogMessage(message.c_str(), 0, "", 0, kLogModeWarning, 0, 0, 0);
            }
            continue;
        }
        m_ChannelTargets[binding.source] = binding.target - kFirstChannelTarget;
    }
}

// Creates the GPU program at most once per variant. The first check avoids the lock on every later
// call, and the second catches a thread that waited while another did the work.
void SubProgram::EnsureGpuProgram()
{
    if (m_CreationDone.load(std::memory_order_acquire))
        return;
    // Whoever comes second waits for the first: the variant's fields are filled once, then published.
    std::lock_guard<std::mutex> lock(m_CreationMutex);
    if (m_CreationDone.load(std::memory_order_relaxed))
        return;
    GfxDevice* device = ShaderProgramDevice();
    // The done flag stays unset here, so a later call can still create the program once a device
    // exists.
    if (device == nullptr)
        return;

    std::vector<int32_t> names;
    CreateGpuProgramOutput output;
    output.names = &names;
    output.programName = m_Name.c_str();
    const GpuProgramSource source{reinterpret_cast<const char*>(m_ProgramData.data()), m_ProgramData.size()};
    GpuProgram* program = device->CreateGpuProgram(m_GpuProgramType, &source, &output);
    if (program != nullptr)
    {
        if (program->IsSupported())
            device->SetGpuProgramName(program, m_Name.c_str());
        program->SetChannelInputs(m_ChannelTargets);
    }
    if (output.params != nullptr)
    {
        VantoDelete(m_Parameters, kMemGfxDevice);
        // Taking the pointer out of the output leaves null there, so the release below does not
        // free parameters the variant now owns.
        m_Parameters = std::exchange(output.params, nullptr);
    }
    // Has to be read before the output is released.
    if (output.inputMask != nullptr)
        m_ChannelMask = static_cast<uint32_t>(*output.inputMask);
    ReleaseCreateGpuProgramOutput(output);
    if (m_ProgramProperties != nullptr && !names.empty())
    {
        // The creation lock covers only this variant, while the list is shared by the variants of
        // the pass, so it needs a lock of its own.
        std::lock_guard<std::mutex> propertiesLock(s_ProgramPropertiesMutex);
        for (int32_t name : names)
        {
            // Inserting at the lower bound keeps the list sorted and free of duplicates, which the
            // next search depends on.
            const auto at = std::lower_bound(m_ProgramProperties->begin(), m_ProgramProperties->end(), name);
            if (at == m_ProgramProperties->end() || *at != name)
                m_ProgramProperties->insert(at, name);
        }
    }
    // Bytes and name serve creation only and are given back here, also when creation failed.
    m_ProgramData.clear_dealloc();
    m_Name.clear();
    m_Name.shrink_to_fit();
    // The program is stored before the flag, and the release order ensures that a thread seeing
    // the flag also sees the program and the other fields. A null program counts as done too, so a
    // failed creation is not repeated.
    m_GpuProgram.store(program, std::memory_order_release);
    m_CreationDone.store(true, std::memory_order_release);
}

// May create the GPU program, so the first call can be slow. Under a null device every variant
// counts as usable, or each search would end as unsupported.
bool SubProgram::IsUsable()
{
    EnsureGpuProgram();
    const GpuProgram* program = GetGpuProgram();
    return (program != nullptr && program->IsSupported()) || IsNullShaderDevice();
}

Program::Program(size_t reserveCount, int programKind) : ThreadSharedObject(kMemShader), m_ProgramKind(programKind)
{
    m_SubPrograms.reserve(reserveCount);
    m_SubProgramKeywords.reserve(reserveCount);
}

Program::~Program()
{
    for (SubProgram* subProgram : m_SubPrograms)
        DestroySubProgramOnDevice(subProgram);
}

// Takes over the variant. One whose program exists but is unsupported is destroyed at once, so the
// caller must not use the pointer afterwards. One without a program yet is kept and judged when a
// search first chooses it.
void Program::AddSubProgram(SubProgram* subProgram)
{
    m_HasSubPrograms = true;
    const GpuProgram* program = subProgram->GetGpuProgram();
    if (program == nullptr || program->IsSupported() || IsNullShaderDevice())
    {
        // The two lists run in parallel: index i names the same variant in both, so they must
        // change together.
        m_SubPrograms.push_back(subProgram);
        m_SubProgramKeywords.push_back(subProgram->GetKeywords());
        return;
    }
    {
        ReadWriteSpinLock::AutoExclusive lock(m_UnsupportedLock);
        m_UnsupportedKeywordSets.push_back(subProgram->GetKeywords());
    }
    DestroySubProgramOnDevice(subProgram);
}

// Returns the best variant for the keywords, or null when there is none. With status
// kFindSubProgramUnsupported the returned variant cannot be drawn with; `matched` then receives
// its keyword set, and a further call can choose another.
SubProgram* Program::FindSubProgram(const ShaderKeywordSet& keywords, ShaderKeywordSet* matched, int& status)
{
    status = kFindSubProgramNormal;
    if (m_GpuProgramID == -1 && m_SubPrograms.empty())
        return nullptr;
    const uint32_t hash = HashShaderKeywordSet(keywords);
    SubProgram* cached = nullptr;
    if (m_VariantCache.Find(keywords, hash, cached))
        return cached;
    SubProgram* chosen = BestMatch(keywords);
    if (chosen != nullptr && !chosen->IsUsable())
    {
        // The failed choice is recorded but not cached, so the next search for these keywords
        // scores the variants again.
        AddUnsupportedKeywordSet(keywords);
        if (matched != nullptr)
        {
            // BestMatch skips variants by their own set, which can differ from the requested one,
            // so this entry is what rules the variant out.
            AddUnsupportedKeywordSet(chosen->GetKeywords());
            *matched = chosen->GetKeywords();
        }
        status = kFindSubProgramUnsupported;
        return chosen;
    }
    m_VariantCache.Insert(keywords, hash, chosen);
    return chosen;
}

// Gives null when there are no variants or all are marked unsupported. Starting from INT_MIN lets
// a negative score win if nothing better exists, and the strict comparison gives ties to the
// variant that comes first in the list.
SubProgram* Program::BestMatch(const ShaderKeywordSet& keywords) const
{
    ReadWriteSpinLock::AutoShared lock(m_UnsupportedLock);
    SubProgram* best = nullptr;
    int bestScore = INT_MIN;
    for (size_t i = 0; i < m_SubPrograms.size(); ++i)
    {
        const ShaderKeywordSet& variant = m_SubProgramKeywords[i];
        if (ContainsKeywordSet(m_UnsupportedKeywordSets, variant))
            continue;
        const int score = ScoreVariant(keywords, variant);
        if (score > bestScore)
        {
            bestScore = score;
            best = m_SubPrograms[i];
        }
    }
    return best;
}

void Program::AddUnsupportedKeywordSet(const ShaderKeywordSet& keywords)
{
    // The exclusive lock spans both the lookup and the insertion, so two threads reporting the
    // same set add it once.
    ReadWriteSpinLock::AutoExclusive lock(m_UnsupportedLock);
    if (!ContainsKeywordSet(m_UnsupportedKeywordSets, keywords))
        m_UnsupportedKeywordSets.push_back(keywords);
}

KeywordSetList Program::GetUnsupportedKeywordSets() const
{
    // The copy is made under the lock, so the caller can walk it while other threads add sets.
    ReadWriteSpinLock::AutoShared lock(m_UnsupportedLock);
    KeywordSetList copy(kMemTempAlloc);
    copy.assign(m_UnsupportedKeywordSets.begin(), m_UnsupportedKeywordSets.end());
    return copy;
}

bool Program::HasSubProgramWith(const KeywordSetList& sets) const
{
    for (const ShaderKeywordSet& variant : m_SubProgramKeywords)
    {
        if (ContainsKeywordSet(sets, variant))
            return true;
    }
    return false;
}

// Takes no lock on the variant lists, so no other thread may be searching this program meanwhile.
void Program::RemoveSubProgramsWith(const KeywordSetList& sets)
{
    // Cached entries may point to variants about to be destroyed, so the cache is emptied first.
    m_VariantCache.Clear();
    for (const ShaderKeywordSet& removed : sets)
    {
        for (size_t i = 0; i < m_SubPrograms.size();)
        {
            if (!(m_SubProgramKeywords[i] == removed))
            {
                ++i;
                continue;
            }
            DestroySubProgramOnDevice(m_SubPrograms[i]);
            // The last variant fills the gap and i stays where it is, so the moved one is tested
            // as well. This changes the order of the list, and with it which variant wins a tie in
            // BestMatch.
            m_SubPrograms[i] = m_SubPrograms.back();
            m_SubProgramKeywords[i] = m_SubProgramKeywords.back();
            m_SubPrograms.pop_back();
            m_SubProgramKeywords.pop_back();
        }
    }
}
} // namespace ShaderLab

/*
 * Chooses one subprogram per program kind for a context's keywords and deals with variants that
 * turn out unsupported. SetProgram stores counted programs and gathers the keyword sets they
 * report as unsupported in a list guarded by m_KeywordSetsLock. ChoosePrograms searches the kinds
 * in turn, records failing sets, prunes the matching variants and searches again up to a bound,
 * and falls back to the error shader's programs when the result cannot be used.
 */
#include <algorithm>
#include <iterator>
#include <utility>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/Shaders/ShaderErrorFallback.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderPassState.h"

namespace ShaderLab
{
namespace
{
constexpr int kMaxProgramChoiceRetries = 10;

void AddUniqueKeywordSet(KeywordSetList& sets, const ShaderKeywordSet& keywords)
{
    if (std::find(sets.begin(), sets.end(), keywords) == sets.end())
        sets.push_back(keywords);
}

// A vertex-less choice beside a fragment variant whose GL program carries every stage: the stages came
// from different variants, so the program cannot draw.
bool LacksVertexOfAllStageProgram(SubProgram* const (&out)[kProgramKindCount])
{
    if (out[kProgramKindVertex] != nullptr || out[kProgramKindFragment] == nullptr)
        return false;
    const GpuProgram* fragment = out[kProgramKindFragment]->GetGpuProgram();
    return fragment != nullptr && fragment->GetStage() == kGpuProgramKindGlslAllStages;
}
} // namespace

PassState::PassState() = default;

PassState::~PassState()
{
    for (Program*& program : m_Programs)
    {
        if (program != nullptr)
            std::exchange(program, nullptr)->Release();
    }
}

void PassState::SetProgram(int kind, Program* program)
{
    if (program == nullptr)
        return;
    // An empty program is not stored: the slot keeps what it had and the flag records the case. A
    // null program changes nothing at all.
    if (!program->HasSubPrograms() || program->GetSubProgramCount() == 0)
    {
        m_ProgramsUnsupported = true;
        return;
    }
    MergeUnsupported(*program);
    // The new reference is taken before the old one is released, so setting the same program again
    // cannot drop its count to zero in between.
    program->AddRef();
    if (Program* previous = std::exchange(m_Programs[kind], program))
        previous->Release();
    bool shadows = false;
    for (size_t i = 0; i < program->GetSubProgramCount() && !shadows; ++i)
        shadows = HasShadowKeyword(program->GetSubProgram(i)->GetKeywords());
    program->SetHasShadowVariants(shadows);
}

void PassState::MergeUnsupported(Program& program)
{
    // The program is asked before the lock is taken, so its own method runs outside
    // m_KeywordSetsLock.
    const KeywordSetList programSets = program.GetUnsupportedKeywordSets();
    ReadWriteSpinLock::AutoExclusive lock(m_KeywordSetsLock);
    for (const ShaderKeywordSet& keywords : programSets)
        AddUniqueKeywordSet(m_UnsupportedKeywordSets, keywords);
}

bool PassState::HasUnsupportedVariants() const
{
    ReadWriteSpinLock::AutoShared lock(m_KeywordSetsLock);
    if (m_UnsupportedKeywordSets.empty())
        return false;
    // A listed set counts only while some program still holds a variant with it, which is why this
    // can turn false after pruning.
    for (const Program* program : m_Programs)
    {
        if (program != nullptr && program->HasSubProgramWith(m_UnsupportedKeywordSets))
            return true;
    }
    return false;
}

KeywordSetList PassState::GetUnsupportedKeywordSets() const
{
    ReadWriteSpinLock::AutoShared lock(m_KeywordSetsLock);
    // The copy made under the shared lock lets PruneUnsupported walk the sets after the lock is
    // gone.
    KeywordSetList copy(kMemTempAlloc);
    copy.assign(m_UnsupportedKeywordSets.begin(), m_UnsupportedKeywordSets.end());
    return copy;
}

void PassState::PruneUnsupported()
{
    if (!HasUnsupportedVariants())
        return;
    const KeywordSetList sets = GetUnsupportedKeywordSets();
    for (Program* program : m_Programs)
    {
        if (program == nullptr)
            continue;
        program->RemoveSubProgramsWith(sets);
        if (program->GetSubProgramCount() == 0)
            m_ProgramsUnsupported = true;
    }
}

void PassState::SubstituteErrorPrograms(SubProgram* (&out)[kProgramKindCount]) const
{
    const PassState* errorPass = GetErrorShaderPass();
    for (int kind = 0; kind < kProgramKindCount; ++kind)
    {
        // Takes the first variant of each kind whatever the keywords. Without an error pass, or
        // for a kind it lacks, the entry becomes null, so `out` keeps nothing of the failed
        // choice.
        const Program* program = errorPass != nullptr ? errorPass->m_Programs[kind] : nullptr;
        out[kind] = program != nullptr && program->GetSubProgramCount() != 0 ? program->GetSubProgram(0) : nullptr;
        if (out[kind] != nullptr)
            out[kind]->EnsureGpuProgram();
    }
}

void PassState::ChoosePrograms(const ShaderPassContext& context, SubProgram* (&out)[kProgramKindCount],
                               int32_t shaderInstanceID)
{
    const ShaderKeywordSet& requested = context.keywords;
    ShaderKeywordSet matched;
    int retries = 0;
    bool failed = false;
    bool broken = false;

    const auto runStages = [&]()
    {
        for (int kind = 0; kind < kProgramKindCount; ++kind)
        {
            Program* program = m_Programs[kind];
            if (program == nullptr)
            {
                out[kind] = nullptr;
                continue;
            }
            int status = kFindSubProgramNormal;
            out[kind] = program->FindSubProgram(requested, &matched, status);
            if (status != kFindSubProgramUnsupported)
                continue;
            // Each program learns both sets, not just the one that failed, and `out` is emptied,
            // so stages found before the failure do not survive beside ones found after it.
            for (Program* each : m_Programs)
            {
                if (each == nullptr)
                    continue;
                each->AddUnsupportedKeywordSet(requested);
                each->AddUnsupportedKeywordSet(matched);
            }
            std::fill(std::begin(out), std::end(out), nullptr);
            ++retries;
            failed = true;
            // The loop's increment turns -1 into 0, which restarts the search at the first kind.
            // The tenth failure, counted over all calls, sets `broken` instead, and the search
            // goes on with the remaining kinds.
            if (retries < kMaxProgramChoiceRetries)
                kind = -1;
            else
                broken = true;
        }
    };
    const auto substitute = [&](ShaderFailureQueue queue)
    {
        SubstituteErrorPrograms(out);
        QueueShaderAfterProgramFailure(shaderInstanceID, queue);
    };

    runStages();
    if (!failed)
    {
        if (LacksVertexOfAllStageProgram(out))
            substitute(kShaderReplacementQueue);
        return;
    }
    // Pruning removes what failed, so each round either ends here or fails again and counts a retry; the
    // bound on rounds only guards against a set that cannot be pruned.
    for (int round = 0; round <= kMaxProgramChoiceRetries; ++round)
    {
        for (Program* program : m_Programs)
        {
            if (program != nullptr)
                MergeUnsupported(*program);
        }
        if (!HasUnsupportedVariants())
            break;
        // Under jobified rendering the variants stay in place; the loop ends, and the check after
        // it decides between the choice made so far and the error programs.
        if (context.jobifiedRendering)
        {
            ReportLogMessage("ShaderProgram is unsupported, but because jobified rendering is enabled the "
                             "ShaderProgram can not be removed.",
                             0, "", 0, kLogModeWarning, 0, 0, 0);
            break;
        }
        PruneUnsupported();
        broken = broken || m_ProgramsUnsupported;
        // Pruning came first, so the matching variants are gone even when this call gives up.
        if (retries >= kMaxProgramChoiceRetries)
        {
            substitute(kShaderRecheckQueue);
            return;
        }
        runStages();
    }
    if (broken || m_ProgramsUnsupported || LacksVertexOfAllStageProgram(out))
        substitute(kShaderRecheckQueue);
}
} // namespace ShaderLab

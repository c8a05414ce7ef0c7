/*
 * Starts a nation's build in a project and takes its price, keeping the nation's record and the
 * project's counters in step. StartBuild asks CanPay about both costs before it takes either, so a
 * refusal leaves everything unchanged. It only sets the countdown; the days are counted off by the
 * project.
 */
#include "Game/Rules/Projects/ProjectProgress.h"

#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Rules/Actions/NationActionDefinition.h"
#include "Game/Rules/Projects/NationProject.h"

namespace Game
{
namespace
{
NationModule* TreasuryOf(const Nation* nation)
{
    const NationStateSet* state = nation->GetStateSet();
    return state != nullptr ? state->GetTreasury() : nullptr;
}

// A cost of zero or less is covered even without a module; a positive one needs a module holding
// at least that much.
bool Covers(NationModule* module, int32_t cost)
{
    if (cost <= 0)
        return true;
    return module != nullptr && Nation::GetEconomicValue(module) >= cost;
}
} // namespace

ProjectProgress* ProjectProgress::New(Nation* nation, NationProject* project)
{
    auto* record = static_cast<ProjectProgress*>(scriptrt::ObjectNew(StaticClass()));
    record->nation = nation;
    record->project = project;
    return record;
}

float ProjectProgress::GetFraction() const
{
    const int32_t total = project != nullptr ? project->totalAmount : 0;
    return total != 0 ? static_cast<float>(contributed) / static_cast<float>(total) : 0.0f;
}

bool ProjectProgress::CanPay() const
{
    // This check comes first because TreasuryOf and the primary module lookup below use the nation
    // without testing it.
    if (!Nation::IsAlive(nation) || project == nullptr)
        return false;
    return Covers(TreasuryOf(nation), project->firstCost) && Covers(nation->GetPrimaryModule(), project->secondCost);
}

bool ProjectProgress::StartBuild()
{
    if (IsBuilding() || project == nullptr || project->completed || !CanPay())
        return false;
    IntValueModule::Pay(TreasuryOf(nation), project->firstCost);
    IntValueModule::Pay(nation->GetPrimaryModule(), project->secondCost);
    ++count;
    ++project->doneCount;
    remainingDays = project->durationDays;
    // A build without days is over at once.
    if (remainingDays <= 0)
    {
        remainingDays = 0;
        ++contributed;
        ++project->totalAmount;
        // Asked last, since the answer depends on the raised build count and on no build running.
        // With one required build and no duration, the project completes within this call.
        project->completed = project->MayCompleteNow();
    }
    return true;
}

SCRIPTRT_CLASS(ProjectProgress, "Game.dll", "Game", "ProjectProgress", scriptrt::ManagedObject) {}
} // namespace Game

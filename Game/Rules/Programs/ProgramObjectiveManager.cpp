#include "Game/Rules/Programs/ProgramObjectiveManager.h"

#include <algorithm>

#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Model/Time/TimeGroup.h"
#include "Game/Modules/ModuleSession.h"
#include "Game/Rules/Objectives/ScenarioObjective.h"
#include "Game/Rules/Programs/NationalProgram.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
ProgramObjectiveManager* s_CurrentProgramObjectives = nullptr;

bool OfferIsTextEmpty(const scriptrt::String* text)
{
    return text == nullptr || text->Length() == 0;
}
} // namespace

ProgramObjectiveManager* ProgramObjectiveManager::New()
{
    return static_cast<ProgramObjectiveManager*>(scriptrt::ObjectNew(StaticClass()));
}

ProgramObjectiveManager* ProgramObjectiveManager::GetCurrent()
{
    return s_CurrentProgramObjectives;
}

void ProgramObjectiveManager::SetCurrent(ProgramObjectiveManager* manager)
{
    s_CurrentProgramObjectives = manager;
}

bool ProgramObjectiveManager::CanOffer(ScenarioObjective* objective)
{
    Nation* player = GetSessionPlayerNation();
    if (objective == nullptr || player == nullptr)
        return false;
    if (objective->nationRestricted &&
        (player->GetDefinition() == nullptr ||
         !scriptrt::StringEquals(player->GetDefinition()->key, objective->restrictingNation)))
        return false;
    if (objective->started)
        return false;
    GameClock* clock = TimeGroup::GetClock();
    if ((clock != nullptr ? clock->GetDay() : 0) < objective->earliestStartDay)
        return false;
    objective->ResolveTarget(player, objective->targetNationName);
    if (!objective->CanStart(player))
        return false;
    objective->PrepareCompletionConditions(player);
    return !objective->IsComplete(player);
}

bool ProgramObjectiveManager::HasOfferFor(const scriptrt::String* programKey) const
{
    return std::any_of(offers.begin(), offers.end(),
                       [programKey](const OfferEntry& offer)
                       { return offer.program != nullptr && scriptrt::StringEquals(offer.program->key, programKey); });
}

ScenarioObjective* ProgramObjectiveManager::GetOffer(const NationalProgram* program) const
{
    for (const OfferEntry& offer : offers)
        if (offer.program == program)
            return offer.objective;
    return nullptr;
}

bool ProgramObjectiveManager::Offer(NationalProgram* program, const scriptrt::String* objectiveKey, bool)
{
    if (program == nullptr || GetOffer(program) != nullptr)
        return false;
    for (ScenarioObjective* objective : program->GetPendingObjectives())
    {
        if (!OfferIsTextEmpty(objectiveKey) && !scriptrt::StringEquals(objective->identifier, objectiveKey))
            continue;
        if (!CanOffer(objective))
            continue;
        objective->started = true;
        offers.push_back({program, objective});
        waiting.erase(std::remove(waiting.begin(), waiting.end(), program), waiting.end());
        return true;
    }
    return false;
}

void ProgramObjectiveManager::Answer(ScenarioObjective* objective, bool accepted, NationalProgram* program)
{
    if (objective != nullptr)
        objective->started = false;
    if (!accepted && program != nullptr)
    {
        program->SetProgress(program->GetProgress() -
                             static_cast<float>(objective != nullptr ? objective->progressPenalty : 0));
        program->ScheduleNextObjective(true);
        if (std::find(waiting.begin(), waiting.end(), program) == waiting.end())
            waiting.push_back(program);
    }
    offers.erase(std::remove_if(offers.begin(), offers.end(),
                                [program](const OfferEntry& offer) { return offer.program == program; }),
                 offers.end());
}

SCRIPTRT_CLASS(ProgramObjectiveManager, "Game.dll", "Game", "ProgramObjectiveManager", scriptrt::ManagedObject) {}
} // namespace Game

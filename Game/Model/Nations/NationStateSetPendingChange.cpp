// The owner's pending stage change and its five answers, reachable without a screen: the level
// decision window and the computer nations' level rule both answer through here.

#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Modules/DriftComponent.h"
#include "Game/Rules/Stages/NationStageTable.h"

namespace Game
{
bool NationStateSet::HasPendingLevelChange() const
{
    return Nation::IsAlive(owner) && owner->HasPendingChoice();
}

int32_t NationStateSet::GetQualifiedStage() const
{
    if (!Nation::IsAlive(owner))
        return 0;
    int32_t sum = 0;
    for (int32_t kind : {kKeepFirst, kKeepSecond, kKeepThird})
        if (const DriftComponent* component = owner->GetChoiceModule(kind))
            sum += component->GetCurrent();
    return Nation::GetTierForValue(sum);
}

bool NationStateSet::OffersLevelAnswer(int32_t answer) const
{
    if (answer == kDeclineChange)
        return true;
    if (!HasPendingLevelChange())
        return false;
    const NationStage* stage = owner->GetIndexedRecord();
    const int32_t advanceKind = stage != nullptr ? stage->advanceKind : 0;
    if (answer == kAcceptChange)
        return advanceKind == NationStage::kAdvanceSecondEvent;
    if (answer >= kKeepFirst && answer <= kKeepThird)
        return advanceKind == NationStage::kAdvanceFirstEvent;
    return false;
}

bool NationStateSet::AnswerLevelChange(int32_t answer)
{
    if (!HasPendingLevelChange() || !OffersLevelAnswer(answer))
        return false;
    owner->ApplyPendingChoice(answer);
    return true;
}
} // namespace Game

/*
 * Answers small questions about a nation, its army and the game day by reading the war, the
 * modules and the clock. The functions keep no state, and each has a neutral answer when its
 * source is missing.
 */
#include "Game/Diplomacy/Wars/Actions/WarActionFacts.h"

#include <algorithm>

#include "Game/Diplomacy/Wars/War.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Model/Time/TimeGroup.h"
#include "Game/Modules/ArmyModule.h"

namespace Game
{
bool IsInDefenderBloc(const War* war, const Nation* nation)
{
    if (war == nullptr || war->GetDefender() == nullptr)
        return false;
    const GameList<Nation*>& bloc = war->GetDefender()->GetBlocMemberList();
    // Compares by pointer; the defender itself counts only if its own list holds it.
    return std::find(bloc.begin(), bloc.end(), nation) != bloc.end();
}

float Kind5ValueOf(const Nation* nation)
{
    NationModule* module = nation != nullptr ? nation->GetKind5Module() : nullptr;
    if (module == nullptr)
        return 0.0f;
    const MemberValue value = module->GetValueObject();
    // The tag decides which member is read; a non-float value is taken as an integer.
    return value.type == MemberType::Float ? value.floatValue : static_cast<float>(value.intValue);
}

int32_t LastActionDayOf(const Nation* nation)
{
    const ArmyModule* army = nation != nullptr ? ArmyModule::Of(nation->GetKind24Module()) : nullptr;
    return army != nullptr ? army->lastAttackedDay : -1;
}

int32_t WarActionToday()
{
    const GameClock* clock = TimeGroup::GetClock();
    return clock != nullptr ? clock->GetDay() : 0;
}
} // namespace Game

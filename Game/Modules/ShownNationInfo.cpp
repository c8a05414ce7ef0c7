/*
 * Answers the screens' questions about one nation, either the player's or the one in map focus.
 * Each figure resolves the nation anew and then walks to the module it needs. Missing parts make
 * the tier, economy, growth and date figures fail through Checked::Ref, while the debt and upkeep
 * figures fall back to 0. The cached session serves just HasSession; the other methods ask for the
 * current one.
 */
#include "Game/Modules/ShownNationInfo.h"

#include "Game/Model/Base/Checked.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Modules/DebtModule.h"
#include "Game/Modules/EconomicTierModule.h"
#include "Game/Modules/EconomyModule.h"
#include "Game/Modules/NationModule.h"
#include "Game/Rules/Map/MapCameraController.h"

namespace Game
{
void ShownNationInfo::CacheSession()
{
    // Awake takes this once, so a session that starts later is not noticed until this runs again.
    session = GameSession::GetCurrent();
}

bool ShownNationInfo::HasSession() const
{
    // The pointer can outlast the session it names, so it is tested for being alive and not just
    // for null.
    return VantoEngine::IsAlive(session);
}

Nation* ShownNationInfo::GetFocusedOrPlayerNation()
{
    MapCameraController* camera = Checked::Ref(GameSession::GetCurrent(), "the current game session").GetMapCamera();
    // Overwritten before the test, so that losing the focus cannot leave an earlier nation in the
    // slot.
    shownNation = VantoEngine::IsAlive(camera) ? camera->GetFocusedNation() : nullptr;
    if (VantoEngine::IsAlive(shownNation))
        return shownNation;
    shownNation = GameSession::GetPlayerNationStatic();
    return shownNation;
}

Nation* ShownNationInfo::GetShownNation(bool usePlayer)
{
    return usePlayer ? GameSession::GetPlayerNationStatic() : GetFocusedOrPlayerNation();
}

Nation& ShownNationInfo::RequireShownNation(bool usePlayer)
{
    return Checked::Ref(GetShownNation(usePlayer), "the shown nation");
}

EconomicTierRecord& ShownNationInfo::GetIndexEntry(bool usePlayer)
{
    const NationStateSet& set = Checked::Ref(RequireShownNation(usePlayer).GetStateSet(), "the nation's state set");
    const EconomicTierModule& tier = Checked::Ref(EconomicTierModule::Of(set.GetEconomicTier()), "the economic tier");
    // The caller gets the tier record itself and not a copy, so a write through the reference
    // changes the nation's data.
    return Checked::Ref(tier.GetTierRecord(), "the nation's tier record");
}

float ShownNationInfo::GetEconomyFigure(bool usePlayer)
{
    const NationStateSet& set = Checked::Ref(RequireShownNation(usePlayer).GetStateSet(), "the nation's state set");
    return Checked::Ref(EconomyModule::Of(set.GetEconomyModule()), "the nation's economy").GetOutputRatio();
}

float ShownNationInfo::GetPopulationGrowth(bool usePlayer)
{
    return Checked::Ref(RequireShownNation(usePlayer).GetKind3Module(), "the nation's province growth").GetRate();
}

// Counts forward from today: on day 100, with the target month 20 days away, day 120 is formatted.
scriptrt::String* ShownNationInfo::GetDateText(bool usePlayer)
{
    const Nation& nation = RequireShownNation(usePlayer);
    GameClock& clock =
        Checked::Ref(Checked::Ref(GameSession::GetCurrent(), "the current game session").GetClock(), "the game clock");
    // The period starts on the first day of its month.
    return clock.FormatDate(clock.GetDay() + clock.DaysUntilMonth(nation.GetTierPeriodEndMonth()));
}

namespace
{
DebtModule* ShownDebt(const Nation& nation)
{
    const NationStateSet* set = nation.GetStateSet();
    return set != nullptr ? DebtModule::Of(set->GetDebt()) : nullptr;
}
} // namespace

int32_t ShownNationInfo::GetSpendingValue(bool usePlayer)
{
    // A missing nation still fails here; the fallback to 0 covers just a missing state set or debt
    // module.
    DebtModule* debt = ShownDebt(RequireShownNation(usePlayer));
    return debt != nullptr ? debt->GetValue() : 0;
}

int32_t ShownNationInfo::GetSpendingEffect(bool usePlayer)
{
    const DebtModule* debt = ShownDebt(RequireShownNation(usePlayer));
    return debt != nullptr ? debt->GetMonthlyCharge() : 0;
}

int32_t ShownNationInfo::GetItemUpkeepCharge(bool usePlayer)
{
    const NationStateSet* set = RequireShownNation(usePlayer).GetStateSet();
    return set != nullptr ? set->GetUpkeep() : 0;
}

SCRIPTRT_CLASS(ShownNationInfo, "Game.dll", "Game", "ShownNationInfo", VantoEngine::NovaBehaviour)
{
    // Registering Awake by name lets the engine call it; otherwise session would stay null until
    // something else called CacheSession.
    c.AddMethod<&ShownNationInfo::Awake>("Awake");
}
} // namespace Game

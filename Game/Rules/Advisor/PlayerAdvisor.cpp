/*
 * Runs the advisor's checks and keeps the warnings they raise. Update first asks whether the
 * previous quiet pass still stands; if not, it walks the bloc members and then runs RunChecks, and
 * the change counter tells whether this pass was quiet. Simple alerts go through CheckCondition,
 * which posts and withdraws them. Bloc, leadership and debt ratio warnings are held here instead
 * and end through their own Update; a new one is posted only when none is held or the held one has
 * expired, except through WarnBlocMember, which posts regardless.
 */
#include "Game/Rules/Advisor/PlayerAdvisor.h"

#include "Game/Diplomacy/Blocs/Bloc.h"
#include "Game/Diplomacy/Blocs/BlocManager.h"
#include "Game/Diplomacy/Relations/NationRelations.h"
#include "Game/Diplomacy/Wars/WarManager.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Model/Time/TimeGroup.h"
#include "Game/Modules/BlocLeadership.h"
#include "Game/Modules/EconomyModule.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Modules/KindTwentyOneModule.h"
#include "Game/Modules/ModuleSession.h"
#include "Game/Modules/NationItemModule.h"
#include "Game/Modules/TreasuryModule.h"
#include "Game/Rules/Advisor/AdvisorNotifications.h"
#include "Game/Rules/Notifications/NotificationManager.h"
#include "Game/Rules/Notifications/NotificationThresholds.h"
#include "Game/Rules/WorldMeter/WorldMeter.h"
#include "ScriptingAPI/Core/Object.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
// Null for a nation that is gone as well as for one without a set, so the conditions below need a
// single test and treat both as not met.
NationStateSet* StateSetOf(const Nation* nation)
{
    return Nation::IsAlive(nation) ? nation->GetStateSet() : nullptr;
}

int32_t ValueOf(NationModule* module)
{
    IntValueModule* values = IntValueModule::Of(module);
    return values != nullptr ? values->GetValue() : 0;
}

bool TreasuryRunsShort(const Nation* nation)
{
    NationStateSet* set = StateSetOf(nation);
    TreasuryModule* treasury = set != nullptr ? TreasuryModule::Of(set->GetTreasury()) : nullptr;
    if (treasury == nullptr)
        return false;
    // Widened to 64 bits before adding, as 2,000,000,000 held plus 500,000,000 of income exceeds
    // 32 bits. Just covering the expenses is enough: 100 held and 50 of income run short at 151,
    // not at 150.
    return static_cast<int64_t>(treasury->GetValue()) + treasury->GetIncome(nullptr) < treasury->GetExpenses(nullptr);
}

// The economy's total growth is at or below the low-value threshold (0 by default: it grows no more).
bool EconomyStalls(const Nation* nation, const NotificationThresholds& thresholds)
{
    NationStateSet* set = StateSetOf(nation);
    const EconomyModule* economy = set != nullptr ? EconomyModule::Of(set->GetEconomyModule()) : nullptr;
    return economy != nullptr && economy->GetTotalGrowth() <= thresholds.lowValueThreshold;
}

bool MissesOwnLevel(const Nation* nation)
{
    const NationStateSet* set = StateSetOf(nation);
    return set != nullptr && !set->GetMeetsCurrentEntry();
}

bool MayRaiseLevel(const Nation* nation)
{
    const NationStateSet* set = StateSetOf(nation);
    return set != nullptr && set->CanRaiseLevel();
}

bool MeterHasNextStage()
{
    GameSession* session = GameSession::GetCurrent();
    WorldMeter* meter = session != nullptr ? session->GetWorldMeter() : nullptr;
    scriptrt::List<WorldMeterStage*>* stages = VantoEngine::IsAlive(meter) ? meter->GetStages() : nullptr;
    if (stages == nullptr || meter->GetCurrentStage() == nullptr)
        return false;
    // The bound leaves out the last stage, which has no successor: of four stages only indexes 0
    // to 2 can match. A current stage that is not in the list also gives false.
    for (int32_t i = 0; i + 1 < stages->Count(); ++i)
        if ((*stages)[i] == meter->GetCurrentStage())
            return true;
    return false;
}

bool HasFreeItemSlots(const Nation* nation)
{
    const NationItemModule* items = Nation::IsAlive(nation) ? NationItemModule::Of(nation->GetItemModule()) : nullptr;
    return items != nullptr && items->GetFreeSlots() > 0;
}

bool WaitsLongOutsideBloc(const Nation* nation, const NotificationThresholds& thresholds)
{
    GameClock* clock = TimeGroup::GetClock();
    if (!Nation::IsAlive(nation) || nation->GetBloc() != nullptr || !VantoEngine::IsAlive(clock))
        return false;
    // The reminder is due on the day the threshold is reached: ready on day 10 with a threshold of
    // 30, it holds from day 40 on.
    return clock->GetDay() - nation->GetBlocReadyDay() >= thresholds.blocReminderDays;
}

bool DebtReachesWarning(const Nation* nation, const NotificationThresholds& thresholds)
{
    const NationStateSet* set = StateSetOf(nation);
    return set != nullptr && static_cast<float>(ValueOf(set->GetDebt())) >= thresholds.debtWarningThreshold;
}

// Some treaty of the player's ends within the day threshold: the days it has left on the game clock's
// daily count are at most that many. The count, not the shown end day, says when it ends: a renewed
// truce keeps its first end day on show.
bool TreatyEndsSoon(const Nation* nation, const NotificationThresholds& thresholds)
{
    WarManager* wars = GetSessionWarManager();
    const AgreementRegistry* treaties = VantoEngine::IsAlive(wars) ? wars->GetAgreements() : nullptr;
    if (!Nation::IsAlive(nation) || treaties == nullptr)
        return false;
    // Both ends of the range count: with a threshold of 5, records with 0 to 5 days left match,
    // while 6 or a negative count does not.
    for (const AgreementRecord* record : treaties->GetRecords())
        if (record->Involves(nation) && record->daysLeft >= 0 && record->daysLeft <= thresholds.dayThreshold)
            return true;
    return false;
}

bool Kind21ValueReaches(const Nation* nation, const NotificationThresholds& thresholds)
{
    const NationStateSet* set = StateSetOf(nation);
    KindTwentyOneModule* module = set != nullptr ? KindTwentyOneModule::Of(set->GetKind21Module()) : nullptr;
    return module != nullptr && module->GetValue() >= thresholds.moduleValueThreshold;
}

// The leadership is active and holds at most the threshold's share of all leaderships' strength.
bool LeadershipIsWeak(Nation* nation, NotificationManager* manager)
{
    const NationStateSet* set = StateSetOf(nation);
    BlocLeadership* leadership = set != nullptr ? BlocLeadership::Of(set->GetBlocLeadership()) : nullptr;
    return leadership != nullptr && leadership->IsActive() &&
           leadership->GetStrengthRatio() <= AdvisorThresholds(manager).leadershipThreshold;
}
} // namespace

PlayerAdvisor* PlayerAdvisor::New(NotificationManager* notifications, Nation* playerNation, WorldRegistry* world)
{
    auto* advisor = static_cast<PlayerAdvisor*>(scriptrt::ObjectNew(StaticClass()));
    advisor->Bind(notifications, playerNation, world);
    return advisor;
}

void PlayerAdvisor::Update()
{
    // The checks read the player's nation, its bloc and the world meter.
    if (TakesOver(quietChecks))
        return;
    // Comparing the counter before and after is what marks a pass as quiet. Code that adds or
    // drops a warning must therefore call CountChange, or the next pass could be skipped although
    // the alerts have moved.
    const uint32_t before = GetChanges();
    CheckBloc();
    RunChecks();
    Remember(quietChecks, GetChanges() == before);
}

bool PlayerAdvisor::RunChecks()
{
    const NotificationThresholds& limits = AdvisorThresholds(manager);
    Nation* nation = player;
    // The first number is the category, the second the type id. Alerts are kept by type id alone,
    // so no two of these checks may share one: a false result of the one would withdraw the alert
    // of the other.
    CheckCondition(3, 8, [&] { return TreasuryRunsShort(nation); });
    CheckCondition(3, 9, [&] { return EconomyStalls(nation, limits); });
    CheckCondition(3, 4, [&] { return MissesOwnLevel(nation); });
    CheckCondition(3, 7, [&] { return MayRaiseLevel(nation); });
    CheckCondition(3, 12, [&] { return MeterHasNextStage(); });
    CheckCondition(3, 13, [&] { return HasFreeItemSlots(nation); });
    CheckCondition(3, 22, [&] { return WaitsLongOutsideBloc(nation, limits); });
    CheckCondition(3, 27, [&] { return DebtReachesWarning(nation, limits); });
    CheckCondition(2, kKind21TypeId, [&] { return Kind21ValueReaches(nation, limits); });
    CheckCondition(2, kTreatyEndingTypeId, [&] { return TreatyEndsSoon(nation, limits); });
    // An alert the notification data keeps for a condition this game does not raise.
    CheckCondition(1, 31, [] { return false; });
    CheckLeadership();
    return CheckStateRatio();
}

void PlayerAdvisor::CheckLeadership()
{
    if (!LeadershipIsWeak(player, manager))
        return;
    // A notice that is done but not yet expired still blocks a new one; the next is made only
    // after the old one has expired.
    if (leadershipWarning != nullptr && !leadershipWarning->IsExpired())
        return;
    // Stored before it is posted, so that a handler that runs the checks again finds it and posts
    // no second one.
    leadershipWarning = ConditionNotification::New(3, kLeadershipTypeId, player, &LeadershipIsWeak, manager);
    CountChange();
    Checked::Ref(manager, "the notification manager").Post(leadershipWarning);
}

void PlayerAdvisor::CheckBloc()
{
    Bloc* bloc = Nation::IsAlive(player) ? player->GetBloc() : nullptr;
    if (bloc != nullptr)
        CheckBlocMembers(bloc);
    else if (blocWarnings.Count() > 0)
    {
        // Counted as a change only when there was something to forget, so repeated checks outside
        // a bloc stay quiet.
        blocWarnings.Clear();
        CountChange();
    }
}

void PlayerAdvisor::CheckBlocMembers(Bloc* bloc)
{
    BlocManager* blocs = GetSessionBlocManager();
    NationRelations* relations = GetSessionRelations();
    Nation* leader = bloc->GetLeader();
    const float threshold = AdvisorThresholds(manager).blocRiskThreshold;
    // A warning's handlers may change the members: the walk goes on over the list as it was. Nothing
    // before the first warning changes it, so the copy is taken then (most checks warn nobody).
    const GameList<Nation*>& live = bloc->GetMembers();
    GameList<Nation*> kept;
    const GameList<Nation*>* walked = &live;
    for (size_t i = 0; i < walked->size(); ++i)
    {
        Nation* member = (*walked)[i];
        // Looked up anew for each member, since an earlier turn may have added or removed entries
        // or run handlers that did.
        Notification* const* entry = blocWarnings.Find(member);
        if (member != player && member != leader && entry == nullptr)
        {
            const float relation = VantoEngine::IsAlive(relations) ? relations->GetRelation(member, leader) : 0.0f;
            // Reaching the threshold is enough: at 0.5, an acceptance chance of 0.5 gives a risk
            // of 0.5 and warns, while a chance of 0.6 gives 0.4 and does not.
            if (BlocLeaveRisk(blocs, bloc, relation) >= threshold)
            {
                Notification* made = BlocMemberRiskNotification::New(member, bloc);
                blocWarnings.Set(member, made);
                CountChange();
                // Copied before the post and in the same order, so the index stays right. If the
                // handler removes the member at index 2 from the live list, the one at index 3
                // moves down to 2 and would be passed over; in the copy it is still at 3.
                if (walked == &live)
                {
                    kept = live;
                    walked = &kept;
                }
                Checked::Ref(manager, "the notification manager").Post(made);
            }
        }
        else if (entry != nullptr && (*entry)->IsExpired())
        {
            // This turn only drops the entry. The counted change keeps the pass from being quiet,
            // so the next one tests the member's risk again and can warn anew.
            blocWarnings.Remove(member);
            CountChange();
        }
    }
}

void PlayerAdvisor::WarnBlocMember(Bloc* bloc, Nation* nation, Nation* member)
{
    NationRelations* relations = GetSessionRelations();
    const float relation = VantoEngine::IsAlive(relations) ? relations->GetRelation(member, nation) : 0.0f;
    // The threshold is not applied here, so even a risk of 0.01 posts. Exactly 0 comes from a
    // certain acceptance, or from a missing manager or bloc.
    if (BlocLeaveRisk(GetSessionBlocManager(), bloc, relation) == 0.0f)
        return;
    Notification* made = BlocMemberRiskNotification::New(member, bloc);
    // Replaces the member's entry if there is one, and later walks then follow the new warning.
    blocWarnings.Set(member, made);
    CountChange();
    Checked::Ref(manager, "the notification manager").Post(made);
}

bool PlayerAdvisor::CheckStateRatio()
{
    float ratio = 0.0f;
    // An equal ratio counts as reached: with a threshold of 0.8, 0.8 warns and 0.79 does not. The
    // ratio is compared only after TryStateRatio has succeeded.
    if (!TryStateRatio(player, ratio) || AdvisorThresholds(manager).stateRatioThreshold > ratio)
        return false;
    // Still true with a warning already up, because the result reports the ratio and not whether
    // something was posted.
    if (stateRatioWarning != nullptr && !stateRatioWarning->IsExpired())
        return true;
    stateRatioWarning = StateRatioNotification::New(player);
    CountChange();
    Checked::Ref(manager, "the notification manager").Post(stateRatioWarning);
    return true;
}

Notification* PlayerAdvisor::GetBlocWarning(Nation* member) const
{
    // A warning that is done or expired is still returned until a walk over the members drops it.
    Notification* const* entry = blocWarnings.Find(member);
    return entry != nullptr ? *entry : nullptr;
}

void PlayerAdvisor::Withdraw()
{
    // Dismissed before the map is cleared, as the map is how the advisor reaches these warnings.
    for (const auto& [member, notification] : blocWarnings)
        notification->SetDismissed(true);
    blocWarnings.Clear();
    for (Notification* warning : {stateRatioWarning, leadershipWarning})
        if (warning != nullptr)
            warning->SetDismissed(true);
    stateRatioWarning = nullptr;
    leadershipWarning = nullptr;
    // Forgets the last quiet pass, so the next Update cannot rely on checks made before the
    // withdrawal.
    quietChecks = {};
    // The base dismisses the simple alerts, which it holds itself, and counts the change for the
    // whole withdrawal.
    AdvisorBase::Withdraw();
}

SCRIPTRT_CLASS(PlayerAdvisor, "Game.dll", "Game", "PlayerAdvisor", AdvisorBase) {}
} // namespace Game

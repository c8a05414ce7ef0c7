// The nation's day and month: its modules' and provinces' daily steps, the monthly score, income and
// growth, the tier that follows the three components, and the amounts spread over the provinces.

#include <algorithm>
#include <string>

#include "Game/Data/Achievements/AchievementManager.h"
#include "Game/Data/Keys.h"
#include "Game/Data/ScenarioDefinition.h"
#include "Game/Data/ScenarioEnding.h"
#include "Game/Data/Text/TextSlot.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Diplomacy/Blocs/Bloc.h"
#include "Game/Diplomacy/Events/ScenarioEventManager.h"
#include "Game/Diplomacy/Rebellions/RebellionManager.h"
#include "Game/Diplomacy/Wars/War.h"
#include "Game/Diplomacy/Wars/WarManager.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Base/Conversions.h"
#include "Game/Model/Base/GameLog.h"
#include "Game/Model/Definitions/DefinitionDatabase.h"
#include "Game/Model/Definitions/ProvinceInfo.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Model/Time/TimeGroup.h"
#include "Game/Model/World/WorldIndex.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/Modules/DriftTotalModule.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Modules/ModuleSessionTables.h"
#include "Game/Modules/NationModule.h"
#include "Game/Modules/NationModuleHost.h"
#include "Game/Modules/ProvinceAggregateModule.h"
#include "Game/Rules/Map/MapModeController.h"
#include "Game/Rules/Notifications/Notification.h"
#include "Game/Rules/Notifications/NotificationManager.h"
#include "Game/Rules/Ranking/RankingManager.h"
#include "Game/Rules/Stages/NationStageTable.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

// Steps of the day and month that wait for their classes, in one place. Each joins where it falls
// once its class exists:
//   RecomputeTier 4: the message box (the screens): a log line meanwhile; the tier list's achievements
//     (the achievement records that compare levels).
//   AddToFourthFigures: nothing gives the province a fourth figure nor the operation a caller.
//   ResetComponents: nothing names the module actions that call it (the nation record window reaches it
//     through ApplyPendingChoice).

namespace Game
{
namespace
{
// A module that IntValueModule::Of does not recognise reads as 0, so callers cannot tell it from a
// stored zero.
int32_t NationDayValue(NationModule* module)
{
    IntValueModule* values = IntValueModule::Of(module);
    return values != nullptr ? values->GetValue() : 0;
}

int32_t NationDaySecondary(NationModule* module)
{
    return module != nullptr ? module->GetSecondaryValue() : 0;
}

// The value arrives in 64 bits so that callers can add to a 32-bit value without overflow; it is
// clamped here. For example, 2147483647 + 10 is stored as 2147483647. A module without an int
// value is left alone.
void NationDaySetValue(NationModule* module, int64_t value)
{
    if (IntValueModule* values = IntValueModule::Of(module))
        values->SetValue(static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)));
}

void NationDayStep(NationModule* module)
{
    if (module != nullptr)
        module->OnDay();
}

// Each component is clamped before it is summed, so one out of range cannot make up for another.
int32_t NationDayComponent(int32_t value)
{
    return std::clamp(value, Nation::ComponentMinimum, Nation::ComponentMaximum);
}

NationStageTable* NationDayStageTable()
{
    return GetSessionStageTable();
}

// Without a live text table the key itself is returned, so a message still shows something that
// can be traced.
std::string NationDayText(const char* key)
{
    TextTable* texts = TextTable::GetInstance();
    scriptrt::String* keyText = scriptrt::StringNew(key);
    return scriptrt::StringToUTF8(VantoEngine::IsAlive(texts) ? texts->Get(keyText) : keyText);
}

std::string NationDayStageTitle(const NationStage* stage)
{
    return stage != nullptr && stage->titleKey != nullptr
               ? NationDayText(scriptrt::StringToUTF8(stage->titleKey).c_str())
               : std::string();
}

// Step 12: a bloc partner of the player whose stage changed since yesterday is announced.
void NationDayAnnounceStageChange(Nation& nation, const NationStage* before, const NationStage* now)
{
    // Stages are compared by pointer, so a change to or from no stage counts too; the missing one
    // gets an empty title below.
    if (nation.IsPlayer() || before == now || nation.GetBloc() == nullptr)
        return;
    GameSession* session = GameSession::GetCurrent();
    Nation* player = session != nullptr ? session->GetPlayerNation() : nullptr;
    NotificationManager* notifications = session != nullptr ? session->GetNotifications() : nullptr;
    if (!Nation::IsAlive(player) || player->GetBloc() != nation.GetBloc() || !VantoEngine::IsAlive(notifications))
        return;
    // The table's own notice key goes first, and the built-in key serves when there is no table or
    // it names none.
    const NationStageTable* table = NationDayStageTable();
    std::string text = NationDayText(table != nullptr && table->tierNoticeKey != nullptr
                                         ? scriptrt::StringToUTF8(table->tierNoticeKey).c_str()
                                         : Keys::kStageChangeNoticeTextKey);
    const NationDefinition* definition = nation.GetDefinition();
    text = FillTextSlot(std::move(text), "{0}",
                        definition != nullptr ? scriptrt::StringToUTF8(definition->displayName) : "");
    text = FillTextSlot(std::move(text), "{1}", NationDayStageTitle(before));
    text = FillTextSlot(std::move(text), "{2}", NationDayStageTitle(now));
    // Without a clock the notice is still posted, with the date's default values.
    NotificationDate today;
    if (const GameClock* clock = TimeGroup::GetClock())
        today = {clock->GetDayOfMonth(), clock->GetMonth(), clock->GetYear()};
    notifications->Post(DatedNotification::New(scriptrt::StringNew(text.c_str()), scriptrt::StringNew(""),
                                               scriptrt::StringNew(""), today));
}

// Null without a world index; ComputeMonthlyScore then uses factors of 1.
const DefinitionTuning* NationDayTuning(const WorldRegistry& registry)
{
    const WorldIndex* world = registry.GetWorldIndex();
    return world != nullptr ? world->GetDatabase().tuning : nullptr;
}
} // namespace

namespace
{
// One hook for the whole process, run for every nation at the start of its day; null means none.
Nation::DayHook s_NationDayHook = nullptr;
} // namespace

NationScreens Nation::Screens;

void Nation::SetDayHook(DayHook hook)
{
    s_NationDayHook = hook;
}

// The order of the steps matters: economy and modules come first, then the provinces, then the
// checks that read the results. Until the last line tierRecord still holds the stage from the
// previous run, which step 12 needs for its comparison.
void Nation::ProcessDay()
{
    if (s_NationDayHook != nullptr)
        s_NationDayHook(*this);
    GameClock& clock = Checked::Ref(TimeGroup::GetClock(), "the game clock");
    const int32_t day = clock.GetDay();
    NationStateSet& set = Checked::Ref(stateSet, "the nation's state set");
    // 1-6.
    NationDayStep(module24);
    NationDayStep(set.GetBlocLeadership());
    ProcessDailyEconomy();
    set.DailyUpdate();
    NationDayStep(itemModule);
    NationDayStep(module27);
    // 7. A province without owner or view is taken back with the map's view of its key.
    const MapModeController* map = worldRegistry != nullptr && worldRegistry->GetWorldIndex() != nullptr
                                       ? worldRegistry->GetWorldIndex()->GetMapModeController()
                                       : nullptr;
    // The stability step's owner part, found once for the nation's provinces.
    const WorldIndex* world = worldRegistry != nullptr ? worldRegistry->GetWorldIndex() : nullptr;
    // Without a world only the day is filled in and the other members keep their defaults, so the
    // provinces still take their stability step.
    const ProvinceStabilityDay stabilityDay =
        world != nullptr ? Province::BeginStabilityDay(*this, *world, day) : ProvinceStabilityDay{.day = day};
    // The list is walked by index and its size is read again on each turn, so a step that changes
    // the list leaves no stale iterator here.
    for (size_t i = 0; i < provinces.size(); ++i)
    {
        Province* province = provinces[i];
        if (province == nullptr)
            continue;
        province->DailyEventStep(day, clock.GetMonth());
        province->DailyStabilityStep(stabilityDay);
        province->DailyUnhappinessStep();
        // Tested after the daily steps, so a province they leave without owner or view is put
        // right on the same day.
        if (province->GetOwner() == nullptr || province->GetView() == nullptr)
        {
            province->SetOwner(this);
            if (map != nullptr && province->GetInfo() != nullptr)
                province->SetView(map->FindViewByKey(province->GetInfo()->key));
        }
    }
    // 8.
    Checked::Ref(moduleHost, "the nation's module host").ProcessDay();
    // 9.
    CheckPeriodEvent();
    // 10. A new stage period.
    if (tierPeriodEndMonth == clock.GetMonthCount())
    {
        tierPeriodStarted = true;
        // This arms CheckPeriodEvent for the new period. Step 9 has already run today, so the
        // event can come tomorrow at the earliest.
        periodEventFired = false;
        const NationStage* stage = GetIndexedRecord();
        // With a month count of 30 and a stage of 12 months the next end is 42; without a stage it
        // is 31. Moving the end past the current month keeps this block from running again on the
        // month's remaining days.
        tierPeriodEndMonth = clock.GetMonthCount() + (stage != nullptr ? stage->periodMonths : 1);
        RefreshComponents();
        if (isPlayer && Screens.showPeriodChoice != nullptr)
            Screens.showPeriodChoice(this);
    }
    // 11. Grace days count down; without them the rebellion manager tests the nation on its interval.
    if (rebellionCooldown > 0)
        --rebellionCooldown;
    else if (RebellionManager* rebellions = RebellionManager::GetCurrent();
             rebellions != nullptr && clock.IsEveryNthDay(rebellions->checkIntervalDays))
        rebellions->CheckNation(this);
    // 12. Only a bloc member that is not the player's nation can be the player's partner.
    if (!isPlayer && bloc != nullptr)
        NationDayAnnounceStageChange(*this, tierRecord, GetIndexedRecord());
    // 13.
    const ProvinceOwnerTerms terms = Province::ComputeOwnerTerms(*this);
    // The owner's terms are computed once for all provinces, after the steps that may change them.
    // Walking from the end keeps the indices of the provinces still to come valid if one leaves
    // the list during its update.
    for (size_t i = provinces.size(); i-- > 0;)
        if (provinces[i] != nullptr)
            provinces[i]->UpdateDerivedValues(terms);
    // 14-16.
    CheckGoals();
    CleanUpEnemiesAndWars();
    // Stored last, because step 12 of the next day compares this stage with the one then current.
    tierRecord = GetIndexedRecord();
}

// On a new month the score is added before income and growth, so it is reckoned from the province
// figures as they stood before this month's growth. The rate and the tier are then brought up to
// date every day, after any monthly change to the components.
void Nation::ProcessDailyEconomy()
{
    const GameClock& clock = Checked::Ref(TimeGroup::GetClock(), "the game clock");
    if (clock.HasMonthChanged())
    {
        AddMonthlyScore();
        ApplyIncome();
        GrowProvinces();
        Checked::Ref(module5, "module 5").OnMonth();
    }
    Checked::Ref(module3, "module 3").UpdateRate();
    RecomputeTier();
}

// Sums six lines, each rounded to a whole number by itself so that the parts of a breakdown add up
// to the result unless clamping steps in. It adds nothing to the nation's score, which is left to
// AddMonthlyScore, so it can also be called just to fill a breakdown.
int32_t Nation::ComputeMonthlyScore(MonthlyScoreBreakdown* breakdown)
{
    const WorldRegistry& registry = Checked::Ref(worldRegistry, "the world registry");
    const DefinitionTuning* tuning = NationDayTuning(registry);
    const float provinceFactor = tuning != nullptr ? tuning->provinceScoreFactor : 1.0f;
    const float growthFactor = tuning != nullptr ? tuning->growthScoreFactor : 1.0f;
    const float progress = registry.GetProgressFactor();
    NationModule* leadership = Checked::Ref(stateSet, "the nation's state set").GetBlocLeadership();
    const auto leadershipScore = [leadership]
    { return leadership != nullptr ? VantoEngine::Mathf::RoundToInt(leadership->GetMonthlyScore()) : 0; };
    const int32_t c0 = VantoEngine::Mathf::RoundToInt(provinceFactor * static_cast<float>(GetProvinceFigureTotal()));
    const int32_t c1 = leadershipScore();
    // Growth is rounded twice, first to whole points and then up after the progress factor. A rate
    // of 0.034 with a growth factor of 1 gives 3 points; a progress factor of 0.5 makes that 1.5,
    // which counts as 2.
    const int32_t growthPoints =
        VantoEngine::Mathf::RoundToInt(Checked::Ref(module3, "module 3").GetRate() * 100.0f * growthFactor);
    const int32_t c4 = VantoEngine::Mathf::CeilToInt(progress * static_cast<float>(growthPoints));
    const int32_t c2 = VantoEngine::Mathf::RoundToInt(Checked::Ref(module1, "module 1").GetMonthlyScore());
    // A bloc's leader takes a share of every other member's province figures.
    int64_t c3 = 0;
    if (bloc != nullptr && bloc->IsLedBy(this))
    {
        const float share = bloc->GetMemberShareFactor();
        for (const Nation* member : bloc->GetMembers())
        {
            // Rounding up is done per member: with a share of 0.1, figures of 11 and 12 give 2 + 2
            // = 4, where their sum of 23 would give 3. The leader is skipped because its own
            // provinces are already in c0.
            if (member != this && IsAlive(member))
                c3 += VantoEngine::Mathf::CeilToInt(share * static_cast<float>(member->GetProvinceFigureTotal()));
        }
    }
    // The cast on the first operand makes the whole sum 64-bit, so large lines cannot overflow
    // before the clamp.
    int64_t total = static_cast<int64_t>(c1) + c0 + c4 + c2 + c3;
    // The ranking periods' bonus over the nation's rank, on a positive total only.
    int32_t c5 = 0;
    const GameSession* session = GameSession::GetCurrent();
    const RankingManager* ranking = session != nullptr ? session->GetRankingManager() : nullptr;
    // The bonus is worked out from the total before it is added, so it does not build on itself.
    if (total > 0 && VantoEngine::IsAlive(const_cast<RankingManager*>(ranking)))
        c5 = ranking->GetRankBonus(rankingPosition,
                                   static_cast<int32_t>(std::clamp<int64_t>(total, INT32_MIN, INT32_MAX)));
    total += c5;
    if (breakdown != nullptr)
    {
        // The array follows the breakdown's line order, not the order of the sum above; whatever
        // shows the lines by index depends on it.
        const int32_t lines[MonthlyScoreBreakdown::kLineCount] = {
            c0, leadershipScore(), c2, static_cast<int32_t>(std::clamp<int64_t>(c3, INT32_MIN, INT32_MAX)), c4, c5};
        std::copy(std::begin(lines), std::end(lines), breakdown->lines);
    }
    return static_cast<int32_t>(std::clamp<int64_t>(total, INT32_MIN, INT32_MAX));
}

void Nation::AddMonthlyScore()
{
    AddToModule1(ComputeMonthlyScore(nullptr));
}

void Nation::AddToModule1(int32_t amount)
{
    // The sum is made in 64 bits and clamped when stored. The ranking is marked dirty afterwards,
    // even for an amount of 0.
    NationDaySetValue(&Checked::Ref(module1, "module 1"), static_cast<int64_t>(NationDayValue(module1)) + amount);
    if (worldRegistry != nullptr)
        worldRegistry->MarkRankingDirty();
}

// Derives the tier from the clamped sum of the three components and stores that sum in module 16.
// A locked tier stops all of it, the stored sum and the drift target included.
void Nation::RecomputeTier()
{
    if (tierLocked)
        return;
    const int32_t total = NationDayComponent(NationDayValue(module13)) + NationDayComponent(NationDayValue(module14)) +
                          NationDayComponent(NationDayValue(module15));
    NationDaySetValue(&Checked::Ref(module16, "module 16"), total);
    // The target is summed from the components' secondary values, clamped in the same way as the
    // current ones, so that both sums share one range.
    if (DriftTotalModule* drift = DriftTotalModule::Of(module16))
        drift->SetTargetSum(NationDayComponent(NationDaySecondary(module13)) +
                            NationDayComponent(NationDaySecondary(module14)) +
                            NationDayComponent(NationDaySecondary(module15)));
    // The old index must be read before SetTierIndex, since the comparison below is what detects a
    // change.
    const int32_t before = tierIndex;
    SetTierIndex(GetTierForValue(total));
    if (!isPlayer || tierIndex == before)
        return;
    // Up to and including the grace day the tier is still set, but the player gets neither the
    // report nor the achievement check.
    const GameClock* clock = TimeGroup::GetClock();
    if (clock == nullptr || clock->GetDay() <= TierNoticeGraceDay)
        return;
    GameSession* session = GameSession::GetCurrent();
    const ScenarioDefinition* scenario = session != nullptr ? session->GetCurrentScenario() : nullptr;
    // The message box comes with the screens; until then the change is reported.
    if (scenario == nullptr || !scenario->suppressTierMessages)
        GameLog::Info(std::string("Nation: ") + Keys::kTierChangedTitleKey + ": the player's nation is at stage " +
                      std::to_string(tierIndex) + " on day " + std::to_string(clock->GetDay()));
    // This stands outside the scenario's condition, so suppressing tier messages does not suppress
    // the check.
    if (AchievementManager* achievements = AchievementManager::GetInstance())
        achievements->CheckAchievement(achievements->levelChanged);
}

// Runs the period's event once, when the end of the period is near; ProcessDay clears the flag
// when a new period begins.
void Nation::CheckPeriodEvent()
{
    if (periodEventFired)
        return;
    ScenarioEventManager* events = ScenarioEventManager::GetCurrent();
    GameClock* clock = TimeGroup::GetClock();
    if (events == nullptr || clock == nullptr)
        return;
    // The comparison is strict: with daysBeforeElections at 30 the event runs when 29 days are
    // left, not at 30.
    if (clock->DaysUntilMonth(tierPeriodEndMonth) < events->daysBeforeElections)
    {
        events->RunPeriodEvent(this);
        periodEventFired = true;
    }
}

// For a first-event stage, types 2, 3 and 4 spare module 13, 14 or 15 respectively and run the
// event. Type 0 resets all three without an event, and type 1 resets all three and runs it. A
// second-event stage with type 1 runs its event and resets nothing here; every other case resets
// all three components.
void Nation::ResetComponents(int32_t type)
{
    const NationStage* stage = GetIndexedRecord();
    const int32_t kind = stage != nullptr ? stage->advanceKind : 0;
    if (kind == NationStage::kAdvanceFirstEvent)
    {
        if (type != 2)
            Checked::Ref(module13, "module 13").ResetComponent();
        if (type != 3)
            Checked::Ref(module14, "module 14").ResetComponent();
        if (type != 4)
            Checked::Ref(module15, "module 15").ResetComponent();
        if (type != 0)
            NationStageTable::RunKindOneEvent(this);
    }
    else if (kind == NationStage::kAdvanceSecondEvent && type == 1)
    {
        NationStageTable::RunKindTwoEvent(this);
    }
    else
    {
        for (NationModule* component : {module13, module14, module15})
            Checked::Ref(component, "a component module").ResetComponent();
    }
    // The tier depends on the components, so it is recomputed at once instead of waiting for the
    // next day. The flag raised by ProcessDay at the start of a period then comes down, whichever
    // branch ran.
    RecomputeTier();
    tierPeriodStarted = false;
}

// Called at the start of a stage period and after monthly growth; the tier itself changes only at
// the next RecomputeTier.
void Nation::RefreshComponents()
{
    for (NationModule* component : {module13, module14, module15})
        Checked::Ref(component, "a component module").Refresh();
}

// Only the player's nation can end the scenario here, and only if the scenario defines an ending.
void Nation::CheckGoals()
{
    if (!isPlayer)
        return;
    GameSession* session = GameSession::GetCurrent();
    ScenarioDefinition* scenario = session != nullptr ? session->GetCurrentScenario() : nullptr;
    if (scenario != nullptr && scenario->ending != nullptr)
        scenario->ending->CheckEnd(TimeGroup::GetClock(), this);
}

void Nation::CleanUpEnemiesAndWars()
{
    // Gone is out of play: a nation removed today is destroyed only at the end of the frame, and a day
    // driven without frames would keep its wars for ever.
    const auto inPlay = [](const Nation* nation) { return IsAlive(nation) && !nation->IsRemoved(); };
    // Walking backwards lets an entry be erased without skipping the one before it.
    for (size_t i = enemies.size(); i-- > 0;)
    {
        if (!inPlay(enemies[i]))
            enemies.erase(enemies.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // A war whose attacker or defender is gone ends; ending it may take it (and others) off the list.
    for (size_t i = wars.size(); i-- > 0;)
    {
        // Ending one war may shorten the list by several. If three wars shrink to one while i is
        // 2, the next index, 1, is past the end and is skipped, and 0 is still visited.
        if (i >= wars.size())
            continue;
        War& war = Checked::Ref(Checked::At(wars, static_cast<int64_t>(i)), "a war of the nation");
        if (inPlay(war.GetAttacker()) && inPlay(war.GetDefender()))
            continue;
        const size_t count = wars.size();
        war.Finish(false, true);
        if (WarManager* manager = WarManager::Current())
            manager->EndWar(&war);
        // The entry is erased here only if ending the war left the list as it was. Without the
        // pointer test another war that had moved into this slot could be dropped instead.
        if (wars.size() == count && wars[i] == &war)
            wars.erase(wars.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

// Income less expense is added in 64 bits and clamped when stored. The balance may go below zero:
// 50 + 20 - 100 stores -30.
void Nation::ApplyIncome()
{
    NationModule& primary = Checked::Ref(module2, "module 2");
    NationDaySetValue(&primary, static_cast<int64_t>(NationDayValue(module2)) + primary.GetMonthlyIncome() -
                                    primary.GetMonthlyExpense());
}

// The rate is updated before it is applied, and the province statistics are computed from the
// values before growth. The nation's total is then rebuilt from the provinces, so the two agree
// after each month.
void Nation::GrowProvinces()
{
    NationModule& growth = Checked::Ref(module3, "module 3");
    growth.UpdateRate();
    if (ProvinceAggregateModule* aggregate = ProvinceAggregateModule::Of(module20))
    {
        aggregate->ComputeProvinceStats();
        aggregate->UpdateBreakdown();
    }
    NationDaySetValue(&growth, 0);
    int64_t total = 0;
    for (Province* province : provinces)
    {
        if (province == nullptr)
            continue;
        const float rate = growth.GetRate();
        // The rate is a fraction: 0.05 takes a value of 200 to 210.
        province->SetSecondValue(province->GetSecondValue() * (rate + 1.0f));
        // Each province is truncated before it is added, so two provinces at 10.6 count as 20, not
        // 21. The provinces themselves keep their fractions.
        total += SaturatingTruncToInt32(province->GetSecondValue());
    }
    NationDaySetValue(&growth, total);
    // The components are refreshed only once the new total is stored, so they can take it into
    // account.
    RefreshComponents();
    if (NationDayValue(module4) > 0)
        Checked::Ref(module4, "module 4").OnMonth();
}

// Raises the nation's total and spreads the same amount evenly over its provinces: 10 over four
// provinces is 2.5 each. A negative amount lowers both, and without provinces nothing changes, the
// total included.
void Nation::AddToSecondTotal(int32_t amount)
{
    const size_t count = provinces.size();
    if (count == 0)
        return;
    const float share = static_cast<float>(amount) / static_cast<float>(count);
    // The total grows by the share times the count, truncated, so it follows what the shares add
    // up to in single precision.
    NationDaySetValue(module3, static_cast<int64_t>(NationDayValue(module3)) +
                                   SaturatingTruncToInt32(share * static_cast<float>(count)));
    for (Province* province : provinces)
    {
        if (province != nullptr)
            province->SetSecondValue(province->GetSecondValue() + share);
    }
}

// Works as AddToSecondTotal does, but on the provinces' economic values and the economy module
// held by the state set.
void Nation::AddToEconomicTotal(int32_t amount)
{
    const size_t count = provinces.size();
    if (count == 0)
        return;
    const float share = static_cast<float>(amount) / static_cast<float>(count);
    NationModule* economy = Checked::Ref(stateSet, "the nation's state set").GetEconomyModule();
    NationDaySetValue(economy, static_cast<int64_t>(NationDayValue(economy)) +
                                   SaturatingTruncToInt32(share * static_cast<float>(count)));
    for (Province* province : provinces)
    {
        if (province != nullptr)
            province->SetEconomicValue(province->GetEconomicValue() + share);
    }
}

int32_t Nation::GetTierForValue(int32_t value)
{
    return GetTierForValue(NationDayStageTable(), value);
}

// A threshold belongs to the tier it opens: with thresholds of 100 and 200, a value of 99 gives 0,
// 100 gives 1 and 200 gives 2. The tests run upwards, so stage 2 needs the higher threshold for
// tier 1 to be reachable. Both stages must exist in a table that is given; without a table the
// tier is 0.
int32_t Nation::GetTierForValue(const NationStageTable* table, int32_t value)
{
    if (table == nullptr)
        return 0;
    if (static_cast<float>(value) < Checked::Ref(table->GetStage(1), "stage 1").threshold)
        return 0;
    if (static_cast<float>(value) < Checked::Ref(table->GetStage(2), "stage 2").threshold)
        return 1;
    return 2;
}

// Looks the stage up afresh from tierIndex, so it may already differ from tierRecord during the
// day. It is null without a table, and callers must allow for that.
NationStage* Nation::GetIndexedRecord() const
{
    const NationStageTable* table = NationDayStageTable();
    return table != nullptr ? table->GetStage(tierIndex) : nullptr;
}
} // namespace Game

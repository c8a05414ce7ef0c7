/*
 * Keeps the separatism records of the player's provinces in step with the nation, the clock and
 * saved games. Init links the levels, builds the records, follows the nation's three province
 * events and joins the clock; from then on the events add and remove records while OnDay advances
 * them. The private list of records is the shared state, matched by province key rather than by
 * pointer, and each province in it links back to its record, so both sides must change together.
 * The alerts are a second list that the records feed through SetAlert. ApplySaveData replaces what
 * Init built and so has to run after it.
 */
#include "Game/Rules/Separatism/SeparatismManager.h"

#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Diplomacy/Rebellions/RebellionManager.h"
#include "Game/Model/Base/StateHash.h"
#include "Game/Model/Definitions/DefinitionRecord.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Rules/Notifications/NotificationManager.h"
#include "Game/Rules/Provinces/ProvinceLevel.h"
#include "Game/Rules/Provinces/ProvinceLevelRecords.h"
#include "Game/Rules/Separatism/CultureConversion.h"
#include "Game/Rules/Separatism/ProvinceSeparatism.h"
#include "Game/Rules/Separatism/SeparatismLevel.h"
#include "Game/Rules/Separatism/SeparatismNotification.h"
#include "Game/Rules/Separatism/SeparatismSaveData.h"
#include "ScriptingAPI/Core/Object.h"

namespace Game
{
namespace
{
// A missing province gives a null key, so callers can compare keys without testing the province
// first.
const scriptrt::String* SeparatismKeyOf(const Province* province)
{
    return province != nullptr ? province->GetKey() : nullptr;
}

// The three handlers are plain functions because the nation's events take a listener and a
// function. Remove is given the same pair as Add, so both sides must name the same function.
void SeparatismOnGained(scriptrt::ManagedObject* listener, Province* province)
{
    static_cast<SeparatismManager*>(listener)->OnProvinceGained(province);
}

void SeparatismOnLost(scriptrt::ManagedObject* listener, Province* province)
{
    static_cast<SeparatismManager*>(listener)->OnProvinceLost(province);
}

void SeparatismOnCultureChanged(scriptrt::ManagedObject* listener, Province* province)
{
    static_cast<SeparatismManager*>(listener)->OnProvinceCultureChanged(province);
}

// Without a live text table the key itself is shown, or the empty text for a null key.
scriptrt::String* SeparatismText(const scriptrt::String* key)
{
    TextTable* texts = TextTable::GetInstance();
    if (VantoEngine::IsAlive(texts))
        return texts->Get(const_cast<scriptrt::String*>(key));
    return key != nullptr ? const_cast<scriptrt::String*>(key) : scriptrt::StringNew("");
}
} // namespace

void SeparatismManager::Awake()
{
    if (levels == nullptr)
        levels = scriptrt::List<SeparatismLevel*>::New();
}

// Also runs after Shutdown, which has already done both steps; each of them tests its nation or
// session again before using it.
void SeparatismManager::OnDestroy()
{
    Unsubscribe();
    LeaveClock();
}

// Setup has to come first: it links the levels, and without a first level no record can be made.
// The flag is not read, so a new game and a load take the same path, and a load then replaces the
// records through ApplySaveData.
void SeparatismManager::Init(bool)
{
    Setup();
    SubscribeToPlayer();
    if (GameSession* session = GameSession::GetCurrent();
        session != nullptr && VantoEngine::IsAlive(session->GetClock()))
        session->GetClock()->AddToTimeGroup(this, kTimeGroup);
}

void SeparatismManager::Setup()
{
    LinkLevels();
    notification = SeparatismNotification::New(this);
    // Starts out done, as there is no alert to show yet; RefreshNotification opens it again.
    notification->MarkDone(true);
    RebuildRecords();
    const GameSession* session = GameSession::GetCurrent();
    levelRecords = ProvinceLevelRecords::New(provinceLevels, levelProvinces,
                                             session != nullptr ? session->GetWorldRegistry() : nullptr);
    levelRecords->Announce();
    text1 = SeparatismText(TextKeyOr(textKey1, Keys::kSeparatismConversionTitleKey));
    text2 = SeparatismText(TextKeyOr(textKey2, Keys::kSeparatismForeignNoteKey));
    text3 = SeparatismText(TextKeyOr(textKey3, Keys::kSeparatismCancelTitleKey));
    // The only one of the four keys without a built-in key to fall back on.
    text4 = SeparatismText(textKey4);
}

// ClearRecords comes before Unsubscribe, which also empties the list but leaves the provinces'
// links alone.
void SeparatismManager::Shutdown()
{
    ClearRecords();
    alerts.clear();
    if (levelRecords != nullptr)
        levelRecords->Clear();
    levelRecords = nullptr;
    Unsubscribe();
    LeaveClock();
}

// Does nothing once the session or its clock is gone, which can be the case by the time the
// manager is destroyed.
void SeparatismManager::LeaveClock()
{
    if (GameSession* session = GameSession::GetCurrent();
        session != nullptr && VantoEngine::IsAlive(session->GetClock()))
        session->GetClock()->RemoveFromTimeGroup(this, kTimeGroup);
}

void SeparatismManager::ClearRecords()
{
    // A province keeps no link to a record the manager no longer holds.
    for (ProvinceSeparatism* record : records)
        if (Province* province = record->GetProvince(); province != nullptr && province->GetSeparatism() == record)
            province->SetSeparatism(nullptr);
    records.clear();
}

void SeparatismManager::OnDay()
{
    // Countdowns and conversions stand still on these days, so no days are lost while a rebellion
    // runs.
    if (!Nation::IsAlive(playerNation) || playerNation->GetRebelNation() != nullptr || firstLevel == nullptr)
        return;
    // The live list by index: a record removed on the way (its conversion completed) moves the next
    // one into its place, which then waits a day.
    for (size_t i = 0; i < records.size(); ++i)
    {
        ProvinceSeparatism* record = records[i];
        // A last level run out again is where separatism turns into a rebellion (one at a time). The
        // rebellion resets every record and separatism stands still while it runs: the walk ends here.
        if (record->OnDay() && playerNation->GetRebelNation() == nullptr)
        {
            StartRebellionIn(record);
            // The call may have started nothing, so the nation is asked again; without a rebellion
            // the walk goes on to the next record.
            if (playerNation->GetRebelNation() != nullptr)
                return;
        }
    }
}

// ---- Levels ----

void SeparatismManager::LinkLevels()
{
    if (levels == nullptr || levels->Count() < 2)
        return;
    SeparatismLevel* preceding = nullptr;
    for (int32_t i = 0; i < levels->Count(); ++i)
    {
        SeparatismLevel* level = (*levels)[i];
        if (level == nullptr)
            continue;
        // The index is the position in the list, gaps included: for the entries A, null, B the
        // indexes are 0 and 2, yet A and B are direct neighbours in the chain. The alert threshold
        // is compared with this index, not with the number of steps.
        level->index = i;
        level->LoadDisplayText();
        if (firstLevel == nullptr)
            firstLevel = level;
        if (preceding != nullptr)
        {
            preceding->next = level;
            level->previous = preceding;
        }
        preceding = level;
    }
}

SeparatismLevel* SeparatismManager::FindLevel(const scriptrt::String* id) const
{
    for (int32_t i = 0; levels != nullptr && i < levels->Count(); ++i)
        if (SeparatismLevel* level = (*levels)[i]; level != nullptr && scriptrt::StringEquals(level->id, id))
            return level;
    return nullptr;
}

// ---- Records and alerts ----

void SeparatismManager::RebuildRecords()
{
    GameSession* session = GameSession::GetCurrent();
    Nation* player = session != nullptr ? session->GetPlayerNation() : nullptr;
    if (!Nation::IsAlive(player) || firstLevel == nullptr)
        return;
    ClearRecords();
    alerts.clear();
    // Must be set before the loop, since IsSeparatistProvince and CreateRecord both read it.
    playerNation = player;
    for (Province* province : player->GetProvinces())
        if (IsSeparatistProvince(province))
            if (ProvinceSeparatism* record = CreateRecord(province))
                records.push_back(record);
}

// Tests culture only, not ownership: callers pass provinces that belong to the player's nation.
bool SeparatismManager::IsSeparatistProvince(const Province* province) const
{
    return province != nullptr && Nation::IsAlive(playerNation) && !playerNation->SharesProvinceCulture(province);
}

// The caller has to add the result to the list, as RebuildRecords and GetOrAddRecord do; until
// then OnDay and the searches do not see it.
ProvinceSeparatism* SeparatismManager::CreateRecord(Province* province)
{
    const GameSession* session = GameSession::GetCurrent();
    if (firstLevel == nullptr || session == nullptr)
        return nullptr;
    return ProvinceSeparatism::New(province, firstLevel, this, session->GetEventManager(), playerNation);
}

// The null test keeps a missing province from being looked up by a null key.
ProvinceSeparatism* SeparatismManager::FindRecord(const Province* province) const
{
    return province != nullptr ? FindRecord(SeparatismKeyOf(province)) : nullptr;
}

ProvinceSeparatism* SeparatismManager::FindRecord(const scriptrt::String* provinceKey) const
{
    for (ProvinceSeparatism* record : records)
        if (scriptrt::StringEquals(SeparatismKeyOf(record->GetProvince()), provinceKey))
            return record;
    return nullptr;
}

void SeparatismManager::RemoveRecord(const Province* province)
{
    if (province != nullptr)
        RemoveRecord(SeparatismKeyOf(province));
}

// Drops the record, the province's link and the alert together, so that none outlives the others.
// A null key is refused at once, as it could otherwise match a record without a province.
void SeparatismManager::RemoveRecord(const scriptrt::String* provinceKey)
{
    if (provinceKey == nullptr)
        return;
    // Walking from the end keeps the positions still to be visited valid after an erase.
    for (size_t i = records.size(); i-- > 0;)
    {
        Province* province = records[i]->GetProvince();
        if (!scriptrt::StringEquals(SeparatismKeyOf(province), provinceKey))
            continue;
        if (province != nullptr)
            province->SetSeparatism(nullptr);
        records.erase(records.begin() + static_cast<std::ptrdiff_t>(i));
    }
    for (size_t i = alerts.size(); i-- > 0;)
    {
        if (scriptrt::StringEquals(SeparatismKeyOf(alerts[i]), provinceKey))
        {
            alerts.erase(alerts.begin() + static_cast<std::ptrdiff_t>(i));
            // One match is enough, because SetAlert lists a province only once.
            break;
        }
    }
}

// An existing record is returned as it is, with its level, countdown and conversion, so a repeated
// event or a new test of all provinces does not set separatism back.
ProvinceSeparatism* SeparatismManager::GetOrAddRecord(Province* province)
{
    if (ProvinceSeparatism* found = FindRecord(province))
        return found;
    ProvinceSeparatism* record = CreateRecord(province);
    if (record != nullptr)
        records.push_back(record);
    return record;
}

// The province test in the loop condition makes a null province end at -1 without comparing keys.
int32_t SeparatismManager::IndexOfAlert(const Province* province) const
{
    for (size_t i = 0; province != nullptr && i < alerts.size(); ++i)
        if (scriptrt::StringEquals(SeparatismKeyOf(alerts[i]), SeparatismKeyOf(province)))
            return static_cast<int32_t>(i);
    return -1;
}

// Adding a listed province or removing an unlisted one leaves the list alone, but the refresh
// still runs. Even a removal can therefore bring an expired notification back while other alerts
// remain.
void SeparatismManager::SetAlert(Province* province, bool remove)
{
    if (province == nullptr)
        return;
    const int32_t index = IndexOfAlert(province);
    if (remove && index >= 0)
        alerts.erase(alerts.begin() + index);
    else if (!remove && index == -1)
        alerts.push_back(province);
    RefreshNotification();
}

void SeparatismManager::RefreshNotification()
{
    // A notification that has not expired is left alone, so several alerts share one post instead
    // of adding one each.
    if (alerts.empty() || notification == nullptr || !notification->IsExpired())
        return;
    notification->MarkDone(false);
    const GameSession* session = GameSession::GetCurrent();
    if (NotificationManager* notifications = session != nullptr ? session->GetNotifications() : nullptr;
        VantoEngine::IsAlive(notifications))
        notifications->Post(notification);
}

// The alerts are emptied in one go rather than through SetAlert, which could post the notification
// again for provinces still waiting their turn.
void SeparatismManager::ResetAllRecords()
{
    for (ProvinceSeparatism* record : records)
        record->ResetToFirstLevel();
    alerts.clear();
}

// ---- Province events ----

void SeparatismManager::OnProvinceCultureChanged(Province* province)
{
    if (province == nullptr)
        return;
    if (IsSeparatistProvince(province))
        GetOrAddRecord(province);
    else
        RemoveRecord(province);
}

void SeparatismManager::OnProvinceGained(Province* province)
{
    if (IsSeparatistProvince(province))
        GetOrAddRecord(province);
}

// Needs no culture test: a province without a record simply finds nothing to remove.
void SeparatismManager::OnProvinceLost(Province* province)
{
    RemoveRecord(province);
}

// Provinces whose culture is now shared lose their records; the others keep theirs with its
// progress.
void SeparatismManager::ReevaluateProvinces()
{
    if (!Nation::IsAlive(playerNation))
        return;
    // A copy: a record's removal does not change the nation's list, but a listener might.
    const GameList<Province*> provinces = playerNation->GetProvinces();
    for (Province* province : provinces)
        OnProvinceCultureChanged(province);
}

// ---- Player operations ----

int32_t SeparatismManager::GetCalmAllCost() const
{
    // Summed in 64 bits and capped at the end: costs of 2,000,000,000 and 500,000,000 give
    // 2,147,483,647 instead of wrapping to a negative total that any treasury would cover.
    int64_t total = 0;
    for (const ProvinceSeparatism* record : records)
        total += record->GetCalmCost();
    return total > 0 ? static_cast<int32_t>(std::min<int64_t>(total, INT32_MAX)) : 0;
}

// All or nothing: the whole sum is tested first, so a short treasury does not calm only the front
// of the list. Each record then pays its own share in Calm.
void SeparatismManager::CalmAll()
{
    if (!Nation::IsAlive(playerNation))
        return;
    const NationStateSet* set = playerNation->GetStateSet();
    IntValueModule* treasury = set != nullptr ? IntValueModule::Of(set->GetTreasury()) : nullptr;
    if (treasury == nullptr || treasury->GetValue() < GetCalmAllCost())
        return;
    // A copy, so the walk holds even if calming changes the list.
    const GameList<ProvinceSeparatism*> calmed = records;
    for (ProvinceSeparatism* record : calmed)
        record->Calm(false);
}

// Starts from the first entry of the list, so without records the answer is that level and not
// null. On equal indexes the level found first stays.
SeparatismLevel* SeparatismManager::GetHighestLevel() const
{
    SeparatismLevel* highest = levels != nullptr && levels->Count() > 0 ? (*levels)[0] : nullptr;
    for (const ProvinceSeparatism* record : records)
        if (record->GetLevel() != nullptr && (highest == nullptr || record->GetLevel()->index > highest->index))
            highest = record->GetLevel();
    return highest;
}

// Counts only records at the top index: with records at 2, 2 and 1, the two at 2 are summed and
// the third is ignored. Unlike GetCalmAllCost it takes the full cost, which includes the lower
// levels.
int32_t SeparatismManager::GetCalmHighestCost() const
{
    const SeparatismLevel* highest = GetHighestLevel();
    int32_t total = 0;
    for (const ProvinceSeparatism* record : records)
        if (highest != nullptr && record->GetLevel() != nullptr && record->GetLevel()->index == highest->index)
            total += record->GetFullCalmCost();
    return total;
}

void SeparatismManager::CalmHighest()
{
    const SeparatismLevel* highest = GetHighestLevel();
    if (highest == nullptr || !Nation::IsAlive(playerNation))
        return;
    const NationStateSet* set = playerNation->GetStateSet();
    IntValueModule* treasury = set != nullptr ? IntValueModule::Of(set->GetTreasury()) : nullptr;
    // This is the only test of the money, since CalmFully pays without one.
    if (treasury == nullptr || treasury->GetValue() < GetCalmHighestCost())
        return;
    // Taken once before the loop. Calming lowers the records, so asking for the highest level
    // again on the way could pick a lower one and calm records that were not paid for in the test.
    const int32_t index = highest->index;
    const GameList<ProvinceSeparatism*> calmed = records;
    for (ProvinceSeparatism* record : calmed)
        if (record->GetLevel() != nullptr && record->GetLevel()->index == index)
            record->CalmFully();
}

// Reports nothing back; OnDay learns from GetRebelNation whether a rebellion began.
void SeparatismManager::StartRebellionIn(ProvinceSeparatism* record)
{
    GameSession* session = GameSession::GetCurrent();
    if (record == nullptr || session == nullptr || record->GetProvince() == nullptr)
        return;
    Province* province = record->GetProvince();
    if (RebellionManager* rebellions = session->GetRebellions(); VantoEngine::IsAlive(rebellions))
        rebellions->StartRebellion(province->GetOwner(), province);
    alerts.clear();
    RefreshNotification();
}

// ---- Nation events ----

void SeparatismManager::SubscribeToPlayer()
{
    const GameSession* session = GameSession::GetCurrent();
    Nation* player =
        Nation::IsAlive(playerNation) ? playerNation : (session != nullptr ? session->GetPlayerNation() : nullptr);
    if (!Nation::IsAlive(player))
        return;
    // Each handler is removed before it is added, so a second call does not leave it subscribed
    // twice and running twice per event.
    player->ProvinceGained.Remove(this, &SeparatismOnGained);
    player->ProvinceGained.Add(this, &SeparatismOnGained);
    player->ProvinceLost.Remove(this, &SeparatismOnLost);
    player->ProvinceLost.Add(this, &SeparatismOnLost);
    player->CultureChanged.Remove(this, &SeparatismOnCultureChanged);
    player->CultureChanged.Add(this, &SeparatismOnCultureChanged);
    RebuildRecords();
}

// playerNation stays set, so a later call repeats the removals without harm to the list, which is
// then already empty.
void SeparatismManager::Unsubscribe()
{
    if (!Nation::IsAlive(playerNation))
        return;
    playerNation->ProvinceGained.Remove(this, &SeparatismOnGained);
    playerNation->ProvinceLost.Remove(this, &SeparatismOnLost);
    playerNation->CultureChanged.Remove(this, &SeparatismOnCultureChanged);
    records.clear();
}

// ---- Saving ----

void SeparatismManager::ApplySaveData(SeparatismSaveData& data)
{
    // Loaded records know their province only by key until this call, and the loop below skips
    // those without a province.
    data.ResolveRecords();
    ClearRecords();
    alerts.clear();
    for (ProvinceSeparatism* record : data.records)
    {
        if (record->GetProvince() == nullptr || record->GetLevel() == nullptr)
            continue;
        record->GetProvince()->SetSeparatism(record);
        records.push_back(record);
        // The alerts are worked out again from the levels: with a threshold of 1, a record at
        // index 1 is listed and one at index 0 is not. SetAlert also shows the notification again
        // when it has expired.
        if (record->GetLevel()->index >= alertThreshold)
            SetAlert(record->GetProvince(), false);
    }
}

// The order of the records counts, so two games match only if their lists run in the same order.
// Each record must have a conversion, as it is read without a test.
void SeparatismManager::AddToStateHash(StateHash& hash) const
{
    hash.AddInt(static_cast<int64_t>(records.size()));
    for (const ProvinceSeparatism* record : records)
    {
        hash.AddText(SeparatismKeyOf(record->GetProvince()));
        hash.AddText(record->GetLevel() != nullptr ? record->GetLevel()->id : nullptr);
        hash.AddInt(record->daysLeft);
        hash.AddInt(record->GetConversion()->GetState());
        hash.AddInt(record->GetConversion()->GetDaysLeft());
        // Whether a province is on alert always counts; only the order of the alerts is left to
        // the unsaved part below.
        hash.AddBool(IndexOfAlert(record->GetProvince()) >= 0);
    }
    // A load lists the alerts in the records' order: the order they were raised in is not saved.
    hash.AddInt(static_cast<int64_t>(alerts.size()));
    if (hash.IncludesUnsavedState())
        for (const Province* province : alerts)
            hash.AddText(SeparatismKeyOf(province));
    // The flag goes in before the contents, so that missing level records differ from empty ones.
    hash.AddBool(levelRecords != nullptr);
    if (levelRecords != nullptr)
        levelRecords->AddToStateHash(hash);
}

// Only the settings are registered as fields. Records, alerts and the first level are run-time
// state, filled by Init and ApplySaveData, and a new setting needs a line here as well as its
// declaration.
SCRIPTRT_CLASS(SeparatismManager, "Game.dll", "Game", "SeparatismManager", VantoEngine::NovaBehaviour)
{
    c.AddField("levels", &SeparatismManager::levels);
    c.AddField("alertThreshold", &SeparatismManager::alertThreshold);
    c.AddField("moneyEconomyFactor", &SeparatismManager::moneyEconomyFactor);
    c.AddField("moneyPopulationFactor", &SeparatismManager::moneyPopulationFactor);
    c.AddField("secondEconomyFactor", &SeparatismManager::secondEconomyFactor);
    c.AddField("secondPopulationFactor", &SeparatismManager::secondPopulationFactor);
    c.AddField("civilisationCostMultiplier", &SeparatismManager::civilisationCostMultiplier);
    c.AddField("civilisationDurationMultiplier", &SeparatismManager::civilisationDurationMultiplier);
    c.AddField("baseConversionDays", &SeparatismManager::baseConversionDays);
    c.AddField("conversionModifier", &SeparatismManager::conversionModifier);
    c.AddField("textKey1", &SeparatismManager::textKey1);
    c.AddField("textKey2", &SeparatismManager::textKey2);
    c.AddField("textKey3", &SeparatismManager::textKey3);
    c.AddField("textKey4", &SeparatismManager::textKey4);
    c.AddField("provinceLevels", &SeparatismManager::provinceLevels);
    c.AddField("levelProvinces", &SeparatismManager::levelProvinces);
    c.AddMethod<&SeparatismManager::Awake>("Awake");
    c.AddMethod<&SeparatismManager::OnDestroy>("OnDestroy");
}
} // namespace Game

/*
 * Runs a scripted campaign over a set of provinces: it waits for a start date and a random roll,
 * then adds progress to each open province entry per tick and resolves the entries that complete.
 * StartPlay joins the clock's time group and fills the province map from keys, unless RestoreFrom
 * has already filled it from a saved state. Tick drives everything after that, and ResolveWon
 * takes a finished province out of the map and triggers the outcome event. The map keyed by
 * province is the shared state: notices, saving and the test for the campaign's end all read it.
 */
#include "Game/Diplomacy/Wars/ProvinceCampaign.h"

#include <string>
#include <vector>

#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Diplomacy/Events/ScenarioEventManager.h"
#include "Game/Diplomacy/Wars/ProvinceCampaignState.h"
#include "Game/Diplomacy/Wars/War.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Base/GameLog.h"
#include "Game/Model/Definitions/ProvinceInfo.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/Modules/ModuleSession.h"
#include "Game/Rules/Notifications/CampaignNotifications.h"
#include "Game/Rules/Notifications/NotificationManager.h"
#include "ScriptingAPI/Math/Random.h"

namespace Game
{
namespace
{
// Returns null for a missing session, a missing clock and a clock that is no longer alive, so
// callers need one null test only.
GameClock* CampaignClock()
{
    GameSession* session = GameSession::GetCurrent();
    GameClock* clock = session != nullptr ? session->GetClock() : nullptr;
    return VantoEngine::IsAlive(clock) ? clock : nullptr;
}

// Packs a date into one integer that sorts in calendar order: 1200, 3, 5 gives 12000305, which is
// above 12000228 for 1200, 2, 28. The order holds while month and day stay below 100, and the sum
// fits int32_t for years up to 214747.
int32_t CampaignDateValue(int32_t year, int32_t month, int32_t day)
{
    return year * 10000 + month * 100 + day;
}

WorldRegistry* CampaignRegistry()
{
    GameSession* session = GameSession::GetCurrent();
    return session != nullptr ? session->GetWorldRegistry() : nullptr;
}

// A war of the player's (a nation's list drops its wars as they end) fought over the province: a war
// holds the province it is fought over as its campaign entry.
bool CampaignPlayerWarInvolves(const Province* province)
{
    const GameSession* session = GameSession::GetCurrent();
    Nation* player = session != nullptr ? session->GetPlayerNation() : nullptr;
    // Without a player nation there is no war to clash with, so the province counts as free.
    if (player == nullptr)
        return false;
    for (const War* war : player->GetWars())
    {
        const CampaignProvince* entry = war != nullptr ? war->GetCampaignProvince() : nullptr;
        if (entry != nullptr && entry->province == province)
            return true;
    }
    return false;
}

std::string CampaignUtf8(const scriptrt::String* text)
{
    return text != nullptr ? scriptrt::StringToUTF8(text) : std::string();
}
} // namespace

// ---- Texts ----

void CampaignTexts::Localise()
{
    // Each pair holds the address of the text field, so the assignment in the loop changes the
    // member and not a copy.
    for (auto [text, textKey] :
         {std::pair{&titleText, titleKey}, std::pair{&bodyText, bodyKey}, std::pair{&thirdText, thirdKey}})
    {
        scriptrt::String* found = textKey != nullptr ? TextTable::LookUp(textKey) : nullptr;
        // A missing or empty translation leaves the present text in place, which makes that text
        // the fallback.
        if (found != nullptr && found->Length() > 0)
            *text = found;
    }
}

// ---- Entries ----

CampaignProvince* CampaignProvince::New(Province* province)
{
    auto* entry = static_cast<CampaignProvince*>(scriptrt::ObjectNew(StaticClass()));
    entry->province = province;
    return entry;
}

CampaignProvince* CampaignProvince::Copy(const CampaignProvince& from)
{
    CampaignProvince* entry = New(from.province);
    entry->progress = from.progress;
    entry->done = from.done;
    return entry;
}

// Writes the province as its key, since a pointer means nothing in a later session. The order of
// the fields is the format: ReadFrom must read the same fields in the same order. The province
// must be set here, as it is dereferenced without a test.
void CampaignProvince::WriteTo(BinaryWriter& writer) const
{
    writer.WriteText(province->GetInfo() != nullptr ? province->GetInfo()->key : nullptr);
    writer.WriteFloat(progress);
    writer.WriteBool(done);
    writer.WriteBool(secondFlag);
    writer.WriteText(campaignName);
}

// Fills in everything but the province pointer, which stays unresolved until Relink looks up
// savedProvinceKey.
void CampaignProvince::ReadFrom(BinaryReader& reader)
{
    savedProvinceKey = reader.ReadText();
    progress = reader.ReadFloat();
    done = reader.ReadBool();
    secondFlag = reader.ReadBool();
    campaignName = reader.ReadText();
}

// Second step of loading, to be run after ReadFrom and before ProvinceCampaign::RestoreFrom, which
// leaves entries without a province out of its map. An unknown registry or key gives a null
// province.
void CampaignProvince::Relink(const WorldRegistry* registry)
{
    province = registry != nullptr && savedProvinceKey != nullptr ? registry->FindProvince(savedProvinceKey) : nullptr;
}

// ---- Campaign ----

void ProvinceCampaign::OnDestroy()
{
    if (joined)
        if (GameClock* clock = CampaignClock())
            clock->RemoveFromTimeGroup(this, kTimeGroup);
    // Cleared even when no clock was found, as there is then no group left to leave.
    joined = false;
}

// Localising and joining the clock come before the restored test, because a loaded campaign needs
// both. Only the filling from provinceKeys is skipped for it; otherwise provinces already won
// before the save would come back.
void ProvinceCampaign::StartPlay(Nation* player)
{
    static_cast<void>(player); // every campaign runs whoever plays
    if (texts != nullptr)
        texts->Localise();
    if (!joined)
        if (GameClock* clock = CampaignClock())
        {
            clock->AddToTimeGroup(this, kTimeGroup);
            // Set only once a clock was found, so a later call can still join, while a repeated
            // call after success does not add the campaign twice.
            joined = true;
        }
    if (restored)
        return;
    const GameSession* session = GameSession::GetCurrent();
    const WorldRegistry* registry = session != nullptr ? session->GetWorldRegistry() : nullptr;
    for (int32_t i = 0; provinceKeys != nullptr && i < provinceKeys->Count(); ++i)
    {
        scriptrt::String* provinceKey = (*provinceKeys)[i];
        Province* province = registry != nullptr ? registry->FindProvince(provinceKey) : nullptr;
        if (province == nullptr)
        {
            GameLog::Warning("ProvinceCampaign \"" + CampaignUtf8(key) + "\": " + Keys::kCampaignUnknownProvinceText +
                             CampaignUtf8(provinceKey));
            continue;
        }
        // A key listed twice keeps its first entry; a second Set would replace that entry.
        if (provinces.Contains(province))
            continue;
        CampaignProvince* entry = CampaignProvince::New(province);
        entry->secondFlag = markProvinces;
        AddEntry(entry);
    }
}

// Sets the back link and the name before the entry becomes visible in the map. The entry's
// province must be non-null, as it is the map key; callers check this and test for duplicates
// first.
void ProvinceCampaign::AddEntry(CampaignProvince* entry)
{
    entry->campaign = this;
    entry->campaignName = key;
    provinces.Set(entry->province, entry);
}

// Stopping leaves started set, which is how Tick tells a finished campaign from one still waiting
// for its date.
void ProvinceCampaign::SetRunning(bool value)
{
    if (running == value)
        return;
    running = value;
    if (value)
        started = true;
}

CampaignProvince* ProvinceCampaign::FindEntry(const Province* province) const
{
    // The cast only fits the map's non-const key type; the province is not changed.
    CampaignProvince* const* entry = provinces.Find(const_cast<Province*>(province));
    return entry != nullptr ? *entry : nullptr;
}

// Posts one notice for the campaign and then one per entry, so the map must be filled before the
// call.
void ProvinceCampaign::PostStartNotices()
{
    NotificationManager* notifications = GetSessionNotifications();
    if (!VantoEngine::IsAlive(notifications))
        return;
    notifications->Post(CampaignNotification::New(this));
    for (const auto& pair : provinces)
        notifications->Post(CampaignProvinceNotification::New(pair.second));
}

void ProvinceCampaign::EndHeldNotices()
{
    NotificationManager* notifications = GetSessionNotifications();
    if (!VantoEngine::IsAlive(notifications))
        return;
    // By key: a load into a running scene may have replaced the campaign the held notices point to.
    for (Notification* notification : notifications->GetList(0))
    {
        const auto* about = dynamic_cast<CampaignNotification*>(notification);
        const auto* province = dynamic_cast<CampaignProvinceNotification*>(notification);
        const scriptrt::String* owner = about != nullptr && about->campaign != nullptr ? about->campaign->key
                                        : province != nullptr && province->entry != nullptr
                                            ? province->entry->campaignName
                                            : nullptr;
        // Compares the text of the keys, so notices made for an earlier campaign object with the
        // same key are matched too.
        if (owner != nullptr && scriptrt::StringEquals(owner, key))
            notification->MarkDone(true);
    }
}

// Each call is one step: wait for the start, or advance the open entries and resolve those that
// are complete. A campaign that starts goes on in the same call, so its entries gain their first
// progress at once.
void ProvinceCampaign::Tick()
{
    // Counts ticks from before the start as well, and stops at the maximum because signed overflow
    // is undefined.
    if (counterB < INT32_MAX)
        ++counterB;
    if (!started)
    {
        const GameClock* clock = CampaignClock();
        if (clock == nullptr || CampaignDateValue(clock->GetYear(), clock->GetMonth(), clock->GetDayOfMonth()) <
                                    CampaignDateValue(startYear, startMonth, startDay))
            return;
        // Rolled anew on each tick from the start date on. With a chance of 0.25, a roll of 0.3
        // waits for the next tick, while 0.2 or exactly 0.25 starts the campaign.
        if (VantoEngine::Random::get_value() > activationChance)
            return;
        SetRunning(true);
        PostStartNotices();
    }
    if (!running)
        return;
    // Completed entries are gathered first because ResolveWon removes from provinces, which must
    // not change while the loop walks it.
    std::vector<CampaignProvince*> reached;
    for (const auto& pair : provinces)
    {
        CampaignProvince* entry = pair.second;
        if (entry->done)
            continue;
        entry->progress += dailyProgress;
        if (entry->IsComplete())
            reached.push_back(entry);
    }
    for (CampaignProvince* entry : reached)
    {
        entry->done = true;
        ResolveWon(entry->province);
    }
    // An empty map ends the campaign, including one that started with no valid province. As
    // started stays true, the date and the roll are not tried again.
    if (provinces.Count() == 0)
        SetRunning(false);
}

void ProvinceCampaign::ResolveWon(Province* province)
{
    scriptrt::String* eventKey = outcomeEventKey;
    // Remove doubles as the guard: a province that is not in the map, or was already resolved,
    // neither counts nor triggers the event.
    if (province == nullptr || !provinces.Remove(province))
        return;
    if (counterA < INT32_MAX)
        ++counterA;
    ScenarioEventManager* events = ScenarioEventManager::GetCurrent();
    if (events == nullptr || eventKey == nullptr || eventKey->Length() == 0)
        return;
    const Nation* owner = province->GetOwner();
    const NationDefinition* definition = owner != nullptr ? owner->GetDefinition() : nullptr;
    // A province without an owner still triggers the event, with a null nation key.
    events->TriggerEvent(eventKey, definition != nullptr ? definition->key : nullptr, -1, true);
}

// Returns false and changes nothing for a null province, one already in the campaign, or one the
// player is at war over. Provinces filled in by StartPlay do not pass the war test.
bool ProvinceCampaign::AddProvince(Province* province, bool side)
{
    if (province == nullptr || provinces.Contains(province) || CampaignPlayerWarInvolves(province))
        return false;
    CampaignProvince* entry = CampaignProvince::New(province);
    entry->secondFlag = side;
    AddEntry(entry);
    return true;
}

// The key may name a province or a nation, and a province match wins. For a nation, one of its
// provinces is drawn at random; a nation without any leaves province null, which AddProvince
// refuses.
void ProvinceCampaign::AddToWarSide(const scriptrt::String* provinceKey, bool side)
{
    const WorldRegistry* registry = CampaignRegistry();
    if (registry == nullptr || provinceKey == nullptr)
        return;
    Province* province = registry->FindProvince(provinceKey);
    if (province == nullptr)
        if (Nation* nation = registry->FindNationByName(provinceKey); nation != nullptr)
            if (const GameList<Province*>& owned = nation->GetProvinces(); !owned.empty())
                province =
                    owned[static_cast<size_t>(VantoEngine::Random::Range(0, static_cast<int32_t>(owned.size())))];
    AddProvince(province, side);
}

// The state receives the live entry pointers and not copies, so later progress shows in it until
// it is written out.
void ProvinceCampaign::SaveTo(ProvinceCampaignState& state) const
{
    state.name = key;
    state.running = running;
    state.counterA = counterA;
    state.counterB = counterB;
    state.started = started;
    state.entries.clear();
    for (const auto& pair : provinces)
        state.entries.push_back(pair.second);
}

void ProvinceCampaign::RestoreFrom(const ProvinceCampaignState& state)
{
    counterA = state.counterA;
    counterB = state.counterB;
    SetRunning(state.running);
    // Must follow SetRunning, which sets started itself when running is true; the saved value has
    // the last word.
    started = state.started;
    provinces.Clear();
    for (CampaignProvince* entry : state.entries)
    {
        entry->campaign = this;
        entry->campaignName = key;
        if (entry->province == nullptr)
            continue;
        provinces.Set(entry->province, entry);
        // Raised once the entry is in the map, but while later entries may still be missing from
        // it.
        EntryRestored.Raise(entry);
    }
    restored = true;
    // Old notices are closed before new ones are posted; in the reverse order the new ones, which
    // carry the same key, could be closed as well.
    EndHeldNotices();
    if (running)
        PostStartNotices();
}

SCRIPTRT_CLASS(CampaignTexts, "Game.dll", "Game", "CampaignTexts", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("titleText", &CampaignTexts::titleText);
    c.AddField("titleKey", &CampaignTexts::titleKey);
    c.AddField("bodyText", &CampaignTexts::bodyText);
    c.AddField("bodyKey", &CampaignTexts::bodyKey);
    c.AddField("thirdText", &CampaignTexts::thirdText);
    c.AddField("thirdKey", &CampaignTexts::thirdKey);
}

// Registers no fields: an entry's data is saved through WriteTo and ReadFrom instead.
SCRIPTRT_CLASS(CampaignProvince, "Game.dll", "Game", "CampaignProvince", scriptrt::ManagedObject) {}

// Registers the campaign's settings only. Progress such as running, started and the counters is
// left out, and travels through SaveTo and RestoreFrom.
SCRIPTRT_CLASS(ProvinceCampaign, "Game.dll", "Game", "ProvinceCampaign", VantoEngine::NovaBehaviour)
{
    c.AddField("key", &ProvinceCampaign::key);
    c.AddField("nameKey", &ProvinceCampaign::nameKey);
    c.AddField("texts", &ProvinceCampaign::texts);
    c.AddField("provinceKeys", &ProvinceCampaign::provinceKeys);
    c.AddField("startYear", &ProvinceCampaign::startYear);
    c.AddField("startMonth", &ProvinceCampaign::startMonth);
    c.AddField("startDay", &ProvinceCampaign::startDay);
    c.AddField("activationChance", &ProvinceCampaign::activationChance);
    c.AddField("dailyProgress", &ProvinceCampaign::dailyProgress);
    c.AddField("markProvinces", &ProvinceCampaign::markProvinces);
    c.AddField("outcomeEventKey", &ProvinceCampaign::outcomeEventKey);
    c.AddMethod<&ProvinceCampaign::OnDestroy>("OnDestroy");
}
} // namespace Game

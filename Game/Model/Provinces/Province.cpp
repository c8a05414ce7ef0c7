/*
 * Keeps the running state of a province: starting values drawn from its definition, daily
 * stability, events, terrain, buildings and constructions, and their saving and hashing. SetUp
 * attaches the world index and the definition, which the later draws and lookups rely on. Loading
 * takes two steps: ReadBinary fills plain values and text keys in one object, then CopyFrom on a
 * province attached to a world resolves those keys into records. Stability moves toward a target
 * made of the province's own terms and one term of its owner, which a day record lets the owner's
 * provinces share.
 */
#include "Game/Model/Provinces/Province.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "Game/Data/Keys.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Base/Conversions.h"
#include "Game/Model/Base/GameLog.h"
#include "Game/Model/Base/StateHash.h"
#include "Game/Model/Definitions/BuildingDefinition.h"
#include "Game/Model/Definitions/CultureRecords.h"
#include "Game/Model/Definitions/DefinitionDatabase.h"
#include "Game/Model/Definitions/ProvinceAttributes.h"
#include "Game/Model/Definitions/ProvinceInfo.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Provinces/Construction.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Model/World/WorldIndex.h"
#include "Game/Modules/ModuleSession.h"
#include "Game/Modules/ModuleSessionTables.h"
#include "Game/Modules/ProvinceAggregateModule.h"
#include "Game/Rules/Map/ProvinceView.h"
#include "Game/Rules/Notifications/ConstructionNotification.h"
#include "Game/Rules/Notifications/NotificationManager.h"
#include "Game/Rules/Ranking/WorldCycleManager.h"
#include "Game/Rules/Separatism/ProvinceSeparatism.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Math/Random.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
// Lets the save and the hash pass on a record that may be missing: no record gives a null key.
scriptrt::String* ProvinceRecordKey(const DefinitionRecord* record)
{
    return record != nullptr ? record->key : nullptr;
}

// NaN takes the lower bound, so that no NaN reaches the rankings' comparisons.
float ClampProvinceValue(float value, float minimum, float maximum)
{
    return std::isnan(value) ? minimum : VantoEngine::Mathf::Clamp(value, minimum, maximum);
}

scriptrt::String* FormatProvinceNumber(float value, const char* suffix)
{
    // snprintf never writes past the buffer: a longer text is cut to 63 characters and the
    // terminator. The star in the format takes the number of decimals from the argument before the
    // value.
    char text[64];
    std::snprintf(text, sizeof text, "%.*f%s", Keys::kProvinceNumberDecimals, static_cast<double>(value), suffix);
    return scriptrt::StringNew(text);
}

// Without tier settings the factor is 1, so SetUp takes the base level unscaled.
float ProvinceLevelFactor()
{
    const WorldCycleManager* tiers = Province::GetTierSettings();
    return tiers != nullptr ? tiers->levelFactor : 1.0f;
}

// The owner's kind-20 module's stability term (0 without a live owner or the module).
float ProvinceOwnerStabilityTerm(const Nation* owner)
{
    // The owner is tested before its module is asked for, so a province with no owner or a dead
    // one never reaches that call.
    const ProvinceAggregateModule* aggregate =
        Nation::IsAlive(owner) ? ProvinceAggregateModule::Of(owner->GetKind20Module()) : nullptr;
    return aggregate != nullptr ? aggregate->GetStabilityTerm() : 0.0f;
}

// The body of GetStabilityTarget with the owner's term given, inline here: every province's day asks it.
inline float ProvinceStabilityTarget(const Province& province, float ownerTerm)
{
    // A province without a separatism record has 0 for both of its terms. The sum is clamped as a
    // whole, not term by term: 0.9 and 0.4 give 1, and a further -0.5 would give 0.8.
    const ProvinceSeparatism* record = province.record;
    const float levelTerm = record != nullptr ? record->GetLevelModifier() : 0.0f;
    const float conversionTerm = record != nullptr ? record->GetConversionModifier() : 0.0f;
    return VantoEngine::Mathf::Clamp(province.penaltyTotal + province.modifier + province.termC + ownerTerm +
                                         levelTerm + conversionTerm,
                                     -1.0f, 1.0f);
}
} // namespace

Province* Province::New()
{
    // The object comes from the script runtime and has no world or definition until SetUp attaches
    // them.
    return static_cast<Province*>(scriptrt::ObjectNew(StaticClass()));
}

const WorldCycleManager* Province::GetTierSettings()
{
    return GetSessionTierSettings();
}

// The order is part of the result. World and definition come first because the lookups below go
// through them, and the region comes before the daily event step because the month's events are
// picked from the region's list.
void Province::SetUp(ProvinceInfo& definition, WorldIndex& index, int32_t month)
{
    world = &index;
    info = &definition;
    const DefinitionTuning& tuning = Checked::Ref(index.GetDatabase().tuning, "the definition database's tuning");
    // The scaled base goes through the setter, so it is raised to the tier minimum or cut to the
    // maximum. With a factor of 0.5, a base of 1000 asks for 500.
    SetSecondValue(static_cast<float>(definition.basePopulation) * tuning.secondFactor);
    SetEconomicValue(static_cast<float>(definition.baseEconomy) * tuning.economicFactor);
    // The fraction is cut off and a value too large for 32 bits saturates before the negative ones
    // are raised to 0: a base of 7 with a factor of 1.5 gives 10.5, so level 10.
    level = std::max(0, SaturatingTruncToInt32(static_cast<double>(static_cast<float>(definition.thirdBaseValue) *
                                                                   ProvinceLevelFactor())));

    // A definition without a key and one whose key is unknown both end in the fallback below.
    region = definition.extraDefinitionKey != nullptr ? index.FindAttributeA(definition.extraDefinitionKey) : nullptr;
    if (region == nullptr)
    {
        GameLog::Info("province \"" + scriptrt::StringToUTF8(definition.key) + "\": " + Keys::kUnknownRegionText);
        scriptrt::List<ProvinceAttributeA*>* regions = index.GetDatabase().attributesA;
        // The first listed region stands in. With an empty catalogue the region stays null, which
        // the event pick, the unit bonus lookup and the save all allow for.
        region = regions != nullptr && regions->Count() > 0 ? (*regions)[0] : nullptr;
    }
    // The region serves as the terrain until DrawTerrain or a loaded save puts another in its
    // place.
    currentTerrain = region;
    DailyEventStep(0, month);
    PickWeightedRecord();
    name = definition.displayName;
}

void Province::Reset()
{
    SetOwner(nullptr);
    SetView(nullptr);
}

// Puts the next event further off by a random number of days and picks a new event for the month,
// so the two change together.
void Province::DrawNextEvent(int32_t day, int32_t month)
{
    const DefinitionTuning& tuning = Checked::Ref(World().GetDatabase().tuning, "the definition database's tuning");
    const int32_t draw = VantoEngine::Random::Range(tuning.eventMinimumDays, tuning.eventMaximumDays);
    // The stored day grows by the day (it is not replaced); saturated, as a restored day may be large.
    const int64_t next = static_cast<int64_t>(nextEventDay) + day + draw;
    // The sum of three 32-bit numbers cannot overflow in 64 bits, so clamping before the cast is
    // enough. A stored day of 30, a day of 30 and a draw of 12 give 72.
    nextEventDay = static_cast<int32_t>(
        std::clamp<int64_t>(next, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    PickMonthEvent(month);
}

// Rebuilds the candidates from the region's list and replaces the picked event, with null when
// none fits. Each candidate has the same chance, and an event listed twice counts twice: with
// entries A, A and B, A has two chances in three.
void Province::PickMonthEvent(int32_t month)
{
    monthEvents.clear();
    scriptrt::List<RegionEventEntry*>* entries = region != nullptr ? region->events : nullptr;
    for (int32_t i = 0; entries != nullptr && i < entries->Count(); ++i)
    {
        const RegionEventEntry* entry = (*entries)[i];
        if (entry == nullptr || entry->eventKey == nullptr || !entry->Covers(month))
            continue;
        // A key the world index cannot resolve is left out, so the list holds no null and the draw
        // cannot land on one.
        if (DefinitionRecord* event = World().FindEvent(entry->eventKey))
            monthEvents.push_back(event);
    }
    // Range(0, 0) is no index: without candidates there is no event and no draw.
    pickedEvent =
        monthEvents.empty()
            ? nullptr
            : Checked::At(monthEvents, VantoEngine::Random::Range(0, static_cast<int32_t>(monthEvents.size())));
}

// Gathers what all provinces of one owner share on a day, so the owner's term is worked out once
// instead of per province. For an owner no longer alive only the day is filled in.
ProvinceStabilityDay Province::BeginStabilityDay(const Nation& owner, const WorldIndex& world, int32_t day)
{
    ProvinceStabilityDay today;
    today.day = day;
    if (!Nation::IsAlive(&owner))
        return today;
    const DefinitionTuning& tuning = Checked::Ref(world.GetDatabase().tuning, "the definition database's tuning");
    today.owner = &owner;
    today.world = &world;
    today.due = GameClock::IsEveryNth(day, tuning.stabilityPeriod);
    today.step = tuning.stabilityStep;
    today.ownerTerm = ProvinceOwnerStabilityTerm(&owner);
    return today;
}

// A province without a live owner keeps its stability as it is.
void Province::DailyStabilityStep(int32_t day)
{
    if (!Nation::IsAlive(owner))
        return;
    DailyStabilityStep(BeginStabilityDay(*owner, World(), day));
}

// The record is good only for the owner, world and day it was made for. The owner's term is a
// copy, so a change to it after the record was made does not show until a new one is made.
void Province::DailyStabilityStep(const ProvinceStabilityDay& today)
{
    // This cannot recurse without end: the other overload makes a record from the province's own
    // owner and world, so the second call passes this test. Without a live owner it returns at
    // once.
    if (owner != today.owner || world != today.world)
    {
        // Another owner's (or no owner's) province: its own owner's part.
        DailyStabilityStep(today.day);
        return;
    }
    if (!today.due)
        return;
    const float target = ProvinceStabilityTarget(*this, today.ownerTerm);
    const float gap = target - stability;
    // The step never overshoots. From 0.50 with a step of 0.10, a target of 0.80 gives 0.60 and a
    // target of 0.53 gives 0.53.
    stability += VantoEngine::Mathf::Sign(gap) * VantoEngine::Mathf::Min(std::fabs(gap), today.step);
    // The target can go down to -1, but the value kept after a daily step stays within 0 to 1, so
    // a negative target pulls it to 0 at the lowest.
    stability = VantoEngine::Mathf::Clamp01(stability);
}

// Uses the same formula as the daily step, but looks the owner's term up on each call; in a loop
// over many provinces the day record is cheaper.
float Province::GetStabilityTarget() const
{
    return ProvinceStabilityTarget(*this, ProvinceOwnerStabilityTerm(owner));
}

// Picks one of the definition's shares by weight and keeps the record it names. With weights 0.2,
// 0.5 and 0.3 and a draw of 0.6, the running sum passes the draw at 0.7, so the second share is
// taken.
void Province::PickWeightedRecord()
{
    // Drawn before any return, so each call uses up one random number even when the result does
    // not need it. Moving it below the tests would shift the later draws.
    const float x = VantoEngine::Random::get_value();
    if (info == nullptr)
        return;
    if (info->ShareCount() == 1)
    {
        // A single share needs no weighing, and its record is taken from the groups already
        // resolved.
        drawnRecord = info->GetShareGroups().empty() ? nullptr : info->GetShareGroups().front();
        return;
    }
    float sum = 0.0f;
    scriptrt::String* drawn = nullptr;
    for (int32_t i = 0; i < info->ShareCount(); ++i)
    {
        const ProvinceShare* share = (*info->shares)[i];
        if (share == nullptr)
            continue;
        sum += share->weight;
        if (x < sum)
        {
            drawn = share->name;
            break;
        }
    }
    // If the weights add up to no more than the draw, or the share reached has no name, the
    // earlier record stays.
    if (drawn != nullptr && drawn->Length() > 0)
        drawnRecord = World().FindAttributeB(drawn);
}

// The culture is written to the definition, not to the province, so everything that reads this
// definition sees the change. A null culture changes nothing, which lets CopyFrom pass on a lookup
// that found none. The owner is refreshed before the event is raised, so listeners see the
// provinces after the refresh.
void Province::SetCulture(NamedDefinition* culture)
{
    if (culture == nullptr || info == nullptr)
        return;
    info->cultureKey = culture->key;
    info->culture = culture;
    info->civilisation = culture->civilisation;
    if (Nation::IsAlive(owner))
    {
        owner->RefreshProvinces();
        owner->CultureChanged.Raise(this);
    }
}

// Plain values are overwritten. For the single records, a missing or unknown key keeps what this
// province has, while the lists of month events, constructions and buildings are cleared and
// filled again from the saved keys.
void Province::CopyFrom(const Province& saved)
{
    WorldIndex& index = World();
    name = saved.name;
    secondValue = saved.secondValue;
    economicValue = saved.economicValue;
    penaltyTotal = saved.penaltyTotal;
    termA = saved.termA;
    civilisationPenalty = saved.civilisationPenalty;
    termC = saved.termC;
    stability = saved.stability;
    level = saved.level;
    attraction = saved.attraction;
    nextEventDay = saved.nextEventDay;
    cultureKey = saved.cultureKey;
    if (saved.pickedEventKey != nullptr)
    {
        if (DefinitionRecord* event = index.FindEvent(saved.pickedEventKey))
            pickedEvent = event;
    }
    if (saved.drawnRecordKey != nullptr)
    {
        if (DefinitionRecord* group = index.FindAttributeB(saved.drawnRecordKey))
            drawnRecord = group;
    }
    if (saved.regionKey != nullptr)
    {
        if (ProvinceAttributeA* found = index.FindAttributeA(saved.regionKey))
            region = found;
    }
    // Has to follow the region above, because the region is what the terrain falls back to.
    RestoreCurrentTerrain(saved.currentTerrainKey);
    monthEvents.clear();
    for (scriptrt::String* key : saved.savedEventKeys)
    {
        // A key that is null or no longer known is dropped from the list rather than stored as
        // null.
        if (DefinitionRecord* event = key != nullptr ? index.FindEvent(key) : nullptr)
            monthEvents.push_back(event);
    }
    if (saved.infoKey != nullptr)
    {
        if (ProvinceInfo* definition = index.FindByKey(saved.infoKey))
        {
            // The definition must be switched before the weight and the culture are restored,
            // since both are written to it.
            info = definition;
            info->weight = saved.infoWeight;
        }
    }
    if (saved.cultureKey != nullptr)
        SetCulture(index.FindByName(saved.cultureKey));
    RestoreBuildings(saved, index.GetDatabase().buildings);
    // The day of unhappiness is not saved: the first day after the load starts it again.
    unhappinessAtDay = 0.0f;
    unhappinessChange = 0.0f;
    hasUnhappinessDay = false;
}

// Keys and days are two lists read side by side, and the walk stops at the shorter one. The owner
// should be set beforehand, because the construction notifications are posted only for a player's
// province.
void Province::RestoreBuildings(const Province& saved, const scriptrt::List<BuildingDefinition*>* catalogue)
{
    // A key the catalogue no longer lists is dropped.
    constructions.clear();
    NotificationManager* notifications = owner != nullptr && owner->IsPlayer() ? GetSessionNotifications() : nullptr;
    for (size_t i = 0; i < saved.savedConstructionKeys.size() && i < saved.savedConstructionDays.size(); ++i)
    {
        const BuildingDefinition* definition = BuildingDefinition::Find(catalogue, saved.savedConstructionKeys[i]);
        if (definition == nullptr)
            continue;
        Construction* construction = Construction::New(*definition, this);
        // New starts with the full build time, and Restore then puts in the saved days and works
        // out the progress: 4 days left of 10 give 0.6.
        construction->Restore(saved.savedConstructionDays[i]);
        constructions.push_back(construction);
        if (notifications != nullptr)
            notifications->Post(ConstructionNotification::New(construction));
    }
    buildings.clear();
    // Stores the catalogue's own key, not the one read from the save, and AddBuilding drops
    // repeated keys.
    for (scriptrt::String* key : saved.savedBuildingKeys)
        if (const BuildingDefinition* definition = BuildingDefinition::Find(catalogue, key))
            AddBuilding(definition->key);
}

// The order of the writes is the format, and ReadBinary reads in the same order, so a field added
// here must be added there at the same place. Records are written as keys. Where the definition is
// missing, the keys and weight read earlier are written instead, so a province that was read but
// not resolved keeps them.
void Province::WriteBinary(BinaryWriter& writer) const
{
    writer.WriteText(info != nullptr ? info->key : infoKey);
    writer.WriteText(name);
    for (float value : {secondValue, economicValue, penaltyTotal, termA, civilisationPenalty, termC, stability})
        writer.WriteFloat(value);
    writer.WriteInt32(level);
    writer.WriteInt32(attraction);
    writer.WriteInt32(nextEventDay);
    writer.WriteInt32(info != nullptr ? info->weight : infoWeight);
    writer.WriteText(ProvinceRecordKey(pickedEvent));
    writer.WriteText(ProvinceRecordKey(drawnRecord));
    writer.WriteText(ProvinceRecordKey(region));
    writer.WriteText(info != nullptr ? info->cultureKey : cultureKey);
    // Each list is preceded by its length, which the reader needs to know where the list ends.
    writer.WriteInt32(static_cast<int32_t>(monthEvents.size()));
    for (const DefinitionRecord* event : monthEvents)
        writer.WriteText(ProvinceRecordKey(event));
    writer.WriteInt32(static_cast<int32_t>(constructions.size()));
    for (const Construction* construction : constructions)
    {
        writer.WriteText(construction->definition->key);
        writer.WriteInt32(construction->daysLeft);
    }
    writer.WriteInt32(static_cast<int32_t>(buildings.size()));
    for (const scriptrt::String* building : buildings)
        writer.WriteText(building);
    // The terrain the last draw gave it (the base one comes from the definitions).
    writer.WriteText(currentTerrain != nullptr ? currentTerrain->key : currentTerrainKey);
}

// Only fills values and keys and looks nothing up, so it needs no world. The records stay
// unresolved until another province copies from this one.
void Province::ReadBinary(BinaryReader& reader)
{
    infoKey = reader.ReadText();
    name = reader.ReadText();
    for (float* value : {&secondValue, &economicValue, &penaltyTotal, &termA, &civilisationPenalty, &termC, &stability})
    {
        *value = reader.ReadFloat();
        if (!std::isfinite(*value)) // no NaN or infinity reaches the clamps and comparisons
        {
            *value = 0.0f;
            // The stream is marked as failed, but the fixed fields are still read in turn; the
            // list loops below stop at once.
            reader.MarkFailed();
        }
    }
    level = reader.ReadInt32();
    attraction = reader.ReadInt32();
    nextEventDay = reader.ReadInt32();
    infoWeight = reader.ReadInt32();
    pickedEventKey = reader.ReadText();
    drawnRecordKey = reader.ReadText();
    regionKey = reader.ReadText();
    cultureKey = reader.ReadText();
    // Every count is bounded by the bytes left (a text takes at least one byte).
    savedEventKeys.clear();
    // The failure test ends the loop at the first bad read, so a cut-off stream does not go on
    // filling the list.
    for (int32_t i = reader.ReadCount(1); i > 0 && !reader.Failed(); --i)
        savedEventKeys.push_back(reader.ReadText());
    // Constructions (key, days left) and buildings (key), resolved when the province is restored.
    savedConstructionKeys.clear();
    // Cleared together with the keys, because the entries of the two lists belong together by
    // index.
    savedConstructionDays.clear();
    // A construction takes at least 5 bytes: one for its text and four for its days.
    for (int32_t i = reader.ReadCount(5); i > 0 && !reader.Failed(); --i)
    {
        savedConstructionKeys.push_back(reader.ReadText());
        savedConstructionDays.push_back(reader.ReadInt32());
    }
    savedBuildingKeys.clear();
    for (int32_t i = reader.ReadCount(1); i > 0 && !reader.Failed(); --i)
        savedBuildingKeys.push_back(reader.ReadText());
    currentTerrainKey = reader.ReadText();
}

// Feeds the state in a fixed order, so equal provinces give equal input. It covers values the save
// leaves out, such as modifier, influence and construction progress, and leaves out the name.
// Lists go in as they are ordered, so the same buildings added in another order change the input.
void Province::AddToStateHash(StateHash& hash) const
{
    hash.AddText(info != nullptr ? info->key : nullptr);
    for (float value :
         {secondValue, economicValue, modifier, penaltyTotal, termA, civilisationPenalty, termC, stability})
        hash.AddFloat(value);
    hash.AddInt(level);
    hash.AddInt(attraction);
    hash.AddInt(influence);
    hash.AddInt(nextEventDay);
    hash.AddText(ProvinceRecordKey(pickedEvent));
    hash.AddText(ProvinceRecordKey(drawnRecord));
    hash.AddText(ProvinceRecordKey(region));
    hash.AddInt(static_cast<int64_t>(monthEvents.size()));
    for (const DefinitionRecord* event : monthEvents)
        hash.AddText(ProvinceRecordKey(event));
    hash.AddText(view != nullptr ? view->GetKey() : nullptr);
    // The length goes in before the entries, so moving a key from the end of one list to the start
    // of the next does not give the same input.
    hash.AddInt(static_cast<int64_t>(buildings.size()));
    for (const scriptrt::String* building : buildings)
        hash.AddText(building);
    hash.AddInt(static_cast<int64_t>(constructions.size()));
    for (const Construction* construction : constructions)
    {
        hash.AddText(construction->definition->key);
        hash.AddInt(construction->daysLeft);
        hash.AddFloat(construction->progress);
    }
}

// Works in both states of a province: with its definition attached, and just read, when only the
// key is known.
scriptrt::String* Province::GetKey() const
{
    return info != nullptr ? info->key : infoKey;
}

bool Province::HasBuilding(const scriptrt::String* buildingKey) const
{
    return std::any_of(buildings.begin(), buildings.end(),
                       [buildingKey](const scriptrt::String* building)
                       { return scriptrt::StringEquals(building, buildingKey); });
}

// Keeps the list free of duplicates, and keeps the order of arrival, which the save and the hash
// both carry.
void Province::AddBuilding(scriptrt::String* buildingKey)
{
    if (!HasBuilding(buildingKey))
        buildings.push_back(buildingKey);
}

// Compares by text and returns the first match, or null when nothing of that kind is being built.
Construction* Province::FindConstruction(const scriptrt::String* buildingKey) const
{
    for (Construction* construction : constructions)
        if (scriptrt::StringEquals(construction->definition->key, buildingKey))
            return construction;
    return nullptr;
}

void Province::RemoveConstruction(const Construction* construction)
{
    // Matches the object itself, not its key. A construction that is not listed, or null, changes
    // nothing.
    std::erase(constructions, construction);
}

// The nation asking need not be the owner. Setting skipCosts lifts only the price: a locked
// building, one already standing or a running construction still answers false.
bool Province::CanBuild(const Nation* nation, const BuildingDefinition* definition, bool skipCosts) const
{
    // The cast is there because the lock and cost tests take a nation that is not const.
    auto* builder = const_cast<Nation*>(nation);
    if (!Nation::IsAlive(nation) || definition == nullptr || HasBuilding(definition->key) ||
        FindConstruction(definition->key) != nullptr || definition->IsLocked(builder))
        return false;
    // One construction at a time, whatever it builds.
    if (!constructions.empty())
        return false;
    return skipCosts || definition->CanAfford(builder);
}

// Without a live owner the answer is false, as CanBuild tests the nation first.
bool Province::CanOwnerBuild(const BuildingDefinition* definition, bool skipCosts) const
{
    return CanBuild(owner, definition, skipCosts);
}

void Province::SetSecondValue(float value)
{
    const WorldCycleManager* tiers = GetTierSettings();
    // The lower bound comes from the tier settings, or is 0 without them. With a minimum of 100,
    // both 40 and NaN are stored as 100.
    const int32_t minimum = tiers != nullptr ? tiers->secondMinimum : 0;
    secondValue = ClampProvinceValue(value, static_cast<float>(minimum), kValueMaximum);
}

void Province::SetEconomicValue(float value)
{
    const WorldCycleManager* tiers = GetTierSettings();
    // Same rule as for the second value, but with a minimum of its own.
    const int32_t minimum = tiers != nullptr ? tiers->economicMinimum : 0;
    economicValue = ClampProvinceValue(value, static_cast<float>(minimum), kValueMaximum);
}

void Province::SetStability(float value)
{
    // Allows negative values down to -1, unlike the daily step, which brings the value back within
    // 0 to 1.
    stability = ClampProvinceValue(value, -1.0f, 1.0f);
}

void Province::SetLevel(int32_t value)
{
    // Negative input is stored as 0, and there is no upper bound.
    level = std::max(0, value);
}

void Province::SetAttraction(int32_t value)
{
    attraction = std::max(0, value);
}

void Province::SetInfluence(int32_t value)
{
    influence = std::max(0, value);
}

scriptrt::String* Province::FormatStabilityPercent() const
{
    return FormatProvinceNumber(stability * 100.0f, Keys::kStabilitySuffix);
}

scriptrt::String* Province::FormatSecondValue() const
{
    // Shown in hundreds: 12300 becomes 123, with the set number of decimals and no suffix.
    return FormatProvinceNumber(secondValue * 0.01f, "");
}

// Answers false only when the definition has no terrain lists. True does not promise a new
// terrain: the old one stays when the draw passes all weights or lands on a key that is not known.
bool Province::DrawTerrain()
{
    if (info == nullptr || !info->HasTerrainLists())
    {
        GameLog::Error("province \"" + scriptrt::StringToUTF8(GetKey()) + "\": " + Keys::kNoTerrainListsText);
        return false;
    }
    const GameList<ProvinceAttributeA*>& candidates = info->GetTerrainCandidates();
    // A single candidate is taken without using up a random number, unlike in PickWeightedRecord.
    if (candidates.size() == 1)
    {
        currentTerrain = candidates.front();
        return true;
    }
    const float r = VantoEngine::Random::get_value();
    float sum = 0.0f;
    for (int32_t i = 0; i < info->terrainWeights->Count(); ++i)
    {
        const TerrainWeight* entry = (*info->terrainWeights)[i];
        if (entry == nullptr)
            continue;
        sum += entry->weight;
        // With weights 0.6 and 0.4 and a draw of 0.7, the sum passes the draw at the second entry.
        // The first entry reached ends the walk, even if its key finds no terrain.
        if (r < sum)
        {
            ProvinceAttributeA* reached = entry->key != nullptr ? World().FindTerrain(entry->key) : nullptr;
            if (reached != nullptr)
                currentTerrain = reached;
            break;
        }
    }
    return true;
}

void Province::RestoreCurrentTerrain(scriptrt::String* key)
{
    // As the other keys: none read (a snapshot of the live province) keeps what the province has.
    if (key == nullptr)
        return;
    // Set before the lookup, so a key of no length and an unknown one both end at the region; only
    // the unknown one is logged.
    currentTerrain = region;
    if (key->Length() == 0)
        return;
    if (ProvinceAttributeA* found = World().FindTerrain(key))
        currentTerrain = found;
    else
        GameLog::Warning("province \"" + scriptrt::StringToUTF8(GetKey()) + "\": " + Keys::kUnknownSavedTerrainText +
                         scriptrt::StringToUTF8(key));
}

// Asks the terrain of the definition, so neither the region set on this province nor a drawn
// terrain affects the answer. Null means no bonus entry or no terrain.
UnitBonusEntry* Province::GetInfoTerrainModifier(const scriptrt::String* unitTypeKey, bool launcher) const
{
    const ProvinceAttributeA* terrain = info != nullptr ? info->GetTerrain() : nullptr;
    return terrain != nullptr ? terrain->FindUnitBonus(unitTypeKey, launcher) : nullptr;
}

// Asks the province's own region instead of the definition's terrain, and the terrain last drawn
// plays no part here either.
UnitBonusEntry* Province::FindUnitBonus(const scriptrt::String* unitTypeKey, bool attackKind) const
{
    return region != nullptr ? region->FindUnitBonus(unitTypeKey, attackKind) : nullptr;
}

SCRIPTRT_CLASS(Province, "Game.dll", "Game", "Province", scriptrt::ManagedObject) {}
} // namespace Game

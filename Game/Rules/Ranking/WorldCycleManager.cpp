/*
 * Computes the world's wave value from the clock, keeps the nations sorted by economic value, and
 * answers lookups of tiers, level entries and tuning curves. Start joins the clock's time group,
 * and each Tick then refreshes the wave value and, on ranking days, sorts the ranking again.
 * Nation data for the ranking comes through three file-wide function pointers, which must be wired
 * with SetRankingInputs before a rebuild can find any nations. Tier queries and the state hash
 * read the ranking as the last rebuild left it. The class registrations bind the scene's field
 * names to the members.
 */
#include "Game/Rules/Ranking/WorldCycleManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Game/Diplomacy/Events/ScenarioEventDefinition.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Base/Conversions.h"
#include "Game/Model/Base/StateHash.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Model/Time/TimeGroup.h"
#include "Game/Rules/Actions/NationActionDefinition.h"
#include "ScriptingAPI/Animation/AnimationCurve.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
// Shared by all managers. An unwired pointer is allowed: it gives no nations, an economic value of
// 0 or an index of 0.
NationRankingInputs s_WorldCycleRankingInputs;

// A missing list counts as empty, so loops bounded by this never touch a null list.
template <class T> int32_t WorldCycleCount(scriptrt::List<T>* list)
{
    return list != nullptr ? list->Count() : 0;
}

// No NaN reaches the comparator: an economy that is not a number ranks as the smallest.
float WorldCycleEconomicValue(Nation* nation)
{
    const float value =
        s_WorldCycleRankingInputs.economicValue != nullptr ? s_WorldCycleRankingInputs.economicValue(nation) : 0.0f;
    // NaN compares unequal to everything, itself included, so the comparator would give
    // contradictory answers and break the strict ordering std::stable_sort requires. Two such
    // nations become equal here and are ordered by their index.
    return std::isnan(value) ? -std::numeric_limits<float>::infinity() : value;
}

// While unwired, all nations share index 0, so economies of equal size compare as equal and the
// stable sort keeps their previous order.
int32_t WorldCycleNationIndex(Nation* nation)
{
    return s_WorldCycleRankingInputs.nationIndex != nullptr ? s_WorldCycleRankingInputs.nationIndex(nation) : 0;
}

// For curves that must be set; the name tells the check which one it is looking at. The optional
// stability curve does not go through here.
float WorldCycleScaledCurve(VantoEngine::AnimationCurve* curve, const char* name, float scale, float x)
{
    return Checked::Ref(curve, name).Evaluate(x) * scale;
}
} // namespace

KeyedEntry* KeyedEntry::New(const char* key, int32_t id)
{
    auto* entry = static_cast<KeyedEntry*>(scriptrt::ObjectNew(StaticClass()));
    entry->key = scriptrt::StringNew(key);
    entry->id = id;
    return entry;
}

float KeyedEntry::GetCost(const Nation*) const
{
    return cost;
}

// The first factor belongs to the nation's own module, the second to the module in its state set.
// With factors 1 and 0.5, scale 2 and module values 100 and 40 the result is (100 + 20) x 2 = 240.
// With the default factors only the nation's own module counts.
float KeyedEntry::GetRecordValue(Nation* nation) const
{
    if (nation == nullptr)
        return 0.0f;
    const NationStateSet* set = nation->GetStateSet();
    auto valueOf = [](NationModule* module)
    { return module != nullptr ? static_cast<float>(Nation::GetEconomicValue(module)) : 0.0f; };
    const float growth = valueOf(nation->GetKind3Module());
    const float economy = valueOf(set != nullptr ? set->GetEconomyModule() : nullptr);
    return (economyFactor * growth + economyModuleFactor * economy) * valueScale;
}

EconomicTierRecord* EconomicTierRecord::New(float threshold, float growth, int32_t capabilityBase)
{
    auto* record = static_cast<EconomicTierRecord*>(scriptrt::ObjectNew(StaticClass()));
    record->threshold = threshold;
    record->growth = growth;
    record->capabilityBase = capabilityBase;
    return record;
}

// Replaces all three functions at once; a default-constructed value unwires them. Existing
// rankings are not touched until their next RebuildRanking.
void WorldCycleManager::SetRankingInputs(const NationRankingInputs& inputs)
{
    s_WorldCycleRankingInputs = inputs;
}

const NationRankingInputs& WorldCycleManager::GetRankingInputs()
{
    return s_WorldCycleRankingInputs;
}

void WorldCycleManager::Awake()
{
    // The latest manager to awake wins; GetCurrent falls back to it only when no session is
    // running.
    s_LastAwoken = this;
    // Only null lists are replaced, so lists filled from the scene are kept. Curves and the event
    // template may stay null.
    if (cycleFrequencies == nullptr)
        cycleFrequencies = scriptrt::List<float>::New();
    if (cycleAmplitudes == nullptr)
        cycleAmplitudes = scriptrt::List<float>::New();
    if (rankThresholds == nullptr)
        rankThresholds = scriptrt::List<float>::New();
    if (actionDefinitions == nullptr)
        actionDefinitions = scriptrt::List<NationActionDefinition*>::New();
    if (entries == nullptr)
        entries = scriptrt::List<KeyedEntry*>::New();
    if (tierRecords == nullptr)
        tierRecords = scriptrt::List<EconomicTierRecord*>::New();
}

void WorldCycleManager::Start()
{
    // Without a living clock the manager neither joins nor computes its value, because
    // UpdateCycleValue needs the clock. The ranking is not built here; it stays empty until a
    // ranking day's Tick or another RebuildRanking call.
    if (GameClock* clock = TimeGroup::GetClock(); VantoEngine::IsAlive(clock))
    {
        clock->AddToTimeGroup(this, kTimeGroup);
        m_Joined = true;
        UpdateCycleValue();
    }
    scriptrt::String* caller = get_name();
    for (int32_t i = 0; i < WorldCycleCount(actionDefinitions); ++i)
    {
        if (const NationActionDefinition* definition = (*actionDefinitions)[i])
            definition->Validate(nullptr, nullptr, caller);
    }
}

void WorldCycleManager::OnDestroy()
{
    // A newer manager may have taken the place since, and destroying an older one must not clear
    // it.
    if (s_LastAwoken == this)
        s_LastAwoken = nullptr;
    LeaveClock();
}

// Can be called more than once: OnDestroy after an earlier call finds m_Joined false and removes
// nothing. The flag is cleared even when the clock is already gone.
void WorldCycleManager::LeaveClock()
{
    if (GameClock* clock = TimeGroup::GetClock(); m_Joined && VantoEngine::IsAlive(clock))
        clock->RemoveFromTimeGroup(this, kTimeGroup);
    m_Joined = false;
}

void WorldCycleManager::CheckSceneData(std::vector<std::string>& problems) const
{
    const std::string self =
        "WorldCycleManager \"" + scriptrt::StringToUTF8(const_cast<WorldCycleManager*>(this)->get_name()) + "\": ";
    const int32_t frequencies = WorldCycleCount(cycleFrequencies);
    const int32_t amplitudes = WorldCycleCount(cycleAmplitudes);
    // Only a shortage is a problem; CycleValueAt ignores surplus amplitudes.
    if (amplitudes < frequencies)
        problems.push_back(self + "cycleAmplitudes: has " + std::to_string(amplitudes) + " entries for " +
                           std::to_string(frequencies) + " cycleFrequencies");
    for (auto [name, list] :
         {std::pair{"cycleFrequencies", cycleFrequencies}, std::pair{"cycleAmplitudes", cycleAmplitudes},
          std::pair{"rankThresholds", rankThresholds}})
    {
        for (int32_t i = 0; i < WorldCycleCount(list); ++i)
        {
            if (!std::isfinite((*list)[i]))
                problems.push_back(self + name + ": entry " + std::to_string(i) + " is not a finite number");
        }
    }
    for (int32_t i = 1; i < WorldCycleCount(rankThresholds); ++i)
    {
        // The negated comparison also reports a NaN on either side, which a plain >= would miss.
        // Equal neighbours are reported too: in 0.1, 0.3, 0.3 it is entry 2. GetRankTier takes the
        // first threshold above the fraction, so an entry that does not rise could never be
        // chosen.
        if (!((*rankThresholds)[i - 1] < (*rankThresholds)[i]))
            problems.push_back(self + "rankThresholds: entry " + std::to_string(i) + " does not rise above entry " +
                               std::to_string(i - 1));
    }
    if (rankingPeriodDays < -1)
        problems.push_back(self + "rankingPeriodDays: " + std::to_string(rankingPeriodDays) +
                           " is not a period (-1: every day, 0: day 0 only, else a number of days)");
    for (float value : {cycleBase, cycleScale, cycleNormal, economicValueFactor})
    {
        if (!std::isfinite(value))
            problems.push_back(self + "the cycle and economy factors must be finite numbers");
    }
    if (!std::isfinite(ratioThreshold))
        problems.push_back(self + "ratioThreshold: is not a finite number");
}

void WorldCycleManager::Tick()
{
    UpdateCycleValue();
    // Without force the list is normally kept and only sorted again; it is refilled when the
    // number of nations has changed.
    if (Checked::Ref(TimeGroup::GetClock(), "the clock").IsEveryNthDay(rankingPeriodDays))
        RebuildRanking(false);
}

// With base 1, one frequency 0.5 of amplitude 2, scale 3 and normal 2, x = pi gives sin(pi / 2) x
// 2 = 2, and the result is 1 + 2 x (3 x 2) = 13. Without frequencies the result is cycleBase.
float WorldCycleManager::CycleValueAt(float x) const
{
    const int32_t frequencies = WorldCycleCount(cycleFrequencies);
    const int32_t amplitudes = WorldCycleCount(cycleAmplitudes);
    // Phases and sum are kept in double and narrowed once at the end, so that a long elapsed time
    // loses less precision in the phase.
    double sum = 0.0;
    for (int32_t k = 0; k < frequencies; ++k)
    {
        if (k >= amplitudes)
            Checked::RaiseIndexOutOfRange(k, static_cast<size_t>(amplitudes));
        sum += std::sin(static_cast<double>((*cycleFrequencies)[k]) * x) * (*cycleAmplitudes)[k];
    }
    return cycleBase + static_cast<float>(sum) * (cycleScale * cycleNormal);
}

float WorldCycleManager::EvaluateCycle(int32_t day) const
{
    // Computed afresh for the day asked; the stored m_CycleValue, which the state hash covers,
    // does not change.
    return CycleValueAt(Checked::Ref(TimeGroup::GetClock(), "the clock").GetNormalSpeedSecondsAt(day));
}

void WorldCycleManager::UpdateCycleValue()
{
    m_CycleValue = CycleValueAt(Checked::Ref(TimeGroup::GetClock(), "the clock").GetNormalSpeedSeconds());
}

float WorldCycleManager::GetCycleRatio() const
{
    // cycleNormal is already a factor of the wave, so dividing leaves the wave at cycleScale and
    // shrinks only the base: 13 with normal 2 gives 6.5, which is 1 / 2 + 2 x 3.
    return cycleNormal == 0.0f ? m_CycleValue : m_CycleValue / cycleNormal;
}

void WorldCycleManager::RebuildRanking(bool force)
{
    const GameList<Nation*>* nations =
        s_WorldCycleRankingInputs.nations != nullptr ? s_WorldCycleRankingInputs.nations() : nullptr;
    const size_t count = nations != nullptr ? nations->size() : 0;
    // Only the counts are compared. A caller that swaps one nation for another, leaving the count
    // the same, must pass force. Unwired inputs count as 0 nations and so empty an existing
    // ranking.
    if (force || m_RankedNations.size() != count)
        m_RankedNations.clear();
    if (m_RankedNations.empty() && nations != nullptr)
        m_RankedNations.assign(nations->begin(), nations->end());
    // Stability matters for pairs that compare equal, such as two dead nations: they keep their
    // previous order. The economic values are read again at each comparison, so they must not
    // change during the sort.
    std::stable_sort(m_RankedNations.begin(), m_RankedNations.end(),
                     [](Nation* a, Nation* b) { return CompareByEconomicValue(a, b) < 0; });
}

// Two living nations of value 50 with indices 2 and 1 give 1: the second ranks first. The value
// and index functions are called only when both nations are alive.
int32_t WorldCycleManager::CompareByEconomicValue(Nation* a, Nation* b)
{
    const bool aliveA = Nation::IsAlive(a);
    const bool aliveB = Nation::IsAlive(b);
    if (aliveA != aliveB)
        return aliveA ? -1 : 1;
    if (aliveA)
    {
        const float valueA = WorldCycleEconomicValue(a);
        const float valueB = WorldCycleEconomicValue(b);
        // Compared exactly: a tolerance could make a equal to b and b equal to c while a and c
        // differ, which a sort cannot handle.
        if (valueA != valueB)
            return valueA > valueB ? -1 : 1;
        const int32_t indexA = WorldCycleNationIndex(a);
        const int32_t indexB = WorldCycleNationIndex(b);
        if (indexA != indexB)
            return indexA < indexB ? -1 : 1;
    }
    return 0;
}

// Ten nations with thresholds 0.1, 0.3, 0.6: the first has fraction 0 and gets tier 3, the second
// 0.1 and tier 2, the fourth 0.3 and tier 1. From the seventh on, at 0.6 or more, no threshold is
// above the fraction and the final return gives 1 as well. The highest number is the best tier.
int32_t WorldCycleManager::GetRankTier(Nation* nation) const
{
    const auto found = std::find(m_RankedNations.begin(), m_RankedNations.end(), nation);
    // In float, as the thresholds are: the second of ten nations is at 0.1f, not below a threshold 0.1f.
    const float position = found != m_RankedNations.end() ? static_cast<float>(found - m_RankedNations.begin()) : -1.0f;
    // The clamp turns the -1 of an absent nation into 0, the fraction of the first place. The
    // empty test avoids a division by zero.
    const float fraction =
        m_RankedNations.empty() ? 0.0f : std::clamp(position / static_cast<float>(m_RankedNations.size()), 0.0f, 1.0f);
    const int32_t count = GetTierCount();
    for (int32_t t = 0; t < count; ++t)
    {
        if (fraction < (*rankThresholds)[t])
            return count - t;
    }
    return 1;
}

int32_t WorldCycleManager::GetTierCount() const
{
    return WorldCycleCount(rankThresholds);
}

int32_t WorldCycleManager::GetScaledEconomicValue(Nation* nation) const
{
    // Rounded up before the conversion, so the truncation has no fraction left to drop: a value of
    // 41 with factor 0.5 is 20.5 and gives 21.
    return SaturatingTruncToInt32(
        std::ceil(static_cast<double>(WorldCycleEconomicValue(nation)) * economicValueFactor));
}

float WorldCycleManager::EvaluateCurve1(float x) const
{
    return WorldCycleScaledCurve(curve1, "curve1", curve1Scale, x);
}

float WorldCycleManager::EvaluateStabilityCurve(float level) const
{
    // A missing curve is allowed here and gives no stability term, unlike the numbered curves.
    return stabilityCurve != nullptr ? stabilityCurve->Evaluate(level) * stabilityCurveScale : 0.0f;
}

float WorldCycleManager::EvaluateCurve2(float x) const
{
    return WorldCycleScaledCurve(curve2, "curve2", curve2Scale, x);
}

float WorldCycleManager::EvaluateCurve3(float x) const
{
    return WorldCycleScaledCurve(curve3, "curve3", curve3Scale, x);
}

float WorldCycleManager::EvaluateCurve4(float x) const
{
    return WorldCycleScaledCurve(curve4, "curve4", curve4Scale, x);
}

float WorldCycleManager::EvaluateCurve5(float x) const
{
    // This curve has no scale field, hence the fixed 1.
    return WorldCycleScaledCurve(curve5, "curve5", 1.0f, x);
}

// The first match in list order wins, so a later entry with the same key is not reached. Null
// entries are skipped.
KeyedEntry* WorldCycleManager::FindEntryByKey(scriptrt::String* key) const
{
    for (int32_t i = 0; i < WorldCycleCount(entries); ++i)
    {
        KeyedEntry* entry = (*entries)[i];
        if (entry != nullptr && scriptrt::StringEquals(entry->key, key))
            return entry;
    }
    return nullptr;
}

KeyedEntry* WorldCycleManager::FindEntryById(int32_t id) const
{
    for (int32_t i = 0; i < WorldCycleCount(entries); ++i)
    {
        KeyedEntry* entry = (*entries)[i];
        if (entry != nullptr && entry->id == id)
            return entry;
    }
    return nullptr;
}

KeyedEntry* WorldCycleManager::GetRecordOf(const Nation* nation) const
{
    const NationStateSet* set = nation != nullptr ? nation->GetStateSet() : nullptr;
    // The level is used as a position in `entries`, not as an entry's id, so reordering the list
    // changes what each level means.
    return set != nullptr ? GetLevelEntry(set->GetLevel()) : nullptr;
}

KeyedEntry* WorldCycleManager::GetNeighbourEntry(int32_t index, bool backwards) const
{
    // Widened to 64 bits so that stepping past the largest or smallest index cannot overflow.
    // Index 0 backwards gives -1 and so null, while index -1 forwards gives the first entry.
    const int64_t neighbour = static_cast<int64_t>(index) + (backwards ? -1 : 1);
    if (neighbour < 0 || neighbour >= WorldCycleCount(entries))
        return nullptr;
    return (*entries)[static_cast<int32_t>(neighbour)];
}

// Reads the economy module of the state set, not the value the ranking uses. With factor 0.1 and
// an economy of 255 the product 25.5 becomes 26; a missing nation, set or module gives 0.
int32_t WorldCycleManager::GetStandardFunds(Nation* nation) const
{
    const NationStateSet* set = nation != nullptr ? nation->GetStateSet() : nullptr;
    const int32_t economy =
        set != nullptr && set->GetEconomyModule() != nullptr ? Nation::GetEconomicValue(set->GetEconomyModule()) : 0;
    return VantoEngine::Mathf::CeilToInt(standardFundsFactor * static_cast<float>(economy));
}

// Nations are added in ranking order, so the same nations ranked differently change the hash.
// Indices stand for them because addresses differ between runs, and a dead nation is not asked for
// its index.
void WorldCycleManager::AddToStateHash(StateHash& hash) const
{
    hash.AddFloat(m_CycleValue);
    hash.AddInt(static_cast<int64_t>(m_RankedNations.size()));
    for (Nation* nation : m_RankedNations)
        hash.AddInt(Nation::IsAlive(nation) ? WorldCycleNationIndex(nation) : -1);
}

SCRIPTRT_CLASS(KeyedEntry, "Game.dll", "Game", "KeyedEntry", scriptrt::ManagedObject)
{
    // The field names are plain text, so renaming a member does not rename its registered field;
    // the two have to be changed together.
    c.Serializable();
    c.AddField("key", &KeyedEntry::key);
    c.AddField("id", &KeyedEntry::id);
    c.AddField("incomeRate", &KeyedEntry::incomeRate);
    c.AddField("secondIncomeRate", &KeyedEntry::secondIncomeRate);
    c.AddField("growth", &KeyedEntry::growth);
    c.AddField("secondGrowth", &KeyedEntry::secondGrowth);
    c.AddField("requirement", &KeyedEntry::requirement);
    c.AddField("cost", &KeyedEntry::cost);
    c.AddField("penalty", &KeyedEntry::penalty);
    c.AddField("economyFactor", &KeyedEntry::economyFactor);
    c.AddField("economyModuleFactor", &KeyedEntry::economyModuleFactor);
    c.AddField("valueScale", &KeyedEntry::valueScale);
    c.AddField("shownFigure", &KeyedEntry::shownFigure);
    c.AddField("firstPercentage", &KeyedEntry::firstPercentage);
    c.AddField("secondPercentage", &KeyedEntry::secondPercentage);
}

SCRIPTRT_CLASS(EconomicTierRecord, "Game.dll", "Game", "EconomicTierRecord", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("category", &EconomicTierRecord::category);
    c.AddField("threshold", &EconomicTierRecord::threshold);
    c.AddField("growth", &EconomicTierRecord::growth);
    c.AddField("secondValue", &EconomicTierRecord::secondValue);
    c.AddField("capabilityBase", &EconomicTierRecord::capabilityBase);
    c.AddField("name", &EconomicTierRecord::name);
}

ScenarioEventDefinition* WorldCycleManager::CreateNationEvent(Nation* nation) const
{
    if (eventTemplate == nullptr)
        return nullptr;
    ScenarioEventDefinition* event = ScenarioEventDefinition::New();
    event->title = eventTemplate->title;
    event->titleKey = eventTemplate->titleKey;
    event->body = eventTemplate->body;
    event->bodyKey = eventTemplate->bodyKey;
    // The template's two references go to differently named fields: the first to `extra`, the
    // second to the event's image.
    event->extra = eventTemplate->firstReference;
    event->nation = nation;
    event->image = eventTemplate->secondReference;
    event->repeats = false;
    EventStage* stage = EventStage::New();
    stage->stageTitle = eventTemplate->stageTitle;
    stage->stageTitleKey = eventTemplate->stageTitleKey;
    stage->stageValue2 = eventTemplate->stageValue;
    // The list itself is shared, not copied: a change made through one event's stage shows in the
    // template and in the other events built from it. Without template actions the stage keeps the
    // value New gave it.
    if (eventTemplate->actions != nullptr)
        stage->actions = eventTemplate->actions;
    stage->firstNation = nation;
    event->AddStage(stage);
    // Called last, when the texts, their keys and the stage are all in place.
    event->PrepareTexts();
    return event;
}

SCRIPTRT_CLASS(NationEventTemplate, "Game.dll", "Game", "NationEventTemplate", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("title", &NationEventTemplate::title);
    c.AddField("titleKey", &NationEventTemplate::titleKey);
    c.AddField("body", &NationEventTemplate::body);
    c.AddField("bodyKey", &NationEventTemplate::bodyKey);
    c.AddField("firstReference", &NationEventTemplate::firstReference);
    c.AddField("secondReference", &NationEventTemplate::secondReference);
    c.AddField("stageTitle", &NationEventTemplate::stageTitle);
    c.AddField("stageTitleKey", &NationEventTemplate::stageTitleKey);
    c.AddField("stageValue", &NationEventTemplate::stageValue);
    c.AddField("actions", &NationEventTemplate::actions);
}

SCRIPTRT_CLASS(WorldCycleManager, "Game.dll", "Game", "WorldCycleManager", VantoEngine::NovaBehaviour)
{
    c.AddField("eventTemplate", &WorldCycleManager::eventTemplate);
    c.AddField("tuningInt1", &WorldCycleManager::tuningInt1);
    c.AddField("tuningInt2", &WorldCycleManager::tuningInt2);
    c.AddField("tuningFloat1", &WorldCycleManager::tuningFloat1);
    c.AddField("tuningFloat2", &WorldCycleManager::tuningFloat2);
    c.AddField("tuningFloat3", &WorldCycleManager::tuningFloat3);
    c.AddField("tuningFloat4", &WorldCycleManager::tuningFloat4);
    c.AddField("tuningFloat5", &WorldCycleManager::tuningFloat5);
    c.AddField("tuningFloat6", &WorldCycleManager::tuningFloat6);
    c.AddField("cycleBase", &WorldCycleManager::cycleBase);
    c.AddField("cycleFrequencies", &WorldCycleManager::cycleFrequencies);
    c.AddField("cycleAmplitudes", &WorldCycleManager::cycleAmplitudes);
    c.AddField("cycleScale", &WorldCycleManager::cycleScale);
    c.AddField("cycleNormal", &WorldCycleManager::cycleNormal);
    c.AddField("tuningInt3", &WorldCycleManager::tuningInt3);
    c.AddField("tuningInt4", &WorldCycleManager::tuningInt4);
    c.AddField("tuningInt5", &WorldCycleManager::tuningInt5);
    c.AddField("economicValueFactor", &WorldCycleManager::economicValueFactor);
    c.AddField("tuningFloat7", &WorldCycleManager::tuningFloat7);
    c.AddField("tuningFloat8", &WorldCycleManager::tuningFloat8);
    c.AddField("curve1", &WorldCycleManager::curve1);
    c.AddField("curve1Scale", &WorldCycleManager::curve1Scale);
    c.AddField("curve2", &WorldCycleManager::curve2);
    c.AddField("curve2Scale", &WorldCycleManager::curve2Scale);
    c.AddField("curve3", &WorldCycleManager::curve3);
    c.AddField("curve3Scale", &WorldCycleManager::curve3Scale);
    c.AddField("curve4", &WorldCycleManager::curve4);
    c.AddField("curve4Scale", &WorldCycleManager::curve4Scale);
    c.AddField("tuningFloat9", &WorldCycleManager::tuningFloat9);
    c.AddField("tuningFloat10", &WorldCycleManager::tuningFloat10);
    c.AddField("curve5", &WorldCycleManager::curve5);
    c.AddField("tuningFloat11", &WorldCycleManager::tuningFloat11);
    c.AddField("tuningFloat12", &WorldCycleManager::tuningFloat12);
    c.AddField("tuningInt6", &WorldCycleManager::tuningInt6);
    c.AddField("actionDefinitions", &WorldCycleManager::actionDefinitions);
    c.AddField("entries", &WorldCycleManager::entries);
    c.AddField("rankingPeriodDays", &WorldCycleManager::rankingPeriodDays);
    c.AddField("rankThresholds", &WorldCycleManager::rankThresholds);
    c.AddField("chargeFactor", &WorldCycleManager::chargeFactor);
    c.AddField("tierRecords", &WorldCycleManager::tierRecords);
    c.AddField("baseGrowth", &WorldCycleManager::baseGrowth);
    c.AddField("globalGrowth", &WorldCycleManager::globalGrowth);
    c.AddField("standardFundsFactor", &WorldCycleManager::standardFundsFactor);
    c.AddField("incomeScale", &WorldCycleManager::incomeScale);
    c.AddField("fixedIncome", &WorldCycleManager::fixedIncome);
    c.AddField("incomeCurveFactor", &WorldCycleManager::incomeCurveFactor);
    c.AddField("incomeCurve", &WorldCycleManager::incomeCurve);
    c.AddField("rateLimit", &WorldCycleManager::rateLimit);
    c.AddField("ratioThreshold", &WorldCycleManager::ratioThreshold);
    c.AddField("ratioNoticeKey", &WorldCycleManager::ratioNoticeKey);
    c.AddField("economicMinimum", &WorldCycleManager::economicMinimum);
    c.AddField("secondMinimum", &WorldCycleManager::secondMinimum);
    c.AddField("levelFactor", &WorldCycleManager::levelFactor);
    c.AddField("stabilityCurve", &WorldCycleManager::stabilityCurve);
    c.AddField("stabilityCurveScale", &WorldCycleManager::stabilityCurveScale);
    c.AddField("stabilityBonus", &WorldCycleManager::stabilityBonus);
    // The three engine messages are bound by name. Tick is not among them: it reaches the manager
    // through TimedObject once Start has joined the time group. The ranking, the current cycle
    // value and the joined flag are not registered as fields, since they are worked out while the
    // game runs.
    c.AddMethod<&WorldCycleManager::Awake>("Awake");
    c.AddMethod<&WorldCycleManager::Start>("Start");
    c.AddMethod<&WorldCycleManager::OnDestroy>("OnDestroy");
}
} // namespace Game

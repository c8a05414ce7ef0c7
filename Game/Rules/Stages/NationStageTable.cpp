/*
 * Creates and checks the scene's table of nation stages and answers lookups in it. Awake replaces
 * unset lists with empty ones, and CheckSceneData gathers problems as texts instead of stopping at
 * the first. The threshold and judgement searches share one method: from the last entry back with
 * a strict comparison, which gives the highest level reached only when entries are in ascending
 * order. The two event runners start from the nation's own stage record and share a helper that
 * works on a clone of the event. The registrations bind the fields to their names.
 */
#include "Game/Rules/Stages/NationStageTable.h"

#include <cmath>

#include "Game/Diplomacy/Events/ScenarioEventDefinition.h"
#include "Game/Diplomacy/Events/ScenarioEventManager.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Nations/Nation.h"
#include "ScriptingAPI/Animation/AnimationCurve.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
// Keeps a list that is already set, so only an unset one is replaced.
template <class T> scriptrt::List<T*>* StageTableListOrNew(scriptrt::List<T*>* list)
{
    return list != nullptr ? list : scriptrt::List<T*>::New();
}

// Counts a null list as empty, which lets the checks and lookups below loop without a null test of
// their own, whether or not Awake has run.
template <class T> int32_t StageTableCount(scriptrt::List<T*>* list)
{
    return list != nullptr ? list->Count() : 0;
}

// Reports at most one problem per entry. The finite check matters because a NaN threshold compares
// false with everything, so LookupThreshold would never choose that row.
void CheckStageTableThresholds(const std::string& self, const char* field, scriptrt::List<ThresholdEntry*>* table,
                               std::vector<std::string>& problems)
{
    for (int32_t i = 0; i < StageTableCount(table); ++i)
    {
        const ThresholdEntry* entry = (*table)[i];
        // The caller's prefix already ends in a colon and a space, so a text reads like:
        // NationStageTable "Main": firstThresholds: entry 2 is missing.
        const std::string where = self + field + ": entry " + std::to_string(i);
        if (entry == nullptr)
            problems.push_back(where + " is missing");
        else if (!std::isfinite(entry->threshold))
            problems.push_back(where + ": threshold is not a finite number");
    }
}

// The tests form one chain, so an entry with several faults reports only the first. The null test
// has to stay in front, since the others read the stage.
void CheckStageTableStages(const std::string& self, const char* field, scriptrt::List<NationStage*>* list,
                           std::vector<std::string>& problems)
{
    for (int32_t i = 0; i < StageTableCount(list); ++i)
    {
        const NationStage* stage = (*list)[i];
        const std::string where = self + field + ": entry " + std::to_string(i);
        if (stage == nullptr)
            problems.push_back(where + " is missing");
        else if (stage->advanceKind != NationStage::kAdvanceFirstEvent &&
                 stage->advanceKind != NationStage::kAdvanceSecondEvent)
            problems.push_back(where + ": advanceKind " + std::to_string(stage->advanceKind) + " is not 1 or 2");
        else if (!std::isfinite(stage->relationLimit) || !std::isfinite(stage->threshold))
            problems.push_back(where + ": relationLimit and threshold must be finite numbers");
        else if (stage->periodMonths < 1)
            // A period of no months would renew on every day of its month.
            problems.push_back(where + ": periodMonths " + std::to_string(stage->periodMonths) + " is below 1");
    }
}
} // namespace

ThresholdEntry* ThresholdEntry::New(float threshold, int32_t level)
{
    auto* entry = static_cast<ThresholdEntry*>(scriptrt::ObjectNew(StaticClass()));
    entry->threshold = threshold;
    entry->level = level;
    return entry;
}

// Takes a plain C string and makes a runtime string of it, as the field holds a runtime object.
StageIdEntry* StageIdEntry::New(int32_t id, const char* titleKey)
{
    auto* entry = static_cast<StageIdEntry*>(scriptrt::ObjectNew(StaticClass()));
    entry->id = id;
    entry->titleKey = scriptrt::StringNew(titleKey);
    return entry;
}

// Sets the advance kind alone; the caller fills in the remaining fields.
NationStage* NationStage::New(int32_t advanceKind)
{
    auto* stage = static_cast<NationStage*>(scriptrt::ObjectNew(StaticClass()));
    stage->advanceKind = advanceKind;
    return stage;
}

// With steps 10 -> 1, 20 -> 2 and 50 -> 5, points of 30 fail against 50, pass 20 and give 2.
// Points of exactly 20 give 1, because a step counts only when its threshold is strictly below.
// Missing steps are passed over, and NaN points match nothing and give 0.
float NationStage::GetJudgementValue(float points) const
{
    if (!judgementEnabled || judgementSteps == nullptr)
        return 0.0f;
    for (int32_t i = judgementSteps->Count() - 1; i >= 0; --i)
    {
        const JudgementStep* step = (*judgementSteps)[i];
        if (step != nullptr && step->threshold < points)
            return step->value;
    }
    return 0.0f;
}

JudgementStep* JudgementStep::New(float threshold, float value)
{
    auto* step = static_cast<JudgementStep*>(scriptrt::ObjectNew(StaticClass()));
    step->threshold = threshold;
    step->value = value;
    return step;
}

// Calling this again does no harm, since lists already set are kept. It does not reach into the
// stages: a stage's judgementSteps may still be null, which GetJudgementValue tests for itself.
void NationStageTable::Awake()
{
    firstThresholds = StageTableListOrNew(firstThresholds);
    secondThresholds = StageTableListOrNew(secondThresholds);
    eventStages = StageTableListOrNew(eventStages);
    firstIds = StageTableListOrNew(firstIds);
    secondIds = StageTableListOrNew(secondIds);
    stages = StageTableListOrNew(stages);
}

// Appends to the given list without clearing it, so one list can collect the problems of several
// objects. Unset curves are not reported here: HasCurve lets a reader ask first, and EvaluateCurve
// raises an error for a missing one.
void NationStageTable::CheckSceneData(std::vector<std::string>& problems) const
{
    const std::string self =
        "NationStageTable \"" + scriptrt::StringToUTF8(const_cast<NationStageTable*>(this)->get_name()) + "\": ";
    const int32_t stageCount = StageTableCount(stages);
    // Entries 1 and 2 must both exist, so a list of two stages, with indices 0 and 1, is already
    // too short.
    if (stageCount < kMinimumStageCount)
        problems.push_back(self + "stages: needs at least " + std::to_string(kMinimumStageCount) + " stages, has " +
                           std::to_string(stageCount));
    CheckStageTableStages(self, "stages", stages, problems);
    // The event stages follow the same rules per entry, but no minimum count is asked of them.
    CheckStageTableStages(self, "eventStages", eventStages, problems);
    // A negative step would make the clamp range of an advance empty.
    if (maximumStep < 0)
        problems.push_back(self + "maximumStep: is " + std::to_string(maximumStep) + ", must not be negative");
    CheckStageTableThresholds(self, "firstThresholds", firstThresholds, problems);
    CheckStageTableThresholds(self, "secondThresholds", secondThresholds, problems);
    // Both id tables go through one loop, and comparing the list pointer picks the field name for
    // the message. Two null lists would compare equal, but they have no entries to report.
    for (auto* table : {firstIds, secondIds})
    {
        for (int32_t i = 0; i < StageTableCount(table); ++i)
        {
            if ((*table)[i] == nullptr)
                problems.push_back(self + (table == firstIds ? "firstIds" : "secondIds") + ": entry " +
                                   std::to_string(i) + " is missing");
        }
    }
}

// The number counts from 1, so 3 names "curve3" at index 2. The index needs no check because
// EvaluateCurve calls GetCurve first, which refuses numbers outside 1 to 8. This is declared as
// never returning: EvaluateCurve dereferences the curve right after it.
void NationStageTable::RaiseMissingCurve(int32_t number)
{
    static const char* const names[kCurveCount] = {"curve1", "curve2", "curve3", "curve4",
                                                   "curve5", "curve6", "curve7", "curve8"};
    Checked::RaiseNullReference(names[number - 1]);
}

// With rows 10 -> 1, 25 -> 2 and 40 -> 3, an x of 30 gives 2, while exactly 25 gives 1 because the
// comparison is strict. Rows must ascend, or a low threshold near the end hides the higher ones
// before it. A result of 0 can mean that no row matched or that the matching row's level is 0.
int32_t NationStageTable::LookupThreshold(scriptrt::List<ThresholdEntry*>* table, float x)
{
    for (int32_t i = StageTableCount(table) - 1; i >= 0; --i)
    {
        const ThresholdEntry* entry = (*table)[i];
        if (entry != nullptr && entry->threshold < x)
            return entry->level;
    }
    return 0;
}

// Entries may be in any order, and with a duplicate id the earlier one wins. Callers have to
// handle null for an unknown id.
StageIdEntry* NationStageTable::FindById(scriptrt::List<StageIdEntry*>* table, int32_t id)
{
    for (int32_t i = 0; i < StageTableCount(table); ++i)
    {
        StageIdEntry* entry = (*table)[i];
        if (entry != nullptr && entry->id == id)
            return entry;
    }
    return nullptr;
}

// The quoted names are what the fields are registered under, so renaming a C++ member should leave
// its string unchanged.
SCRIPTRT_CLASS(ThresholdEntry, "Game.dll", "Game", "ThresholdEntry", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("threshold", &ThresholdEntry::threshold);
    c.AddField("level", &ThresholdEntry::level);
}

SCRIPTRT_CLASS(StageIdEntry, "Game.dll", "Game", "StageIdEntry", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("id", &StageIdEntry::id);
    c.AddField("titleKey", &StageIdEntry::titleKey);
}

namespace
{
// Does nothing when the event is switched off or unset, or when there is no event manager or
// nation. Otherwise it prepares the event for this nation and either shows it to the player or
// decides it on the spot.
void StageTableRunEvent(Nation* nation, ScenarioEventDefinition* event, bool enabled)
{
    ScenarioEventManager* events = ScenarioEventManager::GetCurrent();
    if (!enabled || event == nullptr || events == nullptr || nation == nullptr)
        return;
    // The stage record can serve many nations, so the nation and the targets are set on a clone
    // and not on the stage's own definition.
    ScenarioEventDefinition* copy = event->Clone();
    copy->nation = nation;
    copy->FindTargets(nation);
    // This must come before the computer branch, which reads target 0 without a further test.
    if (!copy->HasTargets())
        return;
    // The player's event keeps its full target list, and no option is chosen here.
    if (nation->IsPlayer())
    {
        events->ShowEvent(copy, nation);
        return;
    }
    EventTarget* first = (*copy->targets)[0];
    // The clone gets a new list instead of having the old one trimmed, so any other holder of the
    // old list still sees it whole. Of targets A, B and C only A remains, and option 0 is then
    // chosen against it alone.
    copy->targets = scriptrt::List<EventTarget*>::New();
    copy->targets->Add(first);
    events->ChooseOption(copy, 0, nation, true);
}
} // namespace

// The numbering crosses over: kind one runs the stage's second event under the second event's
// switch. Keep event and switch as a pair when changing this. A null nation or a nation without a
// stage record is ignored.
void NationStageTable::RunKindOneEvent(Nation* nation)
{
    const NationStage* stage = nation != nullptr ? nation->GetIndexedRecord() : nullptr;
    if (stage != nullptr)
        StageTableRunEvent(nation, stage->secondEvent, stage->secondEventEnabled);
}

// The counterpart of RunKindOneEvent, using the first event and its switch.
void NationStageTable::RunKindTwoEvent(Nation* nation)
{
    const NationStage* stage = nation != nullptr ? nation->GetIndexedRecord() : nullptr;
    if (stage != nullptr)
        StageTableRunEvent(nation, stage->firstEvent, stage->firstEventEnabled);
}

// A field added to the stage needs a line here as well to be registered; the two advance-kind
// constants are not fields and have none.
SCRIPTRT_CLASS(NationStage, "Game.dll", "Game", "NationStage", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("category", &NationStage::category);
    c.AddField("claimRule", &NationStage::claimRule);
    c.AddField("relationLimitEnabled", &NationStage::relationLimitEnabled);
    c.AddField("relationLimit", &NationStage::relationLimit);
    c.AddField("causeOrClaim", &NationStage::causeOrClaim);
    c.AddField("advanceKind", &NationStage::advanceKind);
    c.AddField("secondEventEnabled", &NationStage::secondEventEnabled);
    c.AddField("firstEventEnabled", &NationStage::firstEventEnabled);
    c.AddField("firstEvent", &NationStage::firstEvent);
    c.AddField("secondEvent", &NationStage::secondEvent);
    c.AddField("threshold", &NationStage::threshold);
    c.AddField("periodMonths", &NationStage::periodMonths);
    c.AddField("relationValue", &NationStage::relationValue);
    c.AddField("judgementEnabled", &NationStage::judgementEnabled);
    c.AddField("judgementSteps", &NationStage::judgementSteps);
    c.AddField("firstTerm", &NationStage::firstTerm);
    c.AddField("secondTerm", &NationStage::secondTerm);
    c.AddField("thirdTerm", &NationStage::thirdTerm);
    c.AddField("ratioFactor", &NationStage::ratioFactor);
    c.AddField("titleKey", &NationStage::titleKey);
}

SCRIPTRT_CLASS(JudgementStep, "Game.dll", "Game", "JudgementStep", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("threshold", &JudgementStep::threshold);
    c.AddField("value", &JudgementStep::value);
}

// The curve memos are left out on purpose of the list below: they only hold answers worked out
// from the curves while running.
SCRIPTRT_CLASS(NationStageTable, "Game.dll", "Game", "NationStageTable", VantoEngine::NovaBehaviour)
{
    c.AddField("firstThresholds", &NationStageTable::firstThresholds);
    c.AddField("secondThresholds", &NationStageTable::secondThresholds);
    c.AddField("eventStages", &NationStageTable::eventStages);
    c.AddField("tiePeaceFactor", &NationStageTable::tiePeaceFactor);
    c.AddField("tieBlocFactor", &NationStageTable::tieBlocFactor);
    c.AddField("tieNearDistance", &NationStageTable::tieNearDistance);
    c.AddField("tieFarDistance", &NationStageTable::tieFarDistance);
    c.AddField("tieDistanceFactor", &NationStageTable::tieDistanceFactor);
    c.AddField("curve1", &NationStageTable::curve1);
    c.AddField("curve2", &NationStageTable::curve2);
    c.AddField("curve3", &NationStageTable::curve3);
    c.AddField("curve4", &NationStageTable::curve4);
    c.AddField("curve5", &NationStageTable::curve5);
    c.AddField("curve6", &NationStageTable::curve6);
    c.AddField("curve7", &NationStageTable::curve7);
    c.AddField("curve8", &NationStageTable::curve8);
    c.AddField("firstIds", &NationStageTable::firstIds);
    c.AddField("secondIds", &NationStageTable::secondIds);
    c.AddField("stages", &NationStageTable::stages);
    c.AddField("maximumStep", &NationStageTable::maximumStep);
    c.AddField("tierNoticeKey", &NationStageTable::tierNoticeKey);
    c.AddField("worldUpperThreshold", &NationStageTable::worldUpperThreshold);
    c.AddField("worldUpperAddition", &NationStageTable::worldUpperAddition);
    c.AddField("worldLowerThreshold", &NationStageTable::worldLowerThreshold);
    c.AddField("worldLowerAddition", &NationStageTable::worldLowerAddition);
    c.AddField("tierAdditionA0", &NationStageTable::tierAdditionA0);
    c.AddField("tierAdditionA1", &NationStageTable::tierAdditionA1);
    c.AddField("tierAdditionA2", &NationStageTable::tierAdditionA2);
    c.AddField("warAdditionA", &NationStageTable::warAdditionA);
    c.AddField("tierAdditionB0", &NationStageTable::tierAdditionB0);
    c.AddField("tierAdditionB1", &NationStageTable::tierAdditionB1);
    c.AddField("tierAdditionB2", &NationStageTable::tierAdditionB2);
    c.AddField("warAdditionB", &NationStageTable::warAdditionB);
    c.AddField("flagAdditionB1", &NationStageTable::flagAdditionB1);
    c.AddField("flagAdditionB2", &NationStageTable::flagAdditionB2);
    c.AddField("warAdditionC", &NationStageTable::warAdditionC);
    c.AddField("flagAdditionC1", &NationStageTable::flagAdditionC1);
    c.AddField("flagAdditionC2", &NationStageTable::flagAdditionC2);
    // Awake is not virtual in this class, so this registration by name is what makes it known to
    // the runtime.
    c.AddMethod<&NationStageTable::Awake>("Awake");
}
} // namespace Game

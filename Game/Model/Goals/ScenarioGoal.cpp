/*
 * Decides when one goal may open, when it counts as completed, what its rewards do and on which
 * day its deadline falls. Opening a goal needs BindTarget, CanStart, Start and IsCompletedBy in
 * that order, because conditions test the bound nation and relative ones measure from the baseline
 * Start takes. The deadline is the text of one completion condition, which ComputeDeadline turns
 * into a day number of the clock. SaveState and LoadFrom carry the running state, and LoadFrom
 * relies on ComputeDeadline having run.
 */
#include "Game/Model/Goals/ScenarioGoal.h"

#include <charconv>
#include <string>
#include <vector>

#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Base/GameLog.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Rules/Actions/NationActionDefinition.h"
#include "Game/Rules/Conditions/ModuleCondition.h"
#include "Game/Rules/Conditions/NationCondition.h"
#include "Game/Rules/Objectives/ObjectiveTextParameter.h"
#include "Game/Rules/Objectives/ScenarioObjective.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
std::string GoalUtf8(const scriptrt::String* text)
{
    return text != nullptr ? scriptrt::StringToUTF8(text) : std::string();
}

// The whole text must be one decimal number that fits: "12" gives 12, while "12x", " 12" and an
// empty text fail. On failure value may already be written ("12x" leaves 12), so callers read it
// only after true.
bool GoalParse(const std::string& text, int32_t& value)
{
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && at == end && !text.empty();
}

// None and Malformed both leave a goal without a deadline, but only Malformed is reported to the
// log.
enum class GoalDeadline
{
    None,
    Date,
    Malformed,
};

// "date-D-M-Y": another first word or number of parts is no deadline.
GoalDeadline GoalParseDeadline(const std::string& text, int32_t& day, int32_t& month, int32_t& year)
{
    std::vector<std::string> parts;
    // Splits at each dash and keeps empty parts, so "date-1-6-1950" gives "date", "1", "6",
    // "1950", and a text without a dash gives one part.
    for (size_t start = 0;;)
    {
        const size_t dash = text.find('-', start);
        parts.push_back(text.substr(start, dash == std::string::npos ? std::string::npos : dash - start));
        if (dash == std::string::npos)
            break;
        start = dash + 1;
    }
    if (parts.size() != 4 || parts[0] != ScenarioGoal::kDeadlineWord)
        return GoalDeadline::None;
    // An empty part fails here too: "date-1--1950" still has four parts, so it is malformed rather
    // than no deadline.
    if (!GoalParse(parts[1], day) || !GoalParse(parts[2], month) || !GoalParse(parts[3], year))
        return GoalDeadline::Malformed;
    return GoalDeadline::Date;
}

void GoalBaselines(scriptrt::List<NationCondition*>* conditions, scriptrt::List<TargetedModuleCondition*>* into)
{
    for (int32_t i = 0; conditions != nullptr && i < conditions->Count(); ++i)
    {
        // A null condition still gets an entry, with 0, because GoalTakeBaselines pairs conditions
        // and saved entries by position.
        TargetedModuleCondition* saved = TargetedModuleCondition::New();
        const NationCondition* condition = (*conditions)[i];
        saved->progressValue = condition != nullptr ? condition->baseline : 0.0f;
        into->Add(saved);
    }
}

void GoalTakeBaselines(scriptrt::List<NationCondition*>* conditions, scriptrt::List<TargetedModuleCondition*>* saved)
{
    // Stops at the shorter of the two lists, so surplus entries on either side are ignored.
    for (int32_t i = 0; conditions != nullptr && saved != nullptr && i < conditions->Count() && i < saved->Count(); ++i)
        if (NationCondition* condition = (*conditions)[i]; condition != nullptr && (*saved)[i] != nullptr)
            condition->baseline = (*saved)[i]->progressValue;
}

void GoalBind(scriptrt::List<NationCondition*>* conditions, Nation* nation)
{
    for (int32_t i = 0; conditions != nullptr && i < conditions->Count(); ++i)
        if (NationCondition* condition = (*conditions)[i])
            condition->reference = nation;
}
} // namespace

const char* const ScenarioGoal::kDeadlineConditionName = "deadline";
const char* const ScenarioGoal::kDeadlineWord = "date";

ScenarioGoal* ScenarioGoal::New()
{
    auto* goal = static_cast<ScenarioGoal*>(scriptrt::ObjectNew(StaticClass()));
    goal->startConditions = scriptrt::List<NationCondition*>::New();
    goal->completeConditions = scriptrt::List<NationCondition*>::New();
    goal->rewards = scriptrt::List<NationActionDefinition*>::New();
    return goal;
}

void ScenarioGoal::Init()
{
    TextTable* table = TextTable::GetInstance();
    // Without a text table the key itself serves as the title; a null key gives a null title.
    title = titleKey != nullptr && table != nullptr ? table->Get(titleKey) : titleKey;
}

void ScenarioGoal::BindTarget(Nation* nation)
{
    GoalBind(startConditions, nation);
    GoalBind(completeConditions, nation);
}

void ScenarioGoal::Start(Nation* nation)
{
    // Only relative conditions are touched. This must come before the first IsCompletedBy of an
    // opening, which would otherwise measure from an old baseline.
    for (int32_t i = 0; completeConditions != nullptr && i < completeConditions->Count(); ++i)
        if (NationCondition* condition = (*completeConditions)[i]; condition != nullptr && condition->relative)
            condition->CaptureBaseline(nation);
}

bool ScenarioGoal::CanStart(Nation* nation) const
{
    for (int32_t i = 0; startConditions != nullptr && i < startConditions->Count(); ++i)
        if (NationCondition* condition = (*startConditions)[i]; condition != nullptr && !condition->Evaluate(nation))
            return false;
    return true;
}

bool ScenarioGoal::IsCompletedBy(Nation* nation) const
{
    // A goal without completion conditions does not complete by itself; another goal's
    // completesWith can still complete it.
    if (completeConditions == nullptr || completeConditions->Count() == 0)
        return false;
    for (int32_t i = 0; i < completeConditions->Count(); ++i)
    {
        NationCondition* condition = (*completeConditions)[i];
        // The deadline names a date, not something the nation does.
        if (condition == nullptr ||
            (condition->kind == kDeadlineConditionKind && GoalUtf8(condition->key) == kDeadlineConditionName))
            continue;
        if (!condition->Evaluate(nation))
            return false;
    }
    return true;
}

void ScenarioGoal::GrantReward(Nation* nation) const
{
    // Made on the first call and shared by the later ones as the source name of every reward.
    static scriptrt::String* const noSource = scriptrt::StringNew("");
    for (int32_t i = 0; rewards != nullptr && i < rewards->Count(); ++i)
    {
        NationActionDefinition* action = (*rewards)[i];
        if (action == nullptr)
            continue;
        ActionCreation creation;
        creation.sourceName = noSource;
        // Each action is created for the nation before it is applied to it, in list order.
        action->CreateAction(nation, nullptr, creation);
        action->Apply(nation, nullptr, nullptr, true);
    }
}

// Searches the completion conditions only, so a deadline placed among the start conditions has no
// effect.
NationCondition* ScenarioGoal::FindCondition(int32_t kind, const char* name) const
{
    for (int32_t i = 0; completeConditions != nullptr && i < completeConditions->Count(); ++i)
    {
        NationCondition* condition = (*completeConditions)[i];
        if (condition != nullptr && condition->kind == kind && GoalUtf8(condition->key) == name)
            return condition;
    }
    return nullptr;
}

bool ScenarioGoal::ComputeDeadline(const GameClock& clock)
{
    // Cleared first, so that each early return below leaves the goal without a deadline even if an
    // earlier call had set one.
    hasDeadline = false;
    const NationCondition* condition = FindCondition(kDeadlineConditionKind, kDeadlineConditionName);
    if (condition == nullptr)
        return true;
    int32_t day = 0;
    int32_t month = 0;
    int32_t year = 0;
    switch (GoalParseDeadline(GoalUtf8(condition->textValue), day, month, year))
    {
    case GoalDeadline::None:
        return true;
    case GoalDeadline::Malformed:
        GameLog::Error("goal \"" + GoalUtf8(key) + "\": the deadline \"" + GoalUtf8(condition->textValue) +
                       "\" is not a date");
        return false;
    case GoalDeadline::Date:
        break;
    }
    hasDeadline = true;
    // Turns the date into the clock's own day count: on day 100, a date 30 days ahead gives 130.
    // CheckGoals can then compare plain numbers.
    deadlineDay = clock.GetDay() + clock.DaysUntilDate(year, month, day);
    return true;
}

// Needs no clock and changes nothing in the goal, so it can run before a game exists. A missing
// condition or a text that is no deadline passes as true.
bool ScenarioGoal::CheckDeadline() const
{
    const NationCondition* condition = FindCondition(kDeadlineConditionKind, kDeadlineConditionName);
    int32_t day = 0;
    int32_t month = 0;
    int32_t year = 0;
    if (condition == nullptr ||
        GoalParseDeadline(GoalUtf8(condition->textValue), day, month, year) != GoalDeadline::Malformed)
        return true;
    GameLog::Warning("goal \"" + GoalUtf8(key) + "\": the deadline \"" + GoalUtf8(condition->textValue) +
                     "\" is not a date; the goal has no deadline");
    return false;
}

ScenarioObjective* ScenarioGoal::SaveState() const
{
    ScenarioObjective* saved = ScenarioObjective::New();
    // The key is what Restore finds the goal by; a null one is written as an empty text.
    saved->identifier = key != nullptr ? key : scriptrt::StringNew("");
    saved->completed = completed;
    saved->started = active;
    saved->earliestStartDay = hasDeadline ? deadlineDay : 0;
    // Only the number's text matters here; the other two arguments are fixed, and LoadFrom reads
    // back the key alone.
    for (scriptrt::String* number : randomNumbers)
        saved->textParameters.push_back(ObjectiveTextParameter::New(0, number, 0.0f));
    GoalBaselines(startConditions, saved->startConditions);
    GoalBaselines(completeConditions, saved->completionConditions);
    return saved;
}

void ScenarioGoal::LoadFrom(const ScenarioObjective& saved)
{
    completed = saved.completed;
    active = saved.started;
    // Whether there is a deadline comes from the designer's text, not from the save, so the 0
    // saved for a goal without one is not taken as a day.
    if (hasDeadline)
        deadlineDay = saved.earliestStartDay;
    // Emptied first because the goal may be loaded twice in one restore, once as open and once as
    // available; the numbers would otherwise double.
    randomNumbers.clear();
    for (const ObjectiveTextParameter* parameter : saved.textParameters)
        randomNumbers.push_back(parameter->GetKey());
    GoalTakeBaselines(startConditions, saved.startConditions);
    GoalTakeBaselines(completeConditions, saved.completionConditions);
}

// Lists the designer's fields only. The running state travels through SaveState and LoadFrom,
// while the title and hasDeadline are worked out again at each start.
SCRIPTRT_CLASS(ScenarioGoal, "Game.dll", "Game", "ScenarioGoal", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("key", &ScenarioGoal::key);
    c.AddField("nationKey", &ScenarioGoal::nationKey);
    c.AddField("titleKey", &ScenarioGoal::titleKey);
    c.AddField("hintKey", &ScenarioGoal::hintKey);
    c.AddField("startConditions", &ScenarioGoal::startConditions);
    c.AddField("completeConditions", &ScenarioGoal::completeConditions);
    c.AddField("rewards", &ScenarioGoal::rewards);
    c.AddField("completesWith", &ScenarioGoal::completesWith);
}
} // namespace Game

#include "Game/Model/Goals/ScenarioGoal.h"

#include <charconv>
#include <string>
#include <vector>

#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Base/GameLog.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Rules/Actions/NationActionDefinition.h"
#include "Game/Rules/Conditions/NationCondition.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
std::string GoalUtf8(const scriptrt::String* text)
{
    return text != nullptr ? scriptrt::StringToUTF8(text) : std::string();
}

bool GoalParse(const std::string& text, int32_t& value)
{
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && at == end && !text.empty();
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
    title = titleKey != nullptr && table != nullptr ? table->Get(titleKey) : titleKey;
}

void ScenarioGoal::BindTarget(Nation* nation)
{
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
    static scriptrt::String* const noSource = scriptrt::StringNew("");
    for (int32_t i = 0; rewards != nullptr && i < rewards->Count(); ++i)
    {
        NationActionDefinition* action = (*rewards)[i];
        if (action == nullptr)
            continue;
        ActionCreation creation;
        creation.sourceName = noSource;
        action->CreateAction(nation, nullptr, creation);
        action->Apply(nation, nullptr, nullptr, true);
    }
}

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
    hasDeadline = false;
    const NationCondition* condition = FindCondition(kDeadlineConditionKind, kDeadlineConditionName);
    if (condition == nullptr)
        return true;
    std::vector<std::string> parts;
    const std::string text = GoalUtf8(condition->textValue);
    for (size_t start = 0;;)
    {
        const size_t dash = text.find('-', start);
        parts.push_back(text.substr(start, dash == std::string::npos ? std::string::npos : dash - start));
        if (dash == std::string::npos)
            break;
        start = dash + 1;
    }
    if (parts.size() != 4 || parts[0] != kDeadlineWord)
        return true;
    int32_t day = 0;
    int32_t month = 0;
    int32_t year = 0;
    if (!GoalParse(parts[1], day) || !GoalParse(parts[2], month) || !GoalParse(parts[3], year))
    {
        GameLog::Error("goal \"" + GoalUtf8(key) + "\": the deadline \"" + text + "\" is not a date");
        return false;
    }
    hasDeadline = true;
    deadlineDay = clock.GetDay() + clock.DaysUntilDate(year, month, day);
    return true;
}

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

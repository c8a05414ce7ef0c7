/*
 * Builds each analytics event as key and text pairs and passes it through Send, which logs it and
 * then hands it to the engine. Nation times gather in one process-wide record: BeginNationTime
 * closes the running period and opens the next, and SendRunTimes reports the closed periods alone.
 * A caller who wants the current nation counted must therefore call BeginNationTime with an empty
 * name before SendRunTimes. The record is not locked, so its users have to share one thread.
 */
#include "Game/Data/GameAnalytics.h"

#include <cstdio>

#include "Game/Data/ScenarioDefinition.h"
#include "Game/Model/Base/GameLog.h"
#include "Game/Model/Goals/GoalManager.h"
#include "Game/Model/Goals/ScenarioGoals.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Session/GameSession.h"
#include "ScriptingAPI/Settings/Time.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
using VantoEngine::Analytics::AnalyticsResult;

// The nation being timed and when its period began; the times of the periods that ended.
struct NationTimes
{
    // Meaningful only while current is non-empty; BeginNationTime does not read it otherwise.
    float lastStart = -1.0f;
    std::string current;
    // One entry per name, in the order the names were first timed; a vector keeps that order for
    // the event, where a map would sort it.
    std::vector<std::pair<std::string, float>> totals;
};

NationTimes& Times()
{
    static NationTimes s_Times;
    return s_Times;
}

// Empty for a null or destroyed nation and for one without a definition, so an event can still be
// sent.
std::string DefinitionKeyOf(const Nation* nation)
{
    const NationDefinition* definition = Nation::IsAlive(nation) ? nation->GetDefinition() : nullptr;
    return definition != nullptr ? scriptrt::StringToUTF8(definition->GetOriginalKey()) : std::string();
}

// The player's goal set, which stands for the nation scenario; null without one.
const ScenarioGoals* NationScenarioOf(const GameSession* session)
{
    // A session may be missing or its goal manager already destroyed; IsAlive covers the second
    // case, which a plain null test could miss.
    GoalManager* goals = session != nullptr ? session->GetGoals() : nullptr;
    return VantoEngine::IsAlive(goals) ? goals->GetActiveGoals() : nullptr;
}
} // namespace

AnalyticsResult GameAnalytics::Send(const char* name, const Parameters* parameters)
{
    scriptrt::String* eventName = scriptrt::StringNew(name);
    if (parameters == nullptr)
    {
        GameLog::Info(std::string("Analytics event ") + name);
        return VantoEngine::Analytics::Analytics::CustomEvent(eventName);
    }
    std::string text = std::string("Analytics event ") + name + ":";
    auto* values = scriptrt::Dictionary<scriptrt::String*, scriptrt::String*>::New();
    for (const auto& [key, value] : *parameters)
    {
        text = text + " " + key + "=" + value;
        scriptrt::String* keyText = scriptrt::StringNew(key.c_str());
        scriptrt::String* valueText = scriptrt::StringNew(value.c_str());
        values->AddEntry(keyText, valueText, true);
    }
    GameLog::Info(text);
    return VantoEngine::Analytics::Analytics::CustomEvent(eventName, values);
}

void GameAnalytics::BeginNationTime(const std::string& name)
{
    NationTimes& times = Times();
    const float now = VantoEngine::Time::get_realtimeSinceStartup();
    // Settles the running period first. With "A" begun at 10 s, "B" at 25 s and "" at 40 s, A and
    // B each end with 15 s. Beginning the same name again just adds the elapsed part and carries
    // on.
    if (!times.current.empty())
    {
        auto entry = times.totals.begin();
        while (entry != times.totals.end() && entry->first != times.current)
            ++entry;
        // The insert may move the vector's storage, so entry is taken anew from its result before
        // the time is added.
        if (entry == times.totals.end())
            entry = times.totals.insert(entry, {times.current, 0.0f});
        entry->second += now - times.lastStart;
    }
    times.lastStart = now;
    times.current = name;
}

void GameAnalytics::ForgetNationTimes()
{
    Times() = NationTimes();
}

void GameAnalytics::SendGameStart(const GameSession* session)
{
    if (session == nullptr)
        return;
    const ScenarioDefinition* scenario = session->GetCurrentScenario();
    const ScenarioGoals* goals = NationScenarioOf(session);
    // All three keys are sent even when a value is lacking: nation and scenario fall back to empty
    // text, the nation scenario to kNoNationScenario.
    const Parameters parameters = {
        {kNationKey, DefinitionKeyOf(session->GetPlayerNation())},
        {kScenarioKey, scenario != nullptr ? scriptrt::StringToUTF8(scenario->GetKey()) : std::string()},
        {kNationScenarioKey, goals != nullptr ? scriptrt::StringToUTF8(goals->key) : kNoNationScenario},
    };
    Send(kGameStartEvent, &parameters);
}

void GameAnalytics::SendScenarioWon(const GameSession* session)
{
    // A null session gives a null scenario and null goals, so the one test below covers it too.
    const ScenarioDefinition* scenario = session != nullptr ? session->GetCurrentScenario() : nullptr;
    const ScenarioGoals* goals = NationScenarioOf(session);
    if (scenario == nullptr || !scenario->IsCampaign() || goals == nullptr)
        return;
    const Parameters parameters = {{kNationScenarioKey, scriptrt::StringToUTF8(goals->key)}};
    Send(kScenarioWonEvent, &parameters);
}

void GameAnalytics::SendWarEventA()
{
    Send(kSecessionSuppressedEvent, nullptr);
}

void GameAnalytics::SendWarEventB()
{
    Send(kReinforcedRebelsWonEvent, nullptr);
}

void GameAnalytics::SendRunTimes()
{
    // The cast drops the fraction: 59.9 seconds is reported as 00:00:59.
    const auto seconds = static_cast<int64_t>(VantoEngine::Time::get_realtimeSinceStartup());
    const Parameters runTime = {{kRunTimeEvent, FormatTimeSpan(seconds)}};
    Send(kRunTimeEvent, &runTime);
    // Read without being cleared, so a second call would report the same totals again.
    const NationTimes& times = Times();
    if (times.totals.empty())
        return;
    Parameters nations;
    for (const auto& [name, total] : times.totals)
        nations.emplace_back(name, FormatTimeSpan(static_cast<int64_t>(total)));
    Send(kNationTimesEvent, &nations);
}

std::string GameAnalytics::FormatTimeSpan(int64_t seconds)
{
    const bool negative = seconds < 0;
    // Negating in unsigned arithmetic keeps the lowest int64_t defined, whose positive value does
    // not fit the signed type.
    const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(seconds) : static_cast<uint64_t>(seconds);
    const uint64_t days = magnitude / 86400;
    char text[48];
    // Each part is the remainder after the larger unit: 1000000 seconds is 11 days and 49600
    // seconds, which gives 13 hours, 46 minutes and 40 seconds, written 11.13:46:40.
    const unsigned hours = static_cast<unsigned>(magnitude / 3600 % 24);
    const unsigned minutes = static_cast<unsigned>(magnitude / 60 % 60);
    const unsigned secs = static_cast<unsigned>(magnitude % 60);
    if (days > 0)
        std::snprintf(text, sizeof(text), "%s%llu.%02u:%02u:%02u", negative ? "-" : "",
                      static_cast<unsigned long long>(days), hours, minutes, secs);
    else
        std::snprintf(text, sizeof(text), "%s%02u:%02u:%02u", negative ? "-" : "", hours, minutes, secs);
    return text;
}
} // namespace Game

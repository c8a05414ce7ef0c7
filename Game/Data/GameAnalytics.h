#pragma once

// The game's analytics events, handed to the engine's analytics service (which keeps them on the
// machine): the start of play with the chosen nation and scenario, the two war events, and at the
// application's end its running time and the time spent playing each nation. Every event is also
// written to the log.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "ScriptingAPI/Platform/Analytics.h"

namespace Game
{
class GameSession;

class GameAnalytics
{
public:
    // Keys with their values' texts, in the order they are sent.
    using Parameters = std::vector<std::pair<std::string, std::string>>;

    static constexpr const char* kGameStartEvent = "gameStart";
    static constexpr const char* kScenarioWonEvent = "scenarioWon";
    static constexpr const char* kRunTimeEvent = "runTime";
    static constexpr const char* kNationTimesEvent = "nationTimes";
    static constexpr const char* kSecessionSuppressedEvent = "secessionSuppressed";
    static constexpr const char* kReinforcedRebelsWonEvent = "reinforcedRebelsWon";
    static constexpr const char* kNationKey = "nation";
    static constexpr const char* kScenarioKey = "scenario";
    static constexpr const char* kNationScenarioKey = "nationScenario";
    // Stands for the nation scenario of a game that has none.
    static constexpr const char* kNoNationScenario = "none";

    // Without parameters the event carries its name alone.
    static VantoEngine::Analytics::AnalyticsResult Send(const char* name, const Parameters* parameters);
    // Ends the running nation's period (adding it to that nation's time) and starts one for `name`; the
    // empty name only ends it.
    static void BeginNationTime(const std::string& name);
    // The run's nation times emptied and no nation timed: the state a run starts with. The times live for
    // the whole run, so tests that each play a game start from this.
    static void ForgetNationTimes();
    // Nothing without a session.
    static void SendGameStart(const GameSession* session);
    // A won campaign: the player's goal set (the nation scenario) by its key. Nothing without a session,
    // outside a campaign scenario or without a goal set.
    static void SendScenarioWon(const GameSession* session);
    // The war logic's event: a secession chain's separatists were beaten.
    static void SendWarEventA();
    // The war outcome's event: rebels who fought with their action enabled won their war.
    static void SendWarEventB();
    // The running time, then, when any nation was timed, every nation's time in the order first timed.
    static void SendRunTimes();

    // Whole seconds as "hh:mm:ss", with "d." in front from one day on.
    static std::string FormatTimeSpan(int64_t seconds);
};
} // namespace Game

#pragma once

// The end-date record of a scenario: the date the game ends on, the end screen's texts, and the daily
// test that ends the game on that date (asked for the player's nation while no goals are active).

#include <cstdint>

#include "Game/Model/Base/TextLookup.h"
#include "Shims/ScriptRuntime/ManagedObject.h"

namespace VantoEngine
{
class Object;
}

namespace Game
{
class GameClock;
class ScenarioEnding;
class Nation;

// What the daily test reads of the rest of the game, wired by the classes that own it (the goal
// manager, the nation record and the world registry). A missing input answers: no active goals, the
// ending's own game-over mark, no ranking (position 0).
struct ScenarioEndingInputs
{
    bool (*hasActiveGoals)() = nullptr;
    bool (*isGameOver)(Nation* player) = nullptr;
    void (*setGameOver)(Nation* player) = nullptr;
    void (*rankNations)() = nullptr;
    int32_t (*rankingPosition)(Nation* nation) = nullptr; // 1 for the first
};

// The end screen, filled in by the screens while they are up: opened once, on the day the game ends.
struct ScenarioEndingScreens
{
    void (*showResult)(ScenarioEnding* ending, bool won, bool checkAchievements) = nullptr;
};

class ScenarioEnding : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ScenarioEnding)
public:
    static inline ScenarioEndingScreens Screens;

    // Scene data.
    int32_t endYear = 3000;
    int32_t endMonth = 1;
    int32_t endDayOfMonth = 1;
    int32_t endValue = 10; // the end screen's ranking length
    VantoEngine::Object* endObject = nullptr;
    bool showsResult = true; // the end screen shows the ranking
    scriptrt::String* titleKey = nullptr;
    scriptrt::String* messageKey = nullptr;
    scriptrt::String* winHeadingKey = nullptr;
    scriptrt::String* winTextKey = nullptr;
    VantoEngine::Object* winObject = nullptr;
    scriptrt::String* loseHeadingKey = nullptr;
    scriptrt::String* loseTextKey = nullptr;
    VantoEngine::Object* loseObject = nullptr;

    // Texts of the keys (PrepareTexts).
    scriptrt::String* title = nullptr;
    scriptrt::String* message = nullptr;
    scriptrt::String* loseHeading = nullptr;
    scriptrt::String* winHeading = nullptr;
    scriptrt::String* winText = nullptr;
    scriptrt::String* loseText = nullptr;

    static ScenarioEnding* New();

    // The six texts from their keys (a null lookup, no text table, changes nothing).
    void PrepareTexts(TextLookup lookup);
    // The day counter of the end date: days from the clock's date to it plus the clock's day.
    void ComputeEndDay(const GameClock& clock);
    int32_t GetEndDay() const { return m_EndDay; }
    void SetEndDay(int32_t day) { m_EndDay = day; }

    // The daily test: true on the day it ends the game (once). Without active goals, when the player's
    // game is not over and the clock's day has reached the end day: the nations are ranked, the game
    // is over for the player, and the end is reported with won = ranking position 1. A missing clock
    // or player is the runtime's null-reference error. The player's score then goes to the leaderboard
    // of the scenario's start year (2020, 2050, 2222; none for another year).
    bool CheckEnd(GameClock* clock, Nation* player);
    bool HasEnded() const { return m_Ended; }
    bool HasPlayerWon() const { return m_Won; }
    bool ShowsRanking() const { return showsResult; }
    int32_t GetRankingLength() const { return endValue; }

    static void SetInputs(const ScenarioEndingInputs& inputs);

private:
    void ReportScore(Nation& player);

    int32_t m_EndDay = 0;
    bool m_EndDayComputed = false;
    bool m_Ended = false;
    bool m_Won = false;
};
} // namespace Game

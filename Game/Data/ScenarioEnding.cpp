/*
 * Decides on which game day a scenario ends and whether the player has won. CheckEnd drives it:
 * the first call turns the end date into a day number, later calls compare the clock's day with
 * it, and the call that ends the game ranks the nations, marks the end, opens the end screen and
 * reports the score. Goals, game-over state and ranking are reached through one table of function
 * pointers that all endings share and SetInputs replaces as a whole. PrepareTexts stands apart
 * from that path and fills the end screen's texts.
 */
#include "Game/Data/ScenarioEnding.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "Game/Data/Keys.h"
#include "Game/Data/Platform/LeaderboardService.h"
#include "Game/Data/ScenarioDefinition.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Modules/IntValueModule.h"
#include "ScriptingAPI/Logging/Debug.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
ScenarioEndingInputs s_ScenarioEndingInputs;

// A null key never reaches the lookup and yields a null text, so preparing again after a key was
// cleared also clears its old text.
scriptrt::String* ScenarioEndingText(TextLookup lookup, scriptrt::String* key)
{
    return key != nullptr ? lookup(key) : nullptr;
}
} // namespace

ScenarioEnding* ScenarioEnding::New()
{
    auto* ending = static_cast<ScenarioEnding*>(scriptrt::ObjectNew(StaticClass()));
    // The other four text keys stay null, and so do their texts, until a key is set.
    ending->titleKey = scriptrt::StringNew(Keys::kScenarioEndingTitleKey);
    ending->messageKey = scriptrt::StringNew(Keys::kScenarioEndingMessageKey);
    return ending;
}

void ScenarioEnding::SetInputs(const ScenarioEndingInputs& inputs)
{
    s_ScenarioEndingInputs = inputs;
}

void ScenarioEnding::PrepareTexts(TextLookup lookup)
{
    if (lookup == nullptr)
        return;
    title = ScenarioEndingText(lookup, titleKey);
    message = ScenarioEndingText(lookup, messageKey);
    winText = ScenarioEndingText(lookup, winTextKey);
    loseText = ScenarioEndingText(lookup, loseTextKey);
    winHeading = ScenarioEndingText(lookup, winHeadingKey);
    loseHeading = ScenarioEndingText(lookup, loseHeadingKey);
}

void ScenarioEnding::ComputeEndDay(const GameClock& clock)
{
    // Both saturate: the default end date, 1 January 3000, lies beyond any game.
    const int64_t day = static_cast<int64_t>(clock.DaysUntilDate(endYear, endMonth, endDayOfMonth)) + clock.GetDay();
    // Adding the clock's day makes the result independent of when it is computed: for 4 January
    // 2000 it is 3 + 0 on day 0 and 1 + 2 on day 2. The sum is formed in 64 bits so that it cannot
    // overflow before the clamp.
    m_EndDay = static_cast<int32_t>(std::clamp<int64_t>(day, INT32_MIN, INT32_MAX));
    m_EndDayComputed = true;
}

bool ScenarioEnding::CheckEnd(GameClock* clock, Nation* player)
{
    GameClock& today = Checked::Ref(clock, "the clock");
    Checked::Ref(player, "the player's nation");
    if (!m_EndDayComputed)
        ComputeEndDay(today);
    // Active goals hold the end back without marking it, so a later call can still end the game.
    if (s_ScenarioEndingInputs.hasActiveGoals != nullptr && s_ScenarioEndingInputs.hasActiveGoals())
        return false;
    const bool over =
        s_ScenarioEndingInputs.isGameOver != nullptr ? s_ScenarioEndingInputs.isGameOver(player) : m_Ended;
    // Days past the end day pass this test too, so an end held back by goals is caught up on once
    // they are gone.
    if (over || today.GetDay() < m_EndDay)
        return false;
    // Ranking runs before rankingPosition is asked below, so the win is judged on this day's
    // standings.
    if (s_ScenarioEndingInputs.rankNations != nullptr)
        s_ScenarioEndingInputs.rankNations();
    m_Ended = true;
    if (s_ScenarioEndingInputs.setGameOver != nullptr)
        s_ScenarioEndingInputs.setGameOver(player);
    // Without a ranking input the player counts as having lost.
    m_Won = s_ScenarioEndingInputs.rankingPosition != nullptr && s_ScenarioEndingInputs.rankingPosition(player) == 1;
    // The end screen comes with the screens; without them the end is only logged and the run goes on.
    const std::string text = "ScenarioEnding: the game ends on day " + std::to_string(today.GetDay()) + " (" +
                             scriptrt::StringToUTF8(today.GetDateText()) + "); the player has " +
                             (m_Won ? "won" : "lost");
    VantoEngine::Debug::Log(scriptrt::StringNew(text.c_str()));
    if (Screens.showResult != nullptr)
        Screens.showResult(this, m_Won, true);
    ReportScore(*player);
    return true;
}

void ScenarioEnding::ReportScore(Nation& player)
{
    LeaderboardService* leaderboards = LeaderboardService::GetInstance();
    const GameSession* session = GameSession::GetCurrent();
    const ScenarioDefinition* scenario = session != nullptr ? session->GetCurrentScenario() : nullptr;
    if (leaderboards == nullptr || scenario == nullptr)
        return;
    // A negative board means that the start year has no leaderboard.
    const int32_t board = LeaderboardService::BoardForStartYear(scenario->startYear);
    IntValueModule* score = IntValueModule::Of(player.GetKind1Module());
    if (board >= 0 && score != nullptr)
        leaderboards->Report(board, score->GetValue());
}

SCRIPTRT_CLASS(ScenarioEnding, "Game.dll", "Game", "ScenarioEnding", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("endYear", &ScenarioEnding::endYear);
    c.AddField("endMonth", &ScenarioEnding::endMonth);
    c.AddField("endDayOfMonth", &ScenarioEnding::endDayOfMonth);
    c.AddField("endValue", &ScenarioEnding::endValue);
    c.AddField("endObject", &ScenarioEnding::endObject);
    c.AddField("showsResult", &ScenarioEnding::showsResult);
    c.AddField("titleKey", &ScenarioEnding::titleKey);
    c.AddField("messageKey", &ScenarioEnding::messageKey);
    c.AddField("winHeadingKey", &ScenarioEnding::winHeadingKey);
    c.AddField("winTextKey", &ScenarioEnding::winTextKey);
    c.AddField("winObject", &ScenarioEnding::winObject);
    c.AddField("loseHeadingKey", &ScenarioEnding::loseHeadingKey);
    c.AddField("loseTextKey", &ScenarioEnding::loseTextKey);
    c.AddField("loseObject", &ScenarioEnding::loseObject);
}
} // namespace Game

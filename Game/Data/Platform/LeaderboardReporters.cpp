/*
 * Passes scores and show requests to the installed game services, if there are any. The two
 * reporters share the connection test, sign-in and Show of their base and differ in how they name
 * a board. The services are fetched again on each call, so installing or removing them takes
 * effect at once.
 */
#include "Game/Data/Platform/LeaderboardReporters.h"

#include <string>

#include "Game/Data/Keys.h"
#include "Game/Data/Platform/GameServices.h"
#include "Game/Data/Platform/LeaderboardService.h"
#include "Game/Model/Base/GameLog.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
bool ILeaderboardReporter::IsAvailable()
{
    const GameServices* services = GameServices::GetInstance();
    return services != nullptr && services->IsConnected();
}

void ILeaderboardReporter::SignIn()
{
    // IsAvailable is false both for missing and for unconnected services, so the second test is
    // what prevents a null dereference.
    if (!IsAvailable() && GameServices::GetInstance() != nullptr)
        GameServices::GetInstance()->SignIn();
}

void ILeaderboardReporter::Show() const
{
    const GameServices* services = GameServices::GetInstance();
    // Logged before the connection test, so the line appears for a sign-in as well.
    GameLog::Info(std::string(Keys::kLeaderboardShowLog) +
                  (services != nullptr ? std::to_string(services->GetState()) : Keys::kLeaderboardNoServices));
    if (!IsAvailable())
        SignIn();
    else
        GameServices::GetInstance()->ShowLeaderboards();
}

void DirectLeaderboardReporter::Report(const LeaderboardRecord& board, int32_t score) const
{
    GameLog::Info(Keys::kLeaderboardReportLog);
    if (IsAvailable())
        GameServices::GetInstance()->ReportScore(scriptrt::StringToUTF8(board.secondIdentifier),
                                                 static_cast<int64_t>(score));
}

void LookupLeaderboardReporter::Report(const LeaderboardRecord& board, int32_t score) const
{
    // Returns before any logging, unlike the direct reporter, which writes its line even when the
    // score is dropped.
    if (!IsAvailable())
        return;
    GameServices& services = *GameServices::GetInstance();
    const std::string name = scriptrt::StringToUTF8(board.firstIdentifier);
    const GameServiceEntry* entry = services.FindAchievementInfo(name);
    if (entry == nullptr)
    {
        GameLog::Info(Keys::kLeaderboardNoEntryLog + name);
        return;
    }
    // The two text parts frame the title: "Board 0" and 8 give "Leaderboards: reporting to Board 0
    // the score 8".
    GameLog::Info(Keys::kLeaderboardEntryLog[0] + entry->title + Keys::kLeaderboardEntryLog[1] + std::to_string(score));
    services.ReportScore(*entry, static_cast<int64_t>(score));
}
} // namespace Game

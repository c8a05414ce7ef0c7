/*
 * Keeps one leaderboard service across scenes and sends scores, by board number, to the reporter
 * chosen for the platform. Awake fills in missing boards and claims the instance, then Start picks
 * the reporter; until one is picked, Report and Show do nothing. BoardForStartYear supplies the
 * number that Report takes.
 */
#include "Game/Data/Platform/LeaderboardService.h"

#include "Game/Data/Achievements/AchievementManager.h"
#include "Game/Data/Platform/LeaderboardReporters.h"
#include "ScriptingAPI/Core/Object.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
LeaderboardService* s_LeaderboardService = nullptr;

// Either assignment of the two reporters to the two phone platforms would do: the platform that
// reports with its own identifiers takes the direct one, the other looks its boards up.
const DirectLeaderboardReporter s_DirectReporter;
const LookupLeaderboardReporter s_LookupReporter;
} // namespace

LeaderboardRecord* LeaderboardRecord::New()
{
    return static_cast<LeaderboardRecord*>(scriptrt::ObjectNew(StaticClass()));
}

LeaderboardService* LeaderboardService::GetInstance()
{
    // The pointer can outlast its object. Testing it here gives callers null in that case and lets
    // a new service claim the place in Awake.
    return VantoEngine::IsAlive(s_LeaderboardService) ? s_LeaderboardService : nullptr;
}

void LeaderboardService::SetInstance(LeaderboardService* service)
{
    s_LeaderboardService = service;
}

void LeaderboardService::Awake()
{
    // Done before the instance test, so a service that stays idle has its boards too. Boards set
    // in the scene are kept.
    for (LeaderboardRecord** board : {&board0, &board1, &board2})
        if (*board == nullptr)
            *board = LeaderboardRecord::New();
    if (GetInstance() != nullptr)
        return;
    VantoEngine::Object::DontDestroyOnLoad(get_gameObject());
    SetInstance(this);
}

void LeaderboardService::Start()
{
    const AchievementManager* achievements = AchievementManager::GetInstance();
    // State 0 has no case in ChooseReporter, so without a manager there is no reporter.
    ChooseReporter(achievements != nullptr ? achievements->GetPlatformState() : 0);
}

void LeaderboardService::ChooseReporter(int32_t platformState)
{
    // State 2 takes the direct reporter and state 3 the lookup one. Both are shared static
    // objects, so choosing again replaces a pointer and frees nothing.
    switch (platformState)
    {
    case AchievementManager::kPlatformStateIPhone:
        m_Reporter = &s_DirectReporter;
        break;
    case AchievementManager::kPlatformStateAndroid:
        m_Reporter = &s_LookupReporter;
        break;
    default:
        m_Reporter = nullptr;
        break;
    }
}

void LeaderboardService::OnDestroy()
{
    // A later copy that goes away with its scene must not clear the first service's registration.
    if (s_LeaderboardService == this)
        SetInstance(nullptr);
}

void LeaderboardService::Report(int32_t board, int32_t score)
{
    if (m_Reporter == nullptr)
        return;
    // The position in the array is the board number, so the order must stay in step with
    // BoardForStartYear.
    const LeaderboardRecord* const boards[kBoardCount] = {board0, board1, board2};
    // The range test comes before the indexing, so the -1 of a year without a board is dropped
    // here.
    if (board < 0 || board >= kBoardCount || boards[board] == nullptr)
        return;
    m_Reporter->Report(*boards[board], score);
}

void LeaderboardService::Show()
{
    if (m_Reporter != nullptr)
        m_Reporter->Show();
}

int32_t LeaderboardService::BoardForStartYear(int32_t year)
{
    // Only these exact years match: 2050 gives 1, which Report sends to board1, while 2051 gives
    // -1.
    switch (year)
    {
    case 2020:
        return 0;
    case 2050:
        return 1;
    case 2222:
        return 2;
    default:
        return -1;
    }
}

SCRIPTRT_CLASS(LeaderboardRecord, "Game.dll", "Game", "LeaderboardRecord", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("firstIdentifier", &LeaderboardRecord::firstIdentifier);
    c.AddField("secondIdentifier", &LeaderboardRecord::secondIdentifier);
}

SCRIPTRT_CLASS(LeaderboardService, "Game.dll", "Game", "LeaderboardService", VantoEngine::NovaBehaviour)
{
    c.AddField("board0", &LeaderboardService::board0);
    c.AddField("board1", &LeaderboardService::board1);
    c.AddField("board2", &LeaderboardService::board2);
    c.AddMethod<&LeaderboardService::Awake>("Awake");
    c.AddMethod<&LeaderboardService::Start>("Start");
    c.AddMethod<&LeaderboardService::OnDestroy>("OnDestroy");
}
} // namespace Game

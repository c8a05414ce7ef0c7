#pragma once

// The game's three leaderboards (one per scenario era) and the reporter that fits the device's
// game-services platform, chosen once at start. One service per process, kept across scenes; a later
// scene's copy stays idle. Main thread only.

#include <cstdint>

#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "Shims/ScriptRuntime/ManagedObject.h"

namespace Game
{
class ILeaderboardReporter;

// A board's designer identifiers: the game's name of it (looked up in the game-services settings)
// and the platform's identifier (reported with directly).
class LeaderboardRecord : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(LeaderboardRecord)
public:
    static LeaderboardRecord* New();

    scriptrt::String* firstIdentifier = nullptr;
    scriptrt::String* secondIdentifier = nullptr;
};

class LeaderboardService : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(LeaderboardService)
public:
    static constexpr int32_t kBoardCount = 3;

    // Scene data: boards 0, 1, 2.
    LeaderboardRecord* board0 = nullptr;
    LeaderboardRecord* board1 = nullptr;
    LeaderboardRecord* board2 = nullptr;

    // The live service, or none.
    static LeaderboardService* GetInstance();
    static void SetInstance(LeaderboardService* service);

    // Engine messages. The first service survives scene loads and becomes the instance; Start picks the
    // reporter from the achievement manager's platform state (none without a manager).
    void Awake();
    void Start();
    void OnDestroy();
    // The reporter of a platform state: 2 and 3 each have one, any other state none.
    void ChooseReporter(int32_t platformState);

    // With a reporter: the score on board 0, 1 or 2; another board number reports nothing.
    void Report(int32_t board, int32_t score);
    void Show();

    const ILeaderboardReporter* GetReporter() const { return m_Reporter; }
    // The board that a scenario starting in the year reports to, or -1.
    static int32_t BoardForStartYear(int32_t year);

private:
    const ILeaderboardReporter* m_Reporter = nullptr; // a stateless shared reporter, not owned
};
} // namespace Game

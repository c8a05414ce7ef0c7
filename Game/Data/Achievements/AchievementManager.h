#pragma once

// Achievements of the player's nation: records with a platform identifier and a condition, kept in the
// fields of one persistent manager. Game code asks the manager to check a given achievement at the
// moment its event happens; one whose condition holds is unlocked once per run and reported (a log
// line, and the platform's achievement service where one exists: this platform has none). Main thread
// only.

#include <cstdint>

#include "Game/Model/Base/GameList.h"
#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace Game
{
class AchievementManager;
class AchievementService;
class GameSession;
class Nation;

// An event achievement: earned the first time it is checked while it may be.
class Achievement : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(Achievement)
public:
    static Achievement* New();

    scriptrt::String* title = nullptr;
    scriptrt::String* id = nullptr;
    bool allowedInFlaggedScenario = false;
    bool unlocked = false;

    // CanCheck, then IsMet: Unlock.
    void Check(Nation* nation, AchievementManager* manager, GameSession* session);
    // Not unlocked; in a flagged scenario only when allowed; for the player's nation while a game is
    // played.
    virtual bool CanCheck(Nation* nation, AchievementManager* manager, GameSession* session);
    virtual bool IsMet(Nation* nation, AchievementManager* manager, GameSession* session);
    void Unlock(AchievementManager* manager);
};

class AchievementManager : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(AchievementManager)
public:
    // The game-service states of the two phone platforms.
    static constexpr int32_t kPlatformStateIPhone = 2;
    static constexpr int32_t kPlatformStateAndroid = 3;

    int32_t platform = 0; // 1, 2, 3: the desktop and the two phone services; this build has none
    // The slots the game's model checks (the others belong to the screens and later rules).
    Achievement* warOutcomeCrushed = nullptr;    // a rebel war settled for the owner
    Achievement* warOutcomeReinforced = nullptr; // a rebel war won by reinforced rebels
    Achievement* conquest = nullptr;             // a province taken by the player's nation
    Achievement* levelChanged = nullptr;         // the player's nation changed its stage
    Achievement* levelRaised = nullptr;          // the player's state set raised its level
    Achievement* resolutionPassed = nullptr;     // a resolution the player's nation proposed came into force
    Achievement* secessionSuppressed = nullptr;  // a secession chain's separatists beaten
    Achievement* warAction = nullptr;            // a war action of the player's nation succeeded
    Achievement* rankingReward = nullptr;        // the player's nation received a ranking reward
    Achievement* contestWon = nullptr;           // the player's nation came first in a contest
    Achievement* secondaryAction = nullptr;      // a secondary action of the player's nation succeeded
    Achievement* counterSucceeded = nullptr;     // ... and a counter roll among its effects came through
    // Checked by the item module when items of the player's nation complete: the first only when one of
    // them is unique, after the second.
    scriptrt::List<Achievement*>* uniqueItemAchievements = nullptr; // item sets
    scriptrt::List<Achievement*>* itemAchievements = nullptr;       // completed-item counts
    // Checked when the player's bloc leadership changes its level (the inspector's "Block Achievements").
    scriptrt::List<Achievement*>* blocAchievements = nullptr;
    // Checked by the scenario-event manager after it showed or resolved an event.
    scriptrt::List<Achievement*>* eventAchievements = nullptr;

    // Engine messages: the first manager survives scene loads, becomes the instance and lists every
    // achievement; a second changes nothing.
    void Awake();
    void OnDestroy();
    // StartService for the platform the engine runs on.
    void Start();
    // The service of the platform state (none for a state without one), then every achievement synced.
    void StartService(int32_t platformState);
    // The menu's buttons: forwarded to the service; nothing without one.
    void ShowAchievements();
    void ResetAchievements();
    AchievementService* GetService() const { return service; }

    // 2 on the iPhone platform, 3 on Android, otherwise the designer's `platform`: for the platform the
    // engine runs on, or for a runtime platform code.
    int32_t GetPlatformState() const;
    int32_t GetPlatformStateOn(int32_t platformCode) const;

    // The manager, or none; every caller tests it.
    static AchievementManager* GetInstance();
    // For the current session's player nation; nothing for none or an unlocked achievement.
    void CheckAchievement(Achievement* achievement);
    void CheckEach(const GameList<Achievement*>& list);
    void CheckEach(scriptrt::List<Achievement*>* list);
    // The log line of an unlock (and the platform service's unlock where one exists).
    void ReportUnlock(Achievement* achievement);

    const GameList<Achievement*>& GetAll() const { return all; }
    // Unlocks reported in this run, in order.
    const GameList<Achievement*>& GetReported() const { return reported; }

private:
    void BuildAllList();
    // The list slot's achievements, in order, added to every achievement.
    void AddAll(scriptrt::List<Achievement*>* list);

    GameList<Achievement*> all;
    GameList<Achievement*> reported;
    AchievementService* service = nullptr;
};
} // namespace Game

/*
 * Carries an achievement from a game event to its unlock. CheckAchievement hands the current
 * session and its player nation to Achievement::Check, which asks CanCheck, then IsMet, then calls
 * Unlock; that comes back to ReportUnlock for the log, the reported list and the service. The
 * `unlocked` flag ends the path for an achievement already earned, and it is set only after the
 * report. Awake has to run before Start, because Start syncs the list that Awake builds.
 */
#include "Game/Data/Achievements/AchievementManager.h"

#include <string>

#include "Game/Data/Achievements/AchievementService.h"
#include "Game/Data/ScenarioDefinition.h"
#include "Game/Model/Base/GameLog.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Session/GameSession.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Logging/Application.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
// Set by the first live manager in Awake and cleared by that same manager in OnDestroy. Readers go
// through GetInstance, which also tests that the object is alive.
AchievementManager* s_AchievementManager = nullptr;

// A null text becomes an empty one, so an achievement without a title still gets its log line: a
// null title with the id "first" logs `"" (first)`.
std::string AchievementUtf8(const scriptrt::String* text)
{
    return text != nullptr ? scriptrt::StringToUTF8(text) : std::string();
}
} // namespace

Achievement* Achievement::New()
{
    return static_cast<Achievement*>(scriptrt::ObjectNew(StaticClass()));
}

// The order matters to overrides of IsMet: behind the base CanCheck they run only with a living
// player nation, a manager and a session in play.
void Achievement::Check(Nation* nation, AchievementManager* manager, GameSession* session)
{
    if (CanCheck(nation, manager, session) && IsMet(nation, manager, session))
        Unlock(manager);
}

bool Achievement::CanCheck(Nation* nation, AchievementManager* manager, GameSession* session)
{
    if (unlocked)
        return false;
    // A null session gives no scenario and so passes the flag test below; the last line of the
    // method is what refuses it.
    const ScenarioDefinition* scenario = session != nullptr ? session->GetCurrentScenario() : nullptr;
    if (scenario != nullptr && scenario->IsAlternateMode() && !allowedInFlaggedScenario)
        return false;
    // IsAlive comes first because CheckAchievement passes a null nation when there is no session,
    // and IsPlayer must not be called on that.
    if (!Nation::IsAlive(nation) || !nation->IsPlayer())
        return false;
    return manager != nullptr && session != nullptr && session->GetGameState() == GameSession::kStatePlaying;
}

// The event that triggers the check is the whole condition here; derived achievements override
// this with a test of their own.
bool Achievement::IsMet(Nation*, AchievementManager*, GameSession*)
{
    return true;
}

void Achievement::Unlock(AchievementManager* manager)
{
    // Without a manager the achievement stays locked, so a later call with one can still unlock
    // and report it.
    if (manager == nullptr || unlocked)
        return;
    // Report before setting the flag: ReportUnlock returns at once for an unlocked achievement, so
    // the other order would lose the log line, the reported entry and the service call.
    manager->ReportUnlock(this);
    unlocked = true;
}

void AchievementManager::Awake()
{
    // Walks the addresses of the fields, so that the assignment reaches the slot itself. A record
    // already set is kept. This runs before the instance test, so a second manager has its slots
    // filled too.
    for (Achievement** slot :
         {&warOutcomeCrushed, &warOutcomeReinforced, &conquest, &levelChanged, &levelRaised, &resolutionPassed,
          &secessionSuppressed, &warAction, &rankingReward, &contestWon, &secondaryAction, &counterSucceeded})
        if (*slot == nullptr)
            *slot = Achievement::New();
    for (scriptrt::List<Achievement*>** list :
         {&uniqueItemAchievements, &itemAchievements, &blocAchievements, &eventAchievements})
        if (*list == nullptr)
            *list = scriptrt::List<Achievement*>::New();
    // Tests for a live object, not just a non-null pointer, so a destroyed manager does not keep a
    // new one from becoming the instance.
    if (VantoEngine::IsAlive(s_AchievementManager))
        return;
    VantoEngine::Object::DontDestroyOnLoad(get_gameObject());
    s_AchievementManager = this;
    // Comes after the slots are filled, since BuildAllList leaves out null ones.
    BuildAllList();
}

void AchievementManager::OnDestroy()
{
    // A second manager being destroyed must not unregister the first.
    if (s_AchievementManager == this)
        s_AchievementManager = nullptr;
}

int32_t AchievementManager::GetPlatformState() const
{
    return GetPlatformStateOn(static_cast<int32_t>(VantoEngine::Application::get_platform()));
}

// The runtime's code wins over the designer's field: with `platform` at 1, the Android code still
// gives 3, and a code that is neither phone gives 1.
int32_t AchievementManager::GetPlatformStateOn(int32_t platformCode) const
{
    switch (platformCode)
    {
    case GameSession::kPlatformIPhone:
        return kPlatformStateIPhone;
    case GameSession::kPlatformAndroid:
        return kPlatformStateAndroid;
    default:
        return platform;
    }
}

AchievementManager* AchievementManager::GetInstance()
{
    return VantoEngine::IsAlive(s_AchievementManager) ? s_AchievementManager : nullptr;
}

void AchievementManager::BuildAllList()
{
    // Emptied first, so that building again does not list achievements twice. The single slots
    // come before the lists, in a fixed order that the tests compare by index.
    all.clear();
    for (Achievement* achievement :
         {warOutcomeCrushed, warOutcomeReinforced, conquest, levelChanged, levelRaised, resolutionPassed,
          secessionSuppressed, warAction, rankingReward, contestWon, secondaryAction, counterSucceeded})
        if (achievement != nullptr)
            all.push_back(achievement);
    for (scriptrt::List<Achievement*>* list :
         {uniqueItemAchievements, itemAchievements, blocAchievements, eventAchievements})
        AddAll(list);
}

void AchievementManager::AddAll(scriptrt::List<Achievement*>* list)
{
    // The null test sits in the loop condition, so a missing list adds nothing; null entries are
    // skipped, which lets StartService pass on each element untested.
    for (int32_t i = 0; list != nullptr && i < list->Count(); ++i)
        if ((*list)[i] != nullptr)
            all.push_back((*list)[i]);
}

void AchievementManager::Start()
{
    StartService(GetPlatformState());
}

void AchievementManager::StartService(int32_t platformState)
{
    // Replaces any earlier service. A state without one leaves null here, and show, reset and the
    // unlock report then skip the service.
    service = AchievementService::Create(platformState);
    if (service == nullptr)
        return;
    for (Achievement* achievement : all)
        service->Sync(achievement);
}

void AchievementManager::ShowAchievements()
{
    if (service != nullptr)
        service->Show();
}

void AchievementManager::ResetAchievements()
{
    if (service != nullptr)
        service->Reset();
}

void AchievementManager::CheckAchievement(Achievement* achievement)
{
    // Tested here as well as in CanCheck, so a derived class that overrides CanCheck still is not
    // checked again once unlocked.
    if (achievement == nullptr || achievement->unlocked)
        return;
    GameSession* session = GameSession::GetCurrent();
    // With no session the nation is null too, and the base CanCheck refuses the pair.
    achievement->Check(session != nullptr ? session->GetPlayerNation() : nullptr, this, session);
}

void AchievementManager::CheckEach(const GameList<Achievement*>& list)
{
    // By index, the count read again after each check: a check that adds to the list has the added
    // achievements checked too, where an iterator would be left dangling.
    for (size_t i = 0; i < list.size(); ++i)
        CheckAchievement(list[i]);
}

void AchievementManager::CheckEach(scriptrt::List<Achievement*>* list)
{
    // Count is read again on each turn, so entries appended by a check are reached as well. Null
    // entries are dropped by CheckAchievement.
    for (int32_t i = 0; list != nullptr && i < list->Count(); ++i)
        CheckAchievement((*list)[i]);
}

void AchievementManager::ReportUnlock(Achievement* achievement)
{
    if (achievement == nullptr || achievement->unlocked)
        return;
    GameLog::Info("Achievement unlocked: \"" + AchievementUtf8(achievement->title) + "\" (" +
                  AchievementUtf8(achievement->id) + ")");
    // Recorded whether or not a service exists, so GetReported does not depend on the platform.
    reported.push_back(achievement);
    if (service != nullptr)
        service->Unlock(achievement);
}

SCRIPTRT_CLASS(Achievement, "Game.dll", "Game", "Achievement", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("title", &Achievement::title);
    c.AddField("id", &Achievement::id);
    c.AddField("allowedInFlaggedScenario", &Achievement::allowedInFlaggedScenario);
    c.AddField("unlocked", &Achievement::unlocked);
}

// Only the designer's fields and the engine messages are registered. `all`, `reported` and
// `service` are run-time state: Awake fills the first, unlocks the second, and StartService sets
// the third.
SCRIPTRT_CLASS(AchievementManager, "Game.dll", "Game", "AchievementManager", VantoEngine::NovaBehaviour)
{
    c.AddField("platform", &AchievementManager::platform);
    c.AddField("warOutcomeCrushed", &AchievementManager::warOutcomeCrushed);
    c.AddField("warOutcomeReinforced", &AchievementManager::warOutcomeReinforced);
    c.AddField("conquest", &AchievementManager::conquest);
    c.AddField("levelChanged", &AchievementManager::levelChanged);
    c.AddField("levelRaised", &AchievementManager::levelRaised);
    c.AddField("resolutionPassed", &AchievementManager::resolutionPassed);
    c.AddField("secessionSuppressed", &AchievementManager::secessionSuppressed);
    c.AddField("warAction", &AchievementManager::warAction);
    c.AddField("rankingReward", &AchievementManager::rankingReward);
    c.AddField("contestWon", &AchievementManager::contestWon);
    c.AddField("secondaryAction", &AchievementManager::secondaryAction);
    c.AddField("counterSucceeded", &AchievementManager::counterSucceeded);
    c.AddField("uniqueItemAchievements", &AchievementManager::uniqueItemAchievements);
    c.AddField("itemAchievements", &AchievementManager::itemAchievements);
    c.AddField("blocAchievements", &AchievementManager::blocAchievements);
    c.AddField("eventAchievements", &AchievementManager::eventAchievements);
    c.AddMethod<&AchievementManager::Awake>("Awake");
    c.AddMethod<&AchievementManager::OnDestroy>("OnDestroy");
    c.AddMethod<&AchievementManager::Start>("Start");
}
} // namespace Game

#pragma once

// Runs the player's scenario objectives: they become active one by one (at most maxActive at once, in
// list order or drawn at random), are announced, are tested on every tick of time group 0, and retire
// when completed or bought off; a retired objective may come back after cooldownDays. A completed
// objective waits, still active, for the completed-objective window's confirm, which pays its rewards
// once and retires it; without screens the day driver confirms it before the next day. Main thread only.
// also called TwinListManager (its save record 8 carries the goal manager's set after the objectives)

#include <cstdint>

#include "Game/Model/Base/GameList.h"
#include "Game/Model/Time/TimedObject.h"
#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace Game
{
class BinaryWriter;
class Nation;
class ObjectiveState;
class ScenarioObjective;
class StateHash;
class WorldRegistry;

// What the manager asks of the screens; a hook left unset is skipped (headless).
struct ObjectiveScreens
{
    // The completed-objective window for the objective and the player; its confirm calls ConfirmCompletion.
    void (*showCompleted)(ScenarioObjective* objective, Nation* player) = nullptr;
    // The objectives window: shown when an objective asks for it, refreshed after every change.
    void (*showWindow)() = nullptr;
    void (*refreshWindow)() = nullptr;
    static ObjectiveScreens Hooks;
};

class ObjectiveManager : public VantoEngine::NovaBehaviour, public TimedObject
{
    SCRIPTRT_MANAGED_CLASS(ObjectiveManager)
public:
    static int32_t TimeGroupId;

    // Designer data.
    scriptrt::List<ScenarioObjective*>* objectives = nullptr;
    int32_t maxActive = 3;
    int32_t cooldownDays = 30;
    bool activateInOrder = false;
    scriptrt::String* emptyTextKey = nullptr;
    scriptrt::String* offerTextKeyA = nullptr;
    scriptrt::String* offerTextKeyB = nullptr;
    scriptrt::String* offerTitleKey = nullptr;
    bool randomizeTexts = false;

    void Awake();
    // Indexes the objectives by key (the first of a key wins, each duplicate a warning), checks their data
    // and joins the clock; nothing when already indexed.
    void Start();
    void Init() {}
    void LeaveClock();
    void Tick() override;

    // The completed objective's rewards paid and the objective retired; nothing for an objective that
    // is not waiting for its confirm, so the rewards are paid exactly once.
    void ConfirmCompletion(ScenarioObjective* objective);
    // Every completed objective still waiting, confirmed (the headless stand-in of the window).
    void ConfirmWaitingCompletions();
    // Asks the player whether to buy the active objective off for its price; nothing when not active.
    void OfferBuyOff(ScenarioObjective* objective);
    // The buy-off confirmed: the price paid from the player's treasury, the objective retired.
    void BuyOff(ScenarioObjective* objective);
    // A row of the objectives window clicked: the objective of that key offered for buy-off (nothing for
    // an unknown key or an objective that is not active).
    void ConfirmObjective(const scriptrt::String* key) { OfferBuyOff(FindObjective(key)); }
    bool IsCompleted(const scriptrt::String* key) const;
    ScenarioObjective* FindObjective(const scriptrt::String* key) const;
    bool HasContent() const { return hasNews; }
    const GameList<ScenarioObjective*>& GetActive() const { return active; }
    const GameList<ScenarioObjective*>& GetCandidates() const { return candidates; }
    scriptrt::String* GetEmptyTextKey() const { return emptyTextKey; }
    bool GetHasNews() const { return hasNews; }
    // The player has seen the news (the objectives indicator was reset); the next activation brings more.
    void ClearNews() { hasNews = false; }
    bool GetTextsRandomized() const { return textsRandomized; }

    ObjectiveState* Snapshot() const;
    void WriteState(BinaryWriter& writer) const;
    // The saved objectives take over the live ones of their keys; unknown keys are skipped. The player
    // nation's set goes back to its owner.
    void RestoreState(const ObjectiveState& state, const WorldRegistry* registry);
    // The data checks of every objective: the references of fixed arguments, then what the player's
    // module members say their arguments refer to.
    void ValidateObjectives() const;
    // The saved record's content.
    void AddToStateHash(StateHash& hash) const;

    static ObjectiveManager* GetCurrent();

private:
    void Index();
    bool ActivateFirst();
    bool ActivateRandom();
    bool TryActivate(ScenarioObjective* objective);
    void Complete(ScenarioObjective* objective);
    void Retire(ScenarioObjective* objective);
    void PayRewards(ScenarioObjective* objective);
    bool IsActive(const ScenarioObjective* objective) const;
    bool IsWaiting(const ScenarioObjective* objective) const;

    GameList<ScenarioObjective*> candidates;
    GameList<ScenarioObjective*> active;
    // Active objectives completed on a tick and waiting for their confirm, in completion order.
    GameList<ScenarioObjective*> waiting;
    bool hasNews = false;
    // `objectives` by key, in list order.
    GameList<ScenarioObjective*> byKey;
    bool textsRandomized = false;
};
} // namespace Game

#pragma once

// Rebellions: every few days each nation without a running rebellion draws, province by province,
// against the province's unhappiness; a successful draw makes the province a rebel nation at war with
// its owner, armed in proportion to the owner's average unhappiness. When the rebel war is decided the
// manager settles it: grace days for the owner side, the war finished, outlying provinces broken away
// as nations of their own, and an outcome event from one of five templates. One component per session
// (the scenario's prefab); every caller tolerates its absence. Main thread only.

#include <cstdint>

#include "Game/Model/Base/GameList.h"
#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace VantoEngine
{
class AnimationCurve;
}

namespace Game
{
class Nation;
class NationSetupRecord;
class Province;
class RebellionActionRules;
class RebellionEventTemplate;
class RebellionStartContext;
class ScenarioEventDefinition;
class War;
class WorldRegistry;

// One unit kind of the rebel army and its weight.
class ItemAmountEntry : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ItemAmountEntry)
public:
    static ItemAmountEntry* New(scriptrt::String* key, int32_t amount);

    scriptrt::String* key = nullptr;
    int32_t amount = 0;
};

class RebellionManager : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(RebellionManager)
public:
    // ---- Settings (scene data) ----
    scriptrt::ManagedObject* reference = nullptr; // exposed only
    int32_t checkIntervalDays = 7;
    float unhappinessThreshold = 0.1f;
    float unhappinessFactor = 0.1f;
    // x: the owner's average province unhappiness within 0..1; y: the rebel army's size factor.
    VantoEngine::AnimationCurve* rebelsCurve = nullptr;
    int32_t graceDays = 100;
    scriptrt::List<scriptrt::String*>* rebelTermKeys = nullptr;
    RebellionActionRules* actionRules = nullptr;
    RebellionEventTemplate* crushedElsewhereTemplate = nullptr;
    RebellionEventTemplate* crushedTemplate = nullptr;
    RebellionEventTemplate* rebelsWonElsewhereTemplate = nullptr;
    RebellionEventTemplate* rebelsWonTemplate = nullptr;
    RebellionEventTemplate* reinforcedRebelsWonTemplate = nullptr;
    scriptrt::List<scriptrt::String*>* rebelUnitKeys = nullptr;
    scriptrt::List<int32_t>* rebelUnitWeights = nullptr;
    NationSetupRecord* independenceSetup = nullptr;
    scriptrt::List<ItemAmountEntry*>* rebelUnitEntries = nullptr; // built at the first start
    int32_t plainValue = 0;                                       // accessors only

    // The two message keys of the announcement (the second for a province whose info flag is set) and
    // the third part of a computer nation's announcement.
    static const char* const kMessageKey;
    static const char* const kMessageKeyFlagged;
    static const char* const kComputerMessageKey;

    // Engine messages: lists made (Awake); the five templates' texts and the unit entries (Start).
    void Awake();
    void Start();

    // The running session's manager; null without one.
    static RebellionManager* GetCurrent();
    // A world of its own (tests); without it the session's registry is used.
    void BindWorld(WorldRegistry* registry) { boundRegistry = registry; }
    WorldRegistry* GetWorldRegistry() const;

    // ---- Rising ----
    // No new rebellion anywhere in the nation's bloc while one runs; otherwise at most one province
    // of the nation, the first whose draw succeeds, rises.
    void CheckNation(Nation* nation);
    void CheckProvinces(Nation* nation);
    // The province takes part at an unhappiness of at least the threshold; it rises when a draw in
    // [0, 1] is at most unhappiness x factor.
    bool TryStartRebellion(Nation* nation, Province* province);
    // The draw itself, apart so that the rule at the bound can be shown: rises when draw <= u x factor.
    bool IsRebellionDraw(float unhappiness, float draw) const;
    // A rebel nation named after the province, linked to its owner, at war with it and armed.
    void StartRebellion(Nation* owner, Province* province);
    // The rebel's army from the weights, the curve and the owner's forces (class-wide).
    void EquipRebels(Nation* rebel, Nation* owner);
    // The started war with the peace terms this manager hands a rebellion, waiting for its front.
    RebellionStartContext* MakeStartContext(War* war);
    // The headless day driver's rule: without a popup window the player's confirmation waits like the
    // popup would, and one asked on an earlier day is answered (confirmed). Not game behaviour.
    void AnswerWaitingConfirmations(int32_t today);
    size_t GetWaitingConfirmationCount() const { return waitingConfirmations.size(); }
    // The map camera looks at the war's attacker's capital; false when there is nothing to look at.
    bool FocusWarAttacker(const War* war) const;

    // ---- Settling ----
    // The decided rebel war's outcomes, chosen by the front: the owner side crushed the rebels, the
    // rebels won, or the rebels won with their side's action enabled.
    void SettleCrushed(War* war);
    void SettleRebelsWon(War* war);
    void SettleReinforcedRebelsWon(War* war);
    // The side that is not the rebel nation gets graceDays.
    void GrantGrace(War* war);
    // Each non-capital province of the nation breaks away as a new nation, except where its owner
    // claims the province and lists the province's culture among its traits.
    void ReleaseProvinces(Nation* nation);
    // The rebel nation's link closed or its war was cleared: the nation it rose against (its parent, or
    // the main nation linked to it) lets it go; a rebel without such a nation leaves the registry alone.
    // Nothing for a nation that is no rebel or is gone already.
    static void ReleaseRebel(Nation* rebel);
    // A one-option event from the template (class-wide).
    static ScenarioEventDefinition* BuildOutcomeEvent(const RebellionEventTemplate* eventTemplate);
    // Outcome events made by the settlements, in order (tests and the screens read them).
    const GameList<ScenarioEventDefinition*>& GetOutcomeEvents() const { return outcomeEvents; }

    scriptrt::List<ItemAmountEntry*>* GetRebelUnitEntries() const { return rebelUnitEntries; }

private:
    ScenarioEventDefinition* BuildSettlementEvent(War* war, RebellionEventTemplate* displaced,
                                                  RebellionEventTemplate* plain, bool appendTarget);
    void PresentOutcome(War* war, ScenarioEventDefinition* event);
    // Finished with its relations restored, and out of the running list.
    static void FinishWar(War* war);

    struct WaitingConfirmation
    {
        RebellionStartContext* context = nullptr;
        int32_t day = 0;
    };

    WorldRegistry* boundRegistry = nullptr;
    GameList<ScenarioEventDefinition*> outcomeEvents;
    GameList<WaitingConfirmation> waitingConfirmations;
};
} // namespace Game

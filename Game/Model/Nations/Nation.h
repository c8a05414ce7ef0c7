#pragma once

// A nation: the behaviour on a nation's game object that every other game subsystem reads most. It
// holds its definition, its provinces and their map views, its capital, the modules the module
// registry makes for it and its state set, its neighbours, border provinces and distances to the
// other nations, and the events through which screens follow its territory and stage. The world
// registry creates, indexes and removes nations; Awake builds the modules, FinishSetUp joins the
// clock, the geography steps derive what depends on the map and the other nations, OnDestroy tears
// it down. Main thread only.

#include <cstdint>

#include "Game/Model/Base/CallbackList.h"
#include "Game/Model/Base/GameList.h"
#include "Game/Model/Base/OrderedMap.h"
#include "Game/Model/Time/TimedObject.h"
#include "Game/Modules/ModuleKind.h"
#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "Shims/ScriptRuntime/Coroutine.h"

namespace Game
{
class Bloc;
class Civilisation;
class DriftComponent;
class NationDefinition;
class NationModule;
class NationModuleHost;
class WarOptionModule;
class NationModuleIndex;
class NationController;
class NationObject;
class NationOption;
class NationStage;
class NationStageTable;
class NationStateSet;
class NationSetupRecord;
class NationTemplate;
class NationUnhappinessModule;
class NamedDefinition;
class Nation;
class Province;
class ProvinceAttributeB;
class ProvinceInfo;
class ProvinceView;
class StateHash;
class War;
class WarMarker;
class WorldRegistry;

// The six lines of a monthly score: province figures, bloc leadership, the score module, the bloc
// members' share, growth and the ranking bonus.
struct MonthlyScoreBreakdown
{
    static constexpr int32_t kLineCount = 6;
    int32_t lines[kLineCount] = {};
};

// What the nation's day asks of the screens: the player's new stage period put before the player, whose
// choice resolves it (an unset hook keeps the headless behaviour: the period waits unresolved).
struct NationScreens
{
    void (*showPeriodChoice)(Nation* nation) = nullptr;
    // A loaded game whose player has no choice waiting: a choice of the game before it leaves the screen.
    void (*closePeriodChoice)() = nullptr;
};

// A named integer counter of a nation.
class NationCounter : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(NationCounter)
public:
    scriptrt::String* key = nullptr;
    int32_t value = 0;
};

class Nation : public VantoEngine::NovaBehaviour, public TimedObject
{
    SCRIPTRT_MANAGED_CLASS(Nation)
public:
    static constexpr int32_t TimeGroupId = 3;
    static constexpr int32_t ComponentMinimum = 0;
    static constexpr int32_t ComponentMaximum = 20;
    static constexpr int32_t ComponentTotalMaximum = 60;
    static constexpr int32_t ConnectivityPasses = 5;
    static constexpr int32_t TierNoticeGraceDay = 3;
    // Seconds of scaled time between FinishSetUp and the first connectivity pass.
    static constexpr float SetUpSettleSeconds = 0.2f;
    // The hooks the screens fill.
    static NationScreens Screens;

    // Events, called in subscription order.
    CallbackList<Province*> ProvinceGained;
    CallbackList<Province*> ProvinceLost;
    CallbackList<int32_t> TierChanged;
    CallbackList<Province*> ProvinceChanged;
    // A province of the nation took another culture (Province::SetCulture).
    CallbackList<Province*> CultureChanged;

    // Engine messages.
    void Awake();
    void OnDestroy();
    // Time group 3: the nation's day.
    void Tick() override { ProcessDay(); }

    // True for a live nation; false for null and for a destroyed one (the engine's null test).
    static bool IsAlive(const Nation* nation)
    {
        return nation != nullptr && VantoEngine::Object::op_Implicit(const_cast<Nation*>(nation));
    }

    // ---- Modules ----
    // Files the module under its kind, replacing a module registered there before. Null or a kind
    // outside 0..28 is a caller error.
    void RegisterModule(NationModule* module);
    // Null when the nation has no module of the kind (or the kind is outside 0..28).
    NationModule* GetModuleOfKind(int32_t kind) const;
    NationModule* GetKind19Module() const { return module19; }
    NationModule* GetKind1Module() const { return module1; }
    NationModule* GetPrimaryModule() const { return module2; }
    NationModule* GetKind3Module() const { return module3; }
    NationModule* GetKind4Module() const { return module4; }
    NationModule* GetKind5Module() const { return module5; }
    NationModule* GetKind13Module() const { return module13; }
    NationModule* GetKind14Module() const { return module14; }
    NationModule* GetKind15Module() const { return module15; }
    NationModule* GetKind16Module() const { return module16; }
    NationModule* GetKind20Module() const { return module20; }
    NationModule* GetKind22Module() const { return module22; }
    void SetKind22Module(NationModule* module) { module22 = module; }
    NationModule* GetKind24Module() const { return module24; }
    void SetKind24Module(NationModule* module) { module24 = module; }
    NationModule* GetKind27Module() const { return module27; }
    NationModule* GetItemModule() const { return itemModule; }
    // 2, 3, 4: the three components (kinds 13, 14, 15); null for any other type.
    NationModule* GetComponentModule(int32_t type) const;
    // The component a pending choice can favour, read by the screens as three figures (current value,
    // next step, target) and its stat lines as weighted entries: kinds 2, 3 and 4 as above, else null.
    DriftComponent* GetChoiceModule(int32_t kind) const;
    NationStateSet* GetStateSet() const { return stateSet; }
    // The stock with its main (kind 17) and price (kind 18) modules; made in Awake.
    NationModuleHost* GetModuleHost() const { return moduleHost; }
    // Another host (a test's, built over its own unit types).
    void SetModuleHost(NationModuleHost* host) { moduleHost = host; }
    // The nation's choices in its wars (made on first use).
    WarOptionModule* GetWarOptionModule();
    // Null until first used.
    WarOptionModule* FindWarOptionModule() const { return warOptionModule; }
    // The nation's overall unhappiness and the council's two modifiers of it; made in Awake.
    NationUnhappinessModule* GetUnhappinessModule() const { return unhappinessModule; }
    // The value of a value module (its value operation); a null module is a null-reference error.
    static int32_t GetEconomicValue(NationModule* module);

    // ---- Options ----
    // The options the nation holds (a copy of each of the session's templates, in their order); never null
    // once the nation woke.
    scriptrt::List<NationOption*>* GetOptions() const { return options; }
    NationOption* GetActiveOption() const { return activeOption; }
    // The previous option is released and the new one (none clears the choice) applied; the same option
    // again, or one the nation does not hold, changes nothing.
    void SetActiveOption(NationOption* option);
    // The active option's place among the options; -1 without one.
    int32_t GetActiveOptionIndex() const;

    // ---- Identity and flags ----
    int32_t GetIndex() const { return index; }
    void SetIndex(int32_t value) { index = value; }
    NationDefinition* GetDefinition() const { return definition; }
    void SetDefinition(NationDefinition* value) { definition = value; }
    WorldRegistry* GetWorldRegistry() const { return worldRegistry; }
    // The points income per province amount of the current level (the primary module sets it).
    float GetIncomeRate() const { return incomeRate; }
    void SetIncomeRate(float rate) { incomeRate = rate; }
    void SetWorldRegistry(WorldRegistry* registry) { worldRegistry = registry; }
    bool IsPlayer() const { return isPlayer; }
    void SetIsPlayer(bool value) { isPlayer = value; } // the session only
    bool IsRebel() const { return isRebel; }
    void SetIsRebel(bool value) { isRebel = value; }
    bool IsSpawned() const { return isSpawned; }
    void SetIsSpawned(bool value) { isSpawned = value; }
    bool IsRemoved() const { return isRemoved; }
    void MarkRemoved() { isRemoved = true; }
    bool IsGameOver() const { return gameOver; }
    // A flag war behaviours, modules and nation conditions (kinds 22 and 42) read; nothing in play sets it
    // yet, so no save carries it.
    bool GetSpecialFlag() const { return specialFlag; }
    void SetSpecialFlag(bool value) { specialFlag = value; }
    void SetGameOver(bool value) { gameOver = value; }
    // Without a definition the object's own text; otherwise the definition's name and the index.
    scriptrt::String* GetDisplayName();
    // The economic total over the second total of the last territory sum; 0 when the second is 0.
    // Kept here until the economy module's class holds its output ratio.
    float GetEconomicRatio() const { return economicRatio; }

    // ---- Stage and days ----
    int32_t GetTierIndex() const { return tierIndex; }
    // The map's war marker at the capital while the nation loses a front (made by the fronts).
    WarMarker* GetWarMarker() const { return warMarker; }
    void SetWarMarker(WarMarker* marker) { warMarker = marker; }
    // The marker leaves the map's war markers; none afterwards.
    void RemoveWarMarker();
    // A changed value raises TierChanged with it; the same value does nothing.
    void SetTierIndex(int32_t value);
    // The council's resolutions in force test this nation against their targets again.
    void RecheckResolutions();
    int32_t GetBlocReadyDay() const { return blocReadyDay; }
    void SetBlocReadyDay(int32_t value) { blocReadyDay = value; }
    int32_t GetDayOfMonthThreshold() const { return dayOfMonthThreshold; }
    void SetDayOfMonthThreshold(int32_t value) { dayOfMonthThreshold = value; }
    // The clock's day counter / day of the month at least the stored day.
    bool IsDayReached() const;
    bool IsDayOfMonthReached() const;
    int32_t GetTierPeriodEndMonth() const { return tierPeriodEndMonth; }
    void SetTierPeriodEndMonth(int32_t value) { tierPeriodEndMonth = value; }
    bool IsTierLocked() const { return tierLocked; }
    void SetTierLocked(bool value) { tierLocked = value; }
    bool IsTierPeriodStarted() const { return tierPeriodStarted; }
    void SetTierPeriodStarted(bool value) { tierPeriodStarted = value; }
    bool IsPeriodEventFired() const { return periodEventFired; }
    void SetPeriodEventFired(bool value) { periodEventFired = value; }
    int32_t GetRank() const { return rankingPosition; }
    void SetRank(int32_t value) { rankingPosition = value; }
    int32_t GetRebellionCooldown() const { return rebellionCooldown; }
    void SetRebellionCooldown(int32_t value) { rebellionCooldown = value; }
    float GetStoredRate() const { return storedRate; }
    void SetStoredRate(float value) { storedRate = value; }
    scriptrt::String* GetFlagName() const { return flagName; }
    void SetFlagName(scriptrt::String* value) { flagName = value; }
    // The scenario's key of the set-up the nation was switched to; null before any switch.
    scriptrt::String* GetSetupKey() const { return setupKey; }
    void SetSetupKey(scriptrt::String* value) { setupKey = value; }

    // ---- Other nations ----
    Nation* GetRebelNation() const { return rebelNation; }
    void SetRebelNation(Nation* nation);
    int32_t GetRebelNationIndex() const { return rebelNationIndex; }
    // A rebel nation's owner at its rising; a live nation also stores its index.
    Nation* GetParentNation() const { return parentNation; }
    void SetParentNation(Nation* nation);
    int32_t GetParentNationIndex() const { return parentNationIndex; }
    // The rebel link closed: the rebel nation leaves the registry and the link is cleared.
    void ReleaseRebelNation();
    Nation* GetOriginNation() const { return originNation; }
    // A live nation also stores its index; null leaves the stored index as it was.
    void SetOriginNation(Nation* nation);
    int32_t GetOriginNationIndex() const { return originNationIndex; }
    Nation* GetFormerOwner() const { return formerOwner; }
    void SetFormerOwner(Nation* nation);
    int32_t GetFormerOwnerIndex() const { return formerOwnerIndex; }
    bool IsCreatedByOrigin() const { return createdByOrigin; }
    void SetCreatedByOrigin(bool value) { createdByOrigin = value; }
    GameList<Nation*>& GetEnemies() { return enemies; }
    // The running wars of either side group the nation belongs to.
    GameList<War*>& GetWars() { return wars; }
    // At war with at least one nation (the enemy list holds every nation a running war opposes).
    bool IsAtWar() const { return !enemies.empty(); }
    // The nations this one is linked to (created empty with the nation); item actions and event targets
    // may require a link.
    GameList<Nation*>& GetLinkedNations() { return linkedNations; }
    bool HasLinkedNation(const Nation* other) const;
    bool IsLinkedTo(const Nation* other) const { return HasLinkedNation(other); }
    // The computer controller deciding for this nation (none for the player's and before play starts).
    NationController* GetController() const { return controller; }
    void SetController(NationController* value) { controller = value; }
    // A controller from the session's builder's default template, when the builder uses it.
    void CreateDefaultController();
    // Two set-up choices the nation's snapshot carries; the drift components' targets read them.
    bool GetSetupFlag() const { return setupFlag; }
    void SetSetupFlag(bool value) { setupFlag = value; }
    bool GetSecondSetupFlag() const { return secondSetupFlag; }
    void SetSecondSetupFlag(bool value) { secondSetupFlag = value; }
    // The bloc's member list stands in for this one-member group while the nation has no bloc.
    const GameList<Nation*>& GetOwnGroup() const { return ownGroup; }
    // The bloc the nation belongs to (null for none); set by the bloc's membership steps only.
    // Per secondary registry entry (by raw name), what the nation adds to the entry's risk.
    struct RiskAdjustment
    {
        scriptrt::String* rawName = nullptr;
        int32_t adjustment = 0;
    };
    GameList<RiskAdjustment>& GetRiskAdjustments() { return riskAdjustments; }
    const GameList<RiskAdjustment>& GetRiskAdjustments() const { return riskAdjustments; }
    Bloc* GetBloc() const { return bloc; }
    void SetBloc(Bloc* value) { bloc = value; }
    // The bloc's members, or the nation's own one-member group without a bloc.
    const GameList<Nation*>& GetBlocMemberList() const;
    // The bloc's leader (null without a bloc), and whether that is this nation.
    Nation* GetBlocLeader() const;
    bool IsBlocLeader() const;
    // The session's relation between this nation and the other (0 without relations).
    float GetRelationTo(const Nation* other) const;
    const GameList<Nation*>& GetNeighbours() const { return neighbours; }
    bool IsNeighbour(const Nation* other) const;
    // The other nation's provinces bordering this one; one shared empty list for a non-neighbour.
    const GameList<Province*>& GetEntriesToward(Nation* other) const;
    const OrderedMap<Nation*, GameList<Province*>>& GetBorderProvinces() const { return borderProvinces; }
    // 0 for itself; otherwise the stored distance, 0 when none is stored. Null is an error.
    float GetDistanceTo(const Nation* other) const;
    const OrderedMap<int32_t, float>& GetDistances() const { return distances; }
    // 0 until the distances are first computed; then changes whenever they are computed again (never to a
    // value another nation's distances had), so that a reader may keep what it read of them until then.
    uint64_t GetDistancesVersion() const { return distancesVersion; }

    // ---- Provinces ----
    // One entry of the definition's culture list is the province's culture.
    bool SharesProvinceCulture(const Province* province) const;
    GameList<Province*>& GetProvinces() { return provinces; }
    const GameList<Province*>& GetProvinces() const { return provinces; }
    GameList<ProvinceView*>& GetProvinceViews() { return provinceViews; }
    ProvinceView* GetCapitalView() const { return capitalView; }
    void SetCapitalView(ProvinceView* view) { capitalView = view; }
    bool HasUnheldClaims() const { return hasUnheldClaims; }
    void SetHasUnheldClaims(bool value) { hasUnheldClaims = value; }
    bool HasClaimsHeldByOthers() const { return hasClaimsHeldByOthers; }
    void SetHasClaimsHeldByOthers(bool value) { hasClaimsHeldByOthers = value; }
    // The first province whose definition key is the key, or null.
    Province* FindProvince(const scriptrt::String* key) const;
    ProvinceView* FindProvinceView(const scriptrt::String* key) const;
    // Appends unless a province with the same key is there; answers the one found or null. Neither
    // the views nor the owner change.
    Province* AddProvince(Province* province);
    // False without the province; true for a province that is not the capital; the capital only when
    // it is the only province.
    bool CanCedeProvince(const scriptrt::String* key) const;
    // Whether the trait list holds the civilisation of the province's definition.
    bool HasCivilisationOf(const Province* province) const;
    GameList<Province*> GetForeignProvinces() const;
    Civilisation* GetPrimaryCivilisation() const;
    NamedDefinition* GetRandomTraitEntry() const;
    // The population group most of the provinces' definitions name (ties: the first met); null
    // without provinces.
    ProvinceAttributeB* GetDominantProvinceGroup() const;
    // The culture most of the provinces' definitions name (ties: the first met); null without one.
    NamedDefinition* GetDominantCulture() const;
    // The bloc's strength in a bloc, else the main state's value.
    int32_t GetStrength() const;
    // Raises ProvinceChanged for a province this nation owns that has listeners; false otherwise.
    bool NotifyProvinceChanged(Province* province);
    // The provinces' definitions' weights times the registry's progress factor, rounded up.
    int32_t GetProvinceFigureTotal() const;
    // Appends a claim for the province's key unless the definition claims it already.
    void ClaimProvince(Province* province);
    // Every province recomputes its penalties, from the last to the first.
    void RefreshProvinces();

    // ---- Hand-overs ----
    // This nation (the giver) hands the province and its view to the receiver: both nations' lists,
    // totals and capitals follow, a giver left without provinces (or forced) leaves play, and with
    // `logTransfer` the registry logs the hand-over. A giver that keeps provinces but gave its capital
    // takes its first remaining province's view as capital. A dead receiver, a null province or a
    // province without a view does nothing.
    void TakeProvince(Nation* receiver, Province* province, bool refreshWorld, bool forceRemoval, bool checkAchievement,
                      bool logTransfer);
    // Every province, from the last to the first, to the receiver (logged); the giver leaves play with
    // its last one.
    void GiveAllProvincesTo(Nation* receiver);
    // Out of `provinces` (not the views): every province with the given province's key, from the end.
    void RemoveProvincesWithKey(const Province* province);
    // The definition's province: with `toggle`, added when the nation does not list it (owner set),
    // owned when it lists it without an owner, else taken out of the lists (owner unchanged); without
    // `toggle`, a province not yet listed is initialised, added, owned and logged as taken from no
    // owner. Answers the province found or added; null for a null definition or a definition without
    // a province.
    Province* ToggleProvince(ProvinceInfo* definition, bool toggle);

    // ---- Counters ----
    // The counter of the key set to / raised by the amount; made when absent.
    NationCounter* SetCounter(scriptrt::String* key, int32_t value);
    NationCounter* AddToCounter(scriptrt::String* key, int32_t amount);
    const GameList<NationCounter*>& GetCounters() const { return counters; }

    // Halves round up.
    static int32_t RoundHalfUp(float x);

    // ---- Set-up, derived data and teardown ----
    // Joins time group 3, derives the territory from the map when asked, refreshes the stage rate and,
    // once the scene has settled, the capital connectivity.
    void FinishSetUp(bool rebuildProvinces);
    // The settling FinishSetUp waits for (the components' refresh and the capital connectivity) run
    // now when it is still to come; nothing once it has run. A game played without screens settles
    // before each day, as the clock of a game with screens always has by then.
    void SettlePendingSetUp();
    bool IsSetUpPending() const { return setUpPending; }
    void RebuildProvincesFromMap();
    void RecomputeTotals();
    void ComputeDistances();
    void RefreshGeography();
    void RebuildNeighbours();
    void UpdateCapitalConnectivity();
    // A loaded game's links are the saved ones: a set-up still to settle leaves them as they are.
    void KeepCapitalLinksAtSettle() { keepCapitalLinks = setUpPending; }
    bool IsConnectedViaNeighbour(ProvinceView* view) const;
    void RebuildProvinceViews();
    void ResolveRebelNation();
    void ApplyDefinitionDefaults();
    // A nation made from a province of `source` takes its components and a share of its amounts.
    void CopyFrom(Nation& source);
    // A nation made from a province takes the set-up's components, period, level, amounts and rates and
    // its item keys, then its starting items and army. A null set-up does nothing.
    void ApplyTemplate(const NationSetupRecord* setup);
    // The definition's starting items, each key once (a repeated key counts where it last appears),
    // granted in order without their completion checks; nothing without an item module.
    void GrantStartingItems();

    // ---- Scene objects ----
    // With an enabled nation-object manager: an object from its current entry, named with the
    // definition's display name (a manager without a current entry is an error).
    void SpawnNationObject();
    // The player's nation lists the objects under its game object and activates the saved choice
    // (consumed); every other nation lists none.
    void CollectNationObjects();
    // The object shown for the nation: the previous one leaves its time group, the new one is bound to
    // this nation and joins its group again.
    void SetActiveNationObject(NationObject* object);
    NationObject* GetActiveNationObject() const { return activeNationObject; }
    // The component hosting the nation's behaviours; null (or destroyed) while none runs the nation.
    NationModuleIndex* GetModuleIndex() const { return moduleIndex; }
    void SetModuleIndex(NationModuleIndex* index) { moduleIndex = index; }
    const GameList<NationObject*>& GetNationObjects() const { return nationObjects; }
    void SetSavedObjectIndex(int32_t value) { savedObjectIndex = value; }

    // ---- Daily and monthly processing ----
    // The nation's day: its modules' and provinces' daily steps, the economy (ProcessDailyEconomy),
    // the renewal of the stage period, the rebellion cooldown, the player's end-of-game check and the
    // clean-up of enemies that left play; then the day's stage record is kept.
    void ProcessDay();
    // What tests run at the start of every nation's day (to fail one nation's day); none by default.
    using DayHook = void (*)(const Nation& nation);
    static void SetDayHook(DayHook hook);
    // On the first day of a month the score, income, province growth and the kind-5 monthly step;
    // every day the growth rate and the tier.
    void ProcessDailyEconomy();
    // The score of the month: the sum of the six lines, which `breakdown` receives when given.
    int32_t ComputeMonthlyScore(MonthlyScoreBreakdown* breakdown);
    void AddMonthlyScore();
    // The kind-1 module gains the amount and the registry ranks again at its next tick.
    void AddToModule1(int32_t amount);
    // The total of the three components (each within 0..20) into module 16, and the tier from it; a
    // locked tier changes nothing. A change of the player's tier after the grace day is announced.
    void RecomputeTier();
    // Type 0..4: under a stage of advance kind 1 the components other than the type's are reset (and
    // for a type other than 0 the stage's first event is due); under kind 2 with type 1 the second
    // event is due; otherwise all three are reset. Then the tier, and the period no longer started.
    void ResetComponents(int32_t type);
    // A new stage period waits for its resolution (the period's start flag).
    bool HasPendingChoice() const { return tierPeriodStarted; }
    // Resolves the pending period in favour of the kind (2, 3 or 4: ResetComponents), which ends it;
    // nothing while no period waits.
    void ApplyPendingChoice(int32_t kind);
    // Once per stage period, when fewer days than the event manager's threshold remain to the period's
    // end: the manager's end-of-period (before-elections) events for this nation.
    void CheckPeriodEvent();
    void RefreshComponents();
    // The player's nation only: while no goals are active, the scenario's ending decides.
    void CheckGoals();
    // Enemies whose game object is gone leave the list (from the last).
    void CleanUpEnemiesAndWars();
    void ApplyIncome();
    void GrowProvinces();
    // The amount spread evenly over the provinces' second (economic) figures, the whole part added to
    // module 3 (the economy module); nothing without provinces.
    void AddToSecondTotal(int32_t amount);
    void AddToEconomicTotal(int32_t amount);
    // 0 below stage 1's threshold, 1 below stage 2's, else 2; 0 without a stage table. The first form
    // reads the session's table.
    static int32_t GetTierForValue(int32_t value);
    static int32_t GetTierForValue(const NationStageTable* table, int32_t value);
    // The session's stage at tierIndex (null without a stage table); the record cached at the end of
    // each day.
    NationStage* GetIndexedRecord() const;
    NationStage* GetTierRecord() const { return tierRecord; }
    void SetIndexedRecord(NationStage* record) { tierRecord = record; }

    // ---- Snapshots ----
    // Fills the snapshot with this nation's values and references to its live modules, host, set,
    // definition and provinces (each province once). A null snapshot is a caller error.
    void SaveToTemplate(NationTemplate* snapshot);
    // Restores this nation from a snapshot read from a save: each module it carries copies the saved
    // module's values, the scalars are taken, the listed provinces restore themselves (a province the
    // nation lacks is made and added), the kind-22 figure of the set's block is handed over, and the
    // other nations the snapshot names are linked again. A null snapshot is a caller error.
    void LoadFromTemplate(const NationTemplate* snapshot);

    // Everything of the nation the walk covers: identity, flags, provinces by key, neighbours by index,
    // distances, counters, the state set and the modules by kind.
    void AddToStateHash(StateHash& hash) const;
    void AddModulesToStateHash(StateHash& hash) const;

private:
    scriptrt::List<NationOption*>* options = nullptr;
    NationOption* activeOption = nullptr;

    scriptrt::Enumerator SettleAfterSetUp();
    // FinishSetUp ran and its settling has not: transient, set again by every set-up of a load.
    bool setUpPending = false;
    bool keepCapitalLinks = false;
    // The economy / second ratio into the economy module; 0 for a second total of 0.
    void StoreEconomicRatio(int32_t economicTotal, int32_t secondTotal);
    // The economic tier module's recompute step.
    void RecalculateEconomicTier();
    void AddProvinceFigures(const Province& province, int32_t& economic, int32_t& second, int32_t& third) const;
    void StoreTotals(int32_t economic, int32_t second, int32_t third);

    GameList<Nation*> ownGroup;
    NationModule* module19 = nullptr;
    NationModule* module1 = nullptr;
    NationModule* module2 = nullptr;
    NationModule* module3 = nullptr;
    int32_t tierIndex = 0;
    WarMarker* warMarker = nullptr;
    int32_t blocReadyDay = 0;
    int32_t dayOfMonthThreshold = 0;
    NationModule* module13 = nullptr;
    NationModule* module14 = nullptr;
    NationModule* module15 = nullptr;
    NationModule* module22 = nullptr;
    NationModule* module24 = nullptr;
    NationModule* module16 = nullptr;
    int32_t tierPeriodEndMonth = 0;
    bool tierLocked = false;
    bool gameOver = false;
    NationModule* module4 = nullptr;
    NationModule* module5 = nullptr;
    NationModule* module20 = nullptr;
    GameList<Nation*> neighbours;
    OrderedMap<Nation*, GameList<Province*>> borderProvinces;
    GameList<Province*> noBorderProvinces;
    int32_t index = 0;
    NationDefinition* definition = nullptr;
    GameList<ProvinceView*> provinceViews;
    GameList<Province*> provinces;
    ProvinceView* capitalView = nullptr;
    bool hasUnheldClaims = false;
    bool hasClaimsHeldByOthers = false;
    GameList<Nation*> enemies;
    GameList<Nation*> linkedNations;
    NationController* controller = nullptr;
    GameList<War*> wars;
    bool setupFlag = false;
    bool secondSetupFlag = false;
    NationModule* module27 = nullptr;
    NationStateSet* stateSet = nullptr;
    NationModuleHost* moduleHost = nullptr;
    WarOptionModule* warOptionModule = nullptr;
    NationUnhappinessModule* unhappinessModule = nullptr;
    int32_t rebellionCooldown = 0;
    bool isPlayer = false;
    bool isRebel = false;
    bool isSpawned = false;
    Nation* rebelNation = nullptr;
    int32_t rebelNationIndex = -1;
    NationObject* activeNationObject = nullptr;
    NationModuleIndex* moduleIndex = nullptr;
    GameList<NationObject*> nationObjects;
    int32_t savedObjectIndex = -1;
    Nation* parentNation = nullptr;
    int32_t parentNationIndex = -1;
    OrderedMap<int32_t, float> distances;
    uint64_t distancesVersion = 0;
    int32_t rankingPosition = 0;
    bool tierPeriodStarted = false;
    bool periodEventFired = false;
    GameList<NationCounter*> counters;
    float storedRate = 0.0f;
    float economicRatio = 0.0f;
    NationModule* modulesByKind[kModuleKindCount] = {};
    NationModule* itemModule = nullptr;
    WorldRegistry* worldRegistry = nullptr;
    int32_t originNationIndex = -1;
    Nation* originNation = nullptr;
    bool createdByOrigin = false;
    int32_t formerOwnerIndex = -1;
    Nation* formerOwner = nullptr;
    GameList<RiskAdjustment> riskAdjustments;
    bool isRemoved = false;
    scriptrt::String* flagName = nullptr;
    scriptrt::String* setupKey = nullptr;
    NationStage* tierRecord = nullptr;
    float incomeRate = 0.0f;
    Bloc* bloc = nullptr;
    bool specialFlag = false;
};
} // namespace Game

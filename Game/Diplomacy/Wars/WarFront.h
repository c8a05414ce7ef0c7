#pragma once

// The fighting of one war: two sides, the balance between them (operations won), the battlefield,
// mobilisation and the reinforcements' travel, and the daily step that concludes the war at the
// balance bound and closes the front. Each side commits units (SideForces) lent by its bloc's members
// and runs at most one operation at a time. Main thread only.

#include <cstdint>
#include <string>

#include "Game/Model/Base/CallbackList.h"
#include "Game/Model/Base/GameList.h"
#include "Game/Model/Base/OrderedMap.h"
#include "Game/Model/Time/TimedObject.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
class BinaryReader;
class BinaryWriter;
class FrontSide;
class Nation;
class NationModuleHost;
class PeaceTerm;
class Province;
class SideAction;
class SideForces;
class UnitType;
class War;
class WarFront;
class WarManager;
class WarOperation;
class WarOperationDefinition;
class WarSideRecord;
class WorldRegistry;

enum class FrontState : int32_t
{
    Created = 0,
    Mobilising = 1,
    Fighting = 2,
    Closed = 3,
    Concluded = 4,
};

// Units one nation lent to an entry.
class ForceContribution : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ForceContribution)
public:
    Nation* nation = nullptr;
    int32_t amount = 0;
    int32_t savedIndex = -1; // read from a save, resolved when the front is attached
    bool savedRebel = false; // the saved index is a rebel nation's
};

// Units on their way to (positive) or from (negative) a side.
class ForceTransfer : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ForceTransfer)
public:
    UnitType* type = nullptr;
    int32_t amount = 0;
    int32_t startDay = 0;
    int32_t arrivalDay = 0;
};

// Units of one operation's requirement committed from one entry.
class OperationAssignment : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(OperationAssignment)
public:
    class ForceEntry* entry = nullptr;
    WarOperation* operation = nullptr;
    int32_t committedTotal = 0;
    int32_t committed = 0;
    bool spent = false;
    // Read from a save until the front is attached: 0 the entry's own side launched the operation, 1 the
    // other side did.
    int32_t savedLauncher = -1;

    // Within 0..the entry's available units.
    void Commit(int32_t amount);
    void Withdraw(int32_t amount);
    // Committed units lost: the entry loses them from its lenders.
    void TakeLosses(int32_t amount);
};

// The committed units of one unit type on one side.
class ForceEntry : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ForceEntry)
public:
    static ForceEntry* New(UnitType* type, SideForces* forces);

    SideForces* forces = nullptr;
    UnitType* type = nullptr;
    int32_t count = 0;
    int32_t pending = 0;
    GameList<OperationAssignment*> assignments;
    GameList<ForceContribution*> contributions;
    int32_t operationRequirement = 0;
    int32_t lossMarker = 0;
    // Units came since the deployment panel last looked (not saved).
    bool newUnits = false;

    void Commit(int32_t amount);
    void Withdraw(int32_t amount, bool force);
    void Lose(int32_t amount, bool committedOnly);
    void ReleaseNation(Nation* nation);
    int32_t GetReserved() const;
    int32_t GetAvailable() const;
    int32_t ClampToAvailable(int32_t amount) const;
    void AddContribution(Nation* nation, int32_t amount);
    void ReturnToContributors(int32_t amount);
    void UpdateKindTotals(int32_t change);
    Nation* GetController() const;
    int32_t GetContribution(const Nation* nation) const;
    OperationAssignment* FindAssignment(const WarOperation* operation, bool create);

private:
    // A lender no longer in play takes over the nation of another live lender (null when none).
    Nation* LiveLender(ForceContribution* contribution) const;
};

class SideForces : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(SideForces)
public:
    static constexpr int32_t kAttritionStep = 1;
    // The units each flagged entry loses to an operation that destroys flagged stacks.
    static constexpr int32_t kFlaggedStackLoss = 1;

    // One entry per unit type of the session's definitions (or of `unitTypes` when given).
    static SideForces* New(FrontSide* side, scriptrt::List<UnitType*>* unitTypes);

    FrontSide* side = nullptr;
    bool fixed = false;
    int32_t total = 0;
    int32_t coreTotalKind2 = 0;
    int32_t coreTotalKind1 = 0;
    OrderedMap<UnitType*, ForceEntry*> entries;
    bool autoDeploy = true;
    bool rebellionWar = false;
    GameList<ForceTransfer*> transfers;
    CallbackList<int32_t> TotalChanged;

    void Add(UnitType* type, int32_t amount, bool force);
    void Remove(UnitType* type, int32_t amount);
    int32_t GetLimit(bool adding, UnitType* type, bool stockMode) const;
    void ProcessTransfers(bool forced);
    void ReleaseAll();
    void ReleaseNation(Nation* nation);
    int32_t ApplyLosses(float fraction);
    void Attrition();
    // Every entry whose unit type carries the removal flag and has units available loses
    // kFlaggedStackLoss of them.
    void RemoveFlaggedUnits();
    void AutoDeploy();
    void WithdrawCore();
    void ManageCore();
    void RefreshAutoDeploy();
    void DropUnsupported();
    bool CanDeploy() const;
    bool HasUsableCore() const;
    bool HasForces() const;
    bool IsAttacking() const;
    ForceEntry* FindEntry(UnitType* type) const;
    ForceEntry* FindEntryByKey(const scriptrt::String* key) const;
    // The units the side's entries reserve for the operation, one assignment per entry that holds one,
    // in entry order (none are made).
    GameList<OperationAssignment*> CollectAssignments(const WarOperation* operation) const;
    void SetTotal(int32_t value);
    // Stock access of the side's controller: summed over its bloc's members when it has a bloc.
    int32_t GetAvailableStock(UnitType* type) const;
    int32_t GetOwnedStock(UnitType* type) const;
    // The free units (not reserved by an operation) the nation lent to the side: per entry, its
    // contribution up to the entry's free units.
    int32_t GetFreeLentBy(const Nation* nation) const;

    void WriteTo(BinaryWriter& writer) const;
    // Entries are matched by the unit type's key; unknown keys are read and dropped.
    void ReadFrom(BinaryReader& reader, scriptrt::List<UnitType*>* unitTypes);
    // The lenders read from a save found again in the loaded world.
    void RelinkLenders(const WorldRegistry* registry);
    // The units committed to operations, read from a save, given back their operations (the running ones
    // of this side and of the other); those of an operation no longer running are dropped.
    void RelinkAssignments();

private:
    int32_t LauncherOf(const OperationAssignment& assignment) const;
    void WriteAssignments(BinaryWriter& writer, const ForceEntry& entry) const;
};

// What a side may set one unit type's committed amount to by hand: the amount it heads for (committed
// and on the way), the fewest it may keep and the most it may have.
struct UnitRange
{
    int32_t current = 0;
    int32_t minimum = 0;
    int32_t maximum = 0;
    // Held by operations: never withdrawn by hand.
    int32_t locked = 0;
};

class FrontSide : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(FrontSide)
public:
    static FrontSide* New(Nation* owner, WarFront* front);
    // Collections only: a side about to be read.
    static FrontSide* NewEmpty();

    Nation* GetEffectiveController() const;
    // The nations fighting on this side: its owner's bloc members, the owner alone outside a bloc; none
    // without an owner in play.
    const GameList<Nation*>& GetNations() const;
    void NormalizeOwner();
    void InitContributions();
    void UpdateContributionScores();
    float GetContributionScore(const Nation* nation) const;

    Nation* GetOwner() const { return owner; }
    void SetOwner(Nation* nation) { owner = nation; }
    WarFront* GetFront() const { return front; }
    void SetFront(WarFront* value) { front = value; }
    GameList<WarOperationDefinition*>& GetCompletedOperations() { return completedOperations; }
    const GameList<WarOperationDefinition*>& GetCompletedOperations() const { return completedOperations; }
    bool IsDefending() const { return role == 1; }
    void SetDefending(bool value) { role = value ? 1 : 0; }
    FrontSide* GetOpponent() const { return opponent; }
    void SetOpponent(FrontSide* side) { opponent = side; }
    SideForces* GetForces() const { return forces; }
    WarOperation* GetActiveOperation() const { return activeOperation; }
    void SetActiveOperation(WarOperation* operation) { activeOperation = operation; }
    int32_t GetOwnerIndex() const { return ownerIndex; }
    bool IsOwnerRebel() const { return ownerIsRebel; }
    bool IsActionEnabled() const { return actionEnabled; }
    // Switching drops a running operation. An enabled action takes the template's settings; on a front
    // it shows the war's alert and has a shown front screen show the front again.
    void SetActionEnabled(bool flag);
    // Set only when the owner nation arms its rebel nation's side.
    bool IsReinforced() const { return reinforced; }
    void SetReinforced(bool value) { reinforced = value; }
    // A secession front's sides carry the secession record's war flag (not saved here).
    bool GetSecessionFlag() const { return secessionFlag; }
    void SetSecessionFlag(bool value) { secessionFlag = value; }
    // A spawned nation's side takes the war manager's template and its texts.
    void InitAction();
    SideAction* GetAction() const { return action; }
    // The player's use of the enabled action (its war panel's button): the outcome's message popup. On a
    // front that is closed or concluded the use fails without a cost.
    void TryAction();

    // The peace terms this side asks for; a rebellion hands its terms to the owner's side.
    GameList<PeaceTerm*>& GetTerms() { return terms; }

    void AddForces(UnitType* type, int32_t count);
    void RemoveForces(UnitType* type, int32_t count);
    // A hand change of one type: a positive delta commits, a negative one withdraws its size, 0 nothing.
    void ApplyForceChange(UnitType* type, int32_t delta);
    // False for a type the side has no entry of, a special type (the side deploys those itself), and a
    // war-only type in a war that does not allow it. The minimum keeps what an operation holds and
    // what the side may not withdraw; the maximum adds what it may still commit.
    bool GetForceRange(UnitType* type, UnitRange& range) const;

    GameList<WarOperationDefinition*>& GetAvailableOperations();
    bool IsOperationAvailable(const WarOperationDefinition* operation) const;
    // Any side may launch: the best scoring available operation (its score times its weight for a
    // computer-led side; ties keep the earlier), or below the threshold the first always-available one
    // (null when none) with the largest float as its score.
    WarOperationDefinition* ChooseOperation(float& score, int32_t mode, float threshold);
    WarOperationDefinition* ChooseBestOperation(float& score) { return ChooseOperation(score, 0, 0.0f); }
    // The operation's evaluation for this side against its opponent, scored (OperationEvaluation).
    float ScoreOperation(const WarOperationDefinition* operation, int32_t mode) const;
    // Starts the operation on this side's front (nothing when one runs or it is not available).
    WarOperation* LaunchOperation(WarOperationDefinition* operation);
    // A computer-led side without a running operation launches the best one it has; the player's
    // side launches from its war panel.
    WarOperation* ConductOperations();

    void WriteTo(BinaryWriter& writer) const;
    void ReadFrom(BinaryReader& reader, const WorldRegistry* registry, const WarManager* manager,
                  scriptrt::List<UnitType*>* unitTypes);

    int32_t role = 1;

private:
    Nation* owner = nullptr;
    WarFront* front = nullptr;
    GameList<WarOperationDefinition*> completedOperations;
    FrontSide* opponent = nullptr;
    SideForces* forces = nullptr;
    WarOperation* activeOperation = nullptr;
    OrderedMap<Nation*, float> contributionScores;
    GameList<WarOperationDefinition*> availableOperations;
    GameList<PeaceTerm*> terms;
    bool actionEnabled = false;
    SideAction* action = nullptr;
    bool reinforced = false;
    bool secessionFlag = false;
    bool ownerIsRebel = false;
    int32_t ownerIndex = -1;
};

// The stalemate, this game's own rule: the front keeps a reference balance and the day it was taken. Each
// fighting day a balance more than 1 % of the bound (one point) away from the reference becomes the new
// reference and ends a stalemate; 60 days without such a move begin one.
// also called NationBoundLink
class WarFront : public scriptrt::ManagedObject, public TimedObject
{
    SCRIPTRT_MANAGED_CLASS(WarFront)
public:
    static constexpr int32_t kBalanceBound = 100;
    static constexpr int32_t kStalemateMove = kBalanceBound / 100;
    static constexpr int32_t kStalemateDays = 60;
    // The styles and the flag of the front's popups.
    static constexpr int32_t kBandPopupStyle = 40;
    static constexpr int32_t kOutcomePopupStyle = 41;
    static constexpr int32_t kPopupFlag = 1;
    static constexpr int32_t kActionPopupStyle = 0;
    static constexpr int32_t kArmedRebelsBeatenPopupStyle = 37;

    // Sides for the war's two nations (the defender first with `defenderFirst`), the transfer delay
    // from the front distance, the attacker's costs and the first battlefield.
    static WarFront* New(War* war, bool defenderFirst);
    // Transfer delay 1: a front about to be read.
    static WarFront* NewEmpty();

    CallbackList<> Changed;
    // Raised with the band each time a balance band is announced to the player.
    CallbackList<int32_t> BandAnnounced;

    void Tick() override;
    void Start();
    void Update(bool resumed);
    void Conclude(FrontSide* winner);
    void Close();
    void Reset();
    // The first side's balance before any bound: the adjustment plus the first side's completed
    // operations' points less the second side's.
    int64_t SumBalance() const;
    void RecomputeBalance();
    void SetBalance(int32_t value);
    // What the developer keys add to the balance the completed operations give; set, the balance follows.
    int32_t GetBalanceAdjustment() const { return balanceAdjustment; }
    void SetBalanceAdjustment(int32_t value);
    int32_t GetBalanceFor(const FrontSide* side) const;
    void AssignRoles();
    void PickBattlefield();
    void NotifyBalanceBand();
    // The popup of a front the player's side won or lost; the front screen closes first.
    void ShowOutcome(FrontSide* winner, FrontSide* loser);
    // The popup of rebels beaten while their side's action was enabled; the front screen closes first.
    void ShowArmedRebelsBeaten();
    // The side whose group holds the player's nation; null when neither.
    FrontSide* GetPlayerSide() const;
    // Some war of the player's nation (found on this front) still has a front that is not closed.
    bool PlayerFightsOn() const;
    // The side record of a decided front's winner (its war goal); null for a rebellion, campaign or
    // secession war, whose ends are their own.
    WarSideRecord* FindWinnersGoal() const;
    static void ApplyWarGoal(WarSideRecord& goal);
    // Some war of the nation has a front that is not closed.
    static bool FightsAnOpenFront(Nation* nation);
    // Rebellion wars: the rebels' action counts its cooldown down a day and is sized from the owner;
    // the rescale alone sizes it without a day passing.
    void TickRebelAction();
    void RescaleRebelAction();
    static int32_t GetBalanceBand(int32_t balance, scriptrt::List<int32_t>* thresholds);
    // How the player's notices name the side: its controller's name; for the rebels of a campaign's
    // war, the campaign's name followed by the rebels' first province.
    static std::string GetOpponentName(const FrontSide* opponent);
    FrontSide* GetSideOf(const Nation* nation) const;
    void StartOperation(WarOperationDefinition* operation, FrontSide* side);
    void ClearOperation(WarOperation* operation);
    bool CanMakePeace() const;
    // The day's stalemate step (the fighting front's tick takes it after its update): the first call
    // takes the reference.
    void StepStalemate(int32_t today);
    // (also called IsStalemate of NationBoundLink)
    bool IsStalemate() const { return stalemate; }
    // The day the running stalemate began; -1 without one.
    int32_t GetStalemateStartDay() const { return stalemate ? stalemateStartDay : -1; }
    // Days the running stalemate has held by `today`; -1 without one.
    int32_t GetStalemateDays(int32_t today) const { return stalemate ? today - stalemateStartDay : -1; }
    int32_t GetStalemateReference() const { return stalemateReference; }
    int32_t GetStalemateReferenceDay() const { return stalemateReferenceDay; }
    // The war manager's minimum days before peace have passed since the front's last operation (or its
    // start).
    bool HasStoodMinimumPeaceDays() const;
    // The attacker's primary module still holds the second war cost.
    bool CanAttackerAfford() const;
    // The loser's capital carries a war marker, and the other side's marker goes when this is its
    // only war; `ending` takes both sides' markers away (each unless it fights another war).
    void UpdateMarkers(Nation* a, Nation* b, bool ending, bool secondPass = false);
    void PutPlayerFirst();
    // The sides swap when the player is in the second side's group.
    void PutPlayerFirst(const Nation* player);
    // Owners linked again from the war after a load, then one resumed update.
    void Attach(War* war);
    // Out of the clock's front group: the front no longer ticks.
    void LeaveClock();

    War* GetWar() const { return war; }
    void SetWar(War* value) { war = value; }
    int32_t GetBalance() const { return balance; }
    // The balance at the first side's (the second side's) bound: that side has the front won.
    bool IsFirstSideDecisive() const { return balance >= kBalanceBound; }
    bool IsSecondSideDecisive() const { return balance <= -kBalanceBound; }
    FrontState GetState() const { return state; }
    // Decided or closed: the front fights no more.
    bool IsEnded() const { return state == FrontState::Closed || state == FrontState::Concluded; }
    Province* GetBattlefield() const { return battlefield; }
    FrontSide* GetFirstSide() const { return firstSide; }
    FrontSide* GetSecondSide() const { return secondSide; }
    int32_t GetTransferDelay() const { return transferDelay; }
    void SetTransferDelay(int32_t value) { transferDelay = value < 1 ? 1 : value; }
    int32_t GetExtraPreparation() const { return extraPreparation; }
    void SetExtraPreparation(int32_t value) { extraPreparation = value < 0 ? 0 : value; }
    int32_t GetMobilisationEndDay() const { return mobilisationEndDay; }
    int32_t GetStartDay() const { return startDay; }
    int32_t GetNotifiedBand() const { return notifiedBand; }
    void SetNotifiedBand(int32_t value) { notifiedBand = value; }
    int32_t GetLastOperationDay() const { return lastOperationDay; }
    bool IsFirstAttacker() const { return firstIsAttacker; }
    int32_t GetWarCost1() const { return warCost1; }
    int32_t GetWarCost2() const { return warCost2; }

    void WriteTo(BinaryWriter& writer) const;
    void ReadFrom(BinaryReader& reader, const WorldRegistry* registry, const WarManager* manager,
                  scriptrt::List<UnitType*>* unitTypes);
    // The sides' reinforced marks, saved beside the front's record rather than in it: they only decide
    // which wars the alerts announce, so the state hash (which walks the record) leaves them out.
    void WriteReinforcedMarks(BinaryWriter& writer) const;
    void ReadReinforcedMarks(BinaryReader& reader);

private:
    WarManager* GetManager() const;
    int32_t Today() const;
    void JoinClock();
    void OnStalemateChanged();

    War* war = nullptr;
    int32_t balance = 0;
    int32_t balanceAdjustment = 0;
    FrontState state = FrontState::Created;
    Province* battlefield = nullptr;
    FrontSide* firstSide = nullptr;
    FrontSide* secondSide = nullptr;
    int32_t transferDelay = 1;
    int32_t extraPreparation = 0;
    int32_t mobilisationEndDay = 0;
    int32_t startDay = 0;
    int32_t notifiedBand = -1;
    int32_t battlefieldInterval = 0;
    int32_t battlefieldDays = 0;
    int32_t warCost1 = 0;
    int32_t warCost2 = 0;
    int32_t lastTickDay = 0;
    bool outcomeShown = false;
    bool firstIsAttacker = true;
    int32_t lastOperationDay = 0;
    bool closing = false;
    scriptrt::String* savedBattlefieldKey = nullptr;
    int32_t stalemateReference = 0;
    int32_t stalemateReferenceDay = -1; // -1 until the first fighting day takes the reference
    bool stalemate = false;
    int32_t stalemateStartDay = 0;
};
} // namespace Game

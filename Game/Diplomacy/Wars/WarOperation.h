#pragma once

// War operations: the definitions the war manager lists, and a running operation that one side of a
// front launched. An operation prepares for its days, then either holds units in place or runs a
// contest whose progress decides it: 100 the launcher wins, -100 it loses. A won operation joins the
// winner's completed list (or leaves the loser's) and the front's balance follows. Main thread only.

#include <cstdint>
#include <optional>
#include <vector>

#include "Game/Model/Base/CallbackList.h"
#include "Game/Model/Base/GameList.h"
#include "ScriptingAPI/Math/Random.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace VantoEngine
{
class Object;
}

namespace Game
{
class BattleExchange;
class BattleType;
class BinaryReader;
class BinaryWriter;
class FrontSide;
class Nation;
class Province;
class UnitType;
class WarFront;
class WarManager;
class WarOperation;
class WorldRegistry;

// Units of one type an operation asks a side for; the weight is what the units add to the side's
// strength (the front screens call the record ActionRequirement and the weight its bonus).
class OperationRequirement : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(OperationRequirement)
public:
    static OperationRequirement* New(const char* itemKey, int32_t amount, int32_t weight);
    scriptrt::String* itemKey = nullptr;
    int32_t amount = 0;
    int32_t weight = 0;
};

// Where ordering an operation would leave the launcher's balance: after it wins and after it loses.
struct OperationOutcomePreview
{
    int32_t balanceOnWin = 0;
    int32_t balanceOnLoss = 0;
};

class WarOperationDefinition : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(WarOperationDefinition)
public:
    static WarOperationDefinition* New(const char* key, int32_t points);

    scriptrt::String* key = nullptr;
    scriptrt::String* displayName = nullptr; // shown in the panels and the outcome popup
    int32_t points = 0;                      // toward the balance while completed
    bool alwaysAvailable = false;
    bool winningThreshold = false;
    bool enemyCore = false;
    bool enemyType = false;
    scriptrt::String* enemyTypeKey = nullptr;
    float weight = 1.0f;
    // How risky the screens call it, 0 (safe) to 1: the tint of its row.
    float danger = 0.0f;
    int32_t preparationDays = 0;
    // The contest's daily change is the battle exchange's progress times this.
    float contestFactor = 1.0f;
    bool holdsStacks = false;
    bool endsFront = false;
    bool ignoresTargetProvince = false; // the target province's terrain modifiers count as 0
    // On a win the loser's flagged unit types lose units (SideForces::RemoveFlaggedUnits); before the
    // consumed item, and like it the lists of completed operations stay as they are.
    bool destroysFlaggedStacks = false;
    bool consumesLoserItem = false;
    scriptrt::String* consumedItemKey = nullptr;
    int32_t loserPenaltyWhenFirstWins = 0;
    int32_t loserPenaltyWhenSecondWins = 0;
    // The battle type the contest fights under; the war manager's first one when empty or unknown.
    scriptrt::String* battleTypeKey = nullptr;
    scriptrt::List<OperationRequirement*>* launcherRequirements = nullptr;
    scriptrt::List<OperationRequirement*>* opponentRequirements = nullptr;
    // The pictures the war screens show of it (sprites; may be empty), and the last one picked.
    scriptrt::List<VantoEngine::Object*>* pictures = nullptr;
    int32_t lastPicture = -1;

    // A picture other than the last one when there are two or more (a second draw on a repeat), drawn
    // from the caller's generator; none without pictures.
    VantoEngine::Object* PickRandomPicture(VantoEngine::RandomSequence& generator);

    scriptrt::List<OperationRequirement*>* RequirementsFor(bool launcherSide) const
    {
        return launcherSide ? launcherRequirements : opponentRequirements;
    }
    // The side can take the operation on: one requirement of its list has a unit available, or no
    // requirement asks for any.
    bool CanApply(const FrontSide* side, bool launcherSide) const;
    // The launcher's share of the two sides' committed units: 0 when it has none, 1 when the other
    // side has none.
    static float GetSuccessChance(const FrontSide* launcher, const FrontSide* opponent);
    // A win takes the operation from the opponent's completed list, or adds it to the launcher's when
    // neither holds it; a loss moves no list (nor does either outcome of an operation that holds units or
    // takes the loser's item). None unless the two are the opposing sides of one front.
    std::optional<OperationOutcomePreview> PreviewOutcome(const FrontSide* launcher, const FrontSide* opponent) const;
};

// The fight of a started operation: a running total moved each day by the battle exchange of the
// units the two sides committed to it.
class OperationContest : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(OperationContest)
public:
    // Under the definition's battle type (a default one when the manager lists none).
    static OperationContest* New(WarOperation* operation, const WarManager* manager);
    class WarOperation* operation = nullptr;
    BattleType* battleType = nullptr;
    BattleExchange* exchange = nullptr;
    float total = 0.0f;
    float lastChange = 0.0f;
    int32_t turn = 0;

    void Step();
    // What the battle type adds to an attack of the unit type: its attack entry's value for the
    // launcher's stacks (side flag 1); for the opponent's its defence entry's value, and with counters
    // enabled the attack entry's value too.
    int32_t GetUnitBonus(const UnitType* type, int32_t sideFlag) const;
};

class WarOperation : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(WarOperation)
public:
    static constexpr int32_t kOutcomePopupStyle = 37;

    // Ends on today + the preparation days; attached to the launcher, a first target picked.
    static WarOperation* New(WarOperationDefinition* definition, WarFront* front, FrontSide* launcher);
    static WarOperation* NewEmpty();

    void DailyStep();
    bool IsFinished() const { return winner != nullptr; }
    bool IsLauncherFirst() const;
    float GetPreparationFraction() const;
    int32_t GetCommittedTotal(const FrontSide* side) const;
    // Commits up to the requirement's amount of each required type from the side's forces; the nations
    // lending those units join the side's participants.
    void CommitRequirements(FrontSide* side);
    // The nations of the front's first (or second) side taking part, in the order they joined: those
    // lending the units committed from that side, its controller when none lends.
    const GameList<Nation*>& GetParticipants(bool firstSide) const
    {
        return firstSide ? firstParticipants : secondParticipants;
    }
    void Resolve(FrontSide* winner);
    // `defeatedByWin`: the other side's operation won on a level front, which the popup adds.
    void Lose(FrontSide* loser, bool defeatedByWin = false);
    void Release();
    // Given up without an outcome: the units both sides reserved go back and the side's slot is free.
    void Withdraw();
    // Given up by one side: the other side wins it, with the outcome's balance and popup.
    void EndFor(FrontSide* side);
    // Raised when the operation's progress moved or it ended; one listener (the screen showing it).
    void SetChangedCallback(scriptrt::ManagedObject* listener, CallbackList<>::Function function);
    // The outcome popup while the front fights, when the player's nation won or lost; the war window
    // is busy while it shows.
    void ShowOutcome(FrontSide* winner, FrontSide* loser, bool defeatedByWin);
    // The popup's callbacks: the war window is no longer busy / shows this operation's front.
    void ReleaseWarWindow();
    void ShowInWarWindow();

    WarOperationDefinition* GetDefinition() const { return definition; }
    WarFront* GetFront() const { return front; }
    void SetFront(WarFront* value) { front = value; }
    FrontSide* GetLauncher() const { return launcher; }
    void SetLauncher(FrontSide* side);
    FrontSide* GetOpponent() const { return opponent; }
    FrontSide* GetWinner() const { return winner; }
    OperationContest* GetContest() const { return contest; }
    bool IsStarted() const { return started; }
    float GetProgress() const { return progress; }
    void SetProgress(float value) { progress = value; }
    float GetProgressRate() const { return progressRate; }
    int32_t GetEndDay() const { return endDay; }
    Province* GetTargetProvince() const { return targetProvince; }
    // What the target province's current terrain adds to the unit type for the launcher (or the opponent):
    // 0 without a target, when the definition ignores the target province, or without an entry.
    int32_t GetTargetModifier(const UnitType* item, bool forLauncher) const;
    // The same of the target province's base terrain (its own), whatever the definition says.
    int32_t GetProvinceModifier(const UnitType* item, bool forLauncher) const;

    void WriteTo(BinaryWriter& writer) const;
    void ReadFrom(BinaryReader& reader, const WorldRegistry* registry, const WarManager* manager);
    // The target province and the participants read from a save found again in the loaded world, and the
    // launcher's army given the operation again when it fought it.
    void Relink(const WorldRegistry* registry);

private:
    // A participant as a save names it, until the loaded world finds it.
    struct SavedNation
    {
        int32_t index = -1;
        bool rebel = false;
    };

    void AddParticipant(bool firstSide, Nation* nation);
    void Start();
    void Retarget();
    int32_t Today() const;
    WarManager* GetManager() const;
    scriptrt::List<OperationRequirement*>* RequirementsOf(const FrontSide* side) const;

    FrontSide* launcher = nullptr;
    FrontSide* opponent = nullptr;
    WarOperationDefinition* definition = nullptr;
    WarFront* front = nullptr;
    OperationContest* contest = nullptr;
    FrontSide* winner = nullptr;
    float progress = 0.0f;
    float progressRate = 0.0f;
    bool started = false;
    int32_t sideKind = 0;
    Province* targetProvince = nullptr;
    int32_t endDay = 0;
    int32_t retargetInterval = 0;
    int32_t daysSinceRetarget = 0;
    scriptrt::String* savedTargetKey = nullptr;
    GameList<Nation*> firstParticipants;
    GameList<Nation*> secondParticipants;
    std::vector<SavedNation> savedParticipants[2];
    bool savedArmyAssigned = false; // read from a save: the launcher's army fights it
    CallbackList<> changed;         // not saved
};
} // namespace Game

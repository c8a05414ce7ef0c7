#pragma once

// The fighting of one operation's contest: each day every committed stack of each side fires once at
// a stack of the other side, picked by the attacker type's target preferences, the difference of the
// two sides' damage becomes the contest's progress, and struck stacks lose units by chance. The
// contest (its engagement) gives the battle type; draws come from the engine's generator in stack
// order, so a seed repeats a battle. Main thread only.

#include <cstdint>
#include <vector>

#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
class BinaryReader;
class BinaryWriter;
class OperationAssignment;
class OperationContest;
class UnitModifier;

// The units one entry committed to the operation, and how often they were picked this firing.
struct BattleStack
{
    OperationAssignment* assignment = nullptr;
    int32_t timesTargeted = 0;
};

// A defender in one attacker's order: its stack, the attacker type's preference entry for it (null
// when unlisted) and its place.
struct BattleTarget
{
    BattleStack* stack = nullptr;
    const UnitModifier* preference = nullptr;
    int64_t rank = 0;
};

class BattleExchange : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(BattleExchange)
public:
    static BattleExchange* New(OperationContest* engagement);

    // Units a struck stack loses on a successful kill roll.
    uint32_t lossesPerKill = 1;
    // Spreads one side's attacks over the enemy stacks; saved with the contest.
    int32_t pickCounter = 0;
    float totalProgress = 0.0f;
    float lastProgress = 0.0f;

    void SetEngagement(OperationContest* value) { engagement = value; }
    OperationContest* GetEngagement() const { return engagement; }
    // The launcher's committed stacks are its own, the opponent's the enemy's.
    void BindUnits();
    void AddProgress(float progress);
    // One day of fire in both directions; answers the total progress.
    float Exchange();

    std::vector<BattleStack>& GetOwnUnits() { return ownUnits; }
    std::vector<BattleStack>& GetEnemyUnits() { return enemyUnits; }

    void WriteTo(BinaryWriter& writer) const;
    void ReadFrom(BinaryReader& reader);

private:
    float SideDamage(std::vector<BattleStack>& attackers, std::vector<BattleStack>& defenders, int32_t sideFlag);
    BattleStack* PickTarget(const std::vector<BattleTarget>& defenders);
    float Damage(int32_t sideFlag, const BattleStack& attacker, BattleStack& target) const;

    OperationContest* engagement = nullptr;
    std::vector<BattleStack> ownUnits;
    std::vector<BattleStack> enemyUnits;
};
} // namespace Game

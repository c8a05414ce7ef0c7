#pragma once

// One kind of engagement, as the designer defines it: which unit types attack and which defend, how
// many of each count and what each is worth, how strongly an exchange moves an operation's contest,
// and the flavour messages shown for it. The war manager lists them; a side fights under the battle
// type of its running operation. Scores and strengths read the committed stacks (`ForceEntry`) of the
// sides' forces; a missing force, controller or module host scores 0. Main thread only.

#include <cstdint>

#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
class FrontSide;
class MessagePool;
class SideForces;
class WarManager;

class BattleUnitEntry : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(BattleUnitEntry)
public:
    static BattleUnitEntry* New(const char* unitType, int32_t maximum, int32_t value);

    scriptrt::String* unitType = nullptr;
    int32_t maximum = 0;
    int32_t value = 0;
};

struct BattleScore
{
    int32_t attack = 0;
    int32_t defence = 0;
};

class BattleType : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(BattleType)
public:
    // Empty entry and message lists.
    static BattleType* New(const char* identifier);
    // The battle type of the side's running operation; null when none runs or it has no contest.
    static BattleType* Of(const FrontSide* side);

    scriptrt::String* identifier = nullptr;
    scriptrt::String* displayName = nullptr;
    scriptrt::String* nameKey = nullptr;
    // A side scored as defender against a side under this type takes its attack entries' values.
    bool countersEnabled = false;
    float progressMultiplier = 15.0f;
    float chanceFactor = 1.0f;
    scriptrt::List<BattleUnitEntry*>* attackEntries = nullptr;
    scriptrt::List<BattleUnitEntry*>* defenceEntries = nullptr;
    scriptrt::List<scriptrt::String*>* messages = nullptr;
    int32_t lastMessage = -1;
    float weight = 1.0f;

    void LocalizeName();
    void CollectMessages(const MessagePool* pool);
    // A drawn message, drawn once more when it repeats the last one shown; null without messages.
    scriptrt::String* PickMessage();

    BattleScore ScoreBattle(const FrontSide* side, const FrontSide* other, bool useCounters) const;
    // 0 when the attack score is not above 0, else attack / (attack + defence).
    static float GetWinShare(BattleScore score);
    float GetAttackOdds(const FrontSide* side, const FrontSide* other) const;
    float GetAttackStrength(const FrontSide* side, const FrontSide* other) const;
    float GetDefenceStrength(const FrontSide* side, const FrontSide* other) const;
    // The side holds an available unit of a listed type, or no listed entry asks for any unit.
    bool CanFight(const FrontSide* side, bool asAttacker) const;

    // The value of the first entry of the list for the unit type; 0 when none.
    static int32_t ValueOf(scriptrt::List<BattleUnitEntry*>* entries, const scriptrt::String* unitType);
    // The war manager of the side's war, else the session's.
    static const WarManager* ManagerOf(const FrontSide* side);
    // The manager's force bonus when the side has a usable core and no free special unit; else 0.
    static int32_t GetFrontBonus(const FrontSide* side);
};
} // namespace Game

#pragma once

// The seventeen kinds of computer-nation rules and the factory that makes a rule of a kind. A kind
// outside 0 to 16 is a programming error: reported, nothing made. A kind whose rule class does not
// exist yet makes nothing either (warned of).

#include <cstdint>

namespace VantoEngine
{
class GameObject;
}

namespace Game
{
class NationRule;

enum class NationRuleKind : int32_t
{
    Kind0 = 0,
    StockPlanner = 1,
    FrontPlanner = 2,
    WarPlan = 3,
    BlocBehaviour = 4,
    WarVictory = 5,
    WarConduct = 6,
    ItemActions = 7,
    ReserveSpending = 8,
    ItemPlanner = 9,
    WarPointsIncome = 10,
    WarActions = 11,
    LevelUp = 12,
    BlocBuilding = 13,
    ContestAutoJoin = 14,
    Kind15 = 15,
    Rate = 16,
};

class NationRuleFactory
{
public:
    static constexpr int32_t kKindCount = 17;

    static bool IsKind(int32_t kind) { return kind >= 0 && kind < kKindCount; }
    // The kind's member name ("Rate"); empty outside 0 to 16.
    static const char* GetKindName(int32_t kind);
    // True when a rule class of the kind exists.
    static bool HasClass(int32_t kind);
    // An instance of the prefab (a new object without one) carrying a new rule of the kind's class with
    // its constructor's defaults, the object named after the rule; none for a kind without a class.
    static NationRule* Create(int32_t kind, VantoEngine::GameObject* prefab);
};
} // namespace Game

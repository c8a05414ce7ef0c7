#pragma once

// The twenty parts of a relation between two nations, each owned by one game rule. The numbers are
// the saved order of the factor list.

#include <cstdint>

namespace Game
{
enum class RelationFactor : int32_t
{
    Accumulated = 0, // event and item effects; the only factor a save carries back
    SameBloc = 1,
    Reserved2 = 2,
    SharedTrait = 3,
    SharedCivilisation = 4,
    Claims = 5,
    StageContrast = 6,
    HighLevel = 7,
    Reserved8 = 8,
    WarEnemies = 9,
    WarAllies = 10,
    Attitude = 11,
    RivalBlocLeaders = 12,
    ParentNation = 13,
    Scenario = 14,
    Seceded = 15,
    BlocLeadership = 16,
    BlocEffect = 17,
    LastingBlocEffect = 18,
    ModuleBonus = 19,
};

inline constexpr int32_t kRelationFactorCount = 20;
} // namespace Game

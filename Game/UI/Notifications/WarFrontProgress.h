#pragma once

// What a war alert's gauge shows of its front, worked out without any widget: the step one update takes
// (find the front, find the side, fill the preparation, show the end, show the balance, or nothing) and
// the fills it draws. The gauge keeps the front, the side and its two flags; these functions only read
// them. A front in the concluded state shows its end on every update, a closed one only once.

#include <cstdint>

#include "Game/Diplomacy/Wars/WarFront.h"

namespace Game
{
namespace WarFrontProgress
{
enum class Step
{
    FindLink,
    FindSide,
    Preparation,
    End,
    Balance,
    None,
};

// The one step an update takes, the first that applies.
Step NextStep(bool hasLink, bool hasSide, bool preparationOver, bool endShown, FrontState state);

// The preparation is over from the end day on; a front not started yet (end day 0) is over at once.
bool IsPreparationOver(int32_t day, int32_t endDay);

// (day - start) / length in single precision, held within 0 … 1 (a length of 0 or less counts as full).
float PreparationFill(int32_t day, int32_t startDay, int32_t length);

// The balance seen from the shown side (-100 … 100): the gain and loss bars' fills, and whether the gain
// marker is lit (a balance of 0 counts as a gain).
struct BalanceFills
{
    float gain = 0.0f;
    float loss = 0.0f;
    bool gainShown = true;
};
BalanceFills FillsFor(int32_t balance);
} // namespace WarFrontProgress
} // namespace Game

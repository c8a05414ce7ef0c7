#pragma once

// Three small labels of the shown nation (the player's while usePlayerNation is set, as it is for a new
// one): the capability total its state set counts, the penalty of its level record while that total is
// short of the record's requirement, and a plain nation label with a text builder for its subclasses'
// texts. The labels refresh with their holder. Main thread only.

#include <cstdint>
#include <string>

#include "Game/UI/Foundation/NationComponent.h"

namespace Game
{
class Nation;

class StateCountLabel : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(StateCountLabel)
public:
    StateCountLabel() { usePlayerNation = true; }

    // The label shows the whole-number capability total (nothing without a label or a nation).
    void Refresh() override;
    // The capability total of the nation's state set; 0 without one.
    static int32_t CountOf(const Nation* nation);
};

class RankingPenaltyLabel : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(RankingPenaltyLabel)
public:
    RankingPenaltyLabel() { usePlayerNation = true; }

    // Scene data: the decimals of the shown percent.
    int32_t digits = 0;

    // Activates its own object; the label shows the record's penalty in percent (0 at or above the
    // requirement, and without a record).
    void Refresh() override;
    // The penalty of the nation's level record for its capability total; 0 without either.
    static float PenaltyOf(const Nation* nation);
};

class NationTextLabel : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(NationTextLabel)
public:
    NationTextLabel() { usePlayerNation = true; }

    std::u16string textBuilder;
};
} // namespace Game

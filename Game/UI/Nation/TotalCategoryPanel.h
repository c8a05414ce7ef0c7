#pragma once

// The shown nation's stage and its component total: the stage's name in the component's own label,
// the total of the three components and the total of their targets as numbers and as bars over the
// total maximum, and two fixed marks at the totals where the stage changes (the thresholds of stages 1
// and 2, one below each). Without a level bar only the name and the numbers are set.

#include <cstdint>

#include "Game/UI/Foundation/ShownNationWidget.h"

namespace VantoEngine::UI
{
class Slider;
class Text;
} // namespace VantoEngine::UI

namespace Game
{
class NationStage;

class TotalCategoryPanel : public ShownNationWidget
{
    SCRIPTRT_MANAGED_CLASS(TotalCategoryPanel)
public:
    // Three components of at most 20 each.
    static constexpr int32_t kTotalMaximum = 60;

    // Scene data.
    VantoEngine::UI::Text* levelLabel = nullptr;
    VantoEngine::UI::Text* limitLabel = nullptr;
    VantoEngine::UI::Slider* levelBar = nullptr;
    VantoEngine::UI::Slider* limitBar = nullptr;
    VantoEngine::UI::Slider* firstMarkBar = nullptr;
    VantoEngine::UI::Slider* secondMarkBar = nullptr;

    // Nothing without a shown nation.
    void Refresh() override;

    // The stage's title, or its number when it has none.
    static scriptrt::String* StageName(const NationStage* stage, int32_t index);

    // The full cards of the three components (0, 1, 2) in the registry's card window; nothing without it.
    static void ShowFirstCard();
    static void ShowSecondCard();
    static void ShowThirdCard();
};

// The threshold of one stage (its `position` in the session's stage table), as a whole number.
class StageThresholdLabel : public ShownNationWidget
{
    SCRIPTRT_MANAGED_CLASS(StageThresholdLabel)
public:
    // Scene data.
    int32_t position = 1;

    // Nothing without a stage table or for a position outside it.
    void Refresh() override;
};
} // namespace Game

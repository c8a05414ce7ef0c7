#pragma once

// Whether the player can pay the step cost of the bloc's candidate list: its widget white when the
// player's points reach the cost, grey when not, and a tooltip with the points against the cost. Main
// thread only.

#include "Game/UI/Foundation/NationComponent.h"

namespace VantoEngine
{
class Sprite;
namespace UI
{
class Graphic;
} // namespace UI
} // namespace VantoEngine

namespace Game
{
class BlocCandidateRow;

class BlocStepCostIndicator : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(BlocStepCostIndicator)
public:
    // Scene data.
    VantoEngine::Sprite* shortfallIcon = nullptr;
    VantoEngine::UI::Graphic* target = nullptr;
    // State.
    BlocCandidateRow* row = nullptr;
    scriptrt::String* shortfallText = nullptr;
    scriptrt::String* headingText = nullptr;

    bool FillTooltip() override;
    void Refresh() override { RefreshColour(); }
    void RefreshColour();
    // The player's points reach the scoring's candidate step cost (a missing scoring costs nothing).
    static bool CanPayStep();

    BlocCandidateRow* GetRow() const { return row; }
    void SetRow(BlocCandidateRow* value) { row = value; }
};
} // namespace Game

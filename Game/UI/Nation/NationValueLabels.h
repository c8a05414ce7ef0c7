#pragma once

// Labels that show one value of the shown nation: its main state's value (signed), the main state
// against its capacity (coloured when over), its kind-4 state value, and the charge of its state set
// with a unit text. Each reads the shown nation on refresh; a missing label is a fault of the prefab.
// Beside them the war-effort labels: the budget's total, commitments and free part, the date the next
// stage period starts (a tap opens the player's record), and the army's scaled amount; these stop
// silently without a nation or its module.

#include "Game/UI/Foundation/NationComponent.h"
#include "ScriptingAPI/Math/Color.h"

namespace Game
{
class SignedValueLabel : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(SignedValueLabel)
public:
    // Scene data.
    bool negate = true;

    void Refresh() override;
};

class LimitLabel : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(LimitLabel)
public:
    // Current value and limit.
    static constexpr const char* kFormat = "{0}/{1}";

    // Scene data.
    VantoEngine::Color withinColour = VantoEngine::Color::get_white();
    VantoEngine::Color overColour = VantoEngine::Color::get_red();

    void Refresh() override;
};

class StateValueLabel : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(StateValueLabel)
public:
    void Refresh() override;
};

class StateTotalLabel : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(StateTotalLabel)
public:
    // The badges' signed form: the number, then the unit.
    static constexpr const char* kFormat = "{0} {1}";

    // Scene data.
    scriptrt::String* unitKey = nullptr;
    // State.
    scriptrt::String* unitText = nullptr;

    void Construct();
    void SetUp() override;
    void Refresh() override;
};

// The budget (the allocation module): its total, its four commitments summed, and what is left (free,
// negative when the commitments exceed the total).
class PoolLabels : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(PoolLabels)
public:
    // Scene data.
    VantoEngine::UI::Text* totalLabel = nullptr;
    VantoEngine::UI::Text* allocatedLabel = nullptr;
    VantoEngine::UI::Text* freeLabel = nullptr;

    void Refresh() override;
};

class NextDueDateLabel : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(NextDueDateLabel)
public:
    void Refresh() override;
    // The player's record window (where a pending period choice is made).
    void OnClick();
};

class WarEffortAmountLabel : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(WarEffortAmountLabel)
public:
    // Scene data.
    bool negate = true;

    void Refresh() override;
};
} // namespace Game

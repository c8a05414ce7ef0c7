#pragma once

// Labels that show one value of the shown nation: its main state's value (signed), the main state
// against its capacity (coloured when over), its kind-4 state value, and the charge of its state set
// with a unit text. Each reads the shown nation on refresh; a missing label is a fault of the prefab.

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
} // namespace Game

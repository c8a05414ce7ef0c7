#pragma once

// Nation-bound labels of one number each: the world cycle's ratio as a percentage, the value of one
// module of the shown nation (optionally with the nation's monthly income, signed), and the shown
// nation's cash balance of the last month.

#include "Game/UI/Foundation/NationComponent.h"

namespace Game
{
class NationModule;

class RatioPercentLabel : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(RatioPercentLabel)
public:
    // Whole percents.
    static constexpr const char* kNumberFormat = "F0";

    void Refresh() override;
};

class ModuleValueLabel : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(ModuleValueLabel)
public:
    // The income's sign when it is above 0, the income's text, and the label with the value and that text.
    static constexpr const char16_t* kPlus = u"+";
    static constexpr const char* kChangeFormat = "{0}{1}";
    static constexpr const char* kValueWithChangeFormat = "{0} ({1})";

    // Scene data: the nation module's kind, and whether the nation's monthly income follows the value.
    int32_t moduleKind = 1;
    bool showIncome = false;

    // Engine message: the tooltip timer, then the refresh while the session shows a nation.
    void Update();

    // Nothing while the nation or its module is missing.
    void Refresh() override;
    // The label's text for a value and the nation's income.
    static scriptrt::String* Text(int32_t value, bool withIncome, int32_t income);
    // A module's value as a whole number (a float value rounded); 0 without a module.
    static int32_t WholeValue(const NationModule* module);
};

class ModuleBalanceLabel : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(ModuleBalanceLabel)
public:
    void Refresh() override;
};
} // namespace Game

#pragma once

// Two rows of the Economy screen over the shown nation. The ratio labels: its debt over its economy,
// its economic ratio and the income rate of its stage, each as a percentage with one decimal. The rate
// label: the value of the nation's own rate module (the kind-5 peace decay module, whose monthly step
// works on it while it is positive), and beside it the module's second value with a suffix ("0.5 a
// month"); each number whole when it is whole, else with one decimal. Main thread only.

#include "Game/UI/Foundation/ShownNationWidget.h"

namespace Game
{
class PeaceDecayModule;

class NationRatioLabels : public ShownNationWidget
{
    SCRIPTRT_MANAGED_CLASS(NationRatioLabels)
public:
    static constexpr const char* kNumberFormat = "F1";

    // Scene data (the first figure goes to the component's label).
    VantoEngine::UI::Text* secondLabel = nullptr;
    VantoEngine::UI::Text* thirdLabel = nullptr;

    // Nothing without a shown nation, its state set or its stage.
    void Refresh() override;
};

class NationRateLabel : public ShownNationWidget
{
    SCRIPTRT_MANAGED_CLASS(NationRateLabel)
public:
    static constexpr const char* kDefaultSuffixKey = "economy.rate.suffix";
    // The growth, then the suffix.
    static constexpr const char* kDetailFormat = "{0} {1}";

    // Scene data.
    VantoEngine::UI::Text* detailLabel = nullptr;
    scriptrt::String* suffixKey = nullptr;
    // State.
    scriptrt::String* suffixText = nullptr;

    void Construct();
    void SetUp() override;
    // Nothing without a shown nation or its rate module.
    void Refresh() override;
    // The module's second float: its first own one, bonus 1, the one stored beside the value (bonus 2 is
    // not stored, and the decrement is worked out, not held).
    static float GetSecondValue(const PeaceDecayModule& module);
    // "F0" when the value equals its nearest integer (halves to even), else "F1".
    static scriptrt::String* FormatRate(float value);

private:
    // suffixText := the table's text of suffixKey (the key itself without a table).
    void TakeSuffixText();
};
} // namespace Game

#pragma once

// The shown nation's economic tier: the tier's name in the component's own label, the economy's
// output ratio against the tier's threshold, and the tier's second value, each number in the locale's
// fixed-point form with `decimals` places.

#include <cstdint>

#include "Game/UI/Foundation/ShownNationWidget.h"

namespace VantoEngine::UI
{
class Text;
} // namespace VantoEngine::UI

namespace Game
{
class EconomyFiguresLabel : public ShownNationWidget
{
    SCRIPTRT_MANAGED_CLASS(EconomyFiguresLabel)
public:
    // The number format is this prefix and the decimals ("F2").
    static constexpr const char* kNumberFormatPrefix = "F";
    // The output ratio, then the tier's threshold.
    static constexpr const char* kFiguresFormat = "{0} / {1}";

    // Scene data.
    VantoEngine::UI::Text* figuresText = nullptr;
    VantoEngine::UI::Text* secondText = nullptr;
    int32_t decimals = 2;

    // The value in the fixed-point format of `decimals` places.
    scriptrt::String* FormatNumber(float value) const;
    // Nothing without a shown nation; the shown nation's tier record and economy are needed.
    void Refresh() override;
};
} // namespace Game

/*
 * Multiplies a base number by a factor, clamps the rounded result to int32, and keeps it in
 * shownValue even when there is no live label to write it to.
 */
#include "Game/UI/Foundation/ScaledNumberLabel.h"

#include <cmath>
#include <limits>

#include "Game/UI/Foundation/ScreenText.h"
#include "Packages/WidgetKit/KitLabel.h"
#include "ScriptingAPI/Core/Object.h"

namespace Game
{
int32_t ScaledNumberLabel::Scaled(int32_t base, float factor)
{
    // Rounding goes towards positive infinity: 100 × 0.125 = 12.5 gives 13, while -12.5 gives -12.
    const double scaled = std::ceil(static_cast<float>(base) * factor);
    if (!std::isfinite(scaled))
        return 0;
    // A double holds both int32 limits exactly, so 2147483648 is clamped to 2147483647 before a
    // cast that could not represent it.
    constexpr double kLow = std::numeric_limits<int32_t>::min();
    constexpr double kHigh = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(scaled < kLow ? kLow : scaled > kHigh ? kHigh : scaled);
}

void ScaledNumberLabel::SetFactor(float factor)
{
    shownValue = Scaled(baseValue, factor);
    if (VantoEngine::IsAlive(label))
        label->set_text(ScreenText::Number(shownValue));
}

SCRIPTRT_CLASS(ScaledNumberLabel, "Game.dll", "Game", "ScaledNumberLabel", VantoEngine::NovaBehaviour)
{
    c.AddField("label", &ScaledNumberLabel::label);
    c.AddField("baseValue", &ScaledNumberLabel::baseValue);
    c.AddMethod<&ScaledNumberLabel::SetFactor>("SetFactor");
}
} // namespace Game

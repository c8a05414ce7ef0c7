/*
 * Stateless sums behind the gauge: WarNotificationItem::Update asks NextStep what to do, and the
 * step it runs asks the other functions for its fills.
 */
#include "Game/UI/Notifications/WarFrontProgress.h"

namespace Game
{
namespace WarFrontProgress
{
namespace
{
constexpr float kBalanceScale = 100.0f;

float Clamp01(float value)
{
    return value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
}
} // namespace

Step NextStep(bool hasLink, bool hasSide, bool preparationOver, bool endShown, FrontState state)
{
    if (!hasLink)
        return Step::FindLink;
    if (!hasSide)
        return Step::FindSide;
    if (!preparationOver)
        return Step::Preparation;
    if ((!endShown && state == FrontState::Closed) || state == FrontState::Concluded)
        return Step::End;
    // Once the end has been shown, a front that is not concluded gets no step, so its balance is
    // not drawn again.
    return endShown ? Step::None : Step::Balance;
}

bool IsPreparationOver(int32_t day, int32_t endDay)
{
    return day >= endDay;
}

float PreparationFill(int32_t day, int32_t startDay, int32_t length)
{
    // Caught here because the division below needs a length other than 0.
    if (length <= 0)
        return 1.0f;
    return Clamp01(static_cast<float>(day - startDay) / static_cast<float>(length));
}

BalanceFills FillsFor(int32_t balance)
{
    const float x = static_cast<float>(balance) / kBalanceScale;
    BalanceFills fills;
    fills.gainShown = x >= 0.0f;
    if (fills.gainShown)
        fills.gain = Clamp01(x);
    else
        fills.loss = Clamp01(-x);
    return fills;
}
} // namespace WarFrontProgress
} // namespace Game

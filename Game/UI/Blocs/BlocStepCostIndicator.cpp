/*
 * Compares the player's action points with the step cost from the bloc scoring, and shows the
 * result as a widget colour and as tooltip lines. Both paths read the points and the cost afresh
 * on each call, so nothing has to be invalidated when either changes.
 */
#include "Game/UI/Blocs/BlocStepCostIndicator.h"

#include <algorithm>

#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Diplomacy/Blocs/BlocScoring.h"
#include "Game/Modules/ModuleSession.h"
#include "Game/UI/Foundation/NationStock.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Foundation/TooltipPanel.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "UILibrary/Graphics/Graphic.h"

namespace Game
{
namespace
{
// A missing scoring gives a cost of 0, which any player with zero or more points can pay.
int32_t StepCost()
{
    const BlocScoring* scoring = BlocScoring::GetInstance();
    return scoring != nullptr ? scoring->GetCandidateStepCost() : 0;
}
} // namespace

bool BlocStepCostIndicator::CanPayStep()
{
    return NationStock::ActionPoints(GetSessionPlayerNation()) >= StepCost();
}

void BlocStepCostIndicator::RefreshColour()
{
    if (!VantoEngine::IsAlive(target))
        return;
    const VantoEngine::Color colour = CanPayStep() ? VantoEngine::Color::get_white() : VantoEngine::Color::get_grey();
    // The colour is written only when it differs, so repeated refreshes leave an unchanged widget
    // alone.
    if (target->get_color() != colour)
        target->set_color(colour);
}

bool BlocStepCostIndicator::FillTooltip()
{
    // Both texts are looked up on first use and kept for later fills.
    if (headingText == nullptr)
        headingText = TextTable::LookUp(Keys::kBlocStepHeadingKey);
    if (shortfallText == nullptr)
        shortfallText = TextTable::LookUp(Keys::kBlocStepShortfallKey);
    const int32_t points = NationStock::ActionPoints(GetSessionPlayerNation());
    const int32_t cost = StepCost();
    TooltipPanel* panel = GetTooltipPanel();
    panel->ShowText(scriptrt::StringNew(""));
    panel->AddLine(headingText, nullptr, false);
    // When the points suffice, the heading stands alone.
    if (points >= cost)
        return true;
    // The points are below the cost here, so the clamp matters at its lower end: -3 points against
    // a cost of 5 are written as 0 and 5, while 3 points are written as 3 and 5.
    panel->AddLine(ScreenText::Fill(ScreenText::Chars(shortfallText),
                                    ScreenText::Chars(ScreenText::Number(std::clamp(points, 0, cost))),
                                    ScreenText::Chars(ScreenText::Number(cost))),
                   shortfallIcon, true);
    return true;
}

SCRIPTRT_CLASS(BlocStepCostIndicator, "Game.dll", "Game", "BlocStepCostIndicator", NationComponent)
{
    using Self = BlocStepCostIndicator;
    c.AddField("shortfallIcon", &Self::shortfallIcon);
    c.AddField("target", &Self::target);
}
} // namespace Game

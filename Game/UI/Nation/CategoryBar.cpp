/*
 * Shows one of a nation's components as two bars with a label, and opens the cards that explain
 * it. The zero-based `category` drives all of it: Refresh turns it into a module index, and the
 * two click handlers use it to choose a card. Refresh reads the component anew on each call and
 * keeps nothing between calls, while the handlers need neither a nation nor a component.
 */
#include "Game/UI/Nation/CategoryBar.h"

#include <algorithm>
#include <iterator>

#include "Game/Model/Nations/Nation.h"
#include "Game/Modules/DriftComponent.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Hud/InfoCardWindow.h"
#include "Game/UI/Nation/TotalCategoryPanel.h"
#include "UILibrary/Controls/Slider.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
void CategoryBar::Refresh()
{
    if (!ShowsNation(usePlayerNation))
        return;
    // Categories 0, 1 and 2 are the choice modules 2, 3 and 4, so the second category reads module
    // 3.
    DriftComponent* component = GetNation()->GetChoiceModule(2 + category);
    if (component == nullptr)
        return;
    const int32_t level = std::max(0, component->GetValue());
    const int32_t limit = std::max(0, component->target);
    // A float divisor keeps the fraction: 15 of 20 gives 0.75, where integer division would give
    // 0.
    const float scale = static_cast<float>(kScale);
    // A level of 25 gives 1.25 and is cut to 1.0; only the bar is cut, so the label still says 25.
    if (levelBar != nullptr)
        levelBar->set_value(std::min(1.0f, static_cast<float>(level) / scale));
    if (limitBar != nullptr)
        limitBar->set_value(std::min(1.0f, static_cast<float>(limit) / scale));
    if (valueLabel != nullptr)
        valueLabel->set_text(ScreenText::Fill(kLabelFormat, ScreenText::Chars(ScreenText::Number(level)),
                                              ScreenText::Chars(ScreenText::Number(limit))));
}

void CategoryBar::OnFullCardClicked()
{
    // The position in this table is the category, so the order of the handlers matters.
    constexpr void (*kHandlers[])() = {&TotalCategoryPanel::ShowFirstCard, &TotalCategoryPanel::ShowSecondCard,
                                       &TotalCategoryPanel::ShowThirdCard};
    if (category >= 0 && category < static_cast<int32_t>(std::size(kHandlers)))
        kHandlers[category]();
}

void CategoryBar::OnSimpleCardClicked()
{
    InfoCardWindow* window = InfoCardWindow::Find();
    if (window == nullptr)
        return;
    // The window's handlers take the number a control's event carries; a button's carries none.
    if (category == 0)
        window->ShowFirstGeneralCard(0);
    else if (category == 1)
        window->ShowSecondGeneralCard(0);
    else if (category == 2)
        window->ShowThirdGeneralCard(0);
}

SCRIPTRT_CLASS(CategoryBar, "Game.dll", "Game", "CategoryBar", ShownNationWidget)
{
    c.AddMethod<&CategoryBar::OnFullCardClicked>("OnFullCardClicked");
    c.AddMethod<&CategoryBar::OnSimpleCardClicked>("OnSimpleCardClicked");
    c.AddField("category", &CategoryBar::category);
    c.AddField("valueLabel", &CategoryBar::valueLabel);
    c.AddField("levelBar", &CategoryBar::levelBar);
    c.AddField("limitBar", &CategoryBar::limitBar);
}
} // namespace Game

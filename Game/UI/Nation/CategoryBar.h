#pragma once

// One of the shown nation's three components as a category bar: the current value and the target
// (the limit the value moves toward) each as a bar over the category maximum, and both numbers in the
// label. A value above the maximum fills its bar while the label keeps the true number; a value below
// the minimum shows the minimum. One class serves the three components (its `category` picks one).

#include <cstdint>

#include "Game/UI/Foundation/ShownNationWidget.h"

namespace VantoEngine::UI
{
class Slider;
class Text;
} // namespace VantoEngine::UI

namespace Game
{
class CategoryBar : public ShownNationWidget
{
    SCRIPTRT_MANAGED_CLASS(CategoryBar)
public:
    // The scale of the bars: a component at the maximum fills its bar.
    static constexpr int32_t kScale = 20;
    // The label: the value, then the limit.
    static constexpr const char* kLabelFormat = "{0} / {1}";

    // Scene data.
    int32_t category = 0; // 0, 1, 2: the first, second, third component
    VantoEngine::UI::Text* valueLabel = nullptr;
    VantoEngine::UI::Slider* levelBar = nullptr;
    VantoEngine::UI::Slider* limitBar = nullptr;

    // Nothing without a shown nation or without the component.
    void Refresh() override;
    // The component's cards in the registry's card window: the full card (the total panel's handler of
    // the category) and the short, simple one; nothing without the window.
    void OnFullCardClicked();
    void OnSimpleCardClicked();
};
} // namespace Game

// The Budget screen the category window's Budget item shows: the rate slider with its percentage, the
// read-only bars of the permitted minimum and maximum, the revenue and the two effects of the rate, the
// icons of the lines now acting on the rate and the free budget, then the nation's cash and free budget, each
// explained part by part on hover, then the ties level against the stage's threshold and the value that
// applies below it. The rows are stacked in a column, each row's caption and value side by side.

#include "Game/Modules/BudgetModule.h"
#include "Game/Modules/PolicyRateModule.h"
#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Foundation/StackLayout.h"
#include "Game/UI/Foundation/ValueBreakdownTooltip.h"
#include "Game/UI/Hud/InfoCardWindow.h"
#include "Game/UI/Hud/InfoEntryManager.h"
#include "Game/UI/Nation/BreakdownParts.h"
#include "Game/UI/Nation/BreakdownTooltips.h"
#include "Game/UI/Nation/ModuleEffectRow.h"
#include "Game/UI/Nation/ModuleEffectsPanel.h"
#include "Game/UI/Nation/NationBuilder.h"
#include "Game/UI/Nation/NationTheme.h"
#include "Game/UI/Nation/RateSliderPanel.h"
#include "Game/UI/Nation/ThresholdPanel.h"
#include "Packages/WidgetKit/KitWidget.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/Controls/Slider.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace Game::Authoring
{
namespace
{
constexpr const char* kBudgetRateKey = "budget.rate";
constexpr const char* kBudgetSliderKey = "budget.slider";
constexpr const char* kBudgetMinimumKey = "budget.minimum";
constexpr const char* kBudgetMaximumKey = "budget.maximum";
constexpr const char* kBudgetRevenueKey = "budget.revenue";
constexpr const char* kBudgetFirstEffectKey = "budget.effect1";
constexpr const char* kBudgetSecondEffectKey = "budget.effect2";
constexpr const char* kBudgetThresholdKey = "budget.level";
constexpr const char* kBudgetShortfallKey = "budget.shortfall";
constexpr const char* kBudgetEffectsKey = "budget.effects";
constexpr const char* kBudgetAboutKey = "budget.about";
constexpr const char* kCashKey = "budget.cash";
constexpr const char* kFreeBudgetKey = "budget.free";
// A stack under the parent whose container is its own kit widget.
StackLayout* Stack(const char* name, VantoEngine::Transform* parent, bool horizontal, float spacing)
{
    VantoEngine::GameObject* holder = RectObject(name, parent);
    holder->AddComponent<WidgetKit::KitWidget>();
    auto* stack = holder->AddComponent<StackLayout>();
    stack->horizontal = horizontal;
    stack->spacing = static_cast<int32_t>(spacing);
    return stack;
}

// The object as a stacked kit widget of the given size.
template <class T> T* Stacked(T* component, float width)
{
    Place(component->get_gameObject(), {0.0f, 0.0f, width, Theme::kBudgetLineHeight});
    component->get_gameObject()->template AddComponent<WidgetKit::KitWidget>();
    return component;
}

// A row of the caption and a value label beside it.
VantoEngine::UI::Text* CaptionedValue(const char* name, VantoEngine::Transform* column, const char* captionKey)
{
    VantoEngine::Transform* row = Stack(name, column, true, Theme::kBudgetGap)->get_transform();
    VantoEngine::UI::Text* caption = Stacked(KeyedCaption(row, {}, captionKey), Theme::kBudgetCaptionWidth);
    caption->set_alignment(VantoEngine::TextAnchor::MiddleLeft);
    VantoEngine::UI::Text* value = Stacked(ValueText("Value", row, {}), Theme::kBudgetValueWidth);
    value->set_alignment(VantoEngine::TextAnchor::MiddleLeft);
    return value;
}

// A read-only bar over the slider's range, to show one bound of the rate.
VantoEngine::UI::Slider* BoundBar(const char* name, VantoEngine::Transform* column, const char* captionKey,
                                  VantoEngine::Sprite* sprite)
{
    VantoEngine::Transform* row = Stack(name, column, true, Theme::kBudgetGap)->get_transform();
    Stacked(KeyedCaption(row, {}, captionKey), Theme::kBudgetCaptionWidth)
        ->set_alignment(VantoEngine::TextAnchor::MiddleLeft);
    VantoEngine::UI::Slider* bar = Stacked(Bar(row, {}, sprite, nullptr, true), Theme::kBudgetSliderWidth);
    bar->set_minimum(Theme::kBudgetRateMinimum);
    bar->set_maximum(Theme::kBudgetRateMaximum);
    return bar;
}
// The value label of a row becomes the figure's breakdown tooltip, with an entry per part.
template <class Tooltip, size_t N>
void Explained(VantoEngine::UI::Text* value, const char* headerKey, const BreakdownPart (&parts)[N])
{
    value->set_raycastTarget(true);
    auto* tooltip = value->get_gameObject()->AddComponent<Tooltip>();
    tooltip->label = value;
    tooltip->headerKey = scriptrt::StringNew(headerKey);
    tooltip->entries = scriptrt::List<BreakdownEntry*>::New();
    for (const auto& part : parts)
        tooltip->entries->Add(BreakdownEntry::New(part.kind, part.captionKey));
}
// The row of the rate's and the free budget's effect icons, its icon template kept inactive beside it.
void EffectsRow(VantoEngine::Transform* column, VantoEngine::Sprite* sprite)
{
    VantoEngine::Transform* row = Stack("Effects", column, true, Theme::kBudgetGap)->get_transform();
    Stacked(KeyedCaption(row, {}, kBudgetEffectsKey), Theme::kBudgetCaptionWidth)
        ->set_alignment(VantoEngine::TextAnchor::MiddleLeft);
    StackLayout* icons = Stack("EffectIcons", row, true, Theme::kBudgetEffectGap);
    icons->minHeight = static_cast<int32_t>(Theme::kBudgetEffectIconSize);
    auto* panel = icons->get_gameObject()->AddComponent<ModuleEffectsPanel>();
    panel->grid = icons;
    panel->moduleKinds->Add(PolicyRateModule::kKind);
    panel->moduleKinds->Add(BudgetModule::kKind);

    VantoEngine::UI::Image* icon =
        Panel("EffectIcon", row, {0.0f, 0.0f, Theme::kBudgetEffectIconSize, Theme::kBudgetEffectIconSize},
              Theme::kBudgetEffectIconColour, sprite);
    icon->set_raycastTarget(true);
    VantoEngine::GameObject* prefab = icon->get_gameObject();
    prefab->AddComponent<WidgetKit::KitWidget>();
    prefab->AddComponent<ModuleEffectRow>()->icon = icon;
    prefab->SetActive(false);
    panel->rowPrefab = prefab;
}
} // namespace

void NationBuilder::BuildBudgetContent(VantoEngine::Transform* content, VantoEngine::Rect area,
                                       VantoEngine::Sprite* sprite)
{
    StackLayout* column = Stack("Budget", content, false, Theme::kBudgetGap);
    // Held at the area's top-left corner: the column grows downward as the stack sizes it.
    VantoEngine::GameObject* holder = column->get_gameObject();
    Place(holder, {area.get_x(), area.get_yMax() - area.get_height(), area.get_width(), area.get_height()});
    VantoEngine::RectTransform* rect = RectOf(holder);
    rect->set_pivot({0.0f, 1.0f});
    rect->set_anchoredPosition({area.get_x(), area.get_yMax()});
    column->minWidth = static_cast<int32_t>(area.get_width());
    VantoEngine::Transform* rows = column->get_transform();

    auto* rate = holder->AddComponent<RateSliderPanel>();
    rate->label = CaptionedValue("Rate", rows, kBudgetRateKey);
    VantoEngine::Transform* sliderRow = Stack("RateSliderRow", rows, true, Theme::kBudgetGap)->get_transform();
    Stacked(KeyedCaption(sliderRow, {}, kBudgetSliderKey), Theme::kBudgetCaptionWidth)
        ->set_alignment(VantoEngine::TextAnchor::MiddleLeft);
    VantoEngine::UI::Slider* slider =
        Stacked(ThemedSlider("RateSlider", sliderRow, {}, sprite), Theme::kBudgetSliderWidth);
    slider->set_minimum(Theme::kBudgetRateMinimum);
    slider->set_maximum(Theme::kBudgetRateMaximum);
    rate->rateSlider = slider;
    BindWithArgument(slider->get_valueChanged(), rate, "OnSliderChanged");
    rate->minimumDisplay = BoundBar("Minimum", rows, kBudgetMinimumKey, sprite);
    rate->maximumDisplay = BoundBar("Maximum", rows, kBudgetMaximumKey, sprite);
    rate->revenueLabel = CaptionedValue("Revenue", rows, kBudgetRevenueKey);
    rate->firstEffectLabel = CaptionedValue("FirstEffect", rows, kBudgetFirstEffectKey);
    rate->secondEffectLabel = CaptionedValue("SecondEffect", rows, kBudgetSecondEffectKey);
    EffectsRow(rows, sprite);

    Explained<ResourceBreakdownTooltip>(CaptionedValue("Cash", rows, kCashKey), kCashHeaderKey, kCashParts);
    Explained<BudgetBreakdownTooltip>(CaptionedValue("FreeBudget", rows, kFreeBudgetKey), kFreeBudgetHeaderKey,
                                      kFreeBudgetParts);

    auto* threshold = holder->AddComponent<ThresholdPanel>();
    threshold->label = CaptionedValue("Threshold", rows, kBudgetThresholdKey);
    threshold->shortfallLabel = CaptionedValue("Shortfall", rows, kBudgetShortfallKey);

    // The screen's information card, opened from the last row.
    VantoEngine::UI::Button* about = Stacked(
        CaptionedButton("About", kBudgetAboutKey, rows, {}, nullptr, nullptr, sprite), Theme::kBudgetCaptionWidth);
    auto* opener = about->get_gameObject()->AddComponent<InfoCardButton>();
    opener->cardId = InfoEntryManager::kBudgetCardId;
    Bind(about, opener, "OnClick");
}
} // namespace Game::Authoring

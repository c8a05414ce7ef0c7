// The HUD's figure bar: the shown nation's name and flag (its provinces listed on hover), its points and
// their net, its economic growth rate, its score, its cash and its net, and its free budget, each a label
// on a backdrop whose breakdown tooltip keeps it current and explains it part by part on hover.

#include <span>

#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Foundation/ValueBreakdownTooltip.h"
#include "Game/UI/Hud/HudBuilder.h"
#include "Game/UI/Hud/HudTheme.h"
#include "Game/UI/Nation/BreakdownParts.h"
#include "Game/UI/Nation/BreakdownTooltips.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace Game::Authoring
{
namespace
{
// The bar keeps to the screen's top right corner, with the time bar above it.
constexpr Anchors kTopRight{Keep::End, Keep::End};

// Cell i's backdrop at its place on the bar.
VantoEngine::Transform* Cell(const char* name, VantoEngine::Transform* bar, int index, VantoEngine::Sprite* sprite)
{
    const VantoEngine::Rect rect = Theme::FigureCellRect(index);
    VantoEngine::UI::Image* backdrop =
        Panel(name, bar, {0.0f, 0.0f, rect.get_width(), Theme::kFigureBarHeight}, Theme::kWindowColour, sprite);
    PlaceAnchored(backdrop->get_gameObject(), rect, kTopRight);
    backdrop->set_raycastTarget(false);
    return backdrop->get_transform();
}

// The cell's figure: a label from `left` to the cell's end, the tooltip on it (the label takes the pointer).
template <class Tooltip>
Tooltip* Figure(VantoEngine::Transform* cell, float left, const char* headerKey, std::span<const BreakdownPart> parts)
{
    const float width = static_cast<VantoEngine::RectTransform*>(cell)->get_sizeDelta().x;
    VantoEngine::UI::Text* label = ValueText("Value", cell, {left, 0.0f, width - left, Theme::kFigureBarHeight});
    label->set_alignment(VantoEngine::TextAnchor::MiddleCenter);
    label->set_raycastTarget(true);
    auto* tooltip = label->get_gameObject()->AddComponent<Tooltip>();
    tooltip->label = label;
    tooltip->headerKey = headerKey != nullptr ? scriptrt::StringNew(headerKey) : nullptr;
    tooltip->entries = scriptrt::List<BreakdownEntry*>::New();
    for (const BreakdownPart& part : parts)
        tooltip->entries->Add(BreakdownEntry::New(part.kind, part.captionKey));
    return tooltip;
}
} // namespace

void HudBuilder::BuildFigureBar(VantoEngine::Transform* hudCanvas, VantoEngine::Sprite* sprite)
{
    VantoEngine::GameObject* bar = RectObject("FigureBar", hudCanvas);
    Stretch(bar);
    VantoEngine::Transform* cells = bar->get_transform();

    VantoEngine::Transform* nation = Cell("Nation", cells, 0, sprite);
    auto* provinces = Figure<NationProvincesTooltip>(nation, Theme::kFigureFlagWidth, nullptr, {});
    provinces->image = Panel("Flag", nation, {0.0f, 0.0f, Theme::kFigureFlagWidth, Theme::kFigureBarHeight},
                             Theme::kTextColour, sprite);
    provinces->image->set_raycastTarget(false);
    Figure<PrimaryBreakdownTooltip>(Cell("Points", cells, 1, sprite), 0.0f, kPointsHeaderKey, kPointsParts);
    Figure<EconomyBreakdownTooltip>(Cell("Growth", cells, 2, sprite), 0.0f, kGrowthHeaderKey, kGrowthParts);
    Figure<ScoreBreakdownTooltip>(Cell("Score", cells, 3, sprite), 0.0f, kScoreHeaderKey, kScoreParts);
    Figure<ResourceBreakdownTooltip>(Cell("Cash", cells, 4, sprite), 0.0f, kCashHeaderKey, kCashParts);
    Figure<BudgetBreakdownTooltip>(Cell("FreeBudget", cells, 5, sprite), 0.0f, kFreeBudgetHeaderKey, kFreeBudgetParts);
}
} // namespace Game::Authoring

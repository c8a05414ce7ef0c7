// The item cost dialog: under its body text, the cost lines (resource and primary cost, days), the two
// upkeeps, the requirement and budget lines, the description, the effect rows, and the three answers
// (confirm, the other answer, cancel) along its bottom.

#include "Game/Data/Keys.h"
#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Items/ItemCostPanel.h"
#include "Game/UI/Items/ItemWidgetBuilders.h"
#include "Game/UI/Items/ItemsTheme.h"
#include "Game/UI/Popups/DialogBuilder.h"
#include "Game/UI/Popups/PopupsTheme.h"
#include "Game/UI/Projects/ActionEffectRow.h"
#include "Packages/WidgetKit/KitGrid.h"
#include "Packages/WidgetKit/KitLabel.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "UILibrary/Graphics/Text.h"

namespace Game::Authoring
{
namespace
{
// The first three keys name the answers, in the order the dialog's buttons are made; the others
// caption the lines and the two headings above the description.
constexpr const char* kCostConfirmKey = "item.cost.confirm";
constexpr const char* kCostOtherKey = "item.cost.other";
constexpr const char* kCostCancelKey = "item.cost.cancel";
constexpr const char* kCostResourceKey = "item.cost.resource";
constexpr const char* kCostPrimaryKey = "item.cost.primary";
constexpr const char* kCostDaysKey = "item.cost.days";
constexpr const char* kCostResourceUpkeepKey = "item.cost.resourceUpkeep";
constexpr const char* kCostPrimaryUpkeepKey = "item.cost.primaryUpkeep";
constexpr const char* kCostRequirementKey = "item.cost.requirement";
constexpr const char* kCostBudgetKey = "item.cost.budget";
constexpr const char* kCostNewKey = "item.cost.new";
constexpr const char* kCostExistingKey = "item.cost.existing";

// A line of the grid: its caption left, its value (a kit label) right.
WidgetKit::KitLabel* CostLine(const char* name, const char* key, VantoEngine::Transform* grid, float width,
                              VantoEngine::GameObject** line = nullptr)
{
    const float height = Theme::kItemCostLineHeight;
    VantoEngine::GameObject* row = RectObject(name, grid);
    Place(row, {0.0f, 0.0f, width, height});
    KeyedCaption(row->get_transform(), {0.0f, 0.0f, width * 0.6f, height}, key)
        ->set_alignment(VantoEngine::TextAnchor::MiddleLeft);
    VantoEngine::UI::Text* value =
        InertLabel("Value", row->get_transform(), {width * 0.6f, 0.0f, width * 0.4f, height});
    value->set_alignment(VantoEngine::TextAnchor::MiddleRight);
    // Handed out for lines that are hidden as a whole. Switching off the value label alone would
    // leave the caption standing.
    if (line != nullptr)
        *line = row;
    // The kit label sits on the same object as the text. The panel relies on the object's parent
    // being the row when it hides the days line.
    return value->get_gameObject()->AddComponent<WidgetKit::KitLabel>();
}

WidgetKit::KitGrid* CostGrid(const char* name, VantoEngine::Transform* parent, VantoEngine::Rect rect, float cellWidth)
{
    VantoEngine::GameObject* object = RectObject(name, parent);
    Place(object, rect);
    auto* grid = object->AddComponent<WidgetKit::KitGrid>();
    // One cell per line makes the grid a single column, and a cell as high as a cost line stacks
    // the rows without a gap.
    grid->arrangement = WidgetKit::KitGrid::kHorizontal;
    grid->perLine = 1;
    grid->cellWidth = cellWidth;
    grid->cellHeight = Theme::kItemCostLineHeight;
    return grid;
}

// The pattern for the panel's effect rows: name on the left 70 percent, value on the right 30. Its
// width has to match the cell width of the effect grid, so both are given the same column.
VantoEngine::GameObject* EffectRowTemplate(VantoEngine::Transform* templates, float width)
{
    const float height = Theme::kItemCostLineHeight;
    VantoEngine::GameObject* object = RectObject("Effect", templates);
    Place(object, {0.0f, 0.0f, width, height});
    auto* row = object->AddComponent<ActionEffectRow>();
    row->nameText = InertLabel("Name", object->get_transform(), {0.0f, 0.0f, width * 0.7f, height});
    row->nameText->set_alignment(VantoEngine::TextAnchor::MiddleLeft);
    row->valueText = InertLabel("Value", object->get_transform(), {width * 0.7f, 0.0f, width * 0.3f, height});
    row->valueText->set_alignment(VantoEngine::TextAnchor::MiddleRight);
    return object;
}
} // namespace

ItemCostPanel* BuildItemCostPanel(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite)
{
    auto* panel = WindowRoot<ItemCostPanel>("ItemCostPanel", canvas);
    panel->pausesGameDefault = true;
    panel->pausesGame = true;
    const float width = Theme::kItemCostWidth;
    const float height = Theme::kItemCostHeight;
    // Fill comes before the rest because it makes the face that everything below is placed on and
    // the three buttons read next.
    VantoEngine::Transform* face =
        DialogBuilder::Fill(panel, {width, height}, sprite, {kCostConfirmKey, kCostOtherKey, kCostCancelKey});
    // The panel shows and hides its answers through these elements, so each must be the button of
    // the same position: first confirm, second the other answer, third cancel.
    panel->firstElement = panel->firstButton;
    panel->secondElement = panel->secondButton;
    panel->thirdElement = panel->thirdButton;
    const float margin = Theme::kDialogMargin;
    const float inner = width - 2.0f * margin;
    // Two equal columns with a margin between them. A width of 620 and a margin of 20 give inner
    // 580 and column 280; the right column then starts at 320 and ends at 600, one margin from the
    // edge.
    const float column = (inner - margin) / 2.0f;
    // Heights are measured from the bottom edge. With height 500, margin 20, body 60 and buttons
    // 40, the top is 500 - 20 - 60 - 8 = 412 and the bottom 80, which leaves one margin below the
    // buttons and one above them.
    const float top = height - margin - Theme::kDialogBodyHeight - 8.0f;
    const float bottom = 2.0f * margin + Theme::kDialogButtonHeight;
    // The figures left, the description and the effects right.
    WidgetKit::KitGrid* lines = CostGrid("Lines", face, {margin, bottom, column, top - bottom}, column);
    VantoEngine::Transform* at = lines->get_transform();
    panel->layoutGrid = lines;
    panel->resourceCostLabel = CostLine("ResourceCost", kCostResourceKey, at, column);
    panel->primaryCostLabel = CostLine("PrimaryCost", kCostPrimaryKey, at, column);
    panel->daysLabel = CostLine("Days", kCostDaysKey, at, column);
    panel->resourceUpkeepLabel = CostLine("ResourceUpkeep", kCostResourceUpkeepKey, at, column);
    panel->primaryUpkeepLabel = CostLine("PrimaryUpkeep", kCostPrimaryUpkeepKey, at, column);
    // These two also hand out their rows, since the panel hides them when an item has no
    // requirement or no budget cost.
    panel->requirementLabel = CostLine("Requirement", kCostRequirementKey, at, column, &panel->requirementLine);
    panel->budgetLabel = CostLine("Budget", kCostBudgetKey, at, column, &panel->budgetLine);
    const float right = margin + column + margin;
    // The new and the existing heading share one rectangle, so no more than one may be active. The
    // panel swaps them whenever it is filled.
    VantoEngine::UI::Text* newEntry =
        KeyedCaption(face, {right, top - Theme::kItemCostLineHeight, column, Theme::kItemCostLineHeight}, kCostNewKey);
    panel->newEntryElement = newEntry->get_gameObject();
    VantoEngine::UI::Text* existing = KeyedCaption(
        face, {right, top - Theme::kItemCostLineHeight, column, Theme::kItemCostLineHeight}, kCostExistingKey);
    panel->existingEntryElement = existing->get_gameObject();
    // Off from the start, so the two headings do not overlap before the first filling.
    existing->get_gameObject()->SetActive(false);
    // Directly below the heading: with top 412 and a line height of 20, the heading covers 392 to
    // 412 and the description 332 to 392.
    VantoEngine::UI::Text* description =
        InertLabel("Description", face,
                   {right, top - 4.0f * Theme::kItemCostLineHeight, column, 3.0f * Theme::kItemCostLineHeight});
    description->set_alignment(VantoEngine::TextAnchor::UpperLeft);
    panel->descriptionLabel = description->get_gameObject()->AddComponent<WidgetKit::KitLabel>();
    // Starts 8 below the description, at 324 in the same numbers, and the effect grid reaches from
    // there down to the bottom at 80.
    const float effectsTop = top - 4.0f * Theme::kItemCostLineHeight - 8.0f;
    panel->effectGrid = CostGrid("Effects", face, {right, bottom, column, effectsTop - bottom}, column);
    // The template is kept under a holder of its own and not in the effect grid, where it would
    // stand among the rows.
    VantoEngine::GameObject* templates = Asleep(RectObject("Templates", face));
    panel->effectRowPrefab = EffectRowTemplate(templates->get_transform(), column);
    return panel;
}
} // namespace Game::Authoring

// The item request window (the item system's confirmation, over the main canvas's centre) and the
// item dependents window with its chip template.

#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Authoring/Theme.h"
#include "Game/UI/Foundation/CollapsibleStack.h"
#include "Game/UI/Hud/HudBuilder.h"
#include "Game/UI/Items/ItemDependentsWindow.h"
#include "Game/UI/Items/ItemFocusButton.h"
#include "Game/UI/Items/ItemRequestWindow.h"
#include "Game/UI/Items/ItemSlotIcon.h"
#include "Game/UI/Items/ItemWidgetBuilders.h"
#include "Game/UI/Items/ItemsBuilder.h"
#include "Game/UI/Items/ItemsTheme.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"
#include "UILibrary/Layout/VerticalLayoutGroup.h"

namespace Game::Authoring
{
namespace
{
// Makes a label with no text yet, for the window to fill in later. It takes no raycasts, so a tap
// on a caption reaches the button beneath it.
VantoEngine::UI::Text* RequestText(const char* name, VantoEngine::Transform* parent, VantoEngine::Rect rect)
{
    VantoEngine::UI::Text* text = Label(name, parent, rect, "");
    text->set_color(Theme::kTextColour);
    text->set_raycastTarget(false);
    return text;
}

// A column of lines of which any may be left out (an amount of 0): the lines below a hidden one move
// up. The column hangs from its top edge, where its stack starts.
VantoEngine::GameObject* CollapsingColumn(const char* name, VantoEngine::Transform* parent, VantoEngine::Rect rect)
{
    VantoEngine::GameObject* column = RectObject(name, parent);
    Place(column, rect);
    auto* transform = static_cast<VantoEngine::RectTransform*>(column->get_transform());
    // A RectTransform's position is that of its pivot, so moving the pivot to the top left means
    // rewriting the position to match. A rect at x 10 and y 20 with a height of 90 gets the
    // position (10, 110); without that step the column would hang too low.
    transform->set_pivot({0.0f, 1.0f});
    transform->set_anchoredPosition({rect.get_x(), rect.get_yMax()});
    column->AddComponent<CollapsibleStack>()->direction = CollapsibleStack::kDirectionDown;
    return column;
}

// A line of a collapsing column in its own holder (what the window shows and hides), the index-th from
// the top until the column first places it.
VantoEngine::UI::Text* RequestLine(const char* name, VantoEngine::Transform* column, int32_t index, float width)
{
    const float row = Theme::kItemRequestRowHeight;
    VantoEngine::GameObject* holder = RectObject(name, column);
    auto* transform = static_cast<VantoEngine::RectTransform*>(holder->get_transform());
    transform->set_anchorMin({0.0f, 1.0f});
    transform->set_anchorMax({0.0f, 1.0f});
    transform->set_pivot({0.0f, 1.0f});
    transform->set_anchoredPosition({0.0f, -static_cast<float>(index) * row});
    transform->set_sizeDelta({width, row});
    holder->AddComponent<CollapsibleStackItem>();
    return RequestText("Text", holder->get_transform(), {0.0f, 0.0f, width, row});
}

// Builds the row that the request window clones for prerequisites and excluded items. It is left
// inactive so that the template itself is not drawn, and the window switches the clones on as it
// fills them.
ItemSlotIcon* RequirementRowTemplate(VantoEngine::Transform* parent, float width, VantoEngine::Sprite* sprite)
{
    VantoEngine::GameObject* row = RectObject("RequirementRow", parent);
    Place(row, {0.0f, 0.0f, width, Theme::kItemRequestRowHeight});
    row->SetActive(false);
    auto* icon = row->AddComponent<ItemSlotIcon>();
    const float size = Theme::kItemRequestRowHeight;
    icon->iconImage = Panel("Icon", row->get_transform(), {0.0f, 0.0f, size, size}, {1.0f, 1.0f, 1.0f, 1.0f}, sprite);
    // The name gets what the icon, the mark's square and two gaps of 4 leave over. With a width of
    // 300 and a size of 24, the icon ends at 24, the name runs from 28 to 272 and the mark starts
    // at 276.
    icon->nameText = RequestText("Name", row->get_transform(), {size + 4.0f, 0.0f, width - 2.0f * size - 8.0f, size});
    // The mark is 8 smaller than the row and starts 4 up, which centres it in the row's height.
    icon->extraObject = Panel("Excluded", row->get_transform(), {width - size, 4.0f, size - 8.0f, size - 8.0f},
                              Theme::kHintMarkerColour, sprite)
                            ->get_gameObject();
    return icon;
}
} // namespace

// Lays the window out from the top down, with y as the running height measured from the panel's
// lower edge, and stores the parts in the window's fields for its fill methods to use. The
// requirements block takes the height left between the actions and the buttons, so making a block
// above it taller shrinks it.
void ItemsBuilder::BuildItemRequestWindow(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite)
{
    const VantoEngine::Rect area = Theme::ItemRequestRect();
    VantoEngine::Transform* panel = nullptr;
    auto* window =
        WindowWithRoot<ItemRequestWindow>("ItemRequestWindow", canvas, area, Theme::kWindowColour, sprite, &panel);
    window->pausesGame = true;
    const float margin = Theme::kItemRequestMargin;
    const float width = area.get_width() - 2.0f * margin;
    const float row = Theme::kItemRequestRowHeight;
    // y is the lower edge of the title line. With a height of 400, a margin of 10 and a row of 24
    // it is 366, and the title ends 10 below the top.
    float y = area.get_height() - margin - row;
    window->titleLabel = RequestText("Title", panel, {margin, y, width, row});
    y -= row;
    window->headLabel = RequestText("Head", panel, {margin + 2.0f * row, y, width - 2.0f * row, row});
    // The icon stands beside both the head and the description, so its lower edge is one row below
    // the head's. With a row of 24 it is a square of 44, and the texts start 48 in from the
    // margin, which leaves a gap of 4.
    window->iconImage =
        Panel("Icon", panel, {margin, y - row, 2.0f * row - 4.0f, 2.0f * row - 4.0f}, {1.0f, 1.0f, 1.0f, 1.0f}, sprite);
    y -= row;
    window->descriptionLabel = RequestText("Description", panel, {margin + 2.0f * row, y, width - 2.0f * row, row});
    // From here on y is the top edge of the next block instead of a lower edge, so blocks are
    // placed at y minus their own height.
    y -= row + 8.0f;

    // What it costs on the left, what it yields on the right.
    const float half = (width - 8.0f) / 2.0f;
    // A width of 308 gives two columns of 150, the right one starting 158 in from the margin. Both
    // keep a height of three rows whichever lines are hidden, so the blocks below do not move.
    VantoEngine::GameObject* costs = CollapsingColumn("Costs", panel, {margin, y - 3.0f * row, half, 3.0f * row});
    window->costsArea = costs;
    window->moneyLine = RequestLine("Money", costs->get_transform(), 0, half);
    window->actionPointLine = RequestLine("ActionPoints", costs->get_transform(), 1, half);
    window->durationLine = RequestLine("Duration", costs->get_transform(), 2, half);
    VantoEngine::GameObject* gains =
        CollapsingColumn("Gains", panel, {margin + half + 8.0f, y - 3.0f * row, half, 3.0f * row});
    window->gainsArea = gains;
    window->gainLineA = RequestLine("GainA", gains->get_transform(), 0, half);
    window->gainLineB = RequestLine("GainB", gains->get_transform(), 1, half);
    window->poolLine = RequestLine("Pool", gains->get_transform(), 2, half);
    y -= 3.0f * row + 8.0f;

    VantoEngine::GameObject* actions = RectObject("Actions", panel);
    Place(actions, {margin, y - Theme::kItemRequestActionRows * row, width, Theme::kItemRequestActionRows * row});
    window->actionsArea = actions;
    StackOfOwnSizes<VantoEngine::UI::VerticalLayoutGroup>(actions);
    window->actionsContainer = actions->get_transform();
    // The template hangs from the panel and not from the container; the window clones it and puts
    // the clones under the container.
    window->actionRowPrefab = BuildActionRow("ActionRow", panel, {0.0f, 0.0f, width, row}, sprite);
    y -= Theme::kItemRequestActionRows * row + 8.0f;

    VantoEngine::GameObject* requirements = RectObject("Requirements", panel);
    // What remains between y and the top of the button row plus a gap of 8. With y at 200, a
    // margin of 10 and a row of 24, the block starts at 42, is 158 high and so ends at 200.
    const float requirementsHeight = y - margin - row - 8.0f;
    Place(requirements, {margin, margin + row + 8.0f, width, requirementsHeight});
    window->requirementsArea = requirements;
    window->requirementCostLine =
        RequestLine("RequirementCost", requirements->get_transform(), requirementsHeight - row, width);
    VantoEngine::GameObject* rows = RectObject("Rows", requirements->get_transform());
    Place(rows, {0.0f, 0.0f, width, requirementsHeight - row});
    StackOfOwnSizes<VantoEngine::UI::VerticalLayoutGroup>(rows);
    window->requirementsContainer = rows->get_transform();
    window->requirementRowPrefab = RequirementRowTemplate(panel, width, sprite);

    // Two equal buttons with one margin between them. With a width of 300 and a margin of 10 they
    // are 145 wide: confirm runs from 10 to 155 and cancel from 165 to 310.
    const float button = (width - margin) / 2.0f;
    // The confirm caption follows the mode (cost or refund): the window writes it at each fill.
    window->confirmButton = PushButton("Confirm", panel, {margin, margin, button, row}, Theme::kButtonColour);
    window->confirmButton->GetComponent<VantoEngine::UI::Image>()->set_sprite(sprite);
    // The handler is given by name, so this string has to stay equal to the one the window
    // registers for its method.
    Bind(window->confirmButton, window, "OnClickConfirm");
    window->buttonLabel = RequestText("Caption", window->confirmButton->get_transform(), {0.0f, 0.0f, button, row});
    window->buttonLabel->set_alignment(VantoEngine::TextAnchor::MiddleCenter);
    DarkCaption(window->confirmButton);
    // So does the cancel caption: backing out of a refund keeps the thing, which "Cancel" beside "Cancel it"
    // would not say.
    VantoEngine::UI::Button* cancel =
        PushButton("Cancel", panel, {margin * 2.0f + button, margin, button, row}, Theme::kButtonColour);
    cancel->GetComponent<VantoEngine::UI::Image>()->set_sprite(sprite);
    Bind(cancel, window, "OnClickCancel");
    window->secondLabel = RequestText("Caption", cancel->get_transform(), {0.0f, 0.0f, button, row});
    window->secondLabel->set_alignment(VantoEngine::TextAnchor::MiddleCenter);
    DarkCaption(cancel);
    // The cost panel is built on the canvas and not inside this window's panel; the window just
    // keeps a reference to it.
    window->costPanel = BuildItemCostPanel(canvas, sprite);
}

// Puts the icon and the title in one row at the top and gives the space below to a stack of chips.
// The window gets the stack as the chips' parent and an inactive chip as their template.
void ItemsBuilder::BuildItemDependentsWindow(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite)
{
    const VantoEngine::Rect area = Theme::ItemDependentsRect();
    VantoEngine::Transform* panel = nullptr;
    auto* window = WindowWithRoot<ItemDependentsWindow>("ItemDependentsWindow", canvas, area, Theme::kWindowColour,
                                                        sprite, &panel);
    const float margin = Theme::kItemRequestMargin;
    const float width = area.get_width() - 2.0f * margin;
    const float row = Theme::kItemRequestRowHeight;
    window->iconImage =
        Panel("Icon", panel, {margin, area.get_height() - margin - row, row, row}, {1.0f, 1.0f, 1.0f, 1.0f}, sprite);
    window->titleText =
        RequestText("Title", panel, {margin + row + 4.0f, area.get_height() - margin - row, width - row - 4.0f, row});
    VantoEngine::GameObject* chips = RectObject("Chips", panel);
    // Two margins, the header row and a gap of 8 come off the height. With a height of 200, a
    // margin of 10 and a row of 24 the stack is 148 high and ends at 158, and the header row
    // starts at 166.
    Place(chips, {margin, margin, width, area.get_height() - 2.0f * margin - row - 8.0f});
    StackOfOwnSizes<VantoEngine::UI::VerticalLayoutGroup>(chips);
    window->chipParent = chips->get_transform();
    window->chipPrefab = BuildItemChip(panel, {0.0f, 0.0f, width, row + 8.0f}, sprite);
    // Keeps the template itself from being drawn. A copy of an inactive object starts inactive
    // too, so a chip made from it has to be switched on.
    window->chipPrefab->get_gameObject()->SetActive(false);
}
} // namespace Game::Authoring

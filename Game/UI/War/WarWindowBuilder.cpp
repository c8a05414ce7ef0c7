// The war window with the two sides' deployment panels and order panels, and the front action window
// over it, in the main canvas.

#include <tuple>

#include "Game/Data/Keys.h"
#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Authoring/Theme.h"
#include "Game/UI/Foundation/GameButton.h"
#include "Game/UI/Foundation/TooltipText.h"
#include "Game/UI/Hud/HudBuilder.h"
#include "Game/UI/War/ActionRequirementRow.h"
#include "Game/UI/War/FrontActionRow.h"
#include "Game/UI/War/FrontActionWindow.h"
#include "Game/UI/War/FrontOrderPanel.h"
#include "Game/UI/War/OperationNationRow.h"
#include "Game/UI/War/OperationPictureImage.h"
#include "Game/UI/War/OperationRequirementsPanel.h"
#include "Game/UI/War/RequirementCountRow.h"
#include "Game/UI/War/SideStockPanel.h"
#include "Game/UI/War/UnitDeploymentPanel.h"
#include "Game/UI/War/WarBuilder.h"
#include "Game/UI/War/WarMarkerLayer.h"
#include "Game/UI/War/WarModuleWindow.h"
#include "Game/UI/War/WarPairTooltip.h"
#include "Game/UI/War/WarTheme.h"
#include "Game/UI/War/WarWindow.h"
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
// The template of a requirement row: the item's icon (shown once it has a picture), the amount and the bonus
// over the row's background.
ActionRequirementRow* RequirementRowTemplate(const char* name, VantoEngine::Transform* parent, float width,
                                             VantoEngine::Sprite* sprite)
{
    // Rects in this builder are x, y, width, height with y counted up from the parent's bottom
    // edge. The icon is a square inset by 2: in a row 24 high it is 20 by 20 at (2, 2).
    const float height = Theme::kOrderRowHeight;
    VantoEngine::UI::Image* background = Panel(name, parent, {0.0f, 0.0f, width, height}, Theme::kButtonColour, sprite);
    auto* row = background->get_gameObject()->AddComponent<ActionRequirementRow>();
    row->iconImage = Panel("Icon", background->get_transform(), {2.0f, 2.0f, height - 4.0f, height - 4.0f},
                           Theme::kTextColour, sprite);
    // Lets the pointer pass through the icon to the row's background.
    row->iconImage->set_raycastTarget(false);
    row->iconImage->set_enabled(false);
    // The amount ("10/10") takes three quarters of the row, the short bonus ("+1") the rest: on the action window's
    // narrow rows half of the row cut a two-digit need off.
    const float split = width * 3.0f / 4.0f;
    // With a row 200 wide and 24 high, say, split is 150: the amount runs from 26 to 150 and the
    // bonus from 150 to 200, so the two boxes meet without overlapping whatever the width.
    row->amountLabel =
        InertLabel("Amount", background->get_transform(), {height + 2.0f, 0.0f, split - height - 2.0f, height});
    row->bonusLabel = InertLabel("Bonus", background->get_transform(), {split, 0.0f, width - split, height});
    // Inactive, so that the template does not show up as a row itself in the panel that holds it.
    background->get_gameObject()->SetActive(false);
    return row;
}

// One hover icon of an order panel. The tooltip component is returned instead of the object
// because the panel's fields hold the tooltips; the object is still reached through it. The image
// keeps its raycast target, unlike the purely decorative ones, since hovering it has to reach the
// tooltip. It starts hidden.
BonusLineTooltip* BreakdownIcon(const char* name, VantoEngine::Transform* parent, float x, float y,
                                VantoEngine::Sprite* sprite)
{
    VantoEngine::UI::Image* icon =
        Panel(name, parent, {x, y, Theme::kOrderIconSize, Theme::kOrderIconSize}, Theme::kToggleOnColour, sprite);
    auto* tooltip = icon->get_gameObject()->AddComponent<BonusLineTooltip>();
    icon->get_gameObject()->SetActive(false);
    return tooltip;
}

// Hangs the widget from its parent's top-left corner, `inset` right of and below it: the corner the
// requirements tooltip measures its text's padding from.
void HangFromTopLeft(VantoEngine::Component* widget, float inset, VantoEngine::Vector2 size)
{
    VantoEngine::RectTransform* rect = RectOf(widget->get_gameObject());
    rect->set_anchorMin({0.0f, 1.0f});
    rect->set_anchorMax({0.0f, 1.0f});
    rect->set_pivot({0.0f, 1.0f});
    // Anchor and pivot are the same corner and y grows upwards, so moving down takes a negative y:
    // an inset of 4 gives (4, -4).
    rect->set_anchoredPosition({inset, -inset});
    // With both anchors on one point the size delta is the widget's full size. With anchors apart
    // it would be added to the parent's size instead.
    rect->set_sizeDelta(size);
}

// The tooltip of a requirements panel: placed from the canvas's centre by its top-left corner, where
// its background starts (sized to the text when shown) and its text sits a padding in; faded in and out.
void RequirementTooltip(OperationRequirementsPanel* panel, VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite)
{
    const VantoEngine::Vector2 size{Theme::kRequirementTooltipWidth, Theme::kRequirementTooltipHeight};
    // A child of the canvas, not of the requirements panel, so switching the panel off does not
    // switch the tooltip off with it; whatever hides the panel has to end the tooltip separately.
    VantoEngine::GameObject* tooltip = RectObject("RequirementTooltip", canvas);
    VantoEngine::RectTransform* rect = RectOf(tooltip);
    rect->set_anchorMin({0.5f, 0.5f});
    rect->set_anchorMax({0.5f, 0.5f});
    rect->set_pivot({0.0f, 1.0f});
    rect->set_sizeDelta(size);
    panel->tooltipBackground =
        Panel("Background", tooltip->get_transform(), {0.0f, 0.0f, size.x, size.y}, Theme::kWindowColour, sprite);
    panel->tooltipBackground->set_raycastTarget(false);
    // Replaces the anchors, position and size that Panel gave. Held by its top-left corner, the
    // background grows right and down when it is resized, and the text's padding at that corner
    // stays the same.
    HangFromTopLeft(panel->tooltipBackground, 0.0f, size);
    panel->tooltipLabel = InertLabel("Text", tooltip->get_transform(), {0.0f, 0.0f, size.x - 8.0f, size.y - 8.0f});
    // An inset of 4 and a size smaller by 8 leave 4 free on all four sides at the starting size.
    // Changing one of the two numbers means changing the other.
    HangFromTopLeft(panel->tooltipLabel, 4.0f, {size.x - 8.0f, size.y - 8.0f});
    // The callback is given by name, so renaming that method on the requirements panel has to be
    // followed here.
    panel->tooltipTween = FadedPanel(tooltip, panel, Theme::kHoverFadeSeconds, "OnTooltipTweenFinished");
    tooltip->SetActive(false);
}

// While an operation prepares: its days and balance points on top, under them the rows of what it asks of
// the launcher (left) and of the opponent (right).
OperationRequirementsPanel* RequirementsPanel(VantoEngine::Transform* parent, VantoEngine::Rect rect,
                                              VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite)
{
    VantoEngine::GameObject* object = RectObject("Requirements", parent);
    Place(object, rect);
    auto* panel = object->AddComponent<OperationRequirementsPanel>();
    const float width = rect.get_width();
    const float row = Theme::kOrderRowHeight;
    VantoEngine::GameObject* content = RectObject("Content", object->get_transform());
    // Takes the top row of the rect; the requirement rows start one row lower, so the two labels
    // and the rows do not meet.
    Place(content, {0.0f, rect.get_height() - row, width, row});
    panel->preparationLabel = InertLabel("Preparation", content->get_transform(), {0.0f, 0.0f, width / 2.0f, row});
    panel->balanceLabel = InertLabel("Balance", content->get_transform(), {width / 2.0f, 0.0f, width / 2.0f, row});
    const float column = width / 2.0f;
    for (int32_t side = 0; side < 2; ++side)
    {
        // The two lists are only filled here, not created: they must already exist on the
        // component once AddComponent has returned.
        scriptrt::List<RequirementCountRow*>* rows = side == 0 ? panel->launcherRows : panel->opponentRows;
        for (int32_t i = 0; i < FrontOrderPanel::kRowsPerSide; ++i)
        {
            // Index 0 lies directly under the days and balance row. In a rect 200 high with rows
            // of 24, that row starts at 176, row 0 at 152 and row 1 at 128, so the list order is
            // the order from top to bottom.
            const float y = rect.get_height() - static_cast<float>(i + 2) * row;
            VantoEngine::UI::Image* icon =
                Panel(side == 0 ? "LauncherRow" : "OpponentRow", object->get_transform(),
                      {column * static_cast<float>(side), y, column - 4.0f, row}, Theme::kButtonColour, sprite);
            auto* countRow = icon->get_gameObject()->AddComponent<RequirementCountRow>();
            // The row's whole background serves as its icon graphic, so a change to the icon's
            // colour or sprite changes the full width of the row, not a small picture in it.
            countRow->icon = icon;
            countRow->valueLabel = InertLabel("Value", icon->get_transform(), {4.0f, 0.0f, column - 8.0f, row});
            // These rows are a fixed set made in advance, kRowsPerSide for each side, and not a
            // template to copy. They start hidden, and a requirement beyond that number has no row
            // waiting for it here.
            icon->get_gameObject()->SetActive(false);
            rows->Add(countRow);
        }
    }
    RequirementTooltip(panel, canvas, sprite);
    return panel;
}

// Builds one side's order panel from the top down: badge and title, progress bar, progress and
// province texts, and then a shared area for either the preparation or the running operation, with
// the cancel button at the bottom. The whole panel starts inactive, because
// WarWindow::SetPanelOrder has it active only with an order.
FrontOrderPanel* OrderPanel(const char* name, VantoEngine::Transform* parent, float x, float y,
                            VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite)
{
    const float width = Theme::kOrderPanelWidth;
    const float height = Theme::kOrderPanelHeight;
    const float row = Theme::kOrderRowHeight;
    VantoEngine::UI::Image* background = Panel(name, parent, {x, y, width, height}, Theme::kItemListRowColour, sprite);
    VantoEngine::Transform* inside = background->get_transform();
    auto* panel = background->get_gameObject()->AddComponent<FrontOrderPanel>();
    VantoEngine::UI::Image* badge =
        Panel("Badge", inside, {8.0f, height - 8.0f - row, row, row}, Theme::kTextColour, sprite);
    badge->set_raycastTarget(false);
    panel->actionBadge = badge->get_gameObject()->AddComponent<OperationPictureImage>();
    panel->actionBadge->image = badge;
    panel->actionTitle = InertLabel("Title", inside, {12.0f + row, height - 8.0f - row, width - 20.0f - row, row});
    VantoEngine::UI::Image* fill = nullptr;
    // Bar hands its fill image back through the last argument. It is needed here because the panel
    // colours track and fill separately; calls that don't need the fill pass nullptr.
    panel->progressBar = Bar(inside, {8.0f, height - 16.0f - 2.0f * row, width - 16.0f, 16.0f}, sprite, &fill);
    // The slider's own object carries the track image, so the first colour target is the track and
    // the second is the fill.
    panel->barColourA = panel->progressBar->GetComponent<VantoEngine::UI::Image>();
    panel->barColourB = fill;
    // Leaves 8 between the bar and the texts. With a panel 300 high and rows of 24, the bar starts
    // at 236 and textY is 204, so the texts end at 228.
    const float textY = height - 24.0f - 3.0f * row;
    panel->progressText = InertLabel("Progress", inside, {8.0f, textY, width / 3.0f, row});
    panel->provinceText =
        InertLabel("Province", inside, {8.0f + width / 3.0f, textY, width * 2.0f / 3.0f - 16.0f, row});
    VantoEngine::GameObject* preparation = RectObject("Preparation", inside);
    // The requirements panel is a child of this row, so its rect is relative to it. With textY 204
    // and rows of 24 the row stands at 180; the child starts at 56 - 180 = -124 and is 148 high,
    // which spans 56 to 204 in the order panel. Moving this row moves the requirements too.
    Place(preparation, {8.0f, textY - row, width - 16.0f, row});
    panel->preparationObject = preparation;
    // Reaching down from the preparation row over the area the running operation's rows take.
    panel->requirementsPanel = RequirementsPanel(
        preparation->get_transform(), {0.0f, 56.0f - (textY - row), width - 16.0f, textY - 56.0f}, canvas, sprite);

    VantoEngine::GameObject* running = RectObject("Running", inside);
    // Starts at 56 to keep the strip below free for the cancel button. It covers the same area as
    // the preparation's requirements, so with both active they would be drawn over each other.
    Place(running, {8.0f, 56.0f, width - 16.0f, textY - 64.0f});
    panel->runningObject = running;
    VantoEngine::Transform* runningArea = running->get_transform();
    const float column = (width - 16.0f) / 2.0f;
    const float rows = FrontOrderPanel::kRowsPerSide * row;
    panel->ownRowsParent = Column("OwnRows", runningArea, {0.0f, 0.0f, column, rows}, {column - 4.0f, row});
    panel->otherRowsParent = Column("OtherRows", runningArea, {column, 0.0f, column, rows}, {column - 4.0f, row});
    // One template serves both columns, so its width must match their cell width of column - 4. It
    // hangs beside the columns and not in them, so that it takes up no cell.
    panel->requirementRowPrefab = RequirementRowTemplate("RequirementRow", inside, column - 4.0f, sprite);
    const float iconY = rows + 4.0f;
    const float step = Theme::kOrderIconSize + 4.0f;
    // Three icons per side in one line above the rows: the first side's from the left edge, the
    // second side's from the start of the right column, each a step apart. With icons of 20 the
    // step is 24, giving x = 0, 24 and 48 from each start. The right-hand icons stay clear of the
    // left ones only while three steps fit in a column.
    panel->firstProvinceTooltipA = BreakdownIcon("FirstProvinceA", runningArea, 0.0f, iconY, sprite);
    panel->firstProvinceTooltipB = BreakdownIcon("FirstProvinceB", runningArea, step, iconY, sprite);
    panel->firstCommittedTooltip = BreakdownIcon("FirstCommitted", runningArea, 2.0f * step, iconY, sprite);
    panel->secondProvinceTooltipA = BreakdownIcon("SecondProvinceA", runningArea, column, iconY, sprite);
    panel->secondProvinceTooltipB = BreakdownIcon("SecondProvinceB", runningArea, column + step, iconY, sprite);
    panel->secondCommittedTooltip = BreakdownIcon("SecondCommitted", runningArea, column + 2.0f * step, iconY, sprite);

    VantoEngine::UI::Button* cancel = CaptionedButton(
        "Cancel", Keys::kOrderCancelKey, inside,
        {width - 8.0f - Theme::kNoticeButtonWidth, 8.0f, Theme::kNoticeButtonWidth, Theme::kNoticeButtonHeight}, panel,
        "OnCancel", sprite);
    // The object is kept so that the cancel button can be shown or hidden apart from the rest of
    // the panel.
    panel->cancelControl = cancel->get_gameObject();
    background->get_gameObject()->SetActive(false);
    return panel;
}

// One side's stock in the front action window: the flag, the stock items' template and the
// requirement rows of the shown action.
SideStockPanel* StockPanel(const char* name, VantoEngine::Transform* parent, VantoEngine::Rect rect, bool firstSide,
                           VantoEngine::Sprite* sprite)
{
    VantoEngine::UI::Image* background = Panel(name, parent, rect, Theme::kItemListRowColour, sprite);
    VantoEngine::Transform* inside = background->get_transform();
    auto* panel = background->get_gameObject()->AddComponent<SideStockPanel>();
    // The same builder makes both stock panels; this flag is what tells them apart, and the flag
    // image and rows carry no side of their own.
    panel->showFirstSide = firstSide;
    panel->sideFlagImage =
        Panel("Flag", inside, {8.0f, rect.get_height() - 32.0f, 40.0f, 24.0f}, Theme::kTextColour, sprite);
    VantoEngine::GameObject* items = RectObject("Items", inside);
    // A zero-sized container without a graphic: it only gives the items a parent at the panel's
    // lower left corner.
    Place(items, {0.0f, 0.0f, 0.0f, 0.0f});
    panel->itemParent = items;
    VantoEngine::GameObject* item = RectObject("StockItem", inside);
    Place(item, {0.0f, 0.0f, 0.0f, 0.0f});
    panel->itemTemplate = item->AddComponent<SideStockItem>();
    item->SetActive(false);
    const float width = rect.get_width() - 16.0f;
    // The 48 is 8 under the rows and 40 for the flag above them. In a panel 200 high the rows take
    // 8 to 160 and the flag 168 to 192.
    panel->requirementRowParent =
        Column("Requirements", inside, {8.0f, 8.0f, width, rect.get_height() - 48.0f}, {width, Theme::kOrderRowHeight});
    panel->requirementRowTemplate = RequirementRowTemplate("RequirementRow", inside, width, sprite);
    return panel;
}

// The template of an action row: name, figures and chance over the row's button (its highlight), the
// requirement rows of both sides below.
FrontActionRow* ActionRowTemplate(VantoEngine::Transform* parent, VantoEngine::Sprite* sprite)
{
    const float width = Theme::kActionRowWidth;
    const float height = Theme::kActionRowHeight;
    const float line = Theme::kOrderRowHeight;
    VantoEngine::UI::Button* button =
        PushButton("ActionRow", parent, {0.0f, 0.0f, width, height}, Theme::kActionHighlightColour);
    // PushButton is given no sprite, so the button's own image gets its sprite and colour here.
    // This image is the row's highlight: the body laid over it leaves only a rim of 2 visible all
    // round.
    auto* image = button->GetComponent<VantoEngine::UI::Image>();
    image->set_sprite(sprite);
    image->set_color(Theme::kActionHighlightColour);
    VantoEngine::GameObject* object = button->get_gameObject();
    VantoEngine::Transform* inside = object->get_transform();
    auto* row = object->AddComponent<FrontActionRow>();
    row->highlightGraphic = image;
    Bind(button, row, "OnClick");
    // Made before the other children so that they are drawn on top of it, and without a raycast
    // target so that the pointer hits the button's image beneath.
    Panel("Body", inside, {2.0f, 2.0f, width - 4.0f, height - 4.0f}, Theme::kButtonColour, sprite)
        ->set_raycastTarget(false);
    // The danger strip down the row's left edge.
    row->tintGraphic = Panel("Danger", inside, {2.0f, 2.0f, 3.0f, height - 4.0f}, Theme::kTextColour, sprite);
    row->tintGraphic->set_raycastTarget(false);
    row->iconImage = Panel("Icon", inside, {6.0f, height - 6.0f - line, line, line}, Theme::kTextColour, sprite);
    row->iconImage->set_raycastTarget(false);
    // The picture component sits on the icon's own object but does not look the image up here; it
    // is given the image explicitly on the next line, as with the order panel's badge.
    row->picture = row->iconImage->get_gameObject()->AddComponent<OperationPictureImage>();
    row->picture->image = row->iconImage;
    // The name's line, laid out from the chance at its right end leftwards: the days, the points, then the name in
    // what is left, so that no figure runs into the chance bar.
    const float detailX = width - 100.0f;
    // In a row 600 wide with lines of 24, the chance starts at 500, the days at 444, the points at
    // 388, and the name takes 36 to 384. Widening a figure therefore shortens the name and leaves
    // the chance where it is.
    const float figure = 48.0f;
    const float daysX = detailX - 8.0f - figure;
    const float pointsX = daysX - 8.0f - figure;
    const float nameX = 12.0f + line;
    row->nameLabel = InertLabel("Name", inside, {nameX, height - 6.0f - line, pointsX - 4.0f - nameX, line});
    // The first figure holds the points and the second the days, in the order they are read;
    // swapping the fields would put each number under the other's place.
    row->firstFigureLabel = InertLabel("Points", inside, {pointsX, height - 6.0f - line, figure, line});
    row->secondFigureLabel = InertLabel("Days", inside, {daysX, height - 6.0f - line, figure, line});
    VantoEngine::GameObject* detail = RectObject("Detail", inside);
    // The chance on the name's line, the verdict under it.
    Place(detail, {detailX, height - 6.0f - 2.0f * line, 96.0f, 2.0f * line});
    // Chance bar, chance text and verdict share this parent, so the row can hide or show all three
    // together.
    row->detailObject = detail;
    // Inside the detail box y = line is the upper line and 0 the lower. The bar takes 0 to 48 and
    // the text 52 to 96, the full width of the box.
    row->chanceBar = Bar(detail->get_transform(), {0.0f, line, 48.0f, line}, sprite, nullptr);
    row->chanceLabel = InertLabel("Chance", detail->get_transform(), {52.0f, line, 44.0f, line});
    row->chanceBandLabel = InertLabel("ChanceBand", detail->get_transform(), {0.0f, 0.0f, 96.0f, line});
    const float column = Theme::kActionRequirementWidth;
    // The height stops the column 2 under the name's line: the column ends at height - 8 - line
    // and the name starts at height - 6 - line.
    row->ownRequirementParent =
        Column("OwnRequirements", inside, {6.0f, 4.0f, width / 2.0f - 8.0f, height - 12.0f - line}, {column, line});
    row->otherRequirementParent = Column(
        "OtherRequirements", inside, {width / 2.0f, 4.0f, width / 2.0f - 6.0f, height - 12.0f - line}, {column, line});
    // Built to the cell width of both requirement columns, so own and opposing requirements can
    // share it.
    row->requirementRowTemplate = RequirementRowTemplate("RequirementRow", inside, column, sprite);
    object->SetActive(false);
    return row;
}

// Builds the front action window as its own child of the canvas, stretched over all of it, with
// the action list on the left, the two stock panels on the right, and the buttons below. It does
// not hang under the war window, so hiding that window's root does not hide this one. The object
// as a whole starts inactive.
FrontActionWindow* BuildActionWindow(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite)
{
    VantoEngine::GameObject* object = RectObject("FrontActionWindow", canvas);
    Stretch(object);
    auto* window = object->AddComponent<FrontActionWindow>();
    // The war window under it dimmed, and out of the pointer's reach while the player chooses.
    VantoEngine::UI::Image* dim = Panel("Dim", object->get_transform(), {0, 0, 0, 0}, Theme::kBackdropColour, sprite);
    // Stretching replaces the zero rect given above. The image keeps its raycast target, which is
    // what stops the pointer, and it is made before the edged panel so that the panel lies over it
    // and stays clickable.
    Stretch(dim->get_gameObject());
    const VantoEngine::Rect area = Theme::ActionWindowRect();
    VantoEngine::Transform* panel =
        EdgedPanel(object->get_transform(), area, Theme::kWindowColour, sprite)->get_transform();
    const float width = Theme::kActionWindowWidth;
    const float height = Theme::kActionWindowHeight;
    window->titleLabel = InertLabel("Title", panel, {16.0f, height - 44.0f, width - 32.0f, 32.0f});
    // Each cell is 4 higher than an action row, which makes the gap between rows.
    window->rowParent = Column("Rows", panel, {16.0f, 64.0f, Theme::kActionRowWidth, height - 124.0f},
                               {Theme::kActionRowWidth, Theme::kActionRowHeight + 4.0f});
    // Hung on the panel and not in the column, so the template takes no place among the listed
    // actions.
    window->rowPrefab = ActionRowTemplate(panel, sprite);
    const float stockX = 32.0f + Theme::kActionRowWidth;
    const float stockWidth = width - stockX - 16.0f;
    // The 140 covers the title, the button strip and the gaps. In a window 600 high each panel is
    // 230: the second side takes 64 to 294 and the first 302 to 532, 8 apart.
    const float stockHeight = (height - 140.0f) / 2.0f;
    window->ownStockPanel =
        StockPanel("FirstStock", panel, {stockX, 72.0f + stockHeight, stockWidth, stockHeight}, true, sprite);
    window->otherStockPanel = StockPanel("SecondStock", panel, {stockX, 64.0f, stockWidth, stockHeight}, false, sprite);
    VantoEngine::GameObject* apply = RectObject("Apply", panel);
    // The button fills this wrapper from (0, 0), so the wrapper alone decides its place, and
    // switching the wrapper off removes the button with its caption.
    Place(apply, {16.0f, 16.0f, Theme::kNoticeButtonWidth, Theme::kNoticeButtonHeight});
    CaptionedButton("Order", Keys::kActionApplyKey, apply->get_transform(),
                    {0.0f, 0.0f, Theme::kNoticeButtonWidth, Theme::kNoticeButtonHeight}, window, "ApplySelected",
                    sprite);
    window->applyObject = apply;
    CaptionedButton(
        "Close", Keys::kWarWindowCloseKey, panel,
        {width - 16.0f - Theme::kNoticeButtonWidth, 16.0f, Theme::kNoticeButtonWidth, Theme::kNoticeButtonHeight},
        window, "Close", sprite);
    object->SetActive(false);
    return window;
}

// Under the side's unit rows, above its buttons: one row per nation taking part in the selected
// operation, cloned from an asleep template (flag, name, free units).
void BuildParticipantRows(UnitDeploymentPanel* deployment, VantoEngine::Sprite* sprite)
{
    VantoEngine::Transform* parent = deployment->get_transform();
    const float width = Theme::kWarSideWidth;
    const float row = Theme::kNoticeRowHeight;
    // High enough for kWarParticipantRows rows, starting 8 above the button strip. With rows of 30
    // and 4 of them the column is 120 high.
    deployment->nationRowParent =
        Column("Participants", parent,
               {0.0f, Theme::kNoticeButtonHeight + 8.0f, width, row * static_cast<float>(Theme::kWarParticipantRows)},
               {width, row});
    VantoEngine::GameObject* object = RectObject("ParticipantRow", parent);
    Place(object, {0.0f, 0.0f, width, row});
    auto* template_ = object->AddComponent<OperationNationRow>();
    template_->flagImage = Panel(
        "Flag", object->get_transform(),
        {4.0f, (row - Theme::kWarFlagHeight / 2.0f) / 2.0f, Theme::kWarFlagWidth / 2.0f, Theme::kWarFlagHeight / 2.0f},
        Theme::kTextColour, sprite);
    template_->flagImage->set_raycastTarget(false);
    const float nameX = 8.0f + Theme::kWarFlagWidth / 2.0f;
    // The name gets what the flag and the free units leave. In a row 300 wide with a flag width of
    // 48 and 60 for the free units, it runs from 32 to 240.
    template_->nameText =
        InertLabel("Name", object->get_transform(), {nameX, 0.0f, width - nameX - Theme::kUnitFreeWidth, row});
    template_->freeText =
        InertLabel("Free", object->get_transform(), {width - Theme::kUnitFreeWidth, 0.0f, Theme::kUnitFreeWidth, row});
    // The fields are set on the template, so a row copied from it needs no wiring of its own
    // parts.
    deployment->nationRowPrefab = template_;
    Asleep(object);
}

// The header above `top`: each side's flag and name at its edge, the title and the balance bar with its
// signed number between them.
void BuildWarHeader(WarWindow* window, VantoEngine::Transform* panel, float top, VantoEngine::Sprite* sprite)
{
    const float width = Theme::kWarWindowWidth;
    const float side = Theme::kWarSideWidth;
    const float line = 28.0f;
    const float nameY = top + Theme::kWarHeaderHeight - 16.0f - line;
    // Centres the flag on the name's line whatever its height: a flag 36 high against a line of 28
    // starts 4 below the line.
    const float flagY = nameY + (line - Theme::kWarFlagHeight) / 2.0f;
    window->firstFlagImage = Panel("FirstFlag", panel, {16.0f, flagY, Theme::kWarFlagWidth, Theme::kWarFlagHeight},
                                   Theme::kTextColour, sprite);
    // The width is chosen so that the name ends at 16 + side, the right edge of the deployment
    // panel below, and stays out of the middle part.
    window->firstNameLabel =
        InertLabel("FirstName", panel, {24.0f + Theme::kWarFlagWidth, nameY, side - Theme::kWarFlagWidth - 8.0f, line});
    window->secondFlagImage = Panel(
        "SecondFlag", panel, {width - 16.0f - Theme::kWarFlagWidth, flagY, Theme::kWarFlagWidth, Theme::kWarFlagHeight},
        Theme::kTextColour, sprite);
    // Mirrors the first side: the name begins at the left edge of the second deployment panel and
    // ends 8 before the flag.
    window->secondNameLabel =
        InertLabel("SecondName", panel, {width - 16.0f - side, nameY, side - Theme::kWarFlagWidth - 8.0f, line});
    // Each side's smaller flag under its name.
    const float smallY = top + 8.0f;
    window->firstFlagImage2 =
        Panel("FirstFlagSmall", panel,
              {24.0f + Theme::kWarFlagWidth, smallY, Theme::kWarFlagWidth / 2.0f, Theme::kWarFlagHeight / 2.0f},
              Theme::kTextColour, sprite);
    // Lies under the end of the second name. With a window 1000 wide and a flag width of 48 it
    // takes 904 to 928, and the large flag starts at 936.
    window->secondFlagImage2 = Panel("SecondFlagSmall", panel,
                                     {width - 24.0f - Theme::kWarFlagWidth * 1.5f, smallY, Theme::kWarFlagWidth / 2.0f,
                                      Theme::kWarFlagHeight / 2.0f},
                                     Theme::kTextColour, sprite);
    for (VantoEngine::UI::Image* flag : {window->firstFlagImage2, window->secondFlagImage2})
        flag->set_raycastTarget(false);
    const float middle = (width - Theme::kOrderPanelWidth) / 2.0f;
    window->titleLabel = InertLabel("Title", panel, {middle, nameY, Theme::kOrderPanelWidth, line});
    // Bar and number together are as wide as an order panel, so the header's middle lines up with
    // the panels below it. A wider number shortens the bar.
    const float barWidth = Theme::kOrderPanelWidth - Theme::kWarBalanceLabelWidth;
    VantoEngine::UI::Image* fill = nullptr;
    window->balanceBar = Bar(panel, {middle, top + 16.0f, barWidth, Theme::kWarBalanceBarHeight}, sprite, &fill, true);
    window->balanceBar->GetComponent<VantoEngine::UI::Image>()->set_color(Theme::kWarBalanceTrackColour);
    // Added to the slider's own object, so the tooltip belongs to the bar and not to the number
    // beside it.
    window->pairTooltip = window->balanceBar->get_gameObject()->AddComponent<WarPairTooltip>();
    fill->set_color(Theme::kWarBalanceFillColour);
    // The box is 28 high and centred on the bar: with a bar 12 high it starts 8 above top and the
    // bar starts 16 above it.
    window->balanceLabel = InertLabel("Balance", panel,
                                      {middle + barWidth, top + 16.0f + (Theme::kWarBalanceBarHeight - line) / 2.0f,
                                       Theme::kWarBalanceLabelWidth, line});
    // Centred on the bar's height in its own box, clear of the bar's end and of the names.
    window->balanceLabel->set_alignment(VantoEngine::TextAnchor::MiddleCenter);
    VantoEngine::GameObject* stalemate = RectObject("Stalemate", panel);
    // The bar starts 16 above top, so the stalemate line stays clear of it only while
    // kWarStalemateLineHeight is no more than 16.
    Place(stalemate, {middle, top, barWidth, Theme::kWarStalemateLineHeight});
    VantoEngine::UI::Text* caption = KeyedCaption(
        stalemate->get_transform(), {0.0f, 0.0f, barWidth, Theme::kWarStalemateLineHeight}, Keys::kWarStalemateKey);
    caption->set_fontSize(Theme::kWarStalemateFontSize);
    caption->set_raycastTarget(false);
    stalemate->SetActive(false);
    window->stalemateObject = stalemate;
}
} // namespace

// Builds the war window hidden and wires it: header, deployment panels, order panels with what
// stands in for them, then the bottom buttons, and last the front action window. Order matters
// where parts overlap, since later children are drawn over earlier ones. Buttons are bound to
// WarWindow's methods by name, so a renamed method has to be renamed here too.
void WarBuilder::BuildWarWindow(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite)
{
    auto* window = WindowRoot<WarWindow>("WarWindow", canvas);
    // All the content hangs under this child, so hiding it leaves the window's own object, and
    // with it the component, active.
    VantoEngine::GameObject* root = RectObject("Root", window->get_transform());
    Stretch(root);
    VantoEngine::Transform* panel =
        WindowPanel(root->get_transform(), Theme::WarWindowRect(), Theme::kWindowColour, sprite)->get_transform();
    const float width = Theme::kWarWindowWidth;
    const float height = Theme::kWarWindowHeight - Theme::kWarHeaderHeight; // below the header
    const float side = Theme::kWarSideWidth;
    const float middle = (width - Theme::kOrderPanelWidth) / 2.0f;
    // The height below the header doubles as the header's lower edge, from which it lays itself
    // out upwards.
    BuildWarHeader(window, panel, height, sprite);
    window->firstDeploymentPanel =
        BuildDeploymentPanel("FirstDeployment", panel, {16.0f, 64.0f, side, height - 80.0f}, canvas, sprite);
    window->secondDeploymentPanel = BuildDeploymentPanel(
        "SecondDeployment", panel, {width - 16.0f - side, 64.0f, side, height - 80.0f}, canvas, sprite);
    // Only the second panel is changed; the first relies on the component's default for this flag.
    window->secondDeploymentPanel->showFirstSide = false;
    for (UnitDeploymentPanel* deployment : {window->firstDeploymentPanel, window->secondDeploymentPanel})
        BuildParticipantRows(deployment, sprite);
    // The first side's order panel is the upper one, 16 under the header; the second stands at 72,
    // above the button strip.
    const float firstOrderY = height - 16.0f - Theme::kOrderPanelHeight;
    const float secondOrderY = 72.0f;
    // Made before the panels, so that each frame lies under its panel and shows only round its edges.
    const float margin = Theme::kOwnOrderFrameMargin;
    // Each tuple carries the address of a window field, so the assignment through the pointer at
    // the end of the loop fills the window although the tuples are copies. Both tuples must have
    // the same type to form one list.
    for (auto [name, y, object] : {std::tuple{"FirstOwnOrder", firstOrderY, &window->firstActionObject},
                                   std::tuple{"SecondOwnOrder", secondOrderY, &window->secondActionObject}})
    {
        VantoEngine::UI::Image* frame = Panel(name, panel,
                                              {middle - margin, y - margin, Theme::kOrderPanelWidth + 2.0f * margin,
                                               Theme::kOrderPanelHeight + 2.0f * margin},
                                              Theme::kOwnOrderFrameColour, sprite);
        frame->set_raycastTarget(false);
        // Hidden until WarWindow::UpdateSidePanel finds an order on a side the player acts for.
        frame->get_gameObject()->SetActive(false);
        *object = frame->get_gameObject();
    }
    window->firstOrderPanel = OrderPanel("FirstOrder", panel, middle, firstOrderY, canvas, sprite);
    window->secondOrderPanel = OrderPanel("SecondOrder", panel, middle, secondOrderY, canvas, sprite);
    // Where a side runs no operation: the player's picks one, another's says none is under way.
    for (auto [select, idle, y, method, selectObject, idleObject] :
         {std::tuple{"FirstSelect", "FirstIdle", firstOrderY, "OnFirstSideClicked", &window->firstSelectObject,
                     &window->firstExtraObject},
          std::tuple{"SecondSelect", "SecondIdle", secondOrderY, "OnSecondSideClicked", &window->secondSelectObject,
                     &window->secondExtraObject}})
    {
        const float placeWidth = Theme::kNoticeButtonWidth * 1.5f;
        const float placeHeight = Theme::kNoticeButtonHeight;
        // Button and note share this one place, centred on the order panel's area: for a panel at
        // 300 that is 200 high, a button of 40 starts at 380. They can overlap because
        // UpdateSidePanel shows one or the other, and neither while an order runs.
        const VantoEngine::Rect place{(width - placeWidth) / 2.0f, y + (Theme::kOrderPanelHeight - placeHeight) / 2.0f,
                                      placeWidth, placeHeight};
        VantoEngine::UI::Button* button =
            CaptionedButton(select, Keys::kWarSideChooseKey, panel, place, window, method, sprite);
        button->get_gameObject()->SetActive(false);
        *selectObject = button->get_gameObject();
        VantoEngine::GameObject* note = RectObject(idle, panel);
        Place(note, place);
        KeyedCaption(note->get_transform(), {0.0f, 0.0f, placeWidth, placeHeight}, Keys::kWarSideIdleKey);
        note->SetActive(false);
        *idleObject = note;
    }
    VantoEngine::GameObject* items = RectObject("PlayerItems", panel);
    // Centred in the gap between the two order panels. If the lower one ends at 272 and the upper
    // starts at 300, a line of 20 starts at (272 + 300 - 20) / 2 = 276, with 4 free on both sides.
    Place(items, {middle, (secondOrderY + Theme::kOrderPanelHeight + firstOrderY - Theme::kWarItemsLineHeight) / 2.0f,
                  Theme::kOrderPanelWidth, Theme::kWarItemsLineHeight});
    KeyedCaption(items->get_transform(), {0.0f, 0.0f, Theme::kOrderPanelWidth, Theme::kWarItemsLineHeight},
                 Keys::kWarPlayerItemsKey);
    items->SetActive(false);
    window->playerItemsObject = items;

    const float buttonWidth = Theme::kNoticeButtonWidth;
    const float buttonHeight = Theme::kNoticeButtonHeight;
    VantoEngine::UI::Button* peace =
        CaptionedButton("Peace", Keys::kWarWindowPeaceKey, panel, {16.0f, 16.0f, buttonWidth, buttonHeight}, window,
                        "OnPeaceClicked", sprite);
    window->peaceButton = peace;
    // Button and object are kept separately, so the button can be disabled while still visible, or
    // taken away altogether.
    window->peaceButtonObject = peace->get_gameObject();
    window->peaceTooltip = peace->get_gameObject()->AddComponent<TooltipText>();
    // The guard sits on the window's object, not on the peace button, which is a plain button
    // bound to OnPeaceClicked.
    window->interactionGuard = window->get_gameObject()->AddComponent<GameButton>();
    VantoEngine::UI::Image* cooldown =
        Panel("Cooldown", peace->get_transform(), {0.0f, 0.0f, buttonWidth, buttonHeight},
              Theme::kWarPeaceCooldownColour, sprite);
    // The overlay covers the whole button, so without this it would catch the pointer and keep it
    // from the button and its tooltip. As a child of the button it disappears together with it.
    cooldown->set_raycastTarget(false);
    window->peaceCooldownObject = cooldown->get_gameObject();
    VantoEngine::UI::Button* module =
        CaptionedButton("WarModule", Keys::kWarWindowModuleKey, panel,
                        {24.0f + buttonWidth, 16.0f, Theme::kWarModuleButtonWidth, buttonHeight}, window,
                        "OpenWarModuleWindow", sprite);
    // Tinted by the module's state (white when ready).
    DarkCaption(module);
    // The status object is the module button itself: hiding the status also takes away the way
    // from here to the war module's window.
    window->moduleStatusObject = module->get_gameObject();
    window->moduleStatusGraphic = module->GetComponent<VantoEngine::UI::Image>();
    window->moduleStatusTooltip = module->get_gameObject()->AddComponent<TooltipText>();
    window->moduleReadyColour = Theme::kWarModuleReadyColour;
    window->moduleWaitingColour = Theme::kWarModuleWaitingColour;
    // The fields hold managed strings, so the key constants are converted once here.
    window->moduleReadyKey = scriptrt::StringNew(Keys::kWarModuleReadyKey);
    window->moduleCooldownKey = scriptrt::StringNew(Keys::kWarModuleCooldownKey);
    window->moduleBusyKey = scriptrt::StringNew(Keys::kWarModuleBusyKey);

    VantoEngine::GameObject* actions = RectObject("PlayerActions", panel);
    // The wrapper starts at the left edge of the order panels and is switched as one with its
    // button.
    Place(actions, {middle, 16.0f, buttonWidth, buttonHeight});
    CaptionedButton("Actions", Keys::kWarWindowActionsKey, actions->get_transform(),
                    {0.0f, 0.0f, buttonWidth, buttonHeight}, window, "OpenActions", sprite);
    window->playerActionsObject = actions;
    // Days bar and number fill the rest of the order panel's width. With middle 300, a panel of
    // 400, a button of 120 and a number of 60, the bar runs from 428 to 640 and the number from
    // 640 to 700.
    const float progressX = middle + buttonWidth + 8.0f;
    const float progressWidth = Theme::kOrderPanelWidth - buttonWidth - 8.0f;
    window->progressBar =
        Bar(panel, {progressX, 26.0f, progressWidth - Theme::kWarBalanceLabelWidth, 16.0f}, sprite, nullptr);
    window->progressBar->get_gameObject()->SetActive(false);
    window->progressDaysLabel = InertLabel(
        "ProgressDays", panel,
        {progressX + progressWidth - Theme::kWarBalanceLabelWidth, 16.0f, Theme::kWarBalanceLabelWidth, buttonHeight});
    // Goes through CloseIfAllowed and not a plain hide, so the button does nothing while the
    // window is locked, busy or behind the action window.
    CaptionedButton("Close", Keys::kWarWindowCloseKey, panel,
                    {width - 16.0f - buttonWidth, 16.0f, buttonWidth, buttonHeight}, window, "CloseIfAllowed", sprite);
    root->SetActive(false);
    window->root = root;
    // Built after the war window, so that it comes later in the canvas and lies over it.
    window->actionWindow = BuildActionWindow(canvas, sprite);
    // The link runs both ways: the war window asks whether the action window is open before it
    // acts, and the action window gets its war window from here.
    window->actionWindow->warWindow = window;
    // Found by name among the action window's children, so it depends on EdgedPanel calling its
    // object "Panel". The cast is unchecked. PlaceRecordWindow shifts this panel and not the
    // window's object, so the dimming keeps covering the whole screen.
    window->recordPanel = static_cast<VantoEngine::RectTransform*>(
        window->actionWindow->get_transform()->Find(scriptrt::StringNew("Panel")));
    window->recordWindowOffsetX = Theme::kWarRecordWindowOffsetX;
}

// Builds the war module's window hidden: title, an area for the army panels, the close button, and
// the prefabs it shows its content from. As with the war window, the content hangs under a root
// child, while the component sits on the object above it.
void WarBuilder::BuildWarModuleWindow(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite)
{
    auto* window = WindowRoot<WarModuleWindow>("WarModuleWindow", canvas);
    VantoEngine::GameObject* root = RectObject("Root", window->get_transform());
    Stretch(root);
    const float width = Theme::kWarModuleWindowWidth;
    const float height = Theme::kWarModuleWindowHeight;
    VantoEngine::Transform* panel =
        WindowPanel(root->get_transform(), Theme::WarModuleWindowRect(), Theme::kWindowColour, sprite)->get_transform();
    KeyedCaption(panel, {16.0f, height - 44.0f, width - 32.0f, 32.0f}, Keys::kWarModuleTitleKey);
    VantoEngine::GameObject* panels = RectObject("Panels", panel);
    Place(panels, {16.0f, 64.0f, width - 32.0f, height - 120.0f});
    window->firstParent = panels->get_transform();
    // The second parent is the canvas itself, so what is put there does not vanish with the
    // window's root.
    window->secondParent = canvas;
    CaptionedButton(
        "Close", Keys::kWarWindowCloseKey, panel,
        {width - 16.0f - Theme::kNoticeButtonWidth, 16.0f, Theme::kNoticeButtonWidth, Theme::kNoticeButtonHeight},
        window, "Hide", sprite);

    // The prefabs, asleep in the window: the active army's panel, the inactive one, the marker layer.
    window->firstPrefabs = scriptrt::List<VantoEngine::GameObject*>::New();
    for (auto [name, key, role] :
         {std::tuple{"ArmyPanel", Keys::kWarModuleActiveKey, WarModulePanel::kPlain},
          std::tuple{"InactivePanel", Keys::kWarModuleInactiveKey, WarModulePanel::kInactiveState}})
    {
        VantoEngine::GameObject* prefab = RectObject(name, root->get_transform());
        // The same size as the "Panels" area above; a change to one needs the same change to the
        // other.
        Place(prefab, {0.0f, 0.0f, width - 32.0f, height - 120.0f});
        KeyedCaption(prefab->get_transform(), {0.0f, 0.0f, width - 32.0f, height - 120.0f}, key);
        // The role is set on the prefab, next to the caption that goes with it. The list keeps the
        // tuples' order: the active panel at index 0 and the inactive one at index 1.
        prefab->AddComponent<WarModulePanel>()->role = role;
        window->firstPrefabs->Add(Asleep(prefab));
    }
    window->secondPrefabs = scriptrt::List<VantoEngine::GameObject*>::New();
    // The layer keeps which nations show a marker; the markers are the capital labels' own.
    VantoEngine::GameObject* layer = RectObject("WarMarkers", root->get_transform());
    layer->AddComponent<WarMarkerLayer>();
    window->secondPrefabs->Add(Asleep(layer));
    root->SetActive(false);
    window->root = root;
}
} // namespace Game::Authoring

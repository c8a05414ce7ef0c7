// The unit screens: the order window and the detail window (with its deployment filter) in the main
// canvas, the army page of the category window with the unit list and the order queue, and the HUD's
// tray of the running orders on the widget kit.

#include "Game/Data/Keys.h"
#include "Game/UI/Authoring/IconSprites.h"
#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Items/RegistryEntryLabel.h"
#include "Game/UI/Nation/ActionMessageItem.h"
#include "Game/UI/War/DeploymentFilterPanel.h"
#include "Game/UI/War/DeploymentFilterRow.h"
#include "Game/UI/War/UnitComponentRow.h"
#include "Game/UI/War/UnitDetailWindow.h"
#include "Game/UI/War/UnitListPanel.h"
#include "Game/UI/War/UnitOrderQueuePanel.h"
#include "Game/UI/War/UnitOrderRow.h"
#include "Game/UI/War/UnitOrderRowKit.h"
#include "Game/UI/War/UnitOrderWindow.h"
#include "Game/UI/War/UnitRow.h"
#include "Game/UI/War/WarBuilder.h"
#include "Game/UI/War/WarTheme.h"
#include "Packages/WidgetKit/KitControls.h"
#include "Packages/WidgetKit/KitLabel.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/Controls/Slider.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"
#include "UILibrary/Layout/GridLayoutGroup.h"

namespace Game::Authoring
{
namespace
{
// A line of the window: the key's caption on the left, the value after it; the line is the value's parent,
// so that hiding the line hides both.
VantoEngine::UI::Text* FigureLine(const char* name, const char* key, VantoEngine::Transform* parent, float y,
                                  float width)
{
    // Leaves 16 units free at both sides: in a window 300 wide the line runs from 16 to 284.
    return CaptionedValue(name, key, parent, {16.0f, y, width - 32.0f, Theme::kUnitOrderLine},
                          Theme::kUnitOrderCaptionWidth);
}

// An icon only decorates, so it takes no taps and leaves them to what lies beneath, such as the
// button of a unit row or the map under the tray.
VantoEngine::UI::Image* Picture(const char* name, VantoEngine::Transform* parent, VantoEngine::Rect rect,
                                VantoEngine::Sprite* sprite)
{
    VantoEngine::UI::Image* image = Panel(name, parent, rect, Theme::kTextColour, sprite);
    image->set_raycastTarget(false);
    return image;
}

// Builds the order window and wires its fields and buttons. Rects are measured from the panel's
// lower left corner, so y falls from line to line. Because y is lowered inside the calls, their
// order is the order on screen. With a height of 400 and lines of 24, money sits at 276, points at
// 252, days at 228, load at 204 and pool at 180.
void BuildOrderWindow(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite)
{
    VantoEngine::Transform* panel = nullptr;
    auto* window = WindowWithRoot<UnitOrderWindow>("UnitOrderWindow", canvas, Theme::UnitOrderRect(),
                                                   Theme::kWindowColour, sprite, &panel);
    const float width = Theme::kUnitOrderWidth;
    const float height = Theme::kUnitOrderHeight;
    const float line = Theme::kUnitOrderLine;
    // These replace the white and red set in the class, and RefreshCostColours switches between
    // them.
    window->normalColour = Theme::kTextColour;
    window->shortColour = Theme::kUnitOrderShortColour;
    window->titleLabel = ValueText("Title", panel, {16.0f, height - 44.0f, width - 32.0f, 32.0f});
    window->iconImage = Picture("Icon", panel, {16.0f, height - 84.0f, 32.0f, 32.0f}, sprite);
    // Starts 8 past the icon (16 + 32 + 8 = 56) and ends 16 before the right edge.
    window->nameLabel = ValueText("Name", panel, {56.0f, height - 84.0f, width - 72.0f, 32.0f});
    float y = height - 124.0f;
    // The money line shows only while ordering.
    VantoEngine::GameObject* group = RectObject("OrderGroup", panel);
    // The group spans the full width, so the money line inside it, placed at y 0, lines up with
    // the lines that sit directly on the panel.
    Place(group, {0.0f, y, width, line});
    window->orderGroup = group;
    window->moneyLabel = FigureLine("Money", Keys::kUnitMoneyCaptionKey, group->get_transform(), 0.0f, width);
    window->actionPointLabel = FigureLine("Points", Keys::kUnitPointsCaptionKey, panel, y -= line, width);
    // Must stay a line with its own parent: Update hides the label's parent while disbanding, and
    // a label placed straight on the panel would take the whole panel with it.
    window->buildDaysLabel = FigureLine("Days", Keys::kUnitDaysCaptionKey, panel, y -= line, width);
    window->loadLabel = FigureLine("Load", Keys::kUnitLoadCaptionKey, panel, y -= line, width);
    window->poolLabel = FigureLine("Pool", Keys::kUnitPoolCaptionKey, panel, y -= line, width);
    // Drops 8 more than a line, to set the quantity apart from the figures above it.
    window->quantityLabel = ValueText("Quantity", panel, {16.0f, y -= line + 8.0f, width - 32.0f, line});
    window->slider = ThemedSlider("Slider", panel, {16.0f, y -= line, width - 32.0f, 20.0f}, sprite);
    // Bound by name to the method the class registers. OnSliderChanged multiplies the value by the
    // maximum, so it counts on a slider that runs from 0 to 1.
    Bind(window->slider->get_valueChanged(), window, "OnSliderChanged");
    // Two buttons and three gaps of 16 share the width: at 300 a button is 126 wide, and they run
    // from 16 to 142 and from 158 to 284.
    const float buttonWidth = (width - 48.0f) / 2.0f;
    CaptionedButton("Confirm", Keys::kUnitOrderConfirmKey, panel,
                    {16.0f, 16.0f, buttonWidth, Theme::kNoticeButtonHeight}, window, "OnClickConfirm", sprite);
    // Closes without confirming; hiding also puts the quantity back to zero.
    CaptionedButton("Close", Keys::kWarWindowCloseKey, panel,
                    {32.0f + buttonWidth, 16.0f, buttonWidth, Theme::kNoticeButtonHeight}, window, "Hide", sprite);
}

// Makes the sleeping template of one component: a square icon above a count strip 20 high. For a
// size of 48 the cell is 68 high, with the count from 0 to 20 and the icon from 20 to 68.
UnitComponentRow* ComponentRowPrefab(VantoEngine::Transform* parent, VantoEngine::Sprite* sprite)
{
    VantoEngine::GameObject* row = Asleep(RectObject("ComponentRow", parent));
    Place(row, {0.0f, 0.0f, Theme::kUnitComponentSize, Theme::kUnitComponentSize + 20.0f});
    auto* made = row->AddComponent<UnitComponentRow>();
    made->iconImage = Picture("Icon", row->get_transform(),
                              {0.0f, 20.0f, Theme::kUnitComponentSize, Theme::kUnitComponentSize}, sprite);
    made->countLabel = InertLabel("Count", row->get_transform(), {0.0f, 0.0f, Theme::kUnitComponentSize, 20.0f});
    return made;
}

// Makes the sleeping template of a front's line. The opponent takes what the count column leaves:
// of a width of 200 with a count of 40, it gets 0 to 160.
DeploymentFilterRow* FilterRowPrefab(VantoEngine::Transform* parent, float width)
{
    const float height = Theme::kUnitDetailFilterRowHeight;
    const float countWidth = Theme::kUnitDetailFilterCountWidth;
    VantoEngine::GameObject* row = Asleep(RectObject("FrontRow", parent));
    Place(row, {0.0f, 0.0f, width, height});
    auto* made = row->AddComponent<DeploymentFilterRow>();
    made->opponentLabel = InertLabel("Opponent", row->get_transform(), {0.0f, 0.0f, width - countWidth, height});
    made->countLabel = InertLabel("Count", row->get_transform(), {width - countWidth, 0.0f, countWidth, height});
    // Right alignment keeps the digits of counts with different lengths under each other.
    made->countLabel->set_alignment(VantoEngine::TextAnchor::MiddleRight);
    return made;
}

// The column right of the type's figures: its caption over the fronts' rows, or the notice that none
// holds units of the type.
DeploymentFilterPanel* DeploymentFilter(VantoEngine::Transform* panel, VantoEngine::Transform* templates)
{
    const float width = Theme::kUnitDetailFilterWidth - 16.0f;
    const float height = Theme::kUnitDetailHeight - 32.0f;
    const float line = Theme::kUnitOrderLine;
    VantoEngine::GameObject* holder = RectObject("DeploymentFilter", panel);
    // Begins where the figures' width ends, so nothing BuildDetailWindow measures against
    // kUnitDetailWidth reaches into this column.
    Place(holder, {Theme::kUnitDetailWidth, 16.0f, width, height});
    KeyedCaption(holder->get_transform(), {0.0f, height - line, width, line}, Keys::kUnitDetailDeployedKey);
    // The caption takes the top line and 8 units stay free below it: 300 high with lines of 24
    // leaves 268 for the rows.
    const float listHeight = height - line - 8.0f;
    VantoEngine::GameObject* fronts = Column("Fronts", holder->get_transform(), {0.0f, 0.0f, width, listHeight},
                                             {width, Theme::kUnitDetailFilterRowHeight}, 2.0f);
    // Lies at the top of the list area, in the place of the first row.
    VantoEngine::UI::Text* none =
        KeyedCaption(holder->get_transform(), {0.0f, listHeight - line, width, line}, Keys::kUnitDetailDeployedNoneKey);
    // KeyedCaption takes no name, so the object gets its own here.
    none->get_gameObject()->set_name(scriptrt::StringNew("None"));
    auto* filter = holder->AddComponent<DeploymentFilterPanel>();
    filter->rowParent = fronts->get_transform();
    filter->emptyNotice = none->get_gameObject();
    // Takes the list's width, so that a row fills its cell. The template hangs under the given
    // parent and not in the list, where the layout would give it a place.
    filter->rowPrefab = FilterRowPrefab(templates, width);
    return filter;
}

// Builds the detail window from the top down, then the buttons along the bottom edge and the
// deployment column at the right. The parts below the figures hang on where the last figure line
// ends, so adding a line moves the components and the notices down with it. The hint and the
// buttons are measured from the bottom and do not move.
void BuildDetailWindow(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite)
{
    VantoEngine::Transform* panel = nullptr;
    auto* window = WindowWithRoot<UnitDetailWindow>("UnitDetailWindow", canvas, Theme::UnitDetailRect(),
                                                    Theme::kWindowColour, sprite, &panel);
    const float width = Theme::kUnitDetailWidth;
    const float height = Theme::kUnitDetailHeight;
    const float line = Theme::kUnitOrderLine;
    window->hintKey = scriptrt::StringNew(Keys::kUnitDetailHintKey);
    window->iconImage = Picture("Icon", panel, {16.0f, height - 56.0f, 40.0f, 40.0f}, sprite);
    window->nameLabel = ValueText("Name", panel, {64.0f, height - 48.0f, width - 196.0f, 32.0f});
    const float marker = Theme::kUnitRequirementMarkerSize;
    // Centred on the name's line, whose middle is at height - 32, and ending 8 before the count
    // that starts at width - 96.
    VantoEngine::UI::Image* met =
        Picture("RequirementMet", panel, {width - 104.0f - marker, height - 32.0f - marker / 2.0f, marker, marker},
                IconSprite(Icon::Star));
    // Tinted afterwards, because Picture gives its image the text colour.
    met->set_color(Theme::kUnitRequirementMetColour);
    window->requirementMarker = met;
    window->countLabel = ValueText("Count", panel, {width - 96.0f, height - 48.0f, 80.0f, 32.0f});
    window->categoryLabel = ValueText("Category", panel, {64.0f, height - 76.0f, width - 80.0f, line});
    window->descriptionLabel = ValueText("Description", panel, {16.0f, height - 112.0f, width - 32.0f, line});
    float y = height - 148.0f;
    // Uses y as it stands; the lines after it lower y first.
    window->moneyRowLabel = FigureLine("Money", Keys::kUnitMoneyCaptionKey, panel, y, width);
    window->actionPointRowLabel = FigureLine("Points", Keys::kUnitPointsCaptionKey, panel, y -= line, width);
    window->buildDaysRowLabel = FigureLine("Days", Keys::kUnitDaysCaptionKey, panel, y -= line, width);
    window->loadRowLabel = FigureLine("Load", Keys::kUnitLoadCaptionKey, panel, y -= line, width);
    window->poolRowLabel = FigureLine("Pool", Keys::kUnitPoolCaptionKey, panel, y -= line, width);
    // y is now the lower edge of the pool line. With a height of 500, lines of 24 and components
    // of 48, the figures end at 256, the components fill 180 to 248, the locked notice sits at 148
    // and the unlock line at 124.
    const float areaTop = y - 8.0f;
    const float areaHeight = Theme::kUnitComponentSize + 20.0f;
    VantoEngine::GameObject* area =
        Column("Components", panel, {16.0f, areaTop - areaHeight, width - 32.0f, areaHeight},
               {Theme::kUnitComponentSize, areaHeight}, 8.0f);
    auto* grid = area->GetComponent<VantoEngine::UI::GridLayoutGroup>();
    // Makes the grid fill along a row first, since components stand side by side and not in a
    // list.
    grid->set_startAxis(VantoEngine::UI::GridAxis::Horizontal);
    window->componentsArea = area;
    // Parented to the window and not to the area, so the grid does not lay the template out as a
    // component.
    window->componentRowPrefab = ComponentRowPrefab(window->get_transform(), sprite);
    const float noticeY = areaTop - areaHeight - line - 8.0f;
    VantoEngine::UI::Text* locked =
        KeyedCaption(panel, {16.0f, noticeY, width - 32.0f, line}, Keys::kUnitDetailLockedKey);
    window->lockedNotice = Asleep(locked->get_gameObject());
    // Caption and entry share one object, so a single switch shows or hides both.
    VantoEngine::GameObject* unlock = Asleep(RectObject("Unlock", panel));
    Place(unlock, {16.0f, noticeY - line, width - 32.0f, line});
    KeyedCaption(unlock->get_transform(), {0.0f, 0.0f, Theme::kUnitOrderCaptionWidth, line},
                 Keys::kUnitDetailUnlockKey);
    auto* chip = unlock->AddComponent<RegistryEntryLabel>();
    // Begins 8 after the caption and ends with its row: in a window 400 wide with a caption of 120
    // it runs from 128 to 368.
    chip->nameLabel =
        ValueText("Entry", unlock->get_transform(),
                  {Theme::kUnitOrderCaptionWidth + 8.0f, 0.0f, width - 40.0f - Theme::kUnitOrderCaptionWidth, line});
    window->unlockNotice = unlock;
    window->unlockEntryChip = chip;
    VantoEngine::GameObject* hint = Asleep(RectObject("Hint", panel));
    // Sits 8 above the row of buttons, whose lower edge is at 16.
    Place(hint, {16.0f, 16.0f + Theme::kNoticeButtonHeight + 8.0f, width - 32.0f, line});
    auto* message = hint->AddComponent<ActionMessageItem>();
    message->titleText = ValueText("Text", hint->get_transform(), {0.0f, 0.0f, width - 32.0f, line});
    window->orderHint = message;
    // Three buttons and four gaps of 16: at a width of 400 a button is 112 wide, and they start at
    // 16, 144 and 272.
    const float buttonWidth = (width - 64.0f) / 3.0f;
    window->orderButton =
        CaptionedButton("Order", Keys::kUnitDetailOrderKey, panel,
                        {16.0f, 16.0f, buttonWidth, Theme::kNoticeButtonHeight}, window, "OnClickOrder", sprite);
    DarkCaption(window->orderButton);
    // The window keeps this button's object, where for ordering it keeps the button itself.
    window->disbandButton = CaptionedButton("Disband", Keys::kUnitDetailDisbandKey, panel,
                                            {32.0f + buttonWidth, 16.0f, buttonWidth, Theme::kNoticeButtonHeight},
                                            window, "OnClickDisband", sprite)
                                ->get_gameObject();
    CaptionedButton("Close", Keys::kWarWindowCloseKey, panel,
                    {48.0f + 2.0f * buttonWidth, 16.0f, buttonWidth, Theme::kNoticeButtonHeight}, window, "Hide",
                    sprite);
    // The window's own transform holds the filter's row template, as it does the component
    // template.
    window->deploymentFilter = DeploymentFilter(panel, window->get_transform());
}

// Makes the template of a unit line on top of a button, so that the whole line can be tapped.
// UnitRow goes on the button's own object, where its SetUp looks for the selectable.
UnitRow* UnitRowPrefab(VantoEngine::Transform* parent, float width, VantoEngine::Sprite* sprite)
{
    const float height = Theme::kUnitListRowHeight;
    VantoEngine::UI::Button* button = PushButton("UnitRow", parent, {0.0f, 0.0f, width, height}, Theme::kButtonColour);
    VantoEngine::GameObject* row = button->get_gameObject();
    // The button's own background, whose sprite UnitRow::SetEnabled swaps.
    auto* state = button->GetComponent<VantoEngine::UI::Image>();
    state->set_sprite(sprite);
    auto* made = row->AddComponent<UnitRow>();
    made->stateImage = state;
    made->enabledSprite = sprite;
    // The same sprite serves both states, so in this screen SetEnabled changes only whether the
    // button reacts, not its sprite.
    made->disabledSprite = sprite;
    made->iconImage = Picture("Icon", row->get_transform(), {4.0f, 4.0f, height - 8.0f, height - 8.0f}, sprite);
    made->nameLabel = InertLabel("Name", row->get_transform(), {height + 4.0f, 0.0f, width / 2.0f, height});
    made->countLabel =
        InertLabel("Count", row->get_transform(), {width / 2.0f + height, 0.0f, width / 2.0f - height - 8.0f, height});
    // Created after the icon and labels so that it lies over them, and asleep until
    // SetCoverVisible raises it. While it is up, UnitRow::OnClick does nothing.
    made->coverObject =
        Asleep(Panel("Cover", row->get_transform(), {0.0f, 0.0f, width, height}, Theme::kUnitRowDisabledColour, sprite)
                   ->get_gameObject());
    Bind(button, made, "OnClick");
    Asleep(row);
    return made;
}

// Makes the template of a queue line: icon, name, count, bar, days and cancel from left to right.
// With a width of 600 and a height of 32 the bar runs from 268 to 400, the days from 408 to 508
// and the cancel button from 516 to 596.
VantoEngine::GameObject* QueueRowPrefab(VantoEngine::Transform* parent, float width, VantoEngine::Sprite* sprite)
{
    const float height = Theme::kUnitQueueRowHeight;
    VantoEngine::GameObject* row = Asleep(RectObject("OrderRow", parent));
    Place(row, {0.0f, 0.0f, width, height});
    auto* made = row->AddComponent<UnitOrderRow>();
    made->daysKey = scriptrt::StringNew(Keys::kUnitQueueDaysKey);
    made->icon = Picture("Icon", row->get_transform(), {4.0f, 4.0f, height - 8.0f, height - 8.0f}, sprite);
    made->nameLabel = InertLabel("Name", row->get_transform(), {height + 4.0f, 0.0f, width * 0.3f, height});
    made->countLabel = InertLabel("Count", row->get_transform(), {height + 8.0f + width * 0.3f, 0.0f, 40.0f, height});
    const float barX = height + 56.0f + width * 0.3f;
    // The 200 kept free hold the days label, the cancel button and the gaps around them.
    const float barWidth = width - barX - 200.0f;
    // Made before the progress image with the same rect, so it shows as the empty part of the bar.
    Panel("Track", row->get_transform(), {barX, 10.0f, barWidth, height - 20.0f}, Theme::kSliderTrackColour, sprite)
        ->set_raycastTarget(false);
    made->progressBar = Panel("Progress", row->get_transform(), {barX, 10.0f, barWidth, height - 20.0f},
                              Theme::kUnitQueueBarColour, sprite);
    made->progressBar->set_raycastTarget(false);
    // UnitOrderRow::Refresh drives the bar through the fill amount, which has an effect only on a
    // filled image; the horizontal method makes it grow sideways.
    made->progressBar->set_type(VantoEngine::UI::ImageType::Filled);
    made->progressBar->set_fillMethod(VantoEngine::UI::FillMethod::Horizontal);
    made->daysLabel = InertLabel("Days", row->get_transform(), {barX + barWidth + 8.0f, 0.0f, 100.0f, height});
    CaptionedButton("Cancel", Keys::kUnitQueueCancelKey, row->get_transform(),
                    {width - 84.0f, 2.0f, 80.0f, height - 4.0f}, made, "OnClickCancel", sprite);
    return row;
}

// A tray row on the widget kit: the unit's picture, its name, the order's progress and the cancel of one
// unit (the button and its caption take the taps; the rest leaves them to the map).
VantoEngine::GameObject* KitQueueRowPrefab(VantoEngine::Transform* parent, VantoEngine::Sprite* sprite)
{
    const float width = Theme::kUnitOrderTrayWidth;
    const float height = Theme::kUnitOrderTrayRowHeight;
    VantoEngine::GameObject* row = Asleep(RectObject("KitOrderRow", parent));
    Place(row, {0.0f, 0.0f, width, height});
    // The background passes taps through, so the tray does not block the map around its buttons.
    Panel("Back", row->get_transform(), {0.0f, 0.0f, width, height}, Theme::kWindowColour, sprite)
        ->set_raycastTarget(false);
    auto* made = row->AddComponent<UnitOrderRowKit>();
    made->sprite = Picture("Icon", row->get_transform(), {2.0f, 2.0f, height - 4.0f, height - 4.0f}, sprite);
    const float nameWidth = 96.0f;
    // The kit label is added to the object that already carries the plain text, and the row keeps
    // the kit component.
    made->nameLabel = InertLabel("Name", row->get_transform(), {height + 2.0f, 0.0f, nameWidth, height})
                          ->get_gameObject()
                          ->AddComponent<WidgetKit::KitLabel>();
    const float buttonWidth = 44.0f;
    const float barX = height + 6.0f + nameWidth;
    // Ends 6 before the button: with a width of 320 and a height of 32 it runs from 134 to 268,
    // and the button from 274 to 318.
    VantoEngine::UI::Slider* bar =
        Bar(row->get_transform(), {barX, 8.0f, width - barX - buttonWidth - 8.0f, height - 16.0f}, sprite, nullptr);
    // The kit slider goes on the bar's own object and takes the clamped progress from
    // UnitOrderRowKit::Refresh.
    made->progressBar = bar->get_gameObject()->AddComponent<WidgetKit::KitSlider>();
    // Has a caption key of its own, as this button takes one unit where the queue line's button
    // cancels the whole order.
    CaptionedButton("Cancel", Keys::kUnitQueueCancelOneKey, row->get_transform(),
                    {width - buttonWidth - 2.0f, 2.0f, buttonWidth, height - 4.0f}, made, "OnClickCancel", sprite);
    return row;
}
} // namespace

void WarBuilder::BuildUnitWindows(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite)
{
    BuildDetailWindow(canvas, sprite);
    // Over the detail window, which it is opened from.
    BuildOrderWindow(canvas, sprite);
}

// Splits the area into the unit list above and the order queue below. In an area 400 high from y
// 0, the list's caption takes 372 to 400 and its rows 200 to 368, leaving a gap of 4; the queue
// repeats this in the lower 200.
void WarBuilder::BuildUnitsContent(VantoEngine::Transform* content, VantoEngine::Rect area, VantoEngine::Sprite* sprite)
{
    const float width = area.get_width();
    const float half = area.get_height() / 2.0f;
    // One sleeping holder keeps both row templates out of the lists and out of sight.
    VantoEngine::GameObject* templates = Asleep(RectObject("Templates", content));
    KeyedCaption(content, {area.get_x(), area.get_yMax() - 28.0f, width, 28.0f}, Keys::kUnitListTitleKey);
    VantoEngine::GameObject* list = Column("Units", content, {area.get_x(), area.get_y() + half, width, half - 32.0f},
                                           {width, Theme::kUnitListRowHeight}, 4.0f);
    auto* units = list->AddComponent<UnitListPanel>();
    units->rowPrefab = UnitRowPrefab(templates->get_transform(), width, sprite);
    // The queue's caption and rows go while no order runs; the panel beside them stays to show them again.
    VantoEngine::GameObject* holder = RectObject("OrderQueue", content);
    Place(holder, {area.get_x(), area.get_y(), width, half});
    VantoEngine::GameObject* shown = RectObject("Shown", holder->get_transform());
    // Fills the holder, so the caption and rows inside can use the holder's measures.
    Stretch(shown);
    KeyedCaption(shown->get_transform(), {0.0f, half - 28.0f, width, 28.0f}, Keys::kUnitQueueTitleKey);
    VantoEngine::GameObject* queue = Column("Orders", shown->get_transform(), {0.0f, 0.0f, width, half - 32.0f},
                                            {width, Theme::kUnitQueueRowHeight}, 4.0f);
    auto* orders = holder->AddComponent<UnitOrderQueuePanel>();
    orders->shownObject = shown;
    orders->rowParent = queue->get_transform();
    // The page and the tray share the panel class and differ in the row they give it, and with the
    // row in what a cancel takes back.
    orders->rowPrefab = QueueRowPrefab(templates->get_transform(), width, sprite);
}

// Builds the HUD's list of running orders from the same queue panel as the army page, with the kit
// row as its template.
void WarBuilder::BuildUnitOrderTray(VantoEngine::Transform* hudCanvas, VantoEngine::Sprite* sprite)
{
    const VantoEngine::Rect rect = Theme::UnitOrderTrayRect();
    // The rows go while no order runs; the panel on the holder stays to show them again.
    VantoEngine::GameObject* holder = RectObject("UnitOrderTray", hudCanvas);
    PlaceAnchored(holder, rect, {Keep::Start, Keep::Start});
    // Lies beside the column, not in it, so the template takes no place among the rows.
    VantoEngine::GameObject* templates = Asleep(RectObject("Templates", holder->get_transform()));
    VantoEngine::GameObject* queue =
        Column("Orders", holder->get_transform(), {0.0f, 0.0f, rect.get_width(), rect.get_height()},
               {rect.get_width(), Theme::kUnitOrderTrayRowHeight}, 2.0f);
    auto* orders = holder->AddComponent<UnitOrderQueuePanel>();
    // The tray has no caption, so the column is both the object to hide and the parent of the
    // rows.
    orders->shownObject = queue;
    orders->rowParent = queue->get_transform();
    orders->rowPrefab = KitQueueRowPrefab(templates->get_transform(), sprite);
}
} // namespace Game::Authoring

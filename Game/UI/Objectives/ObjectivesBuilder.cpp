// The objectives window (a column of slots over an empty marker, the slot and link prototypes asleep
// beside the root, a button that opens the tracker), the completed window, the tracker dialog and the
// HUD's button with its pulsing marker.

#include "Game/UI/Objectives/ObjectivesBuilder.h"

#include "Game/Data/Keys.h"
#include "Game/UI/Authoring/IconSprites.h"
#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Objectives/ObjectiveCompletedWindow.h"
#include "Game/UI/Objectives/ObjectiveListRow.h"
#include "Game/UI/Objectives/ObjectiveTracker.h"
#include "Game/UI/Objectives/ObjectivesTheme.h"
#include "Game/UI/Objectives/ObjectivesWindow.h"
#include "Game/UI/Objectives/RankingWindow.h"
#include "Game/UI/Popups/DialogBuilder.h"
#include "Game/UI/Popups/PopupsTheme.h"
#include "Packages/WidgetKit/KitGrid.h"
#include "Packages/WidgetKit/KitLabel.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace Game::Authoring
{
namespace
{
// The tracker's close button shares its text with the task completed popup, so a change under that
// key shows in both.
constexpr const char* kTrackerCloseKey = Keys::kTaskCompletedCloseKey;

// Makes one sleeping slot that the window can copy: background, click row, texts, a holder for
// links and a link prototype of its own. Both kinds of slot come from here and differ in name and
// colour. Rects are x, y, width and height with y growing upwards, which is why the upper lines
// are reckoned from the slot's height.
ObjectiveSlot* ObjectiveSlotPrototype(const char* name, VantoEngine::Transform* parent, float width,
                                      VantoEngine::Color colour, VantoEngine::Sprite* sprite)
{
    const float line = Theme::kObjectiveLineHeight;
    const float height = Theme::kObjectiveSlotHeight;
    VantoEngine::UI::Image* back = Panel(name, parent, {0.0f, 0.0f, width, height}, colour, sprite);
    VantoEngine::Transform* at = back->get_transform();
    auto* slot = back->get_gameObject()->AddComponent<ObjectiveSlot>();
    // The whole slot is the row's button: a click offers its objective, and its tint is what the row
    // refreshes when it is shown again.
    auto* rowButton = back->get_gameObject()->AddComponent<VantoEngine::UI::Button>();
    rowButton->set_targetGraphic(back);
    slot->listRow = back->get_gameObject()->AddComponent<ObjectiveListRow>();
    // The row has to be on the object before this, as the button is bound to that very component.
    Bind(rowButton, slot->listRow, "OnClick");
    // The title ends 4 below the top edge and the description follows directly under it. If a slot
    // were 100 high with lines of 20, the title would start at 76, the description at 56 and the
    // rewards at 4.
    slot->titleText = ValueText("Title", at, {8.0f, height - line - 4.0f, width - 16.0f, line});
    slot->descriptionText = ValueText("Description", at, {8.0f, height - 2.0f * line - 4.0f, width - 16.0f, line});
    slot->rewardText = ValueText("Rewards", at, {8.0f, 4.0f, width / 2.0f - 8.0f, line});
    // Rewards and links share the bottom strip, half each. In a slot 400 wide the rewards run from
    // 8 to 200 and the links from 200 to 392, which leaves 8 free at both sides.
    VantoEngine::GameObject* links = RectObject("Links", at);
    Place(links, {width / 2.0f, 4.0f, width / 2.0f - 8.0f, Theme::kObjectiveLinkSize});
    slot->linkParent = links->get_transform();

    const float size = Theme::kObjectiveLinkSize;
    // The link prototype hangs on the slot itself and not in the Links holder, so it does not
    // stand among the links placed there.
    VantoEngine::UI::Button* button = PushButton("Link", at, {0.0f, 0.0f, size, size}, Theme::kTextColour);
    button->GetComponent<VantoEngine::UI::Image>()->set_sprite(sprite);
    auto* item = button->get_gameObject()->AddComponent<ObjectiveLinkItem>();
    item->frameImage = button->GetComponent<VantoEngine::UI::Image>();
    // Both frame sprites are the same here, so a link that can be clicked has the same frame shape
    // as one that can't.
    item->frameSprite = sprite;
    item->interactiveFrameSprite = sprite;
    VantoEngine::UI::Image* icon =
        Panel("Icon", button->get_transform(), {4.0f, 4.0f, size - 8.0f, size - 8.0f}, Theme::kWindowColour, sprite);
    // The icon covers most of the button; were it a raycast target, it would stand in front of the
    // button's own graphic when a tap is looked up.
    icon->set_raycastTarget(false);
    item->iconImage = icon;
    Bind(button, item, "OnClick");
    // Asleep like the slot around it, so waking a slot does not bring up a stray link with no
    // content.
    button->get_gameObject()->SetActive(false);
    slot->linkPrefab = item;
    back->get_gameObject()->SetActive(false);
    return slot;
}
} // namespace

void ObjectivesBuilder::BuildObjectivesWindow(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite)
{
    const VantoEngine::Rect area = Theme::ObjectivesWindowRect();
    const float width = area.get_width();
    const float height = area.get_height();
    const float margin = 16.0f;
    // Filled in by WindowWithRoot. The window component and its visible panel are two objects: the
    // contents go on the panel, the prototypes on the window's own transform.
    VantoEngine::Transform* panel = nullptr;
    auto* window =
        WindowWithRoot<ObjectivesWindow>("ObjectivesWindow", canvas, area, Theme::kWindowColour, sprite, &panel);
    // The extra 40 taken off the width keeps the caption clear of the close button in the corner.
    KeyedCaption(panel, {margin, height - 40.0f, width - 2.0f * margin - 40.0f, 32.0f}, Keys::kObjectivesTitleKey);
    CornerCloseButton(panel, {width, height}, sprite, window, "Hide");
    const float inner = width - 2.0f * margin;
    // The slots start 8 above the button row and end 8 below the caption. With a window 400 high
    // and buttons 40 high, bottom is 64 and the column 288 high: it ends at 352, and the caption
    // starts at 360.
    const float bottom = margin + Theme::kReportButtonHeight + 8.0f;
    VantoEngine::GameObject* column = Column("Slots", panel, {margin, bottom, inner, height - 48.0f - bottom},
                                             {inner, Theme::kObjectiveSlotHeight}, Theme::kObjectiveSlotGap);
    window->slotContainer = column;
    // Lies on the same area as the slots, at half height, so the marker and filled slots are not
    // meant to be seen together.
    VantoEngine::UI::Text* empty =
        KeyedCaption(panel, {margin, height / 2.0f, inner, 32.0f}, Keys::kObjectiveEmptyTextKey);
    window->emptyMarker = empty->get_gameObject();
    // Built with no target or method, because the handler is a component on the button's own
    // object and can be added and bound only once that exists. The two buttons after it are made
    // the same way.
    VantoEngine::UI::Button* tracker = CaptionedButton(
        "Tracker", Keys::kObjectivesTrackerText, panel,
        {margin, margin, Theme::kReportButtonWidth, Theme::kReportButtonHeight}, nullptr, nullptr, sprite);
    Bind(tracker, tracker->get_gameObject()->AddComponent<ObjectivesTrackerButton>(), "OnClick");
    VantoEngine::UI::Button* standings = CaptionedButton(
        "Standings", Keys::kObjectivesStandingsText, panel,
        {width - margin - Theme::kReportButtonWidth, margin, Theme::kReportButtonWidth, Theme::kReportButtonHeight},
        nullptr, nullptr, sprite);
    Bind(standings, standings->get_gameObject()->AddComponent<ObjectivesStandingsButton>(), "OnClick");
    // Centred between the other two. With a width of 500 and buttons of 120 they start at 16, 190
    // and 364. The three stay apart as long as the window is at least three buttons plus two
    // margins wide.
    VantoEngine::UI::Button* contest = CaptionedButton(
        "Contest", Keys::kRankingButtonKey, panel,
        {(width - Theme::kReportButtonWidth) / 2.0f, margin, Theme::kReportButtonWidth, Theme::kReportButtonHeight},
        nullptr, nullptr, sprite);
    Bind(contest, contest->get_gameObject()->AddComponent<RankButton>(), "OnClick");
    // The prototypes are put outside the panel and its Slots column, so they take no place among
    // the slots laid out there.
    VantoEngine::Transform* beside = window->get_transform();
    window->slotPrefab = ObjectiveSlotPrototype("Slot", beside, inner, Theme::kObjectiveSlotColour, sprite);
    window->nationSlotPrefab =
        ObjectiveSlotPrototype("GoalSlot", beside, inner, Theme::kObjectiveGoalSlotColour, sprite);
}

// Builds the window that tells of a finished objective: title, text, four reward lines and one
// confirm button. The lines are stacked down from the top edge and the button stands at the
// bottom, so a longer line height or a smaller window brings the last reward nearer to the button.
void ObjectivesBuilder::BuildObjectiveCompletedWindow(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite)
{
    const VantoEngine::Rect area = Theme::ObjectiveCompletedRect();
    const float width = area.get_width();
    const float height = area.get_height();
    const float margin = 16.0f;
    const float line = Theme::kObjectiveLineHeight;
    VantoEngine::Transform* panel = nullptr;
    auto* window = WindowWithRoot<ObjectiveCompletedWindow>("ObjectiveCompletedWindow", canvas, area,
                                                            Theme::kPopupColour, sprite, &panel);
    // Answered by its confirm alone: the confirm pays the objective's rewards and brings the next one.
    window->closesOnEscape = false;
    KeyedCaption(panel, {margin, height - 40.0f, width - 2.0f * margin, 32.0f}, Keys::kObjectiveCompletedTitleKey);
    window->titleLabel = ValueText("Title", panel, {margin, height - 72.0f, width - 2.0f * margin, line});
    window->textLabel = ValueText("Text", panel, {margin, height - 104.0f, width - 2.0f * margin, line});
    // Addresses of the window's label fields, so that the loop can fill them. The order must match
    // the names below: entry 0 is RewardA in both.
    VantoEngine::UI::Text** rewards[] = {&window->rewardLabelA, &window->rewardLabelB, &window->rewardLabelC,
                                         &window->rewardLabelD};
    const char* names[] = {"RewardA", "RewardB", "RewardC", "RewardD"};
    for (int i = 0; i < 4; ++i)
    {
        VantoEngine::GameObject* holder = RectObject(names[i], panel);
        // The holder carries the position and its label starts at 0 inside it. With a line of 24
        // the four holders lie 136, 160, 184 and 208 below the top edge.
        Place(holder, {margin, height - 136.0f - static_cast<float>(i) * line, width - 2.0f * margin, line});
        *rewards[i] = ValueText("Amount", holder->get_transform(), {0.0f, 0.0f, width - 2.0f * margin, line});
    }
    // Bound straight to the window's Confirm, unlike the objectives window's buttons, which have
    // handlers of their own.
    CaptionedButton(
        "Confirm", Keys::kObjectiveCompletedConfirmKey, panel,
        {(width - Theme::kReportButtonWidth) / 2.0f, margin, Theme::kReportButtonWidth, Theme::kReportButtonHeight},
        window, "Confirm", sprite);
}

// Builds the tracker dialog and everything its Build and Refresh read: the grid, the empty label
// and the sleeping row prototype. The dialog's object fills the canvas, while the visible panel is
// made by the dialog builder.
void ObjectivesBuilder::BuildObjectiveTracker(VantoEngine::Transform* hudCanvas, VantoEngine::Sprite* sprite)
{
    VantoEngine::GameObject* object = RectObject("ObjectiveTracker", hudCanvas);
    Stretch(object);
    auto* tracker = object->AddComponent<ObjectiveTracker>();
    tracker->kind = DialogBase::kNormal;
    const float width = Theme::kTrackerWidth;
    // Room for three rows. The tracker makes as many as the manager's maxActive, so a higher limit
    // needs more height here or the rows run past this area.
    const float rows = Theme::kTrackerRowHeight * 3.0f;
    // Both margins, 48 for the top part, the rows, the button and a gap of 8 between button and
    // rows. The grid's position below uses the same button height and gap, so they have to change
    // together.
    const float height = 2.0f * Theme::kDialogMargin + 48.0f + rows + Theme::kDialogButtonHeight + 8.0f;
    VantoEngine::Transform* panel = DialogBuilder::Fill(tracker, {width, height}, sprite, {nullptr, kTrackerCloseKey});
    // Awake while its panel sleeps: the manager's refresh finds it before the queue first opens it.
    object->SetActive(true);
    const float margin = Theme::kDialogMargin;
    VantoEngine::GameObject* grid = RectObject("Rows", panel);
    Place(grid, {margin, margin + Theme::kDialogButtonHeight + 8.0f, width - 2.0f * margin, rows});
    // The grid lays its rows down from its origin: its origin and theirs at their top left corners.
    RectOf(grid)->set_pivot({0.0f, 1.0f});
    // Place put the lower left corner; with the pivot now at the top left the position has to name
    // the top edge instead. With a margin of 10, a button of 30 and rows of 90 the area starts at
    // 48, and the pivot goes to 138.
    RectOf(grid)->set_anchoredPosition({margin, margin + Theme::kDialogButtonHeight + 8.0f + rows});
    auto* kitGrid = grid->AddComponent<WidgetKit::KitGrid>();
    kitGrid->cellWidth = width - 2.0f * margin;
    kitGrid->cellHeight = Theme::kTrackerRowHeight;
    // One cell to a line makes the grid a single column, and so each cell is as wide as the whole
    // area.
    kitGrid->perLine = 1;
    tracker->rowGrid = kitGrid;
    VantoEngine::UI::Text* empty =
        ValueText("Empty", panel, {margin, margin + Theme::kDialogButtonHeight + 8.0f, width - 2.0f * margin, 32.0f});
    tracker->emptyLabel = empty->get_gameObject()->AddComponent<WidgetKit::KitLabel>();

    // The row prototype, asleep beside the panel.
    const float rowWidth = width - 2.0f * margin;
    const float rowHeight = Theme::kTrackerRowHeight;
    // The row is 2 lower than the grid's cell, which leaves a thin gap between neighbouring rows.
    // It hangs beside the panel, since the grid should hold the copies and not the prototype.
    VantoEngine::UI::Image* row = Panel("Row", object->get_transform(), {0.0f, 0.0f, rowWidth, rowHeight - 2.0f},
                                        Theme::kTrackerRowColour, sprite);
    // The same corner as the grid's pivot, so a row put at the grid's origin starts at its top
    // edge and does not stand above it.
    RectOf(row->get_gameObject())->set_pivot({0.0f, 1.0f});
    auto* rowBehaviour = row->get_gameObject()->AddComponent<ObjectiveTrackerRow>();
    VantoEngine::Transform* at = row->get_transform();
    const float counter = Theme::kTrackerCounterWidth;
    // The title leaves three counter widths free at the right, for the value and the two badges.
    // With a row of 300 and counters of 40 it runs from 6 to 174, the value starts at 180 and the
    // badges at 220 and 260.
    rowBehaviour->titleLabel = ValueText("Title", at, {6.0f, 0.0f, rowWidth - 3.0f * counter - 12.0f, rowHeight - 2.0f})
                                   ->get_gameObject()
                                   ->AddComponent<WidgetKit::KitLabel>();
    rowBehaviour->valueLabel = ValueText("Value", at, {rowWidth - 3.0f * counter, 0.0f, counter, rowHeight - 2.0f})
                                   ->get_gameObject()
                                   ->AddComponent<WidgetKit::KitLabel>();
    // Both tables share their index: entry 0 is the badge and number of counter A, entry 1 those
    // of B. Swapping one table alone would make a counter switch one badge and write into the
    // other.
    VantoEngine::GameObject** objects[] = {&rowBehaviour->counterObjectA, &rowBehaviour->counterObjectB};
    WidgetKit::KitLabel** labels[] = {&rowBehaviour->counterLabelA, &rowBehaviour->counterLabelB};
    for (int i = 0; i < 2; ++i)
    {
        // The badge's object is what the row switches off at 0, and the number is its child, so
        // both vanish together.
        VantoEngine::UI::Image* badge =
            Panel(i == 0 ? "CounterA" : "CounterB", at,
                  {rowWidth - static_cast<float>(2 - i) * counter, 4.0f, counter - 4.0f, rowHeight - 10.0f},
                  Theme::kTrackerCounterColour, sprite);
        *objects[i] = badge->get_gameObject();
        *labels[i] = ValueText("Count", badge->get_transform(), {0.0f, 0.0f, counter - 4.0f, rowHeight - 10.0f})
                         ->get_gameObject()
                         ->AddComponent<WidgetKit::KitLabel>();
    }
    // A strip 4 wide at the row's left edge. The row restarts it by switching this image off for a
    // frame and on again, so the image itself is the effect.
    VantoEngine::UI::Image* glow =
        Panel("Appear", at, {0.0f, 0.0f, 4.0f, rowHeight - 2.0f}, Theme::kTextColour, sprite);
    glow->set_raycastTarget(false);
    rowBehaviour->appearEffect = glow;
    row->get_gameObject()->SetActive(false);
    // The tracker needs grid and prototype before its Build finds a manager: that Build runs its
    // loop once, and without either of them it makes no rows.
    tracker->rowPrefab = rowBehaviour;
}

// Puts the star button on the HUD with the news marker in its corner. The names count: the
// objectives tests find the button and the marker by their path under the canvas.
void ObjectivesBuilder::BuildObjectivesButton(VantoEngine::Transform* hudCanvas, VantoEngine::Sprite* sprite,
                                              std::vector<VantoEngine::Sprite*>& icons)
{
    const float size = Theme::kObjectivesButtonSize;
    VantoEngine::UI::Button* button =
        PushButton("ObjectivesButton", hudCanvas, {0.0f, 0.0f, size, size}, Theme::kToggleOffColour);
    // Gives the button its real place; the rect it was made with served for its size.
    PlaceAnchored(button->get_gameObject(), Theme::ObjectivesButtonRect(), {Keep::End, Keep::End});
    button->GetComponent<VantoEngine::UI::Image>()->set_sprite(sprite);
    Bind(button, button->get_gameObject()->AddComponent<ObjectivesButton>(), "OnClick");
    const float inset = Theme::kToggleIconInset;
    // The inset is taken off at both sides: a button of 48 with an inset of 8 gets a picture of
    // 32. The star sprite is also added to the caller's icons, which is how the caller gets hold
    // of it.
    VantoEngine::UI::Image* picture =
        Panel("Icon", button->get_transform(), {inset, inset, size - 2.0f * inset, size - 2.0f * inset},
              Theme::kTextColour, icons.emplace_back(IconSprite(Icon::Star)));
    picture->set_raycastTarget(false);
    const float marker = Theme::kObjectivesMarkerSize;
    // Sits in the upper right corner: with a button of 48 and a marker of 12 it starts at 36 both
    // ways.
    VantoEngine::UI::Image* mark =
        Panel("Indicator", button->get_transform(), {size - marker, size - marker, marker, marker},
              Theme::kHintMarkerColour, sprite);
    // Taps on that corner should go to the button below, which opens the window and so ends the
    // pulse.
    mark->set_raycastTarget(false);
    // Put on the marker's own object, which has to stay active: its Update is what starts the
    // pulse, so the marker is hidden by colour and not by switching it off.
    auto* indicator = mark->get_gameObject()->AddComponent<ObjectivesIndicator>();
    indicator->blinkGraphic = mark;
    indicator->blinkColour = Theme::kHintMarkerColour;
    // Fully transparent at the start, so nothing shows before there is news. The colour to pulse
    // in is kept in blinkColour and is not lost by this.
    mark->set_color({0.0f, 0.0f, 0.0f, 0.0f});
}
} // namespace Game::Authoring

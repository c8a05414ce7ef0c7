// The war-effort window's side column: the ranking of the nations' war effort with its row template, the
// army's panel with its batch row template, the trade window template it instantiates and the value
// labels it refreshes, the item chips the army waits for, and the flags of the player's enemies.

#include "Game/Data/Keys.h"
#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Authoring/ScrollArea.h"
#include "Game/UI/Authoring/Theme.h"
#include "Game/UI/Foundation/NationComponent.h"
#include "Game/UI/Foundation/WindowCloseButton.h"
#include "Game/UI/Items/ItemWidgetBuilders.h"
#include "Game/UI/Nation/NationValueLabels.h"
#include "Game/UI/War/EnemyNationsPanel.h"
#include "Game/UI/War/WarBuilder.h"
#include "Game/UI/War/WarEffortBatchRow.h"
#include "Game/UI/War/WarEffortEntryList.h"
#include "Game/UI/War/WarEffortPanel.h"
#include "Game/UI/War/WarEffortRankingList.h"
#include "Game/UI/War/WarEffortTradeWindow.h"
#include "Game/UI/War/WarEffortWindow.h"
#include "Game/UI/War/WarTheme.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/Controls/Slider.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"
#include "UILibrary/Layout/GridLayoutGroup.h"

namespace Game::Authoring
{
namespace
{
using Theme::kSideInnerWidth;
using Theme::kSideLine;
using Theme::kSideMargin;

// Makes a picture that only decorates: it takes no raycasts, so a tap on it reaches the control it
// lies on. The ranking row needs this, as its flag sits inside the button that is the whole row.
VantoEngine::UI::Image* SidePicture(const char* name, VantoEngine::Transform* parent, VantoEngine::Rect rect,
                                    VantoEngine::Sprite* sprite)
{
    VantoEngine::UI::Image* image = Panel(name, parent, rect, Theme::kTextColour, sprite);
    image->set_raycastTarget(false);
    return image;
}

// A column of cells the width of the side column, filled from its top.
VantoEngine::GameObject* SideColumn(const char* name, VantoEngine::Transform* parent, float y, float height,
                                    float cellHeight)
{
    // Column has to return an object that already carries its grid, because the grid is fetched
    // and used without a check. The side margin is applied here, so callers give only y, height
    // and cell height.
    VantoEngine::GameObject* column =
        Column(name, parent, {kSideMargin, y, kSideInnerWidth, height}, {kSideInnerWidth, cellHeight});
    column->GetComponent<VantoEngine::UI::GridLayoutGroup>()->set_startCorner(VantoEngine::UI::GridCorner::UpperLeft);
    return column;
}

// A captioned line of the army's panel, the n-th below its title.
VantoEngine::UI::Text* EffortLine(const char* name, const char* key, VantoEngine::Transform* parent, int n)
{
    // Rectangles measure y upwards from the bottom, so a larger n lands lower: n = 1 is one line
    // height under the title's y, n = 8 eight. The returned text is the value alone; its parent is
    // the line object, which holds the caption as well.
    return CaptionedValue(name, key, parent,
                          {kSideMargin, Theme::kEffortPanelTitleY - static_cast<float>(n) * Theme::kEffortLine,
                           kSideInnerWidth, Theme::kEffortLine},
                          Theme::kEffortCaptionWidth);
}

// Puts the label component on the value text's own object and tells it which text to write. Label
// can be any component with a SetLabel that takes the text, and the caller gets the component back
// to wire it further.
template <class Label> Label* ValueLabelOn(VantoEngine::UI::Text* value)
{
    auto* label = value->get_gameObject()->AddComponent<Label>();
    label->SetLabel(value);
    return label;
}

// The row's root is the button itself, so the whole row takes the tap and its background image is
// also the button's. The list receives the finished row as its prefab, so whatever is set here is
// the starting state of its rows.
WarEffortRankingRow* RankingRowTemplate(VantoEngine::Transform* parent, VantoEngine::Sprite* sprite)
{
    const float width = kSideInnerWidth;
    const float height = Theme::kRankingRowHeight;
    VantoEngine::UI::Button* button =
        PushButton("RankingRow", parent, {0.0f, 0.0f, width, height}, Theme::kRankingRowColour);
    auto* background = button->GetComponent<VantoEngine::UI::Image>();
    background->set_sprite(sprite);
    auto* row = button->get_gameObject()->AddComponent<WarEffortRankingRow>();
    VantoEngine::Transform* inside = button->get_transform();
    // Both colour pairs go into the row, which picks between them at run time by whether its
    // nation is the player's. The normal colour must match the one the button was made with above,
    // or a row would change colour at its first refresh.
    row->background = background;
    row->rowColour = Theme::kRankingRowColour;
    row->playerColour = Theme::kPlayerNationColour;
    row->textColour = Theme::kTextColour;
    row->playerTextColour = Theme::kRunCaptionColour;
    row->flagImage = SidePicture("Flag", inside, {4.0f, 4.0f, Theme::kRankingFlagWidth, height - 8.0f}, sprite);
    // The name keeps to the row's left half: the row's middle is its own colour.
    const float nameX = Theme::kRankingFlagWidth + 8.0f;
    // The flag spans 4 to kRankingFlagWidth + 4, the name starts 4 further on and ends at width /
    // 2 - 4. The middle therefore stays bare as long as the points label, which ends 4 before the
    // right edge, is narrower than half the row less 4.
    row->nameLabel = InertLabel("Name", inside, {nameX, 0.0f, width / 2.0f - nameX - 4.0f, height});
    row->pointsLabel = InertLabel(
        "Points", inside, {width - Theme::kRankingPointsWidth - 4.0f, 0.0f, Theme::kRankingPointsWidth, height});
    row->pointsLabel->set_alignment(VantoEngine::TextAnchor::MiddleRight);
    // The handler is given by its name as text, so renaming the method on the row means changing
    // this string too. The same holds for the other Bind and CaptionedButton calls here.
    Bind(button, row, "OnClick");
    return row;
}

WarEffortRankingList* BuildRanking(VantoEngine::Transform* side, VantoEngine::Transform* templates,
                                   VantoEngine::Sprite* sprite)
{
    // The caption, the scroll area and the empty line are siblings in the side column; only the
    // rows themselves live inside the scrolled object.
    KeyedCaption(side, {kSideMargin, Theme::kRankingCaptionY, kSideInnerWidth, kSideLine}, Keys::kWarEffortRankingKey);
    const float height = Theme::kRankingRowsShown * Theme::kRankingRowHeight;
    // More nations than rows: the ranking scrolls within its rows instead of running over the army's panel.
    VantoEngine::GameObject* rows =
        VerticalScrollArea("Ranking", "Rows", side, {kSideMargin, Theme::kRankingRowsY, kSideInnerWidth, height});
    // One fixed column filled from the upper left puts the first child on top, so the order on
    // screen is the order of the children. The cell size equals the row template's size and the
    // scroll area is a whole number of rows high, so no row is cut while the list is at its top.
    auto* layout = rows->AddComponent<VantoEngine::UI::GridLayoutGroup>();
    layout->set_constraint(VantoEngine::UI::GridConstraint::FixedColumnCount);
    layout->set_constraintCount(1);
    layout->set_cellSize({kSideInnerWidth, Theme::kRankingRowHeight});
    layout->set_startCorner(VantoEngine::UI::GridCorner::UpperLeft);
    // The list component sits on the scrolled object beside the grid, and that object is also the
    // rows' parent. Anything else added under it would become a cell between the rows.
    auto* list = rows->AddComponent<WarEffortRankingList>();
    list->rowParent = rows;
    list->rowPrefab = RankingRowTemplate(templates, sprite);
    // The empty line takes the place of the first row's top edge: with an area 100 high and a line
    // of 20 it starts 80 above the area's bottom and ends at 100. As a child of the side column it
    // is neither laid out by the grid nor scrolled.
    VantoEngine::UI::Text* empty =
        KeyedCaption(side, {kSideMargin, Theme::kRankingRowsY + height - kSideLine, kSideInnerWidth, kSideLine},
                     Keys::kWarEffortRankingEmptyKey);
    list->emptyObject = empty->get_gameObject();
    return list;
}

// From left to right: the amount up to 48, the bar from 52 to width - 8 - close, the close button
// over the last stretch. The 60 taken from the bar's width is its start of 52 plus the gap of 8
// before the button.
WarEffortBatchRow* BatchRowTemplate(VantoEngine::Transform* parent, VantoEngine::Sprite* sprite)
{
    const float width = kSideInnerWidth;
    const float height = Theme::kEffortBatchRowHeight;
    VantoEngine::GameObject* object = RectObject("BatchRow", parent);
    Place(object, {0.0f, 0.0f, width, height});
    auto* row = object->AddComponent<WarEffortBatchRow>();
    row->amountLabel = InertLabel("Amount", object->get_transform(), {0.0f, 0.0f, 48.0f, height});
    const float close = Theme::kEffortBatchCloseWidth;
    row->progress = Bar(object->get_transform(), {52.0f, 6.0f, width - 60.0f - close, height - 12.0f}, sprite, nullptr);
    VantoEngine::UI::Button* button = TextButton("Close", object->get_transform(), {width - close, 0.0f, close, height},
                                                 Theme::kButtonColour, sprite, "X");
    Bind(button, row, "OnClickClose");
    return row;
}

// The window component stays on the outer object while everything visible hangs under Root, the
// object the window is given to switch on and off. The panel copies this template, so handlers are
// bound to the template's own component here.
WarEffortTradeWindow* TradeWindowTemplate(VantoEngine::Transform* parent, VantoEngine::Sprite* sprite)
{
    auto* window = WindowRoot<WarEffortTradeWindow>("WarEffortTradeWindow", parent);
    VantoEngine::GameObject* root = RectObject("Root", window->get_transform());
    Stretch(root);
    VantoEngine::Transform* panel =
        WindowPanel(root->get_transform(), Theme::TradeWindowRect(), Theme::kWindowColour, sprite)->get_transform();
    const float width = Theme::kTradeWidth;
    const float height = Theme::kTradeHeight;
    const float line = Theme::kTradeLine;
    // The lines stack downwards from the top edge: 16 above the title, 16 between title and
    // slider, 8 before the summary and 8 before the first cost line. The four captioned lines then
    // touch, the last one's bottom at height - 48 - 7 * line, which has to stay above the buttons'
    // top at 16 + kNoticeButtonHeight.
    window->titleLabel = InertLabel("Title", panel, {16.0f, height - 16.0f - line, width - 32.0f, line});
    window->titleLabel->set_alignment(VantoEngine::TextAnchor::MiddleCenter);
    window->quantitySlider =
        ThemedSlider("Quantity", panel, {32.0f, height - 32.0f - 2.0f * line, width - 64.0f, line}, sprite);
    // The handler hangs on the slider's change event, so a drag and a value set from code both
    // bring the labels up to date.
    Bind(window->quantitySlider->get_valueChanged(), window, "OnSliderChanged");
    window->summaryLabel = InertLabel("Summary", panel, {16.0f, height - 40.0f - 3.0f * line, width - 32.0f, line});
    window->summaryLabel->set_alignment(VantoEngine::TextAnchor::MiddleCenter);
    const float firstY = height - 48.0f - 4.0f * line;
    const VantoEngine::Rect lines{32.0f, firstY, width - 64.0f, line};
    window->moneyLabel = CaptionedValue("Money", Keys::kWarEffortMoneyKey, panel, lines, Theme::kTradeCaptionWidth);
    window->secondCostLabel = CaptionedValue("Upkeep", Keys::kWarEffortUpkeepKey, panel,
                                             {32.0f, firstY - line, width - 64.0f, line}, Theme::kTradeCaptionWidth);
    window->poolLabel = CaptionedValue("Budget", Keys::kWarEffortBudgetKey, panel,
                                       {32.0f, firstY - 2.0f * line, width - 64.0f, line}, Theme::kTradeCaptionWidth);
    // Only a purchase waits for its days.
    window->daysLabel = CaptionedValue("Days", Keys::kWarEffortDaysKey, panel,
                                       {32.0f, firstY - 3.0f * line, width - 64.0f, line}, Theme::kTradeCaptionWidth);
    // The parent of the value is the whole line, so switching it off takes the caption away along
    // with the figure. Both fields name this one object.
    window->buyOnlyRoot = window->daysLabel->get_transform()->get_parent()->get_gameObject();
    window->modeRoot = window->buyOnlyRoot;
    CaptionedButton(
        "Confirm", Keys::kWarEffortConfirmKey, panel,
        {width - 16.0f - Theme::kNoticeButtonWidth, 16.0f, Theme::kNoticeButtonWidth, Theme::kNoticeButtonHeight},
        window, "OnConfirm", sprite);
    // Made without a handler because its click goes to a component on the button itself, which can
    // only be added once the button exists.
    VantoEngine::UI::Button* cancel = CaptionedButton(
        "Cancel", Keys::kWarWindowCloseKey, panel,
        {16.0f, 16.0f, Theme::kNoticeButtonWidth, Theme::kNoticeButtonHeight}, nullptr, nullptr, sprite);
    Bind(cancel, cancel->get_gameObject()->AddComponent<WindowCloseButton>(), "OnClick");
    // Only Root is switched off, so a copy of the template starts with its content hidden while
    // its component's object stays as it is.
    root->SetActive(false);
    window->root = root;
    return window;
}

WarEffortPanel* BuildEffortPanel(VantoEngine::Transform* side, VantoEngine::Transform* templates,
                                 VantoEngine::Sprite* sprite)
{
    VantoEngine::GameObject* object = RectObject("EffortPanel", side);
    // Stretched over the whole side column, so the panel's children can use the same column
    // coordinates as the ranking, the entries and the enemies beside it.
    Stretch(object);
    VantoEngine::Transform* inside = object->get_transform();
    auto* panel = object->AddComponent<WarEffortPanel>();
    panel->titleLabel =
        InertLabel("Title", inside, {kSideMargin, Theme::kEffortPanelTitleY, kSideInnerWidth, kSideLine});
    panel->titleLabel->set_alignment(VantoEngine::TextAnchor::MiddleCenter);
    panel->pointsLabel = EffortLine("Points", Keys::kWarEffortPointsKey, inside, 1);
    panel->amountLabel = EffortLine("Amount", Keys::kWarEffortAmountKey, inside, 2);
    panel->poolLabel = EffortLine("Pool", Keys::kWarEffortPoolKey, inside, 3);
    // The budget's total, commitments and free part, each on a captioned line of its own.
    VantoEngine::UI::Text* total = EffortLine("BudgetTotal", Keys::kWarEffortBudgetTotalKey, inside, 4);
    // One component writes three texts. It sits on the total's line object, while the other two
    // lines are reached through its fields.
    auto* pool = total->get_transform()->get_parent()->get_gameObject()->AddComponent<PoolLabels>();
    pool->totalLabel = total;
    pool->allocatedLabel = EffortLine("Allocations", Keys::kWarEffortAllocationsKey, inside, 5);
    pool->freeLabel = EffortLine("BudgetFree", Keys::kWarEffortBudgetFreeKey, inside, 6);
    auto* due = ValueLabelOn<NextDueDateLabel>(EffortLine("NextPeriod", Keys::kWarEffortNextPeriodKey, inside, 7));
    VantoEngine::UI::Text* dueText = due->GetLabel();
    // The date's text doubles as a button: the button has no picture of its own, so the text must
    // take raycasts and serve as its target graphic for the tap to arrive.
    dueText->set_raycastTarget(true);
    auto* dueButton = due->get_gameObject()->AddComponent<VantoEngine::UI::Button>();
    dueButton->set_targetGraphic(dueText);
    Bind(dueButton, due, "OnClick");
    auto* cost = ValueLabelOn<WarEffortAmountLabel>(EffortLine("Cost", Keys::kWarEffortCostKey, inside, 8));
    // The order is part of the contract: the tests fetch the budget labels at index 0 and the cost
    // label at index 2. The casts give the three different pointer types one common type, without
    // which the braced list would not compile.
    panel->extraWidgets = scriptrt::List<NationComponent*>::New();
    for (NationComponent* widget :
         {static_cast<NationComponent*>(pool), static_cast<NationComponent*>(due), static_cast<NationComponent*>(cost)})
        panel->extraWidgets->Add(widget);
    const float rowsHeight = Theme::kEffortBatchRowsShown * Theme::kEffortBatchRowHeight;
    // A holder of its own for the batch rows, so the panel can hide all of them by switching off
    // one object while no batch runs.
    panel->rowContainer =
        SideColumn("Batches", inside, Theme::kEffortBatchRowsY, rowsHeight, Theme::kEffortBatchRowHeight)
            ->get_transform();
    panel->rowPrefab = BatchRowTemplate(templates, sprite);
    panel->tradeWindowPrefab = TradeWindowTemplate(templates, sprite);
    const float buttonY = Theme::kEffortButtonsY;
    // Both buttons call the same panel and open the same trade window, one to buy and one to
    // release. Release ends at the column's right edge, so the two stay apart only while twice the
    // button width fits into kSideInnerWidth.
    CaptionedButton("Raise", Keys::kWarEffortBuyKey, inside,
                    {kSideMargin, buttonY, Theme::kEffortButtonWidth, Theme::kEffortButtonHeight}, panel,
                    "OpenBuyWindow", sprite);
    CaptionedButton("Release", Keys::kWarEffortReleaseKey, inside,
                    {kSideMargin + kSideInnerWidth - Theme::kEffortButtonWidth, buttonY, Theme::kEffortButtonWidth,
                     Theme::kEffortButtonHeight},
                    panel, "OpenReleaseWindow", sprite);
    return panel;
}

WarEffortEntryList* BuildEntries(VantoEngine::Transform* side, VantoEngine::Transform* templates,
                                 VantoEngine::Sprite* sprite)
{
    KeyedCaption(side, {kSideMargin, Theme::kEntriesCaptionY, kSideInnerWidth, kSideLine}, Keys::kWarEffortEntriesKey);
    VantoEngine::GameObject* chips = SideColumn(
        "Entries", side, Theme::kEntriesY, Theme::kEntryChipsShown * Theme::kEntryChipHeight, Theme::kEntryChipHeight);
    auto* list = chips->AddComponent<WarEffortEntryList>();
    // No parent is set for the chips: they become children of the list's own object, whose grid
    // stacks them.
    list->chipPrefab = BuildItemChip(templates, {0.0f, 0.0f, kSideInnerWidth, Theme::kEntryChipHeight}, sprite);
    return list;
}

void BuildEnemies(VantoEngine::Transform* side, VantoEngine::Transform* templates, VantoEngine::Sprite* sprite)
{
    VantoEngine::GameObject* object = RectObject("Enemies", side);
    // The area reaches from the flags' bottom to the caption's top, and its children count from
    // its own bottom. With kEnemiesY 10, kEnemiesCaptionY 50 and a line of 20 it is 60 high and
    // the title starts at 40.
    Place(object,
          {kSideMargin, Theme::kEnemiesY, kSideInnerWidth, Theme::kEnemiesCaptionY + kSideLine - Theme::kEnemiesY});
    // Switched off while the component is added and filled, and on again as the last step, so the
    // panel is first enabled with its title, row parent and prefab in place.
    object->SetActive(false);
    auto* enemies = object->AddComponent<EnemyNationsPanel>();
    enemies->titleLabel = InertLabel("Title", object->get_transform(),
                                     {0.0f, Theme::kEnemiesCaptionY - Theme::kEnemiesY, kSideInnerWidth, kSideLine});
    // One row of flags from the left.
    VantoEngine::GameObject* flags = RectObject("Flags", object->get_transform());
    Place(flags, {0.0f, 0.0f, kSideInnerWidth, Theme::kEnemyFlagHeight});
    auto* row = flags->AddComponent<VantoEngine::UI::GridLayoutGroup>();
    row->set_constraint(VantoEngine::UI::GridConstraint::FixedRowCount);
    row->set_constraintCount(1);
    row->set_cellSize({Theme::kEnemyFlagWidth, Theme::kEnemyFlagHeight});
    row->set_spacing({4.0f, 0.0f});
    row->set_startCorner(VantoEngine::UI::GridCorner::UpperLeft);
    enemies->rowParent = flags;
    VantoEngine::UI::Button* flag = PushButton(
        "EnemyFlag", templates, {0.0f, 0.0f, Theme::kEnemyFlagWidth, Theme::kEnemyFlagHeight}, Theme::kTextColour);
    // The button's own image is the flag, so the sprite given here is only a start that the row
    // can replace with the nation's.
    auto* image = flag->GetComponent<VantoEngine::UI::Image>();
    image->set_sprite(sprite);
    auto* prefab = flag->get_gameObject()->AddComponent<EnemyNationRow>();
    prefab->flagImage = image;
    Bind(flag, prefab, "OnClick");
    enemies->rowPrefab = prefab;
    object->SetActive(true);
}
} // namespace

// Puts the column directly to the right of the window's main part, at x = kWarEffortWidth. The
// window's panels list must exist before this call, since the panels are added to it here.
void WarBuilder::BuildWarEffortSide(WarEffortWindow* window, VantoEngine::Transform* panel, VantoEngine::Sprite* sprite)
{
    VantoEngine::GameObject* side = RectObject("Side", panel);
    Place(side, {Theme::kWarEffortWidth, 0.0f, Theme::kWarEffortSideWidth, Theme::kWarEffortHeight});
    VantoEngine::Transform* inside = side->get_transform();
    // Made first because each of the builders below stores its prefabs under it. It belongs to the
    // side column, so a search below the column that includes inactive objects also meets the
    // templates.
    VantoEngine::Transform* templates = Asleep(RectObject("Templates", inside))->get_transform();
    window->rankingList = BuildRanking(inside, templates, sprite);
    window->panels->Add(window->rankingList);
    window->panels->Add(BuildEffortPanel(inside, templates, sprite));
    window->panels->Add(BuildEntries(inside, templates, sprite));
    // The enemies' panel is not added to the window's panels list, unlike the three before it; the
    // tests reach it through the hierarchy and refresh it themselves.
    BuildEnemies(inside, templates, sprite);
}
} // namespace Game::Authoring

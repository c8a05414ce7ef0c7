// The result window: title, text and picture at the top, the ranking's caption over a column of rows
// (the row prototype asleep beside the root), Continue, Close and Main menu along the bottom.

#include "Game/UI/Objectives/ScenarioResultBuilder.h"

#include "Game/Data/Keys.h"
#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Objectives/RankingRow.h"
#include "Game/UI/Objectives/RankingWindow.h"
#include "Game/UI/Objectives/ScenarioResultTheme.h"
#include "Game/UI/Objectives/ScenarioResultWindow.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"
#include "UILibrary/Layout/HorizontalLayoutGroup.h"

namespace Game::Authoring
{
namespace
{
// Builds the row both windows copy, at the width the caller gives. Flag and place are fixed from
// the left and the economy from the right, so the name takes what is left: at a width of 400 it
// runs from 84 to 300 and the economy from 304 to 396. A width of 184 or less leaves the name no
// room.
RankingRow* ResultRowPrototype(VantoEngine::Transform* parent, float width, VantoEngine::Sprite* sprite)
{
    const float height = Theme::kResultRowHeight;
    VantoEngine::UI::Image* back =
        Panel("RankingRow", parent, {0.0f, 0.0f, width, height}, Theme::kResultRowOtherColour, sprite);
    VantoEngine::Transform* at = back->get_transform();
    auto* row = back->get_gameObject()->AddComponent<RankingRow>();
    // The row's background is also its highlight graphic, so the row gets both colours; it starts
    // in the one for other nations.
    row->highlightGraphic = back;
    row->playerColour = Theme::kResultRowPlayerColour;
    row->otherColour = Theme::kResultRowOtherColour;
    row->placeText = ValueText("Place", at, {4.0f, 0.0f, 40.0f, height});
    row->flagImage = Panel("Flag", at, {48.0f, 4.0f, 30.0f, height - 8.0f}, Theme::kTextColour, sprite);
    row->nameText = ValueText("Name", at, {84.0f, 0.0f, width - 84.0f - 100.0f, height});
    row->economyText = ValueText("Economy", at, {width - 96.0f, 0.0f, 92.0f, height});
    // Switched off so the template itself never shows as a standing.
    back->get_gameObject()->SetActive(false);
    return row;
}
// The picture is a square of the row height less 8, and the caption starts at x = height, so the
// icon width has to exceed the row height by more than 2 for any words to fit.
ActionIcon* ActionIconPrototype(VantoEngine::Transform* beside, VantoEngine::Sprite* sprite)
{
    const float height = Theme::kResultRowHeight;
    const float width = Theme::kRankingIconWidth;
    VantoEngine::UI::Image* back =
        Panel("ActionIcon", beside, {0.0f, 0.0f, width, height}, Theme::kResultRowOtherColour, sprite);
    auto* icon = back->get_gameObject()->AddComponent<ActionIcon>();
    icon->icon = Panel("Icon", back->get_transform(), {2.0f, 4.0f, height - 8.0f, height - 8.0f},
                       {1.0f, 1.0f, 1.0f, 1.0f}, sprite);
    icon->caption = ValueText("Caption", back->get_transform(), {height, 0.0f, width - height - 2.0f, height});
    back->get_gameObject()->SetActive(false);
    return icon;
}

// A row of action icons lined up from the left at their own sizes.
ActionIconList* ActionIconRow(const char* name, VantoEngine::Transform* parent, VantoEngine::Rect rect,
                              ActionIcon* iconPrefab)
{
    VantoEngine::GameObject* holder = RectObject(name, parent);
    Place(holder, rect);
    StackOfOwnSizes<VantoEngine::UI::HorizontalLayoutGroup>(holder);
    auto* list = holder->AddComponent<ActionIconList>();
    // The row starts empty and keeps only a pointer to the template, so the icon has to be built
    // before any row that uses it.
    list->iconPrefab = iconPrefab;
    return list;
}
} // namespace

// Heights count up from the panel's bottom edge. Title, text and picture hang from the top, the
// buttons stand on the bottom margin, and the ranking takes what remains between them.
void ScenarioResultBuilder::BuildScenarioResultWindow(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite)
{
    const VantoEngine::Rect area = Theme::ScenarioResultRect();
    const float width = area.get_width();
    const float height = area.get_height();
    const float margin = 16.0f;
    const float inner = width - 2.0f * margin;
    VantoEngine::Transform* panel = nullptr;
    auto* window =
        WindowWithRoot<ScenarioResultWindow>("ScenarioResultWindow", canvas, area, Theme::kPopupColour, sprite, &panel);
    window->titleText = ValueText("Title", panel, {margin, height - 44.0f, inner, 32.0f});
    window->bodyText = ValueText("Text", panel, {margin, height - 100.0f, inner, 52.0f});
    const float imageTop = height - 108.0f;
    VantoEngine::UI::Image* picture =
        Panel("Image", panel,
              {margin, imageTop - Theme::kScenarioResultImageHeight, inner, Theme::kScenarioResultImageHeight},
              Theme::kTextColour, sprite);
    window->image = picture;
    window->imageObject = picture->get_gameObject();

    const float buttons = margin + Theme::kReportButtonHeight + 8.0f;
    const float rankingTop = imageTop - Theme::kScenarioResultImageHeight - 8.0f;
    VantoEngine::GameObject* ranking = RectObject("Ranking", panel);
    Place(ranking, {margin, buttons, inner, rankingTop - buttons});
    VantoEngine::Transform* rankingAt = ranking->get_transform();
    // The 28 holds the 24-high caption with 2 below and 2 above it. Rows get the window height
    // less the picture, the buttons and 168 in all, so a taller picture shrinks the ranking.
    const float rowsHeight = rankingTop - buttons - 28.0f;
    KeyedCaption(rankingAt, {0.0f, rowsHeight + 2.0f, inner, 24.0f}, Keys::kScenarioResultRankingKey);
    VantoEngine::GameObject* rows = Column("Rows", rankingAt, {0.0f, 0.0f, inner, rowsHeight},
                                           {inner, Theme::kResultRowHeight}, Theme::kResultRowGap);
    // Holds the caption and the rows together, so switching this one object hides both.
    window->rankingContainer = ranking;
    window->rowParent = rows->get_transform();

    const float buttonWidth = Theme::kReportButtonWidth;
    // Three buttons leave two gaps. With an inner width of 600 and buttons of 160 the gap is 60
    // and they start at 16, 236 and 456, the last ending at the right margin. Buttons wider than a
    // third of the inner width would overlap.
    const float gap = (inner - 3.0f * buttonWidth) / 2.0f;
    VantoEngine::UI::Button* next =
        CaptionedButton("Continue", Keys::kScenarioResultContinueKey, panel,
                        {margin, margin, buttonWidth, Theme::kReportButtonHeight}, window, "Continue", sprite);
    window->continueObject = next->get_gameObject();
    VantoEngine::UI::Button* leave = CaptionedButton(
        "Leave", Keys::kScenarioResultLeaveKey, panel,
        {margin + buttonWidth + gap, margin, buttonWidth, Theme::kReportButtonHeight}, window, "Leave", sprite);
    window->leaveObject = leave->get_gameObject();
    CaptionedButton("Menu", Keys::kScenarioResultMenuKey, panel,
                    {margin + 2.0f * (buttonWidth + gap), margin, buttonWidth, Theme::kReportButtonHeight}, window,
                    "Menu", sprite);
    // A child of the window, not of the rows' column, so the layout never counts it. Its width
    // matches the column's cell width because its parts are placed from that number.
    window->rowPrefab = ResultRowPrototype(window->get_transform(), inner, sprite);
}

// Unlike the result window, the rows here have a fixed height and do not stretch. The area must be
// at least 182 plus one line plus the rows' height, or the rows run up into the header.
void ScenarioResultBuilder::BuildRankingWindow(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite)
{
    const VantoEngine::Rect area = Theme::RankingRect();
    const float width = area.get_width();
    const float height = area.get_height();
    const float margin = 16.0f;
    const float inner = width - 2.0f * margin;
    const float line = Theme::kResultRowHeight;
    VantoEngine::Transform* panel = nullptr;
    auto* window = WindowWithRoot<RankingWindow>("RankingWindow", canvas, area, Theme::kPopupColour, sprite, &panel);
    // Stops 40 short of the inner width to leave the corner to the close button.
    window->titleText = ValueText("Title", panel, {margin, height - 44.0f, inner - 40.0f, 32.0f});
    CornerCloseButton(panel, {width, height}, sprite, window, "Hide");
    window->firstText = ValueText("First", panel, {margin, height - 72.0f, inner, 24.0f});
    window->secondText = ValueText("Second", panel, {margin, height - 98.0f, inner, 24.0f});
    VantoEngine::UI::Text* header =
        KeyedCaption(panel, {margin, height - 126.0f, inner, 24.0f}, Keys::kScenarioResultRankingKey);
    window->headerObject = header->get_gameObject();
    window->headerObject->SetActive(false);

    // From the bottom: the days-left bar, the player's entry (or the line saying there is none), the rows.
    VantoEngine::GameObject* progress = RectObject("Progress", panel);
    Place(progress, {margin, margin, inner, 24.0f});
    auto* label = progress->AddComponent<CompetitionProgressLabel>();
    Panel("Track", progress->get_transform(), {0.0f, 8.0f, inner / 2.0f, 8.0f}, Theme::kResultRowOtherColour, sprite);
    label->bar =
        Panel("Bar", progress->get_transform(), {0.0f, 8.0f, inner / 2.0f, 8.0f}, Theme::kRankingBarColour, sprite);
    // The fill amount only shows on an image of the filled type. The bar lies exactly over the
    // track, so a contest of 20 days with 15 left fills 0.25 of it and the track shows for the
    // rest.
    label->bar->set_type(VantoEngine::UI::ImageType::Filled);
    label->bar->set_fillMethod(VantoEngine::UI::FillMethod::Horizontal);
    label->bar->set_fillAmount(0.0f);
    label->label =
        ValueText("DaysLeft", progress->get_transform(), {inner / 2.0f + 8.0f, 0.0f, inner / 2.0f - 8.0f, 24.0f});
    window->progressLabel = label;

    VantoEngine::Transform* beside = window->get_transform();
    // One icon template serves both the player's entry and the reward rows, so a change to it
    // alters both.
    ActionIcon* icon = ActionIconPrototype(beside, sprite);
    const float entryY = margin + 32.0f;
    window->entryActions = ActionIconRow("Entry", panel, {margin, entryY, inner, line}, icon);
    window->entryObject = window->entryActions->get_gameObject();
    // The entry and the line for no entry share one rectangle, so only one may be active at a
    // time. The window starts with the line showing.
    window->entryObject->SetActive(false);
    window->notEntryObject =
        KeyedCaption(panel, {margin, entryY, inner, line}, Keys::kRankingNotEnteredKey)->get_gameObject();

    const float rowsBottom = entryY + line + 8.0f;
    // Counts a gap after the last row too: 4 rows of 30 with gaps of 4 get 136 and use 132. A
    // player below the rewarded places adds a row, so three rewards can need four.
    const float rowsHeight = static_cast<float>(Theme::kRankingRowsShown) * (line + Theme::kResultRowGap);
    const float actionsX = margin + Theme::kRankingRowsWidth + 8.0f;
    const float actionsWidth = width - margin - actionsX;
    window->rowParent = Column("Rows", panel, {margin, rowsBottom, Theme::kRankingRowsWidth, rowsHeight},
                               {Theme::kRankingRowsWidth, line}, Theme::kResultRowGap)
                            ->get_transform();
    // Same bottom, height, line and gap as the rows' column, so each reward row stands level with
    // its place. Change the two together. The player's own extra row comes last and has no reward
    // row, so it shifts none of them.
    window->actionRowParent = Column("Rewards", panel, {actionsX, rowsBottom, actionsWidth, rowsHeight},
                                     {actionsWidth, line}, Theme::kResultRowGap)
                                  ->get_transform();
    window->rowPrefab = ResultRowPrototype(beside, Theme::kRankingRowsWidth, sprite);
    // Takes its icons from the same template, which lies beside it and not inside it, so copies of
    // this row begin without icons.
    ActionIconList* actionRow = ActionIconRow("RewardRow", beside, {0.0f, 0.0f, actionsWidth, line}, icon);
    actionRow->get_gameObject()->SetActive(false);
    window->actionRowPrefab = actionRow;
}
} // namespace Game::Authoring

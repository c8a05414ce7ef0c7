// The Stages screen: its title, the player's stage in figures (name, budget and capability against the
// stage's needs, two percentages, the ladder's progress) and one action card per stage of the ladder,
// made at play time from the card template.

#include "Game/Data/Keys.h"
#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Foundation/WindowCloseButton.h"
#include "Game/UI/Items/ItemTreeNodeButton.h"
#include "Game/UI/Items/ItemWidgetBuilders.h"
#include "Game/UI/Nation/NationBuilder.h"
#include "Game/UI/Nation/NationTheme.h"
#include "Game/UI/Nation/StageActionCard.h"
#include "Game/UI/Nation/StageEffectLabels.h"
#include "Game/UI/Nation/StageListPanel.h"
#include "Game/UI/Nation/StageSummaryPanel.h"
#include "Game/UI/Nation/StagesWindow.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/Controls/Slider.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace Game::Authoring
{
namespace
{
// The title key goes to the window's heading; each key below it feeds a caption made by
// SummaryValue.
constexpr const char* kStagesTitleKey = "stages.title";
constexpr const char* kStagesPoolKey = "stages.budget";
constexpr const char* kStagesPointsKey = "stages.capability";
constexpr const char* kStagesStateSetKey = "stages.ratio";
constexpr const char* kStagesNationKey = "stages.economy";
constexpr const char* kStagesItemDaysKey = "stages.itemDays";
constexpr const char* kStagesBuildDaysKey = "stages.buildDays";
// The width of a strip that carries the card's state sprite.
constexpr float kStageStripWidth = 6.0f;

// The card template: a stage card over its face, its button below; its two side strips and its button
// take the state's sprites.
StageActionCard* ActionCardTemplate(VantoEngine::Transform* templates, VantoEngine::Sprite* sprite)
{
    const float width = Theme::kStageCardWidth;
    // The template's left edge lies one gap in, and StageListPanel shifts each copy from there by
    // card width plus gap. With a width of 200 and a gap of 10 the cards start at 10, 220 and 430.
    const VantoEngine::Rect whole{Theme::kStageCardGap, Theme::kStagesMargin, width, Theme::kStageActionCardHeight};
    VantoEngine::UI::Image* back = Panel("Stage", templates, whole, Theme::kStageCardColour, sprite);
    VantoEngine::Transform* face = back->get_transform();
    auto* card = back->get_gameObject()->AddComponent<StageActionCard>();
    // Rectangles here measure from the bottom left. The button starts 4 units up, so the 8 extra
    // units leave 4 below it and 4 above it before the lines begin.
    const float buttonRoom = Theme::kStageActionButtonHeight + 8.0f;
    const VantoEngine::Rect lines{0.0f, buttonRoom, width, Theme::kStageCardHeight};
    VantoEngine::GameObject* upper = RectObject("Lines", face);
    Place(upper, lines);
    FillStageCard(card, upper->get_transform(), lines);
    const float stripHeight = Theme::kStageActionCardHeight;
    card->firstImage = StageStateStrip("LeftStrip", face, {0.0f, 0.0f, kStageStripWidth, stripHeight}, sprite);
    // Starts one strip width short of the right edge: on a card 200 wide it covers 194 to 200.
    card->secondImage =
        StageStateStrip("RightStrip", face, {width - kStageStripWidth, 0.0f, kStageStripWidth, stripHeight}, sprite);
    VantoEngine::UI::Button* start =
        PushButton("Start", face, {12.0f, 4.0f, width - 24.0f, Theme::kStageActionButtonHeight}, Theme::kTextColour);
    start->GetComponent<VantoEngine::UI::Image>()->set_sprite(sprite);
    // The button's own background doubles as the third state image, so no separate image object is
    // made for it.
    card->thirdImage = start->GetComponent<VantoEngine::UI::Image>();
    card->button = start;
    // The rectangle is relative to the button, hence the zero origin. Its size repeats the
    // button's, so the two have to change together.
    card->buttonLabel =
        InertLabel("Caption", start->get_transform(), {0.0f, 0.0f, width - 24.0f, Theme::kStageActionButtonHeight});
    card->buttonLabel->set_color(Theme::kRunCaptionColour);
    card->startableSprites = StageStateSprites(Theme::kStageStartableColour, "StageStartable");
    card->runningSprites = StageStateSprites(Theme::kStageRunningColour, "StageRunning");
    card->unavailableSprites = StageStateSprites(Theme::kStageUnavailableColour, "StageUnavailable");
    // The method is named by a string, which the compiler doesn't check: renaming OnClick on the
    // card means changing it here too.
    Bind(start, card, "OnClick");
    return card;
}

// Lays out one figure as a cell: the caption in the left half, the value in the right half, ending
// 8 units short of the cell's edge so that it doesn't run up against the next caption. A cell at x
// 100 with width 200 has its caption from 100 to 200 and its value from 200 to 292. The returned
// label is for the caller to store in the component that fills it.
VantoEngine::UI::Text* SummaryValue(const char* name, const char* key, VantoEngine::Transform* panel, float x, float y,
                                    float width)
{
    const float line = Theme::kStagesSummaryLine;
    KeyedCaption(panel, {x, y, width * 0.5f, line}, key)->set_alignment(VantoEngine::TextAnchor::MiddleLeft);
    VantoEngine::UI::Text* value = InertLabel(name, panel, {x + width * 0.5f, y, width * 0.5f - 8.0f, line});
    value->set_alignment(VantoEngine::TextAnchor::MiddleRight);
    return value;
}

// The three summary lines under the title: the stage's name and progress, the four figures, then what the
// stage points do to the items' and the units' days.
StageSummaryPanel* Summary(VantoEngine::Transform* panel, float top, VantoEngine::Sprite* sprite)
{
    const float width = Theme::kStagesWidth - 2.0f * Theme::kStagesMargin;
    const float line = Theme::kStagesSummaryLine;
    const float x = Theme::kStagesMargin;
    VantoEngine::GameObject* holder = RectObject("Summary", panel);
    // The holder fills the panel, so the positions below are panel coordinates.
    Stretch(holder);
    auto* summary = holder->AddComponent<StageSummaryPanel>();
    VantoEngine::Transform* at = holder->get_transform();
    // top is the upper edge of the block while a rectangle's y is its lower edge, so with top 500
    // and a line of 30 the three rows sit at 470, 440 and 410.
    summary->label = InertLabel("Stage", at, {x, top - line, width * 0.5f, line});
    summary->label->set_alignment(VantoEngine::TextAnchor::MiddleLeft);
    summary->progressSlider =
        ThemedSlider("Progress", at, {x + width * 0.5f, top - line + 6.0f, width * 0.5f, 12.0f}, sprite);
    // The slider is a gauge that StageSummaryPanel::Refresh writes; left interactable, it could be
    // dragged by the player.
    summary->progressSlider->set_interactable(false);
    const float quarter = width / 4.0f;
    const float y = top - 2.0f * line;
    summary->poolLabel = SummaryValue("Budget", kStagesPoolKey, at, x, y, quarter);
    summary->pointsLabel = SummaryValue("Capability", kStagesPointsKey, at, x + quarter, y, quarter);
    summary->stateSetPercentLabel = SummaryValue("Ratio", kStagesStateSetKey, at, x + 2.0f * quarter, y, quarter);
    summary->nationPercentLabel = SummaryValue("Economy", kStagesNationKey, at, x + 3.0f * quarter, y, quarter);
    auto* effects = holder->AddComponent<StageEffectLabels>();
    // Two cells of two quarters each fill this row, so they start level with the first and third
    // cell of the row above.
    effects->firstLabel = SummaryValue("ItemDays", kStagesItemDaysKey, at, x, y - line, 2.0f * quarter);
    effects->secondLabel =
        SummaryValue("BuildDays", kStagesBuildDaysKey, at, x + 2.0f * quarter, y - line, 2.0f * quarter);
    return summary;
}
} // namespace

// Builds the window from the outside in and hands the finished parts to the window component,
// which later reaches the figures and the cards through its summary and ladder fields. The
// component sits on the outer object and the visible content under root, so hiding root leaves the
// component's own object active.
void NationBuilder::BuildStagesWindow(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite)
{
    auto* window = WindowRoot<StagesWindow>("StagesWindow", canvas);
    VantoEngine::GameObject* root = RectObject("Root", window->get_transform());
    Stretch(root);
    VantoEngine::Transform* panel =
        WindowPanel(root->get_transform(), Theme::StagesWindowRect(), Theme::kWindowColour, sprite)->get_transform();
    const float width = Theme::kStagesWidth;
    const float height = Theme::kStagesHeight;
    const float margin = Theme::kStagesMargin;
    KeyedCaption(
        panel, {margin, height - margin - Theme::kStagesTitleHeight, width - 2.0f * margin, Theme::kStagesTitleHeight},
        kStagesTitleKey);
    // The summary begins one margin below the title. With a height of 700, a margin of 20 and a
    // title of 40, the title spans 640 to 680 and the summary starts at 620.
    window->summary = Summary(panel, height - 2.0f * margin - Theme::kStagesTitleHeight, sprite);
    VantoEngine::GameObject* cards = RectObject("Cards", panel);
    // The template stands one margin up inside this area, and the height is that of a card plus
    // two margins, which leaves one margin below and one above the cards.
    Place(cards, {0.0f, 2.0f * margin + Theme::kStageActionButtonHeight, width,
                  Theme::kStageActionCardHeight + 2.0f * margin});
    auto* ladder = cards->AddComponent<StageListPanel>();
    ladder->cardParent = cards;
    // Has to be built from the same width and gap as ActionCardTemplate uses, or the copies
    // overlap or drift apart.
    ladder->cardSpacing = Theme::kStageCardWidth + Theme::kStageCardGap;
    // Sleeping keeps the template itself off the screen. The copies are parented to cards, outside
    // this object, so they can be shown while the template stays hidden.
    VantoEngine::GameObject* templates = Asleep(RectObject("Templates", cards->get_transform()));
    ladder->cardPrefab = ActionCardTemplate(templates->get_transform(), sprite)->get_gameObject();
    window->ladder = ladder;
    VantoEngine::UI::Button* close = CaptionedButton(
        "Close", Keys::kWarWindowCloseKey, panel,
        {width - margin - Theme::kNoticeButtonWidth, margin, Theme::kNoticeButtonWidth, Theme::kNoticeButtonHeight},
        nullptr, nullptr, sprite);
    // The click goes to a component on the button's own object, so StagesWindow needs no close
    // handler of its own.
    Bind(close, close->get_gameObject()->AddComponent<WindowCloseButton>(), "OnClick");
    // Hidden last, once the content is in place, so the screen starts out closed.
    root->SetActive(false);
    window->root = root;
}
} // namespace Game::Authoring

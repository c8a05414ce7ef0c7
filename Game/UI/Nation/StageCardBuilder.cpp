/*
 * Builds the level cards and the overview page in code: objects, labels, strips and the row links
 * that StageCard fills later. BuildStageOverviewPage makes one plain card for each level and a
 * select card as the list's template; both kinds get their lines from FillStageCard. That method
 * hands out the lines' places from the top down, so the order of its statements is the layout.
 * Cards come out without a stage, and until SetStage gives them one a refresh leaves them as
 * built.
 */
#include <string>

#include "Game/Data/Keys.h"
#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Hud/HudBuilder.h"
#include "Game/UI/Items/ItemTreeNodeButton.h"
#include "Game/UI/Items/ItemWidgetBuilders.h"
#include "Game/UI/Nation/NationTheme.h"
#include "Game/UI/Nation/StageCard.h"
#include "Game/UI/Nation/StageCardList.h"
#include "Game/UI/Nation/StageSelectCard.h"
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
// The HUD's object that holds the stage source: the item tree window's.
constexpr const char* kStageSourceObjectName = "ItemTreeWindow";

// A line at the row's place from the top: its caption left, its value right.
StageCardRow* StageLine(const char* name, VantoEngine::Transform* parent, float width, float top,
                        const char* captionKey)
{
    const float height = Theme::kStageCardLineHeight;
    VantoEngine::GameObject* row = RectObject(name, parent);
    VantoEngine::RectTransform* at = RectOf(row);
    // Anchors and pivot sit in the parent's top left corner, so top counts downward and enters the
    // position as a negative number.
    at->set_anchorMin({0.0f, 1.0f});
    at->set_anchorMax({0.0f, 1.0f});
    at->set_pivot({0.0f, 1.0f});
    at->set_anchoredPosition({0.0f, -top});
    at->set_sizeDelta({width, height});
    KeyedCaption(row->get_transform(), {8.0f, 0.0f, width * 0.55f, height}, captionKey)
        ->set_alignment(VantoEngine::TextAnchor::MiddleLeft);
    // The value takes the right 45 percent less a margin of 8: in a row 200 wide it runs from 110
    // to 192.
    VantoEngine::UI::Text* value =
        InertLabel("Value", row->get_transform(), {width * 0.55f, 0.0f, width * 0.45f - 8.0f, height});
    value->set_alignment(VantoEngine::TextAnchor::MiddleRight);
    // The card row gets the whole line object, so hiding it takes the caption away together with
    // the value.
    return StageCardRow::New(value, row);
}

// The card the list makes for a stage it has no card for: a stage card whose two side strips and top
// strip take its state's sprites, a dot while its level order runs; a tap reports the stage.
StageSelectCard* SelectCardTemplate(VantoEngine::Transform* templates, VantoEngine::Sprite* sprite)
{
    const float width = Theme::kStageCardWidth;
    const float height = Theme::kStageCardHeight;
    const VantoEngine::Rect rect{0.0f, 0.0f, width, height};
    VantoEngine::UI::Button* button = PushButton("Stage", templates, rect, Theme::kStageCardColour);
    button->GetComponent<VantoEngine::UI::Image>()->set_sprite(sprite);
    VantoEngine::Transform* face = button->get_transform();
    auto* card = button->get_gameObject()->AddComponent<StageSelectCard>();
    // Fills the same lines as on a plain card; the strips, marker and sprite sets that follow
    // belong to the select card alone.
    FillStageCard(card, face, rect);
    const float strip = Theme::kStageSelectStripWidth;
    card->firstImage = StageStateStrip("LeftStrip", face, {0.0f, 0.0f, strip, height}, sprite);
    card->secondImage = StageStateStrip("RightStrip", face, {width - strip, 0.0f, strip, height}, sprite);
    // Rectangles count upward from the bottom edge, so the top strip starts at height less its
    // thickness. The lines from StageLine count downward instead.
    card->thirdImage = StageStateStrip("TopStrip", face, {0.0f, height - strip, width, strip}, sprite);
    card->marker = StageStateStrip("Running", face, {width - 20.0f, height - 20.0f, 10.0f, 10.0f},
                                   HudBuilder::SolidSprite(Theme::kStageRunningColour, "StageSelectRunning"))
                       ->get_gameObject();
    // Starts hidden, as a fresh card has no running order.
    card->marker->SetActive(false);
    card->availableSprites = StageStateSprites(Theme::kStageStartableColour, "StageSelectAvailable");
    card->runningSprites = StageStateSprites(Theme::kStageRunningColour, "StageSelectRunningSet");
    card->unavailableSprites = StageStateSprites(Theme::kStageUnavailableColour, "StageSelectUnavailable");
    Bind(button, card, "OnClick");
    return card;
}

// A group of lines that the card shows or hides as one, stretched over the card.
VantoEngine::GameObject* StageGroup(const char* name, VantoEngine::Transform* parent)
{
    // Stretching gives the group the card's own area, so a line inside it lands at the same height
    // as one placed directly on the card with the same top.
    VantoEngine::GameObject* group = RectObject(name, parent);
    Stretch(group);
    return group;
}
} // namespace

ItemStateSprites* StageStateSprites(VantoEngine::Color colour, const char* name)
{
    // One sprite serves all three images, so a state colours the strips alike.
    VantoEngine::Sprite* sprite = HudBuilder::SolidSprite(colour, name);
    ItemStateSprites* set = ItemStateSprites::New();
    set->first = sprite;
    set->second = sprite;
    set->third = sprite;
    return set;
}

VantoEngine::UI::Image* StageStateStrip(const char* name, VantoEngine::Transform* face, VantoEngine::Rect rect,
                                        VantoEngine::Sprite* sprite)
{
    // The tint is plain white so that the strip shows its sprite's own colour; a change of state
    // swaps the sprite and not the tint.
    VantoEngine::UI::Image* strip = Panel(name, face, rect, {1.0f, 1.0f, 1.0f, 1.0f}, sprite);
    // The strip lies over the card's button and would otherwise catch taps meant for it.
    strip->set_raycastTarget(false);
    return strip;
}

// Expects a card without lines: it creates new objects on every call and overwrites the card's
// links to them.
void FillStageCard(StageCard* card, VantoEngine::Transform* face, VantoEngine::Rect rect)
{
    card->shortColour = Theme::kStageCardShortColour;
    const float width = rect.get_width();
    const float line = Theme::kStageCardLineHeight;
    // With a line height of 20 the name covers 6 to 26 below the top edge, and the first row
    // begins at 32, which leaves a gap of 6.
    card->nameLabel = InertLabel("Name", face, {8.0f, rect.get_height() - line - 6.0f, width - 16.0f, line});
    float top = line + 12.0f;
    // Returns the current place and then moves on by one line: with a height of 20 the calls give
    // 32, 52, 72 and so on. Each call uses up a place, so adding or moving one shifts the rows
    // after it.
    const auto next = [&top, line] { return (top += line) - line; };
    card->rateARow = StageLine("Income", face, width, next(), Keys::kStageRateAKey);
    card->rateBRow = StageLine("Growth", face, width, next(), Keys::kStageRateBKey);
    // Rows in a group keep fixed places: hiding the group leaves its space empty and does not pull
    // up the lines below.
    VantoEngine::GameObject* requirements = StageGroup("Requirements", face);
    card->requirementsObject = requirements;
    card->poolRow = StageLine("Budget", requirements->get_transform(), width, next(), Keys::kStagePoolKey);
    card->pointsRow = StageLine("Capability", requirements->get_transform(), width, next(), Keys::kStagePointsKey);
    VantoEngine::GameObject* costs = StageGroup("Costs", face);
    card->actionObject = costs;
    card->moneyRow = StageLine("Treasury", costs->get_transform(), width, next(), Keys::kStageMoneyKey);
    card->actionPointRow =
        StageLine("ActionPoints", costs->get_transform(), width, next(), Keys::kStageActionPointsKey);
    // Placed on the face and not in the costs group, because a running order hides the costs while
    // its days left still show.
    card->daysRow = StageLine("Days", face, width, next(), Keys::kStageDaysKey);
    // The description under the lines, hidden while the stage has none.
    const float descriptionTop = next();
    VantoEngine::GameObject* description = RectObject("Description", face);
    VantoEngine::RectTransform* at = RectOf(description);
    at->set_anchorMin({0.0f, 1.0f});
    at->set_anchorMax({0.0f, 1.0f});
    at->set_pivot({0.0f, 1.0f});
    at->set_anchoredPosition({0.0f, -descriptionTop});
    at->set_sizeDelta({width, line});
    card->descriptionObject = description;
    card->descriptionLabel = InertLabel("Text", description->get_transform(), {8.0f, 0.0f, width - 16.0f, line});
    card->descriptionLabel->set_alignment(VantoEngine::TextAnchor::MiddleLeft);
    // Hidden from the start; the card's SetStage shows it once a description text is found.
    description->SetActive(false);
}

StageCard* BuildStageCard(const char* name, VantoEngine::Transform* parent, VantoEngine::Rect rect,
                          VantoEngine::Sprite* sprite, int index)
{
    VantoEngine::UI::Button* button = PushButton(name, parent, rect, Theme::kStageCardColour);
    button->GetComponent<VantoEngine::UI::Image>()->set_sprite(sprite);
    // The card component sits on the button's own object, and the click is bound to it by the
    // registered method name.
    auto* card = button->get_gameObject()->AddComponent<StageCard>();
    card->index = index;
    FillStageCard(card, button->get_transform(), rect);
    Bind(button, card, "OnClick");
    return card;
}

StageCardList* BuildStageOverviewPage(VantoEngine::Transform* holder, VantoEngine::Sprite* sprite)
{
    // The levels the level orders reach: 0, 1 and 2.
    constexpr int kLevels = 3;
    const float width = Theme::kStageCardWidth;
    const float gap = Theme::kStageCardGap;
    VantoEngine::GameObject* page = RectObject("Overview", holder);
    VantoEngine::RectTransform* at = RectOf(page);
    at->set_anchorMin({0.0f, 1.0f});
    at->set_anchorMax({0.0f, 1.0f});
    at->set_pivot({0.0f, 1.0f});
    // A gap comes before the first card and after each one: with a width of 100 and a gap of 10
    // the page is 10 + 3 * 110 = 340 wide.
    const float pageWidth = gap + kLevels * (width + gap);
    const float pageHeight = Theme::kStageCardHeight + 2.0f * gap;
    at->set_sizeDelta({pageWidth, pageHeight});
    auto* list = page->AddComponent<StageCardList>();
    list->cardSpacing = gap;
    list->cards = scriptrt::List<StageCard*>::New();
    list->sourceName = scriptrt::StringNew(kStageSourceObjectName);
    // The template gets a holder of its own and is not added to the list's cards, so it does not
    // count as a fourth level.
    VantoEngine::GameObject* templates = Asleep(RectObject("Templates", page->get_transform()));
    list->cardPrefab = SelectCardTemplate(templates->get_transform(), sprite);
    for (int i = 0; i < kLevels; ++i)
    {
        const std::string name = "Stage" + std::to_string(i);
        // The loop number sets name, place and index alike. With a width of 100 and a gap of 10
        // the cards start at 10, 120 and 230, and the last ends at 330, one gap short of the
        // page's edge.
        list->cards->Add(BuildStageCard(
            name.c_str(), page->get_transform(),
            {gap + static_cast<float>(i) * (width + gap), gap, width, Theme::kStageCardHeight}, sprite, i));
    }
    return list;
}
} // namespace Game::Authoring

#include <string>

#include "Game/Data/Keys.h"
#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Items/ItemWidgetBuilders.h"
#include "Game/UI/Nation/NationTheme.h"
#include "Game/UI/Nation/StageCard.h"
#include "Game/UI/Nation/StageCardList.h"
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
// A line at the row's place from the top: its caption left, its value right.
StageCardRow* StageLine(const char* name, VantoEngine::Transform* parent, float width, float top,
                        const char* captionKey)
{
    const float height = Theme::kStageCardLineHeight;
    VantoEngine::GameObject* row = RectObject(name, parent);
    VantoEngine::RectTransform* at = RectOf(row);
    at->set_anchorMin({0.0f, 1.0f});
    at->set_anchorMax({0.0f, 1.0f});
    at->set_pivot({0.0f, 1.0f});
    at->set_anchoredPosition({0.0f, -top});
    at->set_sizeDelta({width, height});
    KeyedCaption(row->get_transform(), {8.0f, 0.0f, width * 0.55f, height}, captionKey)
        ->set_alignment(VantoEngine::TextAnchor::MiddleLeft);
    VantoEngine::UI::Text* value =
        InertLabel("Value", row->get_transform(), {width * 0.55f, 0.0f, width * 0.45f - 8.0f, height});
    value->set_alignment(VantoEngine::TextAnchor::MiddleRight);
    return StageCardRow::New(value, row);
}

// A group of lines that the card shows or hides as one, stretched over the card.
VantoEngine::GameObject* StageGroup(const char* name, VantoEngine::Transform* parent)
{
    VantoEngine::GameObject* group = RectObject(name, parent);
    Stretch(group);
    return group;
}
} // namespace

void FillStageCard(StageCard* card, VantoEngine::Transform* face, VantoEngine::Rect rect)
{
    card->shortColour = Theme::kStageCardShortColour;
    const float width = rect.get_width();
    const float line = Theme::kStageCardLineHeight;
    card->nameLabel = InertLabel("Name", face, {8.0f, rect.get_height() - line - 6.0f, width - 16.0f, line});
    float top = line + 12.0f;
    const auto next = [&top, line] { return (top += line) - line; };
    card->rateARow = StageLine("Income", face, width, next(), Keys::kStageRateAKey);
    card->rateBRow = StageLine("Growth", face, width, next(), Keys::kStageRateBKey);
    VantoEngine::GameObject* requirements = StageGroup("Requirements", face);
    card->requirementsObject = requirements;
    card->poolRow = StageLine("Budget", requirements->get_transform(), width, next(), Keys::kStagePoolKey);
    card->pointsRow = StageLine("Capability", requirements->get_transform(), width, next(), Keys::kStagePointsKey);
    VantoEngine::GameObject* costs = StageGroup("Costs", face);
    card->actionObject = costs;
    card->moneyRow = StageLine("Treasury", costs->get_transform(), width, next(), Keys::kStageMoneyKey);
    card->actionPointRow =
        StageLine("ActionPoints", costs->get_transform(), width, next(), Keys::kStageActionPointsKey);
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
    description->SetActive(false);
}

StageCard* BuildStageCard(const char* name, VantoEngine::Transform* parent, VantoEngine::Rect rect,
                          VantoEngine::Sprite* sprite, int index)
{
    VantoEngine::UI::Button* button = PushButton(name, parent, rect, Theme::kStageCardColour);
    button->GetComponent<VantoEngine::UI::Image>()->set_sprite(sprite);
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
    const float pageWidth = gap + kLevels * (width + gap);
    const float pageHeight = Theme::kStageCardHeight + 2.0f * gap;
    at->set_sizeDelta({pageWidth, pageHeight});
    auto* list = page->AddComponent<StageCardList>();
    list->cards = scriptrt::List<StageCard*>::New();
    for (int i = 0; i < kLevels; ++i)
    {
        const std::string name = "Stage" + std::to_string(i);
        list->cards->Add(BuildStageCard(
            name.c_str(), page->get_transform(),
            {gap + static_cast<float>(i) * (width + gap), gap, width, Theme::kStageCardHeight}, sprite, i));
    }
    return list;
}
} // namespace Game::Authoring

// The information card window over the main canvas's centre, with its line and extra templates asleep
// under the window, and the HUD's cards beside it.

#include <string>

#include "Game/UI/Authoring/IconSprites.h"
#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Authoring/Theme.h"
#include "Game/UI/Hud/HudBuilder.h"
#include "Game/UI/Hud/HudTheme.h"
#include "Game/UI/Hud/InfoCardWindow.h"
#include "Game/UI/Hud/InfoEntryManager.h"
#include "Game/UI/Hud/InfoLineItem.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"
#include "UILibrary/Layout/HorizontalLayoutGroup.h"
#include "UILibrary/Layout/VerticalLayoutGroup.h"

namespace Game::Authoring
{
namespace
{
// An item template: its icon at the left, then the caption, then (lines only) the detail.
InfoLineItem* ItemTemplate(const char* name, VantoEngine::Transform* parent, float width, bool withDetail,
                           VantoEngine::Sprite* sprite)
{
    // One row height sets both the item's height and the side of its square icon. The texts start
    // 6 units past the icon, so a wider icon would need the offsets below changed with it.
    const float row = Theme::kInfoCardRowHeight;
    VantoEngine::GameObject* holder = RectObject(name, parent);
    Place(holder, {0.0f, 0.0f, width, row});
    auto* item = holder->AddComponent<InfoLineItem>();
    item->iconImage =
        Panel("Icon", holder->get_transform(), {0.0f, 0.0f, row, row}, Theme::kInfoCardIconColour, sprite);
    item->iconImage->set_raycastTarget(false);
    // Without a detail the caption takes all the width left after the icon and its gap: an item
    // 200 wide with a row of 20 would get a caption of 174.
    const float captionWidth = withDetail ? Theme::kInfoCardCaptionWidth : width - row - 6.0f;
    item->captionText = ValueText("Caption", holder->get_transform(), {row + 6.0f, 0.0f, captionWidth, row});
    item->captionText->set_alignment(VantoEngine::TextAnchor::MiddleLeft);
    if (withDetail)
    {
        // The 12 is two gaps of 6, one on each side of the caption. With a row of 20 and a caption
        // of 100 the detail would start at 132 and run to the item's right edge.
        const float left = row + 12.0f + captionWidth;
        item->detailText = ValueText("Detail", holder->get_transform(), {left, 0.0f, width - left, row});
        item->detailText->set_alignment(VantoEngine::TextAnchor::MiddleLeft);
    }
    return item;
}

// The Budget screen's card: what its figures mean, and where their parts are shown.
InfoCard* BudgetCard(VantoEngine::Sprite* picture)
{
    // This id shares one list with the category cards 0 to 2, and FindCard returns the first
    // match. As this card is added first, an id equal to one of theirs would hide that category's
    // card.
    InfoCard* card = InfoCard::New(InfoEntryManager::kBudgetCardId, "card.budget.title", picture);
    card->lines->Add(InfoLine::New("budget.rate", picture, "card.budget.rate"));
    card->lines->Add(InfoLine::New("budget.free", picture, "card.budget.free"));
    card->lines->Add(InfoLine::New("budget.level", picture, "card.budget.level"));
    card->extras->Add(InfoExtra::New(picture, "card.budget.hover"));
    return card;
}

// The cards of the three components the economy's category bars open: the full card (what the component
// is, what raises and what lowers it, and where it shows) and the short one.
void AddCategoryCards(InfoEntryManager& manager, VantoEngine::Sprite* picture)
{
    // The position in this array is the card's id, so reordering the names changes which card an
    // id opens. The loop's bound has to follow the array's length.
    constexpr const char* kCategories[] = {"first", "second", "third"};
    for (int32_t id = 0; id < 3; ++id)
    {
        // For id 1 the prefix is "card.category.second", which gives the title key
        // "card.category.second.title". The captions and the extra use keys common to the three
        // categories.
        const std::string prefix = std::string("card.category.") + kCategories[id];
        InfoCard* card = InfoCard::New(id, (prefix + ".title").c_str(), picture);
        card->lines->Add(InfoLine::New("card.category.what", picture, (prefix + ".what").c_str()));
        card->lines->Add(InfoLine::New("card.category.raises", picture, (prefix + ".raises").c_str()));
        card->lines->Add(InfoLine::New("card.category.lowers", picture, (prefix + ".lowers").c_str()));
        card->extras->Add(InfoExtra::New(picture, "card.category.stage"));
        manager.cards->Add(card);
        // The simple card can reuse the full card's id because the two kinds are kept and searched
        // in separate lists. ShowCard(1) and ShowSimpleCard(1) therefore open different cards of
        // the same category.
        SimpleInfoCard* simple = SimpleInfoCard::New(id, (prefix + ".title").c_str(), picture);
        simple->lines->Add(InfoLine::New("card.category.what", picture, (prefix + ".what").c_str()));
        manager.simpleCards->Add(simple);
    }
}
} // namespace

// Makes two independent objects under the canvas: the window with its templates, and the manager
// with the cards' data. Neither is given a pointer to the other; the window asks for the current
// manager each time it shows a card.
void HudBuilder::BuildInfoCards(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite,
                                std::vector<VantoEngine::Sprite*>& icons)
{
    const VantoEngine::Rect area = Theme::InfoCardRect();
    VantoEngine::Transform* panel = nullptr;
    auto* window = WindowWithRoot<InfoCardWindow>("InfoCardWindow", canvas, area, Theme::kWindowColour, sprite, &panel);
    const float margin = Theme::kInfoCardMargin;
    const float row = Theme::kInfoCardRowHeight;
    const float inner = area.get_width() - 2.0f * margin;
    const float picture = Theme::kInfoCardPictureSize;
    // Heights count up from the panel's bottom, so this is the picture's lower edge. In a panel
    // 400 high with a margin of 10 and a picture of 60 it would be 330, with the picture's top at
    // 390.
    float y = area.get_height() - margin - picture;
    window->pictureImage = Panel("Picture", panel, {margin, y, picture, picture}, Theme::kInfoCardIconColour, sprite);
    // The 10 units of gap are added to the left edge and taken off the width, so the title ends
    // exactly at the right margin.
    window->titleLabel = ValueText("Title", panel, {margin + picture + 10.0f, y, inner - picture - 10.0f, picture});
    window->titleLabel->set_alignment(VantoEngine::TextAnchor::MiddleLeft);

    const float extrasTop = margin + row + 8.0f;
    VantoEngine::GameObject* lines = RectObject("Lines", panel);
    const float linesTop = y - 8.0f;
    Place(lines, {margin, extrasTop + 8.0f, inner, linesTop - extrasTop - 8.0f});
    StackOfOwnSizes<VantoEngine::UI::VerticalLayoutGroup>(lines);
    window->lineContainer = lines;
    VantoEngine::GameObject* extras = RectObject("Extras", panel);
    Place(extras, {margin, margin + row + 4.0f, inner, row});
    StackOfOwnSizes<VantoEngine::UI::HorizontalLayoutGroup>(extras);
    window->extraContainer = extras;

    // The templates stay active under a sleeping holder: the copies are shown as made.
    VantoEngine::GameObject* templates = RectObject("Templates", panel);
    // Only the holder is switched off. ShowCard never activates the extras it makes, so an extra
    // template that was itself inactive could give copies that stay unseen.
    templates->SetActive(false);
    // A line spans the panel's inner width because lines are stacked downwards; an extra has a
    // fixed width because extras stand side by side.
    window->linePrefab = ItemTemplate("LineTemplate", templates->get_transform(), inner, true, sprite);
    window->extraPrefab =
        ItemTemplate("ExtraTemplate", templates->get_transform(), Theme::kInfoCardExtraWidth, false, sprite);
    // The string is the name under which InfoCardWindow registers its Hide method, so the two have
    // to change together.
    CornerCloseButton(panel, {area.get_width(), area.get_height()}, sprite, window, "Hide");

    // The manager has an object of its own beside the window, not inside it, so its cards do not
    // depend on the window's object.
    VantoEngine::GameObject* holder = RectObject("InfoCards", canvas);
    auto* manager = holder->AddComponent<InfoEntryManager>();
    // The sprite goes into the caller's list as well as into the cards. The pointer is copied out
    // of the returned reference, so later growth of the list does not affect it.
    VantoEngine::Sprite* economy = icons.emplace_back(IconSprite(Icon::Economy));
    manager->cards->Add(BudgetCard(economy));
    AddCategoryCards(*manager, economy);
}
} // namespace Game::Authoring

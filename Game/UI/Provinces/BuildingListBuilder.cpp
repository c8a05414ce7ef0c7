// The building catalogue's list panel at the canvas's left edge: a column the catalogue fills at the
// start of play, and the item template beside it under a sleeping holder.

#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Authoring/Theme.h"
#include "Game/UI/Provinces/BuildingListPanel.h"
#include "Game/UI/Provinces/ProvincesBuilder.h"
#include "Game/UI/Provinces/ProvincesTheme.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace Game::Authoring
{
namespace
{
// Builds one list row and returns its component with all three parts already wired: icon at the
// left, name in the middle, kind icon at the right. The sprite given to both icons only fills them
// until Bind sets each building's own.
BuildingListItem* BuildingItemTemplate(VantoEngine::Transform* templates, VantoEngine::Sprite* sprite)
{
    const float width = Theme::kBuildingListWidth;
    const float height = Theme::kBuildingListItemHeight;
    const float icon = Theme::kBuildingListIcon;
    // Half of the height the icon leaves free, so the icon sits centred; the same gap then serves
    // as the horizontal margin. A height of 40 with an icon of 32 would give an inset of 4.
    const float inset = (height - icon) / 2.0f;
    VantoEngine::UI::Image* plate =
        Panel("Building", templates, {0.0f, 0.0f, width, height}, Theme::kButtonColour, sprite);
    auto* item = plate->get_gameObject()->AddComponent<BuildingListItem>();
    VantoEngine::Transform* holder = plate->get_transform();
    item->icon = Panel("Icon", holder, {inset, inset, icon, icon}, {1.0f, 1.0f, 1.0f, 1.0f}, sprite);
    // The name starts one inset after the icon and ends at width - icon - 2 * inset, one inset
    // before the kind icon's left edge. A change to either icon's place has to be matched in this
    // width.
    item->nameText = ValueText("Name", holder, {icon + 2.0f * inset, 0.0f, width - 2.0f * icon - 4.0f * inset, height});
    item->kindIcon =
        Panel("KindIcon", holder, {width - icon - inset, inset, icon, icon}, {1.0f, 1.0f, 1.0f, 1.0f}, sprite);
    return item;
}
} // namespace

void ProvincesBuilder::BuildBuildingList(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite)
{
    VantoEngine::GameObject* holder = RectObject("BuildingList", canvas);
    PlaceOnReference(holder, Theme::BuildingListRect());
    VantoEngine::GameObject* content =
        Column("Content", holder->get_transform(), {0.0f, 0.0f, Theme::kBuildingListWidth, Theme::kReferenceHeight},
               {Theme::kBuildingListWidth, Theme::kBuildingListItemHeight}, Theme::kBuildingListGap);
    auto* panel = holder->AddComponent<BuildingListPanel>();
    panel->content = content->get_transform();
    // The template hangs beside the content, not inside it, because Build destroys whatever the
    // content holds before it clones the template.
    VantoEngine::GameObject* templates = Asleep(RectObject("Templates", holder->get_transform()));
    panel->itemPrefab = BuildingItemTemplate(templates->get_transform(), sprite);
}
} // namespace Game::Authoring

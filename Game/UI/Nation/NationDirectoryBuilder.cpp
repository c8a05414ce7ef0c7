// The nation directory's window: the world's nations beside the player's item entries, each in a
// scrolling list of pooled rows.

#include "Game/Data/Keys.h"
#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Authoring/ScrollArea.h"
#include "Game/UI/Items/ItemModuleList.h"
#include "Game/UI/Items/ItemModuleRow.h"
#include "Game/UI/Items/ItemsBuilder.h"
#include "Game/UI/Nation/NationBuilder.h"
#include "Game/UI/Nation/NationDirectoryWindow.h"
#include "Game/UI/Nation/NationTableList.h"
#include "Game/UI/Nation/NationTheme.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "UILibrary/Layout/GridLayoutGroup.h"

namespace Game::Authoring
{
// Lays out the two lists side by side under a title. Heights count up from the panel's bottom
// edge. The window is made first, because the close button and both lists are attached to it.
void NationBuilder::BuildNationDirectoryWindow(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite)
{
    const VantoEngine::Rect area = Theme::NationDirectoryRect();
    const float width = area.get_width();
    const float height = area.get_height();
    const float margin = Theme::kNationDirectoryMargin;
    VantoEngine::Transform* panel = nullptr;
    auto* window = WindowWithRoot<NationDirectoryWindow>("NationDirectoryWindow", canvas, area, Theme::kWindowColour,
                                                         sprite, &panel);
    const float top = height - margin - Theme::kNationDirectoryTitleHeight;
    KeyedCaption(panel, {margin, top, 320.0f, Theme::kNationDirectoryTitleHeight}, Keys::kNationDirectoryTitleKey);
    // The button names its target method by string, so "Hide" has to match the name
    // NationDirectoryWindow registers with the script runtime.
    CornerCloseButton(panel, {width, height}, sprite, window, "Hide");
    // One margin stays free below the lists and one between them and the title: with a height of
    // 600, a margin of 10 and a title of 40, top is 550 and the lists run from 10 to 540.
    const float listHeight = top - 2.0f * margin;

    const float nationWidth = Theme::kNationDirectoryNationWidth;
    VantoEngine::GameObject* nationRows =
        VerticalScrollArea("Nations", "Rows", panel, {margin, margin, nationWidth, listHeight});
    auto* layout = nationRows->AddComponent<VantoEngine::UI::GridLayoutGroup>();
    layout->set_constraint(VantoEngine::UI::GridConstraint::FixedColumnCount);
    layout->set_constraintCount(1);
    layout->set_cellSize({nationWidth, Theme::kNationRankingRowHeight});
    layout->set_spacing({0.0f, 2.0f});
    layout->set_startCorner(VantoEngine::UI::GridCorner::UpperLeft);
    auto* nations = nationRows->AddComponent<NationTableList>();
    nations->rowParent = nationRows->get_transform();
    nations->rowPrefab = BuildNationRow(panel, nationWidth, sprite, false);
    // The distance from one row to the next: the grid's cell height plus its vertical spacing of
    // 2. Change the spacing above and this sum together.
    nations->rowHeight = Theme::kNationRankingRowHeight + 2.0f;
    window->nationList = nations;

    // Starts one margin to the right of the nation list's edge. Unlike that list it gets no grid
    // here, and its content height is left to the owner.
    VantoEngine::GameObject* itemRows = VerticalScrollArea(
        "Items", "Rows", panel, {2.0f * margin + nationWidth, margin, Theme::kNationDirectoryItemWidth, listHeight},
        ContentHeight::kSetByOwner);
    auto* items = itemRows->AddComponent<ItemModuleList>();
    items->rowHeight = Theme::kItemListRowHeight;
    items->rowParent = itemRows->get_transform();
    items->rowPrefab = ItemsBuilder::BuildItemRow(window->get_transform(), sprite);
    // OnStart skips a list that is not set, so without this assignment the item side would stay
    // empty with no message.
    window->itemList = items;
}
} // namespace Game::Authoring

// The lobbying result: its title, a column of member rows (flag, name, result, gain) under it, and the
// close button.

#include "Game/UI/Council/LobbyResultBuilder.h"

#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Council/CouncilTheme.h"
#include "Game/UI/Council/LobbyResultWindow.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"
#include "UILibrary/Layout/GridLayoutGroup.h"

namespace Game::Authoring
{
void LobbyResultBuilder::Build(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite)
{
    const VantoEngine::Rect area = Theme::LobbyResultRect();
    const float width = area.get_width();
    const float height = area.get_height();
    const float margin = Theme::kCouncilWindowMargin;
    const float row = Theme::kCouncilRowHeight;
    const float inner = width - 2.0f * margin;
    VantoEngine::Transform* panel = nullptr;
    auto* window =
        WindowWithRoot<LobbyResultWindow>("LobbyResultWindow", canvas, area, Theme::kWindowColour, sprite, &panel);
    const float top = height - margin - Theme::kCouncilTitleHeight;
    KeyedCaption(panel, {margin, top, inner, Theme::kCouncilTitleHeight}, Theme::kLobbyResultTitleKey);
    // The button calls OnClose and not Hide, because closing must also release the clock that
    // ShowResult holds.
    CornerCloseButton(panel, {width, height}, sprite, window, "OnClose");
    VantoEngine::GameObject* rows = RectObject("Rows", panel);
    // The area ends one margin below the title: with top at 300 and a margin of 20 it is 260 high,
    // from 20 to 280.
    Place(rows, {margin, margin, inner, top - 2.0f * margin});
    auto* layout = rows->AddComponent<VantoEngine::UI::GridLayoutGroup>();
    // A single column stacks the rows, and the grid sets the place and size of each, so cloned
    // rows need no rect of their own.
    layout->set_constraint(VantoEngine::UI::GridConstraint::FixedColumnCount);
    layout->set_constraintCount(1);
    layout->set_cellSize({inner, row});
    // CreateRow makes nothing unless both this parent and the row prefab at the end are set.
    window->rowParent = rows;

    VantoEngine::GameObject* templates = RectObject("Templates", panel);
    // The parent is inactive, not the row itself. The template therefore stays out of sight, while
    // a clone placed under Rows is active at once.
    templates->SetActive(false);
    VantoEngine::GameObject* holder = RectObject("Row", templates->get_transform());
    Place(holder, {0.0f, 0.0f, inner, row});
    auto* prefab = holder->AddComponent<LobbyResultRow>();
    // A square with 2 units free above and below: a row of 30 gives a flag of 26.
    prefab->flagImage =
        Panel("Flag", holder->get_transform(), {0.0f, 2.0f, row - 4.0f, row - 4.0f}, Theme::kUsableColour, sprite);
    prefab->flagImage->set_raycastTarget(false);
    // The flag takes a square of one row's height and the three texts share the rest equally. With
    // inner at 330 and a row of 30, each text is 100 wide and they start at 30, 130 and 230.
    const float text = (inner - row) / 3.0f;
    prefab->nameLabel = InertLabel("Name", holder->get_transform(), {row, 0.0f, text, row});
    prefab->resultLabel = InertLabel("Result", holder->get_transform(), {row + text, 0.0f, text, row});
    prefab->gainLabel = InertLabel("Gain", holder->get_transform(), {row + 2.0f * text, 0.0f, text, row});
    // The component is stored, not its object, so instantiating it returns the LobbyResultRow
    // directly.
    window->rowPrefab = prefab;
}
} // namespace Game::Authoring

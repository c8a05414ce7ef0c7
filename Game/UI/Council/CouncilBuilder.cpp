// The council resolution's confirmation (over the main canvas's centre): name, description, the cost
// block with its treasury and action-point rows, and the two answers.

#include "Game/UI/Council/CouncilBuilder.h"
#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Authoring/Theme.h"
#include "Game/UI/Council/CouncilTheme.h"
#include "Game/UI/Council/ResolutionConfirmWindow.h"
#include "Game/UI/Hud/HudBuilder.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace Game::Authoring
{
namespace
{
// Starts empty, for the window to fill. It takes no raycasts, so the text does not catch taps
// meant for what lies beneath it.
VantoEngine::UI::Text* CouncilText(const char* name, VantoEngine::Transform* parent, VantoEngine::Rect rect)
{
    VantoEngine::UI::Text* text = Label(name, parent, rect, "");
    text->set_color(Theme::kTextColour);
    text->set_raycastTarget(false);
    return text;
}

// The caption takes the left half and the value the right, so a width of 280 gives 140 each. The
// caller must store the returned row in the window, as nothing here does.
CostValueRow* CostRow(const char* name, const char* captionKey, VantoEngine::Transform* parent, float y, float width)
{
    const float row = Theme::kItemRequestRowHeight;
    VantoEngine::GameObject* root = RectObject(name, parent);
    Place(root, {0.0f, y, width, row});
    KeyedCaption(root->get_transform(), {0.0f, 0.0f, width / 2.0f, row}, captionKey);
    return CostValueRow::New(root,
                             CouncilText("Value", root->get_transform(), {width / 2.0f, 0.0f, width / 2.0f, row}));
}
} // namespace

void CouncilBuilder::BuildResolutionConfirmWindow(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite)
{
    const VantoEngine::Rect area = Theme::ResolutionConfirmRect();
    VantoEngine::Transform* panel = nullptr;
    // Has to come first: it fills panel, the parent of everything placed below.
    auto* window = WindowWithRoot<ResolutionConfirmWindow>("ResolutionConfirmWindow", canvas, area,
                                                           Theme::kWindowColour, sprite, &panel);
    const float margin = Theme::kItemRequestMargin;
    const float width = area.get_width() - 2.0f * margin;
    const float row = Theme::kItemRequestRowHeight;
    // Heights count from the panel's bottom, so y starts at the top row and goes down. With height
    // 300, margin 10 and row 40, the name sits at 250, the description at 170 and the costs at 82.
    float y = area.get_height() - margin - row;
    window->nameText = CouncilText("Name", panel, {margin, y, width, row});
    y -= 2.0f * row;
    window->descriptionText = CouncilText("Description", panel, {margin, y, width, 2.0f * row});
    // Steps past the two-row cost block and leaves a gap of 8 under the description.
    y -= 2.0f * row + 8.0f;
    VantoEngine::GameObject* costs = RectObject("Costs", panel);
    Place(costs, {margin, y, width, 2.0f * row});
    window->costObject = costs;
    // Positions are relative to the cost block: money at one row's height stands above action
    // points at 0.
    window->moneyRow = CostRow("Money", "council.confirm.money", costs->get_transform(), row, width);
    window->actionPointRow = CostRow("ActionPoints", "council.confirm.points", costs->get_transform(), 0.0f, width);
    // Two buttons and the margin between them fill the inner width: 280 with margin 10 gives 135
    // each, so Cancel starts at 155 and ends at 290.
    const float button = (width - margin) / 2.0f;
    CaptionedButton("Confirm", "item.request.confirm", panel, {margin, margin, button, row}, window, "Confirm", sprite);
    CaptionedButton("Cancel", "item.request.dismiss", panel, {margin * 2.0f + button, margin, button, row}, window,
                    "Cancel", sprite);
}
} // namespace Game::Authoring

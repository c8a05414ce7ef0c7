// The nation picker: its title, the rows' scrolling column (a row: a tinted face under the nation's
// flag label, the face taking the tap), confirm and cancel.

#include "Game/UI/Nation/NationPickerBuilder.h"

#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Authoring/ScrollArea.h"
#include "Game/UI/Nation/NationFlagLabel.h"
#include "Game/UI/Nation/NationPickerTheme.h"
#include "Game/UI/Nation/NationPickerWindow.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"
#include "UILibrary/Layout/GridLayoutGroup.h"

namespace Game::Authoring
{
namespace
{
constexpr const char* kPickerTitleKey = "nationPicker.title";
constexpr const char* kPickerConfirmKey = "nationPicker.confirm";
constexpr const char* kPickerCancelKey = "nationPicker.cancel";

// Builds the row that the window later clones for its candidates. The holder carries the
// NationPickerRow, and the face's image becomes the row's background, which is what ShowPicked
// recolours. The flag label is a sibling created after the face, so it lies over it.
NationPickerRow* PickerRowPrefab(VantoEngine::Transform* templates, float width, VantoEngine::Sprite* sprite)
{
    const float height = Theme::kNationPickerRowHeight;
    VantoEngine::GameObject* holder = RectObject("Row", templates);
    Place(holder, {0.0f, 0.0f, width, height});
    // The face is 2 units shorter than the row, 24 of 26, which leaves a strip between neighbours
    // although the grid in Build sets no spacing.
    VantoEngine::UI::Button* face =
        PushButton("Face", holder->get_transform(), {0.0f, 0.0f, width, height - 2.0f}, Theme::kNationPickerRowColour);
    face->GetComponent<VantoEngine::UI::Image>()->set_sprite(sprite);
    auto* row = holder->AddComponent<NationPickerRow>();
    row->background = face->GetComponent<VantoEngine::UI::Image>();
    Bind(face, row, "OnClick");
    VantoEngine::GameObject* labelObject = RectObject("Flag", holder->get_transform());
    Place(labelObject, {6.0f, 0.0f, width - 12.0f, height});
    auto* flag = labelObject->AddComponent<NationFlagLabel>();
    // With a 26-unit row the picture is a 20-unit square, 3 units in from the bottom. The name
    // starts at 26, 6 units after the picture, and ends at the label's right edge.
    flag->flagImage = Panel("Picture", labelObject->get_transform(), {0.0f, 3.0f, height - 6.0f, height - 6.0f},
                            Theme::kUsableColour, sprite);
    // The picture covers part of the face but is not its child, so it must let taps through for
    // the face to get them.
    flag->flagImage->set_raycastTarget(false);
    flag->nameLabel = InertLabel("Name", labelObject->get_transform(), {height, 0.0f, width - height - 12.0f, height});
    row->flag = flag;
    return row;
}
} // namespace

// Lays the window out from the bottom up. With a height of 420, margins of 12 and rows of 26, the
// title starts at 382, the list at 50, and the list is 382 - 12 - 50 = 320 high.
void NationPickerBuilder::Build(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite)
{
    const VantoEngine::Rect area = Theme::NationPickerRect();
    const float width = area.get_width();
    const float height = area.get_height();
    const float margin = Theme::kNationPickerMargin;
    const float row = Theme::kNationPickerRowHeight;
    const float inner = width - 2.0f * margin;
    VantoEngine::Transform* panel = nullptr;
    auto* window =
        WindowWithRoot<NationPickerWindow>("NationPickerWindow", canvas, area, Theme::kWindowColour, sprite, &panel);
    const float top = height - margin - row;
    KeyedCaption(panel, {margin, top, inner, row}, kPickerTitleKey);
    const float buttons = margin + row + margin;
    VantoEngine::GameObject* rows =
        VerticalScrollArea("Nations", "Rows", panel, {margin, buttons, inner, top - margin - buttons});
    auto* layout = rows->AddComponent<VantoEngine::UI::GridLayoutGroup>();
    layout->set_constraint(VantoEngine::UI::GridConstraint::FixedColumnCount);
    layout->set_constraintCount(1);
    layout->set_cellSize({inner, row});
    window->rowParent = rows;
    VantoEngine::GameObject* templates = RectObject("Templates", panel);
    // The inactive parent keeps the template row out of sight. Clones go under rowParent instead,
    // so they do not inherit this state.
    templates->SetActive(false);
    window->rowPrefab = PickerRowPrefab(templates->get_transform(), inner, sprite);
    // The inner width of 336 less one margin gives two buttons of 162: Confirm spans 12 to 174 and
    // Cancel 186 to 348.
    const float half = (inner - margin) / 2.0f;
    // The window keeps this button because RefreshConfirm enables and disables it; Cancel needs no
    // such reference.
    window->confirmButton =
        CaptionedButton("Confirm", kPickerConfirmKey, panel, {margin, margin, half, row}, window, "Confirm", sprite);
    CaptionedButton("Cancel", kPickerCancelKey, panel, {2.0f * margin + half, margin, half, row}, window, "Cancel",
                    sprite);
}
} // namespace Game::Authoring

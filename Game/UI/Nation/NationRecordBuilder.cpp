// The nation record window in the main canvas, a queued window under the popup: under its heading one
// choice panel per component kind, each a button over its three figure boxes and its entry rows.

#include "Game/Data/Keys.h"
#include "Game/UI/Authoring/IconSprites.h"
#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Authoring/Theme.h"
#include "Game/UI/Hud/HudBuilder.h"
#include "Game/UI/Nation/ModuleEntryPanel.h"
#include "Game/UI/Nation/ModuleEntryRow.h"
#include "Game/UI/Nation/NationActionButton.h"
#include "Game/UI/Nation/NationBuilder.h"
#include "Game/UI/Nation/NationRecordWindow.h"
#include "Game/UI/Nation/NationTheme.h"
#include "Game/UI/Nation/RelationValueLabel.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"
#include "UILibrary/Layout/GridLayoutGroup.h"

namespace Game::Authoring
{
namespace
{
// Passes taps on to the panel's button.
VantoEngine::UI::Text* PanelText(const char* name, VantoEngine::Transform* parent, VantoEngine::Rect rect)
{
    VantoEngine::UI::Text* text = Label(name, parent, rect, "");
    text->set_color(Theme::kTextColour);
    text->set_raycastTarget(false);
    return text;
}

// A box at the given height: the title on the left, the figure in the value column on the right.
VantoEngine::GameObject* FigureBox(const char* name, VantoEngine::Transform* panel, float y,
                                   VantoEngine::UI::Text*& title, VantoEngine::UI::Text*& value)
{
    // The box spans the panel less an inset on both sides, and the title gets what the value
    // column leaves. With a box 200 wide and a value column of 60, the title takes 0 to 140 and
    // the value starts at 140.
    const float width = Theme::kChoicePanelWidth - 2.0f * Theme::kChoiceInset;
    const float titleWidth = width - Theme::kChoiceValueWidth;
    VantoEngine::GameObject* box = RectObject(name, panel);
    Place(box, {Theme::kChoiceInset, y, width, Theme::kChoiceBoxHeight});
    // Both texts go out through the reference parameters, so the caller can pass the panel's own
    // fields and have them filled.
    title = PanelText("Title", box->get_transform(), {0.0f, 0.0f, titleWidth, Theme::kChoiceBoxHeight});
    value =
        PanelText("Value", box->get_transform(), {titleWidth, 0.0f, Theme::kChoiceValueWidth, Theme::kChoiceBoxHeight});
    value->set_alignment(VantoEngine::TextAnchor::MiddleRight);
    return box;
}

ModuleEntryRow* EntryRow(VantoEngine::Transform* parent, VantoEngine::Sprite* sprite, float width)
{
    // Made asleep because the caller keeps it as the panel's row prototype: it is a pattern for
    // rows and shows no entry of its own.
    VantoEngine::GameObject* object = Asleep(RectObject("EntryRow", parent));
    auto* row = object->AddComponent<ModuleEntryRow>();
    VantoEngine::UI::Image* icon =
        Panel("Icon", object->get_transform(), {0.0f, 2.0f, Theme::kChoiceIconSize, Theme::kChoiceIconSize},
              Theme::kTextColour, sprite);
    // Like the texts, the icon must let the tap through, or a press on it would not reach the
    // panel's button.
    icon->set_raycastTarget(false);
    row->iconImage = icon;
    // Icon, name and value run from left to right, with the name taking what the other two leave.
    // In a row 180 wide with an icon of 20 and a value column of 50, the name runs from 24 to 130
    // and so is 106 wide.
    const float nameLeft = Theme::kChoiceIconSize + 4.0f;
    const float valueLeft = width - Theme::kChoiceRowValueWidth;
    row->nameText =
        PanelText("Name", object->get_transform(), {nameLeft, 0.0f, valueLeft - nameLeft, Theme::kChoiceRowHeight});
    row->valueText = PanelText("Value", object->get_transform(),
                               {valueLeft, 0.0f, Theme::kChoiceRowValueWidth, Theme::kChoiceRowHeight});
    row->valueText->set_alignment(VantoEngine::TextAnchor::MiddleRight);
    return row;
}

// Builds one panel on the button's own object, with the caption, boxes and rows as its children.
// The index must be 0 to 2, since it picks from an array of three names; it also sets the panel's
// place and its kind.
void ChoicePanel(NationRecordWindow* window, VantoEngine::Transform* parent, VantoEngine::Sprite* sprite, int index)
{
    const char* names[] = {"Choice2", "Choice3", "Choice4"};
    VantoEngine::UI::Button* button =
        PushButton(names[index], parent, Theme::ChoicePanelRect(index), Theme::kChoicePanelColour);
    button->GetComponent<VantoEngine::UI::Image>()->set_sprite(sprite);
    auto* panel = button->get_gameObject()->AddComponent<ModuleEntryPanel>();
    // Name and kind go together: index 0 is Choice2 with kind 2, index 2 is Choice4 with kind 4.
    // Changing one without the other would make a click confirm a kind that the object's name does
    // not tell.
    panel->kind = 2 + index;
    panel->window = window;
    // Only the first and third titles are given a key here.
    panel->firstTitleKey = scriptrt::StringNew(Keys::kChoiceCurrentTitleKey);
    panel->thirdTitleKey = scriptrt::StringNew(Keys::kChoiceTargetTitleKey);
    // The handler is bound by its name, so renaming the panel's method means changing this string
    // too.
    Bind(button, panel, "OnClick");

    VantoEngine::Transform* transform = button->get_transform();
    const float width = Theme::kChoicePanelWidth - 2.0f * Theme::kChoiceInset;
    // Heights are measured upwards from the panel's bottom, so the layout starts at the top and
    // subtracts. With a panel 300 high, an inset of 10 and a caption of 30, the caption spans 260
    // to 290 and the boxes begin below 260.
    const float captionTop = Theme::kChoicePanelHeight - Theme::kChoiceInset;
    panel->caption =
        PanelText("Caption", transform,
                  {Theme::kChoiceInset, captionTop - Theme::kChoiceCaptionHeight, width, Theme::kChoiceCaptionHeight});
    panel->caption->set_alignment(VantoEngine::TextAnchor::MiddleCenter);

    const float top = captionTop - Theme::kChoiceCaptionHeight;
    // A box's height and a gap of 4. Since y is a box's lower edge, the first one lies a whole
    // step under the caption: with top at 260 and boxes 26 high the step is 30, and the boxes
    // stand at 230, 200 and 170.
    const float step = Theme::kChoiceBoxHeight + 4.0f;
    FigureBox("First", transform, top - step, panel->firstTitle, panel->firstValue);
    // Of the three boxes only this one is handed to the panel as an object, besides its two texts.
    panel->secondBox = FigureBox("Second", transform, top - 2.0f * step, panel->secondTitle, panel->secondValue);
    FigureBox("Third", transform, top - 3.0f * step, panel->thirdTitle, panel->thirdValue);

    const float rowsBottom = Theme::kChoiceInset;
    VantoEngine::GameObject* rows = RectObject("Rows", transform);
    // The rows fill what remains between the bottom inset and one inset below the third box: 170 -
    // 10 - 10 = 150 in the same example. Taller boxes or a fourth one eat into this height, and
    // nothing here keeps it from going below zero.
    Place(rows, {Theme::kChoiceInset, rowsBottom, width, top - 3.0f * step - Theme::kChoiceInset - rowsBottom});
    auto* grid = rows->AddComponent<VantoEngine::UI::GridLayoutGroup>();
    // A cell is as wide as the whole area, so the grid has a single column and the rows stack with
    // 2 units between them.
    grid->set_cellSize({width, Theme::kChoiceRowHeight});
    grid->set_spacing({0.0f, 2.0f});
    panel->rowParent = rows;
    panel->rowPrototype = EntryRow(rows->get_transform(), sprite, width);
}
} // namespace

void NationBuilder::BuildNationRecordWindow(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite)
{
    auto* window = WindowRoot<NationRecordWindow>("NationRecordWindow", canvas);
    // Waits its turn in the queue and stops the game while it is up.
    window->queueMode = 1;
    window->pausesGame = true;
    VantoEngine::GameObject* root = RectObject("Root", window->get_transform());
    Stretch(root);
    // Only the inner root starts switched off. The window component sits on the object above it,
    // which stays apart from what is shown and hidden.
    root->SetActive(false);
    window->root = root;
    VantoEngine::Transform* panel =
        WindowPanel(root->get_transform(), Theme::WindowRect(), Theme::kWindowColour, sprite)->get_transform();
    // The caption is renamed so that it can be found by the path Root/Panel/Heading, which the
    // pixel tests use.
    KeyedCaption(panel, Theme::ChoiceHeadingRect(), Keys::kChoiceHeadingKey)
        ->get_gameObject()
        ->set_name(scriptrt::StringNew("Heading"));
    for (int index = 0; index < 3; ++index)
        ChoicePanel(window, panel, sprite, index);
}

void NationBuilder::BuildNationActionButton(VantoEngine::Transform* hudCanvas, VantoEngine::Sprite* sprite,
                                            std::vector<VantoEngine::Sprite*>& icons)
{
    // The holder stays active and shows or hides the button inside it.
    const float size = Theme::kModuleButtonSize;
    VantoEngine::GameObject* holder = RectObject("NationActionHolder", hudCanvas);
    // Anchored by the end on both axes, so the button keeps its place relative to that corner when
    // the canvas changes size.
    PlaceAnchored(holder, Theme::NationActionButtonRect(), {Keep::End, Keep::End});
    VantoEngine::UI::Button* button =
        PushButton("NationActionButton", holder->get_transform(), {0.0f, 0.0f, size, size}, Theme::kToggleOffColour);
    button->GetComponent<VantoEngine::UI::Image>()->set_sprite(sprite);
    auto* shown = holder->AddComponent<NationActionButton>();
    // The component sits on the holder and switches the button under it. On the button itself it
    // would be switched off along with its target.
    shown->target = button->get_gameObject();
    Bind(button, shown, "OnPress");
    const float inset = Theme::kToggleIconInset;
    // The picture is inset on all four sides: a button of 48 with an inset of 6 leaves it 36
    // square. emplace_back returns the element it has just added, so the same sprite goes into the
    // caller's list and onto the image.
    VantoEngine::UI::Image* picture =
        Panel("Icon", button->get_transform(), {inset, inset, size - 2.0f * inset, size - 2.0f * inset},
              Theme::kTextColour, icons.emplace_back(IconSprite(Icon::Nation)));
    picture->set_raycastTarget(false);
}

void NationBuilder::BuildRelationLabel(VantoEngine::Transform* hudCanvas)
{
    // The holder stays active and shows or hides the text inside it.
    const VantoEngine::Rect place = Theme::NationRelationLabelRect();
    VantoEngine::GameObject* holder = RectObject("RelationHolder", hudCanvas);
    PlaceAnchored(holder, place, {Keep::End, Keep::End});
    // Starts at 0, 0 because the holder already carries the position; only the size is taken over
    // from the rectangle.
    VantoEngine::UI::Text* value =
        ValueText("Relation", holder->get_transform(), {0.0f, 0.0f, place.get_width(), place.get_height()});
    value->set_raycastTarget(false);
    auto* shown = holder->AddComponent<RelationValueLabel>();
    shown->valueText = value;
}
} // namespace Game::Authoring

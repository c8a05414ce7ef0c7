// The option chooser on the HUD canvas: the master toggle with its state caption, the rows' holder, the
// reset button, and the row the chooser copies per option (asleep under the chooser).

#include "Game/Data/Keys.h"
#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Nation/NationBuilder.h"
#include "Game/UI/Nation/NationOptionChooser.h"
#include "Game/UI/Nation/NationOptionToggle.h"
#include "Game/UI/Nation/NationTheme.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/Controls/Toggle.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"
#include "UILibrary/Layout/GridLayoutGroup.h"

namespace Game::Authoring
{
namespace
{
// A toggle over its background, the graphic `mark` showing while it is on.
VantoEngine::UI::Toggle* MarkedToggle(VantoEngine::GameObject* holder, VantoEngine::Sprite* sprite,
                                      VantoEngine::Color colour, VantoEngine::Rect markRect)
{
    VantoEngine::UI::Image* back = holder->AddComponent<VantoEngine::UI::Image>();
    back->set_sprite(sprite);
    back->set_color(colour);
    auto* toggle = holder->AddComponent<VantoEngine::UI::Toggle>();
    // The background is the toggle's target graphic and stays visible in both states; only the
    // mark comes and goes with the value.
    toggle->set_targetGraphic(back);
    VantoEngine::UI::Image* mark = Panel("Mark", holder->get_transform(), markRect, Theme::kOptionMarkColour, sprite);
    // The mark lies over the background, so it lets taps through to what is below it.
    mark->set_raycastTarget(false);
    toggle->m_Graphic = mark;
    return toggle;
}

NationOptionToggle* OptionRow(VantoEngine::Transform* chooser, VantoEngine::Sprite* sprite)
{
    const float width = Theme::kOptionRowWidth;
    const float height = Theme::kOptionControlSize;
    // The row is only a pattern to copy, so it sleeps from the start and does not show up as an
    // option of its own.
    VantoEngine::GameObject* object = Asleep(RectObject("OptionRow", chooser));
    Place(object, {0.0f, 0.0f, width, height});
    VantoEngine::UI::Toggle* toggle =
        MarkedToggle(object, sprite, Theme::kOptionRowColour, {0.0f, 0.0f, width, Theme::kOptionMarkHeight});
    auto* row = object->AddComponent<NationOptionToggle>();
    row->toggle = toggle;
    // Centres the icon over the full height: a control 60 high with an icon of 40 would put it at
    // 10.
    const float iconY = (height - Theme::kOptionIconSize) / 2.0f;
    row->icon =
        Panel("Icon", object->get_transform(),
              {Theme::kOptionInset, iconY, Theme::kOptionIconSize, Theme::kOptionIconSize}, Theme::kTextColour, sprite);
    row->icon->set_raycastTarget(false);
    // One inset stands before the icon and one after it, and the name's width gives up a third at
    // the right edge. With an inset of 10, an icon of 40 and a row 200 wide, the name would start
    // at 60 and be 130 wide. It also starts below the mark's strip, so the two do not overlap.
    const float nameLeft = 2.0f * Theme::kOptionInset + Theme::kOptionIconSize;
    row->SetLabel(InertLabel("Name", object->get_transform(),
                             {nameLeft, Theme::kOptionMarkHeight, width - nameLeft - Theme::kOptionInset,
                              height - Theme::kOptionMarkHeight}));
    row->GetLabel()->set_alignment(VantoEngine::TextAnchor::MiddleLeft);
    // The handler is bound by name, so the text here has to match the name the row's class
    // registers.
    Bind(toggle->m_OnValueChanged, row, "OnToggleChanged");
    return row;
}
} // namespace

void NationBuilder::BuildOptionChooser(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite)
{
    VantoEngine::GameObject* object = RectObject("OptionChooser", canvas);
    PlaceOnReference(object, Theme::OptionChooserRect());
    VantoEngine::UI::Image* back = object->AddComponent<VantoEngine::UI::Image>();
    back->set_sprite(sprite);
    back->set_color(Theme::kOptionChooserColour);
    VantoEngine::Transform* transform = object->get_transform();

    VantoEngine::GameObject* master = RectObject("Master", transform);
    Place(master, Theme::OptionMasterRect());
    // The master's mark keeps this distance from the edges on both sides, hence the doubled inset
    // in its size: a control size of 48 would leave a mark 32 square.
    const float markInset = 8.0f;
    VantoEngine::UI::Toggle* masterToggle =
        MarkedToggle(master, sprite, Theme::kToggleOffColour,
                     {markInset, markInset, Theme::kOptionControlSize - 2.0f * markInset,
                      Theme::kOptionControlSize - 2.0f * markInset});

    VantoEngine::GameObject* rows = RectObject("Rows", transform);
    Place(rows, Theme::OptionRowsRect());
    auto* grid = rows->AddComponent<VantoEngine::UI::GridLayoutGroup>();
    // A cell has the size of the row pattern, so copies keep its proportions while the grid
    // decides their positions. The spacing is horizontal only.
    grid->set_cellSize({Theme::kOptionRowWidth, Theme::kOptionControlSize});
    grid->set_spacing({Theme::kOptionInset, 0.0f});

    auto* chooser = object->AddComponent<NationOptionChooser>();
    chooser->masterToggle = masterToggle;
    chooser->stateLabel = InertLabel("State", transform, Theme::OptionStateRect());
    chooser->stateLabel->set_alignment(VantoEngine::TextAnchor::MiddleLeft);
    // The chooser hangs its copies under this holder, where the grid lays them out; without one it
    // would put them straight under itself.
    chooser->rowParent = rows;
    VantoEngine::UI::Button* reset = CaptionedButton("Reset", Keys::kOptionChooserResetKey, transform,
                                                     Theme::OptionResetRect(), chooser, "OnResetClicked", sprite);
    // The chooser shows this object while the master is on and the other one while it is off. The
    // reset button is therefore there only when there is a choice to reset, and the hint can share
    // the rows' rectangle.
    chooser->onObject = reset->get_gameObject();
    // Where the rows stand while the choice is on: what the master toggle does.
    VantoEngine::UI::Text* hint = KeyedCaption(transform, Theme::OptionRowsRect(), Keys::kOptionChooserHintKey);
    hint->get_gameObject()->set_name(scriptrt::StringNew("Hint"));
    chooser->offObject = hint->get_gameObject();
    // The pattern hangs beside the rows' holder, not in it, so it takes up no grid cell.
    chooser->rowPrefab = OptionRow(transform, sprite);
    // A change of the master that notifies its listeners runs ApplyMasterState; the chooser's own
    // silent sets do not, and it calls what it needs itself.
    Bind(masterToggle->m_OnValueChanged, chooser, "ApplyMasterState");
}
} // namespace Game::Authoring

// The amount dialog in the main canvas: the amount over the slider, then confirm and close.

#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Authoring/Theme.h"
#include "Game/UI/Foundation/WindowCloseButton.h"
#include "Game/UI/Hud/AmountDialog.h"
#include "Game/UI/Hud/HudBuilder.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/Controls/Slider.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace Game::Authoring
{
// Lays the panel out from its bottom edge, with y growing upwards: the buttons sit one margin
// above the bottom and the other rows are measured down from the top.
void HudBuilder::BuildAmountDialog(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite)
{
    const VantoEngine::Rect area = Theme::AmountDialogRect();
    const float margin = Theme::kAmountMargin;
    const float row = Theme::kAmountRowHeight;
    const float inner = area.get_width() - 2.0f * margin;
    auto* dialog = WindowRoot<AmountDialog>("AmountDialog", canvas);
    VantoEngine::GameObject* root = RectObject("Root", dialog->get_transform());
    Stretch(root);
    // The dialog starts hidden. OnShowing opens the backdrop only if it finds this object
    // inactive, so a root left active would miss its first opening.
    root->SetActive(false);
    dialog->root = root;
    VantoEngine::Transform* panel =
        WindowPanel(root->get_transform(), area, Theme::kWindowColour, sprite)->get_transform();

    // Starts empty because OpenFor writes the text before it shows the dialog.
    dialog->amountText = Label("Amount", panel, {margin, area.get_height() - margin - row, inner, row}, "");
    dialog->amountText->set_color(Theme::kTextColour);
    dialog->amountText->set_alignment(VantoEngine::TextAnchor::MiddleCenter);

    // Leaves one margin below the label: with a height of 150, a margin of 10 and rows of 30, the
    // label starts at 110 and the slider spans 70 to 100.
    dialog->amountSlider =
        ThemedSlider("Slider", panel, {margin, area.get_height() - 2.0f * (margin + row), inner, row}, sprite);
    // The dialog takes the slider's value as a share, so the range must stay 0 to 1; a higher
    // maximum would let the choice exceed the nation's limit.
    dialog->amountSlider->set_minimum(0.0f);
    dialog->amountSlider->set_maximum(1.0f);
    BindWithArgument(dialog->amountSlider->get_valueChanged(), dialog, "OnSliderChanged");

    const float width = Theme::kAmountButtonWidth;
    Bind(TextButton("Confirm", panel, {margin, margin, width, row}, Theme::kButtonColour, sprite, "OK"), dialog,
         "Confirm");
    // Set against the right margin, mirroring the confirm button. It goes through
    // WindowCloseButton rather than Confirm, so closing spends nothing.
    VantoEngine::UI::Button* close = TextButton("Close", panel, {area.get_width() - margin - width, margin, width, row},
                                                Theme::kButtonColour, sprite, "X");
    Bind(close, close->get_gameObject()->AddComponent<WindowCloseButton>(), "OnClick");
}
} // namespace Game::Authoring

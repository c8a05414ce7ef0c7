// The bloc rename window (in the main canvas): the title and prompt at the top, the name field, and
// confirm and reset along the bottom; a close button in the corner.

#include "Game/Data/Keys.h"
#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Blocs/BlocEditWindow.h"
#include "Game/UI/Blocs/BlocsBuilder.h"
#include "Game/UI/Blocs/BlocsTheme.h"
#include "Game/UI/Foundation/WindowCloseButton.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/Controls/ControlFactory.h"
#include "UILibrary/Controls/InputField.h"
#include "UILibrary/Graphics/Text.h"

namespace Game::Authoring
{
// Positions are measured from the panel's lower left corner, so the buttons sit at y = margin and
// the title is placed down from height. Each button is bound to its handler by the method's name
// as a string, so renaming a handler means changing the string here too. The object names matter
// as well: taps find "Confirm" and "Reset" by their path under the panel.
void BlocsBuilder::BuildBlocRenameWindow(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite)
{
    const VantoEngine::Rect area = Theme::BlocRenameWindowRect();
    const float width = area.get_width();
    const float height = area.get_height();
    const float margin = Theme::kBlocRenameMargin;
    const float row = Theme::kBlocRenameRowHeight;
    VantoEngine::Transform* panel = nullptr;
    auto* window = WindowWithRoot<BlocEditWindow>("BlocEditWindow", canvas, area, Theme::kWindowColour, sprite, &panel);
    VantoEngine::UI::Button* close = CornerCloseButton(panel, {width, height}, sprite, nullptr, nullptr);
    Bind(close, close->get_gameObject()->AddComponent<WindowCloseButton>(), "OnClick");
    // The title gives up one more margin and 32 units on the right, which keeps it clear of the
    // corner close button. The prompt is 28 high and starts 32 below the title's base, leaving a
    // gap of 4.
    window->titleLabel =
        ValueText("Title", panel, {margin, height - margin - 32.0f, width - 3.0f * margin - 32.0f, 32.0f});
    window->promptLabel = ValueText("Prompt", panel, {margin, height - margin - 64.0f, width - 2.0f * margin, 28.0f});
    VantoEngine::GameObject* field = VantoEngine::UI::ControlFactory::CreateInputField(FactoryResources(sprite));
    field->set_name(scriptrt::StringNew("Name"));
    field->get_transform()->SetParent(panel, false);
    // One row and two margins up: the button row fills margin to margin + row, then one margin
    // stays free.
    Place(field, {margin, 2.0f * margin + row, width - 2.0f * margin, row});
    window->inputField = field->GetComponent<VantoEngine::UI::InputField>();
    // Three margins (left, between, right) leave two equal buttons: a width of 400 and a margin of
    // 20 give 170 each, the second running from 210 to 380.
    const float button = (width - 3.0f * margin) / 2.0f;
    CaptionedButton("Confirm", Keys::kBlocRenameConfirmKey, panel, {margin, margin, button, row}, window, "OnConfirm",
                    sprite);
    CaptionedButton("Reset", Keys::kBlocRenameResetKey, panel, {2.0f * margin + button, margin, button, row}, window,
                    "OnReset", sprite);
}
} // namespace Game::Authoring

// The developer's event test window: the key field and the two buttons that fire the typed event.

#include "Game/Data/Keys.h"
#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Foundation/WindowCloseButton.h"
#include "Game/UI/Hud/HudBuilder.h"
#include "Game/UI/Popups/EventTestWindow.h"
#include "Game/UI/Popups/PopupsBuilder.h"
#include "Game/UI/Popups/PopupsTheme.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/Controls/ControlFactory.h"
#include "UILibrary/Controls/InputField.h"
#include "UILibrary/Graphics/Text.h"

namespace Game::Authoring
{
// Lays out the window's panel: a caption and a corner close button at the top, and one row along
// the bottom with the key field, Trigger and Start. The buttons are bound to the window by method
// name, so the two names given here must match those EventTestWindow registers. The field reaches
// those methods through keyField, which has to be set here or they read no key.
void PopupsBuilder::BuildEventTestWindow(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite)
{
    const VantoEngine::Rect area = Theme::EventTestRect();
    const float width = area.get_width();
    const float row = 36.0f;
    const float margin = 16.0f;
    VantoEngine::Transform* panel = nullptr;
    auto* window =
        WindowWithRoot<EventTestWindow>("EventTestWindow", canvas, area, Theme::kPopupColour, sprite, &panel);
    KeyedCaption(panel, {margin, area.get_height() - margin - row, width - 2.0f * margin - row, row},
                 Keys::kEventTestTitleKey);
    VantoEngine::UI::Button* close = CornerCloseButton(panel, {width, area.get_height()}, sprite, nullptr, nullptr);
    Bind(close, close->get_gameObject()->AddComponent<WindowCloseButton>(), "OnClick");
    VantoEngine::GameObject* field = VantoEngine::UI::ControlFactory::CreateInputField(FactoryResources(sprite));
    field->set_name(scriptrt::StringNew("Key"));
    field->get_transform()->SetParent(panel, false);
    const float buttonWidth = 96.0f;
    // The four margins are the two outer ones and the two gaps between field, Trigger and Start.
    // In a panel 480 wide the field gets 480 - 64 - 192 = 224, Trigger begins at 256 and Start at
    // 368, which ends at 464, one margin short of the edge. At 256 or less nothing is left for the
    // field.
    const float fieldWidth = width - 4.0f * margin - 2.0f * buttonWidth;
    Place(field, {margin, margin, fieldWidth, row});
    window->keyField = field->GetComponent<VantoEngine::UI::InputField>();
    CaptionedButton("Trigger", Keys::kEventTestTriggerKey, panel,
                    {2.0f * margin + fieldWidth, margin, buttonWidth, row}, window, "TriggerEvent", sprite);
    CaptionedButton("Start", Keys::kEventTestStartKey, panel,
                    {3.0f * margin + fieldWidth + buttonWidth, margin, buttonWidth, row}, window, "StartEvent", sprite);
}
} // namespace Game::Authoring

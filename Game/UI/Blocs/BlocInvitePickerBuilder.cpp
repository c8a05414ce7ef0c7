// The bloc invitation picker (in the main canvas): a bar at the top of the screen, clear of the map it is
// picked on, with its prompt, the count against the capacity, invite (shown while something is picked)
// and cancel.

#include "Game/Data/Keys.h"
#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Blocs/BlocInvitePicker.h"
#include "Game/UI/Blocs/BlocsBuilder.h"
#include "Game/UI/Blocs/BlocsTheme.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/Graphics/Text.h"

namespace Game::Authoring
{
void BlocsBuilder::BuildBlocInvitePicker(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite)
{
    const VantoEngine::Rect area = Theme::BlocInvitePickerRect();
    const float width = area.get_width();
    const float height = area.get_height();
    VantoEngine::Transform* panel = nullptr;
    auto* picker =
        WindowWithRoot<BlocInvitePicker>("BlocInvitePicker", canvas, area, Theme::kPopupColour, sprite, &panel);
    picker->closesOnEscape = false;
    KeyedCaption(panel, {8.0f, height - 32.0f, width - 16.0f, 24.0f}, Keys::kBlocInviteTitleKey);
    picker->countLabel = ValueText("Count", panel, {8.0f, 8.0f, 120.0f, 28.0f});
    VantoEngine::UI::Button* confirm =
        CaptionedButton("Confirm", Keys::kBlocInviteConfirmKey, panel, {width - 216.0f, 6.0f, 100.0f, 32.0f}, picker,
                        "Confirm", sprite);
    picker->confirmButton = confirm;
    CaptionedButton("Cancel", Keys::kBlocInviteCancelKey, panel, {width - 108.0f, 6.0f, 100.0f, 32.0f}, picker,
                    "Cancel", sprite);
}
} // namespace Game::Authoring

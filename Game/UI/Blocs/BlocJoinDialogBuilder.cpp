// The bloc join dialog (in the main canvas, over the backdrop it opens): the question's title and text,
// accept at the left and decline at the right.

#include "Game/Data/Keys.h"
#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Blocs/BlocJoinDialog.h"
#include "Game/UI/Blocs/BlocsBuilder.h"
#include "Game/UI/Blocs/BlocsTheme.h"
#include "ScriptingAPI/Core/Transform.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/Graphics/Text.h"

namespace Game::Authoring
{
void BlocsBuilder::BuildBlocJoinDialog(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite)
{
    const VantoEngine::Rect area = Theme::BlocJoinDialogRect();
    const float width = area.get_width();
    const float height = area.get_height();
    VantoEngine::Transform* panel = nullptr;
    auto* dialog = WindowWithRoot<BlocJoinDialog>("BlocJoinDialog", canvas, area, Theme::kPopupColour, sprite, &panel);
    dialog->closesOnEscape = false;
    dialog->titleLabel = ValueText("Title", panel, {16.0f, height - 56.0f, width - 32.0f, 40.0f});
    dialog->textLabel = ValueText("Text", panel, {16.0f, 72.0f, width - 32.0f, height - 136.0f});
    const float button = (width - 48.0f) / 2.0f;
    CaptionedButton("Accept", Keys::kBlocJoinAcceptKey, panel, {16.0f, 16.0f, button, 40.0f}, dialog, "OnClickAccept",
                    sprite);
    CaptionedButton("Decline", Keys::kBlocJoinDeclineKey, panel, {32.0f + button, 16.0f, button, 40.0f}, dialog,
                    "OnClickDecline", sprite);
}
} // namespace Game::Authoring

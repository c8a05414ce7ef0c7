// The plate under the HUD's cluster of window buttons at the right edge (separatism, module window,
// objectives, council, bloc and integration in a row; the province list and the nation ranking below):
// the map's labels beneath would show between the buttons and read as tangled with them. It takes no
// taps: a tap or a drag between two buttons is still the map's, as before the plate.

#include <algorithm>
#include <initializer_list>

#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Blocs/BlocsTheme.h"
#include "Game/UI/Council/CouncilTheme.h"
#include "Game/UI/Hud/HudBuilder.h"
#include "Game/UI/Hud/HudTheme.h"
#include "Game/UI/Nation/NationTheme.h"
#include "Game/UI/Objectives/ObjectivesTheme.h"
#include "Game/UI/Provinces/ProvincesTheme.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "UILibrary/Graphics/Image.h"

namespace Game::Authoring
{
VantoEngine::Rect HudBuilder::IconClusterRect()
{
    float left = Theme::kReferenceWidth;
    float bottom = Theme::kReferenceHeight;
    float right = 0.0f;
    float top = 0.0f;
    for (const VantoEngine::Rect& button :
         {Theme::SeparatismButtonRect(), Theme::ModuleWindowButtonRect(), Theme::ObjectivesButtonRect(),
          Theme::CouncilButtonRect(), Theme::BlocButtonRect(3), Theme::BlocButtonRect(4), Theme::ListButtonRect(0),
          Theme::ListButtonRect(1)})
    {
        left = std::min(left, button.get_xMin());
        bottom = std::min(bottom, button.get_yMin());
        right = std::max(right, button.get_xMax());
        top = std::max(top, button.get_yMax());
    }
    const float pad = Theme::kIconClusterPadding;
    return {left - pad, bottom - pad, right - left + 2.0f * pad, top - bottom + 2.0f * pad};
}

void HudBuilder::BuildIconClusterPlate(VantoEngine::Transform* hudCanvas, VantoEngine::Sprite* sprite)
{
    const VantoEngine::Rect rect = IconClusterRect();
    VantoEngine::UI::Image* plate = Panel(
        "IconClusterPlate", hudCanvas, {0.0f, 0.0f, rect.get_width(), rect.get_height()}, Theme::kWindowColour, sprite);
    plate->set_raycastTarget(false);
    // Kept to the top right corner, as the buttons are.
    PlaceAnchored(plate->get_gameObject(), rect, {Keep::End, Keep::End});
}
} // namespace Game::Authoring

/*
 * Ties a flag image to one nation, which SetNation stores and the tooltip and tap handlers read
 * later. Hovering asks FillTooltip for the nation's name, and that is also the moment a dead or
 * removed nation switches the button's object off. A tap moves the session's map camera to the
 * capital.
 */
#include "Game/UI/Nation/NationFlagButton.h"

#include "Game/Model/Base/Checked.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Nations/NationName.h"
#include "Game/Modules/ModuleSession.h"
#include "Game/Rules/Map/MapCameraController.h"
#include "Game/Rules/Map/ProvinceView.h"
#include "Game/UI/Foundation/TooltipPanel.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "UILibrary/Graphics/Image.h"

namespace Game
{
void NationFlagButton::SetNation(Nation* shown)
{
    if (shown == nullptr)
        return;
    // The nation is stored before its definition is looked at, so without a definition the tap and
    // tooltip follow the new nation while the image keeps its sprite. A null argument changes
    // nothing at all.
    nation = shown;
    const NationDefinition* definition = shown->GetDefinition();
    // A flagSprite that isn't a Sprite casts to null, and the image is then given null.
    if (flagImage != nullptr && definition != nullptr)
        flagImage->set_sprite(dynamic_cast<VantoEngine::Sprite*>(definition->flagSprite));
}

bool NationFlagButton::FillTooltip()
{
    if (!Nation::IsAlive(nation) || nation->IsRemoved())
    {
        // A nation out of play has nothing to name: its flag goes.
        SetActiveIfChanged(get_gameObject(), false);
        return false;
    }
    TooltipPanel& panel = Checked::Ref(GetTooltipPanel(), "the tooltip panel");
    panel.Clear();
    panel.ShowText(nullptr);
    panel.AddLine(NationName(nation), nullptr, false);
    return true;
}

void NationFlagButton::OnClick()
{
    MapCameraController* camera = GetSessionMapCamera();
    ProvinceView* capital = nation != nullptr ? nation->GetCapitalView() : nullptr;
    if (camera == nullptr || !VantoEngine::IsAlive(capital))
        return;
    // The same view supplies the camera's target and the selection, so both land on the capital.
    camera->MoveTo(capital->GetAnchorPosition());
    camera->SelectProvinceView(capital);
}

SCRIPTRT_CLASS(NationFlagButton, "Game.dll", "Game", "NationFlagButton", NationComponent)
{
    c.AddField("flagImage", &NationFlagButton::flagImage);
    c.AddMethod<&NationFlagButton::OnClick>("OnClick");
}
} // namespace Game

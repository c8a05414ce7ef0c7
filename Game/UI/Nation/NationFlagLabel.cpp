/*
 * Shows a nation's flag and name and keeps the nation for later taps and tooltips. SetNation is
 * the one place here that writes the picture and text; OnClick and FillTooltip read the stored
 * nation and test that it is still alive each time. A tap moves the camera without selecting the
 * province.
 */
#include "Game/UI/Nation/NationFlagLabel.h"

#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Nations/NationName.h"
#include "Game/Modules/ModuleSession.h"
#include "Game/Rules/Map/MapCameraController.h"
#include "Game/Rules/Map/ProvinceView.h"
#include "Game/UI/Foundation/TooltipPanel.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
void NationFlagLabel::SetNation(Nation* shown)
{
    // Null is stored too, which makes later taps and tooltips do nothing. The flag and name are
    // written only when there is a definition to take them from.
    nation = shown;
    const NationDefinition* definition = shown != nullptr ? shown->GetDefinition() : nullptr;
    if (definition == nullptr)
        return;
    if (flagImage != nullptr)
        flagImage->set_sprite(VantoEngine::TryCast<VantoEngine::Sprite>(definition->flagSprite));
    // The name is set directly from the definition, with no text table lookup here.
    if (nameLabel != nullptr)
        nameLabel->set_text(definition->displayName);
}

void NationFlagLabel::OnClick()
{
    MapCameraController* camera = GetSessionMapCamera();
    ProvinceView* capital = Nation::IsAlive(nation) ? nation->GetCapitalView() : nullptr;
    if (camera != nullptr && VantoEngine::IsAlive(capital))
        camera->MoveTo(capital->GetAnchorPosition());
}

bool NationFlagLabel::FillTooltip()
{
    TooltipPanel* panel = GetTooltipPanel();
    // Everything is tested before the panel is cleared, so a false return leaves its content as it
    // was.
    if (!tooltipEnabled || !Nation::IsAlive(nation) || !VantoEngine::IsAlive(panel))
        return false;
    panel->Clear();
    panel->ShowText(nullptr);
    panel->AddLine(NationName(nation), nullptr, false);
    return true;
}

SCRIPTRT_CLASS(NationFlagLabel, "Game.dll", "Game", "NationFlagLabel", NationComponent)
{
    c.AddField("nameLabel", &NationFlagLabel::nameLabel);
    c.AddField("flagImage", &NationFlagLabel::flagImage);
    c.AddField("tooltipEnabled", &NationFlagLabel::tooltipEnabled);
    c.AddMethod<&NationFlagLabel::OnClick>("OnClick");
}
} // namespace Game

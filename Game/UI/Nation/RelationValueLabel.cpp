/*
 * Settles first whether the label is visible, then what it says. Refresh compares the focused
 * nation with its own, switches the object by that, and writes a number only if the two differ and
 * relations exist. Without a nation of its own it returns early, leaving both visibility and text
 * as they were.
 */
#include "Game/UI/Nation/RelationValueLabel.h"

#include "Game/Diplomacy/Relations/NationRelations.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Modules/ModuleSession.h"
#include "Game/Rules/Map/MapCameraController.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
void RelationValueLabel::Refresh()
{
    Nation* nation = GetNation();
    if (nation == nullptr)
        return;
    MapCameraController* camera = GetSessionMapCamera();
    Nation* focused = camera != nullptr ? camera->GetFocusedNation() : nullptr;
    if (focused == nullptr)
        focused = nation;
    const bool hasText = VantoEngine::IsAlive(valueText);
    SetActiveIfChanged(hasText ? valueText->get_gameObject() : get_gameObject(), focused != nation);
    const NationRelations* relations = GetSessionRelations();
    if (focused == nation || relations == nullptr || !hasText)
        return;
    // The focused nation goes first because the relation is read from it toward this one. Flooring
    // goes downward for negatives too: 2.5 shows as 2, but -2.5 as -3.
    valueText->set_text(ScreenText::Number(VantoEngine::Mathf::FloorToInt(relations->GetRelation(focused, nation))));
}

void RelationValueLabel::UpdateTooltipTimer()
{
    NationComponent::UpdateTooltipTimer();
    Refresh();
}

SCRIPTRT_CLASS(RelationValueLabel, "Game.dll", "Game", "RelationValueLabel", NationComponent)
{
    c.AddField("valueText", &RelationValueLabel::valueText);
}
} // namespace Game

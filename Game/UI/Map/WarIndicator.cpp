/*
 * Binds an indicator to its war. Setting the war first gives the plate its mesh if it has none
 * yet, then puts the flag of each side on that side's quad, reached through the nation's
 * definition.
 */
#include "Game/UI/Map/WarIndicator.h"

#include "Game/Diplomacy/Wars/War.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/UI/Map/FilledSpriteQuad.h"
#include "ScriptingAPI/Graphics/Sprite.h"

namespace Game
{
namespace
{
// A side that is not alive, has no definition or whose flagSprite is not a Sprite ends with a null
// flag, and SetSprite is skipped.
void ShowFlag(FilledSpriteQuad* quad, const Nation* nation)
{
    const NationDefinition* definition = Nation::IsAlive(nation) ? nation->GetDefinition() : nullptr;
    auto* flag = definition != nullptr ? dynamic_cast<VantoEngine::Sprite*>(definition->flagSprite) : nullptr;
    if (VantoEngine::IsAlive(quad) && flag != nullptr)
        quad->SetSprite(flag, false);
}
} // namespace

void ShowPlate(FilledSpriteQuad* plate)
{
    // The mesh is made on the copy, never in the prefab it came from.
    if (VantoEngine::IsAlive(plate) && plate->GetMesh() == nullptr)
        plate->Refresh();
}

void WarIndicator::SetWar(War* value)
{
    war = value;
    // The plate is prepared for a null war too; the return below then leaves both flags alone.
    ShowPlate(plate);
    if (war == nullptr)
        return;
    ShowFlag(attackerFlag, war->GetAttacker());
    ShowFlag(defenderFlag, war->GetDefender());
}

SCRIPTRT_CLASS(WarIndicator, "Game.dll", "Game", "WarIndicator", VantoEngine::NovaBehaviour)
{
    c.AddField("plate", &WarIndicator::plate);
    c.AddField("attackerFlag", &WarIndicator::attackerFlag);
    c.AddField("defenderFlag", &WarIndicator::defenderFlag);
}
} // namespace Game

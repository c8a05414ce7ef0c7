/*
 * Takes one nation's values through Bind, keeps them in the fields and writes them to the row's
 * widgets. The widgets are written nowhere else here, so a changed count shows only after another
 * Bind.
 */
#include "Game/UI/War/OperationNationRow.h"

#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Nations/NationName.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
void OperationNationRow::Bind(Nation* nation, WarOperation* shown, int32_t free)
{
    participant = nation;
    operation = shown;
    freeUnits = free;
    // A null nation, or one without a definition, clears the sprite, so a rebound row drops the
    // previous flag.
    const NationDefinition* definition = nation != nullptr ? nation->GetDefinition() : nullptr;
    if (VantoEngine::IsAlive(flagImage))
        flagImage->set_sprite(definition != nullptr ? VantoEngine::TryCast<VantoEngine::Sprite>(definition->flagSprite)
                                                    : nullptr);
    if (VantoEngine::IsAlive(nameText))
        nameText->set_text(NationName(nation));
    // The widgets are checked one by one: a missing one leaves the others filled.
    if (VantoEngine::IsAlive(freeText))
        freeText->set_text(ScreenText::Number(free));
}

SCRIPTRT_CLASS(OperationNationRow, "Game.dll", "Game", "OperationNationRow", NationComponent)
{
    using Self = OperationNationRow;
    c.AddField("flagImage", &Self::flagImage);
    c.AddField("nameText", &Self::nameText);
    c.AddField("freeText", &Self::freeText);
}
} // namespace Game

/*
 * Puts an item order on three quads: the plate is shown on each call, while the icon and the bar
 * are touched only when there is an order to read.
 */
#include "Game/UI/Map/OperationIndicator.h"

#include "Game/Rules/Items/ItemOrder.h"
#include "Game/Rules/Items/ItemRegistryEntry.h"
#include "Game/UI/Map/FilledSpriteQuad.h"
#include "Game/UI/Map/WarIndicator.h"
#include "ScriptingAPI/Graphics/Sprite.h"

namespace Game
{
void OperationIndicator::SetOperation(ItemOrder* value)
{
    operation = value;
    ShowPlate(plate);
    if (operation == nullptr)
        return;
    // An order may lack an entry and an entry may lack an icon; the quad then keeps its sprite.
    VantoEngine::Sprite* sprite = operation->entry != nullptr ? operation->entry->GetIcon() : nullptr;
    if (VantoEngine::IsAlive(icon) && sprite != nullptr)
        icon->SetSprite(sprite, false);
    if (VantoEngine::IsAlive(timeLeft))
    {
        ShowPlate(timeLeft);
        // A progress of 0.25 gives a fill of 0.75.
        timeLeft->SetFill(1.0f - operation->GetProgress());
    }
}

SCRIPTRT_CLASS(OperationIndicator, "Game.dll", "Game", "OperationIndicator", VantoEngine::NovaBehaviour)
{
    c.AddField("plate", &OperationIndicator::plate);
    c.AddField("icon", &OperationIndicator::icon);
    c.AddField("timeLeft", &OperationIndicator::timeLeft);
}
} // namespace Game

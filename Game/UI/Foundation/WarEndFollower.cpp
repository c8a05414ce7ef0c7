/*
 * Moves a listener's war-end subscription between managers, using the caller's slot to remember
 * the current one.
 */
#include "Game/UI/Foundation/WarEndFollower.h"

#include "Game/Diplomacy/Wars/War.h"
#include "Game/Diplomacy/Wars/WarManager.h"

namespace Game::WarEndFollower
{
void Follow(WarManager*& bound, scriptrt::ManagedObject* listener, CallbackList<War*>::Function function,
            const War* war)
{
    // Removing first keeps a repeated call from adding the listener twice.
    if (bound != nullptr)
        bound->WarEnded.Remove(listener, function);
    bound = war != nullptr ? war->GetManager() : nullptr;
    if (bound != nullptr)
        bound->WarEnded.Add(listener, function);
}
} // namespace Game::WarEndFollower

#pragma once

// A window that shows one war follows its manager's war ends while shown: the window's slot holds the
// manager listened to, so the listener is removed from the one it was added to. Main thread only.

#include "Game/Model/Base/CallbackList.h"

namespace Game
{
class War;
class WarManager;
} // namespace Game

namespace Game::WarEndFollower
{
// Stops listening to the manager in `bound`; then, for a war, listens to the war's manager (kept in
// `bound`). Without a war (or a war without a manager) nothing is followed.
void Follow(WarManager*& bound, scriptrt::ManagedObject* listener, CallbackList<War*>::Function function,
            const War* war);
} // namespace Game::WarEndFollower

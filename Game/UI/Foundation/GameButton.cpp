#include "Game/UI/Foundation/GameButton.h"

#include "Game/Rules/Map/MapModeController.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
bool GameButton::IsPickMode(int32_t mode)
{
    return mode == MapModeController::CessionTerms || mode == MapModeController::ProvincePick ||
           mode == MapModeController::ReleaseTerms || mode == MapModeController::CedableProvincePick;
}

bool GameButton::IsClickAllowed() const
{
    MapModeController* map = MapModeController::GetCurrent();
    return map == nullptr || !IsPickMode(map->GetMode());
}

SCRIPTRT_CLASS(GameButton, "Game.dll", "Game", "GameButton", VantoEngine::NovaBehaviour) {}
} // namespace Game

// The council's messages as popups.

#include "Game/Rules/Council/ResolutionManager.h"
#include "Game/UI/ScreenHookFamilies.h"

namespace Game::ScreenHooks
{
void InstallCouncil()
{
    ResolutionManager::Screens.showMessage = [](scriptrt::String* title, scriptrt::String* message, int32_t,
                                                int32_t icon) { Message(nullptr, title, message, icon); };
}

void ClearCouncil()
{
    ResolutionManager::Screens.showMessage = nullptr;
}
} // namespace Game::ScreenHooks

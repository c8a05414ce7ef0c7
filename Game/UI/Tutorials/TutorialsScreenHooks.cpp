// The tutorials open the screens their pages point at through the screen links.

#include "Game/Rules/Tutorials/TutorialManager.h"
#include "Game/UI/Foundation/ScreenLink.h"
#include "Game/UI/ScreenHookFamilies.h"

namespace Game::ScreenHooks
{
void InstallTutorials()
{
    TutorialManager::Screens.openScreen = [](scriptrt::String* screenId)
    {
        if (ScreenLinkRegistry* links = ScreenLinkRegistry::GetInstance())
            links->Open(screenId);
    };
}

void ClearTutorials()
{
    TutorialManager::Screens.openScreen = nullptr;
}
} // namespace Game::ScreenHooks

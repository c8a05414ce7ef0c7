// The nations a release of the player's provinces brought back, in the released nations' window.

#include "Game/Rules/Map/ProvinceSelection.h"
#include "Game/UI/Nation/StoredNationEditWindow.h"
#include "Game/UI/ScreenHookFamilies.h"

namespace Game::ScreenHooks
{
void InstallProvinces()
{
    ProvinceSelection::Screens.showReleaseResult = [](scriptrt::List<NationDefinition*>* released)
    {
        if (StoredNationEditWindow* window = ReleasedNationsWindow())
            window->ShowDefinitions(released);
    };
}

void ClearProvinces()
{
    ProvinceSelection::Screens.showReleaseResult = nullptr;
}
} // namespace Game::ScreenHooks

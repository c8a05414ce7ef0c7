// The nations a release of the player's provinces brought back, in the released nations' window; the
// building catalogue in its list panel.

#include "Game/Model/Definitions/BuildingDefinition.h"
#include "Game/Rules/Map/ProvinceSelection.h"
#include "Game/UI/Nation/StoredNationEditWindow.h"
#include "Game/UI/Provinces/BuildingListPanel.h"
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
    BuildingDefinition::Screens.fillCatalogueList = [](const DefinitionDatabase& catalogue)
    {
        if (BuildingListPanel* panel = BuildingListPanel::Find())
            panel->Build(catalogue);
    };
}

void ClearProvinces()
{
    ProvinceSelection::Screens.showReleaseResult = nullptr;
    BuildingDefinition::Screens.fillCatalogueList = nullptr;
}
} // namespace Game::ScreenHooks

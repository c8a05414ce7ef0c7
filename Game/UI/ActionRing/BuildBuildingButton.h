#pragma once

// A context menu button for one building on the player's selected own province: the building's icon
// and its first effect's icon, the built marker once it stands, the locked marker while its required
// item is not completed, the days left while it is under construction. Usable when the building may
// start there and the player affords its points and free budget; the tooltip names what is missing.
// The click opens the construction window on the running construction or on a new one. The menu's
// scene button is the template of one copy per building of the catalogue.

#include "Game/UI/ActionRing/MapActionButton.h"

namespace Game
{
class BuildingDefinition;
class Construction;
class DefinitionDatabase;
class Province;

class BuildBuildingButton : public MapActionButton
{
    SCRIPTRT_MANAGED_CLASS(BuildBuildingButton)
public:
    // Scene data: the caption names the bound building.
    VantoEngine::UI::Text* caption = nullptr;
    VantoEngine::UI::Text* daysLabel = nullptr;
    scriptrt::String* daysTextKey = nullptr;
    VantoEngine::UI::Image* effectIcon = nullptr;
    VantoEngine::GameObject* builtMarker = nullptr;
    VantoEngine::GameObject* lockedMarker = nullptr;
    scriptrt::String* primaryCostKey = nullptr;
    scriptrt::String* budgetCostKey = nullptr;
    scriptrt::String* busyKey = nullptr;
    scriptrt::String* requirementKey = nullptr;
    bool isTemplate = false;
    // State.
    BuildingDefinition* definition = nullptr;
    Construction* construction = nullptr;
    scriptrt::String* daysFormat = nullptr;
    scriptrt::String* name = nullptr;
    scriptrt::List<BuildBuildingButton*>* copies = nullptr;
    DefinitionDatabase* copiesCatalogue = nullptr;

    void SetDefinition(BuildingDefinition* shown);
    void LoadTexts();
    Province* GetTargetProvince() const;

    void Refresh() override;
    bool FillTooltip() override;
    void OnClick();
};
} // namespace Game

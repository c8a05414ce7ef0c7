#pragma once

// A province ring button for one building on the player's selected own province: usable when the
// building may start there and the player affords its points and free budget; grey with the built
// marker once it stands, with the days left while it is under way, grey while another construction
// runs or its prerequisite is unmet (the tooltip says which). The click opens the construction window
// on the running construction or on a new one. The ring holds one per building of the session's
// catalogue: the scene's button is the template, and it makes its copies (one per building, each bound
// to its building) whenever the ring opens over a catalogue it has not made them for.

#include "Game/UI/ActionRing/MapActionButton.h"

namespace Game
{
class BuildingDefinition;
class Construction;
class DefinitionDatabase;
class Province;

class ProvinceImprovementAction : public MapActionButton
{
    SCRIPTRT_MANAGED_CLASS(ProvinceImprovementAction)
public:
    // Scene data: the caption names the bound building.
    VantoEngine::UI::Text* caption = nullptr;
    VantoEngine::UI::Text* constructionLabel = nullptr;
    VantoEngine::UI::Image* effectIcon = nullptr;
    VantoEngine::GameObject* builtMarker = nullptr;
    VantoEngine::GameObject* prerequisiteMarker = nullptr;
    scriptrt::String* underWayTextKey = nullptr;
    scriptrt::String* pointsLineKey = nullptr;
    scriptrt::String* poolLineKey = nullptr;
    scriptrt::String* busyLineKey = nullptr;
    scriptrt::String* prerequisiteLineKey = nullptr;
    // The scene's button makes the copies and shows itself never.
    bool isTemplate = false;
    // State.
    BuildingDefinition* definition = nullptr;
    Construction* construction = nullptr;
    scriptrt::String* underWayText = nullptr;
    scriptrt::String* name = nullptr;
    scriptrt::String* busyLineText = nullptr;
    scriptrt::String* prerequisiteLineFormat = nullptr;
    // The template's copies and the catalogue they were made for.
    scriptrt::List<ProvinceImprovementAction*>* copies = nullptr;
    DefinitionDatabase* copiesCatalogue = nullptr;

    void SetImprovement(BuildingDefinition* shown);
    void FetchTexts();
    // The camera's selected province when it is the player's own, the player is the focused nation and
    // the button has a building; else none.
    Province* GetOwnSelectedProvince() const;

    void Refresh() override;
    void AddTooltipLines() override;
    void OnClick();
};
} // namespace Game

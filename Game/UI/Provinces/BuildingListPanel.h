#pragma once

// The list of the building catalogue: one item per building, in catalogue order, filled once at the
// start of play. Each item shows the building's name, its icon and the icon of its first effect's kind,
// and starts deactivated: the screens that list buildings show the items they need. Main thread only.
// also called the project list panel (its items ProjectListItem)

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace VantoEngine
{
class Transform;
namespace UI
{
class Image;
class Text;
} // namespace UI
} // namespace VantoEngine

namespace Game
{
class BuildingDefinition;
class BuildingListItem;
class DefinitionDatabase;

class BuildingListPanel : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(BuildingListPanel)
public:
    // Scene data. The item prefab sits with the panel, not the catalogue: the model holds no screen prefab.
    VantoEngine::Transform* content = nullptr;
    BuildingListItem* itemPrefab = nullptr;

    // The scene's panel, or none.
    static BuildingListPanel* Find();
    // Empties the content, then makes one deactivated item per catalogue building and lays them out.
    // Nothing without content or prefab.
    void Build(const DefinitionDatabase& catalogue);
};

class BuildingListItem : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(BuildingListItem)
public:
    // Scene data.
    VantoEngine::UI::Text* nameText = nullptr;
    VantoEngine::UI::Image* icon = nullptr;
    VantoEngine::UI::Image* kindIcon = nullptr;
    // State.
    BuildingDefinition* building = nullptr;

    // The kind icon shows the first effect's kind as the catalogue lists it; hidden when the building has
    // no effect or the catalogue no record of its kind.
    void Bind(BuildingDefinition* shown, const DefinitionDatabase& catalogue);
    BuildingDefinition* GetBuilding() const { return building; }
};
} // namespace Game

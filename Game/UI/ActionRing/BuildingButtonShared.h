#pragma once

// What the province ring's construction buttons and the context menu's building buttons share: the
// province they act on, their face for one building (its icon, its first effect's icon, its name as
// the caption and the tooltip's title) and a tooltip line of a cost the player is short of.

#include <cstdint>

#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace VantoEngine::UI
{
class Image;
class Text;
} // namespace VantoEngine::UI

namespace Game
{
class BuildingDefinition;
class Construction;
class MapActionButton;
class Province;
class TooltipPanel;

namespace BuildingButtons
{
// The camera's selected province when the button has a building, the focused nation is the player
// and the province is the player's own; else none.
Province* OwnSelectedProvince(const MapActionButton& button, const BuildingDefinition* building);
// The button's face for the building (none: the empty name, the faces kept); the name is returned.
scriptrt::String* ShowBuilding(MapActionButton& button, BuildingDefinition* building,
                               VantoEngine::UI::Image* effectIcon, VantoEngine::UI::Text* caption);
// The construction window on the province's running construction of the building, else on a new one
// unless the building stands there already (then nothing opens, and the ring stays). True when it opened.
bool OpenConstructionWindow(Province* province, BuildingDefinition* building, Construction* running);
// The key's text with what the player has, clamped to 0..cost, against the cost, highlighted; none for a
// cost of 0 or less or one the player meets.
void AddCostLine(TooltipPanel& panel, scriptrt::String* key, int32_t have, int32_t cost);
} // namespace BuildingButtons
} // namespace Game

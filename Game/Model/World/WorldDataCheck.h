#pragma once

// The scenario's world data checked where it enters, when the scenario loads: every definition list
// filled, keys present and unique within their list, the culture, civilisation, region and terrain keys
// of the records naming records that exist, the province tuning in range (province definitions also
// write their own validation lines, which refuse nothing); the scenario's nations with module entries
// naming unit types, home provinces that exist and a capital among them; and the map: each province
// view key used once, every province with a view on its own cell of the map grid, neighbours that
// list each other, and the layout anchors present. Each problem is logged as an error naming the
// scenario, the list or record and the field; data with a problem is refused, so the world index
// never meets a duplicate key or a dangling name, and no nation starts without its modules' entries.

#include "Game/Model/Base/GameList.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
class MapExtent;
class NationDefinition;
class ProvinceView;
struct WorldSources;

// True when the data has no problem. `nations` may be null for a scenario without nations, `views`
// and `extent` when the scene has no map (an empty view list is no map either).
[[nodiscard]] bool CheckWorldData(const char* scenario, const WorldSources& sources,
                                  scriptrt::List<NationDefinition*>* nations, const GameList<ProvinceView*>* views,
                                  const MapExtent* extent);
} // namespace Game

#pragma once

// The scenario's world data checked where it enters, when the scenario loads: every definition list
// filled, keys present and unique within their list, the culture, civilisation and region keys of
// the records naming records that exist, each province view key used once, the map's layout anchors
// present and the province tuning in range (province definitions also write their own validation
// lines, which refuse nothing). Each problem is logged as an error naming the scenario,
// the list or record and the field; data with a problem is refused, so the world index never meets a
// duplicate key or a dangling name.

#include "Game/Model/Base/GameList.h"

namespace Game
{
class MapExtent;
class ProvinceView;
struct WorldSources;

// True when the data has no problem. `views` and `extent` may be null when the scene has no map.
[[nodiscard]] bool CheckWorldData(const char* scenario, const WorldSources& sources,
                                  const GameList<ProvinceView*>* views, const MapExtent* extent);
} // namespace Game

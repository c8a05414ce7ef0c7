#pragma once

// Covers the map with copies of a tile prefab: a grid of square tiles from the east end of the extent's
// twin band westwards past the west end of the band, and from a tile south of the south edge northwards
// past the north edge, each tile's renderers told which rectangle of the map they show (in
// fractions of the map's width and depth), so that one map-wide texture spreads over them. Main thread
// only.

#include <cstdint>

#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "ScriptingAPI/Math/Vector3.h"

namespace VantoEngine
{
class GameObject;
} // namespace VantoEngine

namespace Game
{
class MapExtent;

class MapTileSpawner : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(MapTileSpawner)
public:
    // Scene data.
    MapExtent* mapEdges = nullptr;
    VantoEngine::GameObject* tilePrefab = nullptr;
    float tileSize = 10.0f;
    // State.
    float mapWidth = 0.0f;
    float mapHeight = 0.0f;

    // Enough tiles to cover the extent (a partial tile at the west and north ends);
    // none for a tile size of 0 or less.
    static int32_t CountFor(float extent, float size);

    // The grid of tiles under this object.
    void Start();
    // The tile's renderers get its rectangle under the tile-rectangle property.
    void SetUpTile(VantoEngine::GameObject* tile, VantoEngine::Vector3 position);
};
} // namespace Game

#include "Game/UI/Map/MapTileSpawner.h"

#include <cmath>

#include "Game/Model/Base/Checked.h"
#include "Game/Model/World/MapExtent.h"
#include "Game/UI/Map/MapNames.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/MaterialPropertyBlock.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
// The tiles lie flat on the map, their faces up.
constexpr float kTileTilt = 270.0f;
} // namespace

int32_t MapTileSpawner::CountFor(float extent, float size)
{
    if (!(size > 0.0f) || !(extent > 0.0f))
        return 0;
    return static_cast<int32_t>(std::ceil(extent / size));
}

void MapTileSpawner::Start()
{
    MapExtent& edges = Checked::Ref(VantoEngine::IsAlive(mapEdges) ? mapEdges : nullptr, "the map's edges");
    if (!VantoEngine::IsAlive(tilePrefab))
        return;
    mapWidth = edges.GetWidth();
    mapHeight = edges.GetDepth();
    // Beyond the east and west edges the views' copies lie in the extent's band, and the provinces' bent
    // outlines reach a little past the north and south edges: the ground spreads under all of them, so
    // that the sea between them never shows the camera's clear.
    const float band = VantoEngine::Mathf::Max(edges.margin, 0.0f);
    const int32_t columns = CountFor(mapWidth + 2.0f * band, tileSize);
    const int32_t rows = CountFor(mapHeight + 2.0f * tileSize, tileSize);
    const VantoEngine::Vector3 origin =
        VantoEngine::Vector3{edges.GetEastX() + band, 0.0f, edges.GetSouthZ() - tileSize} +
        VantoEngine::Vector3{-tileSize / 2.0f, 0.0f, tileSize / 2.0f};
    const VantoEngine::Quaternion rotation = VantoEngine::Quaternion::Euler(kTileTilt, 0.0f, 0.0f);
    for (int32_t i = 0; i < columns; ++i)
        for (int32_t j = 0; j < rows; ++j)
        {
            const VantoEngine::Vector3 position = origin + VantoEngine::Vector3{-tileSize * static_cast<float>(i), 0.0f,
                                                                                tileSize * static_cast<float>(j)};
            auto* tile = static_cast<VantoEngine::GameObject*>(
                VantoEngine::Object::Instantiate(tilePrefab, position, rotation, get_transform()));
            // The prefab sleeps in the scene; its tiles are shown.
            tile->SetActive(true);
            SetUpTile(tile, position);
        }
}

void MapTileSpawner::SetUpTile(VantoEngine::GameObject* tile, VantoEngine::Vector3 position)
{
    if (!VantoEngine::IsAlive(tile) || !(mapWidth > 0.0f) || !(mapHeight > 0.0f))
        return;
    const float half = tileSize / 2.0f;
    const VantoEngine::Vector3 first = position + VantoEngine::Vector3{half, 0.0f, half};
    const VantoEngine::Vector3 second = position - VantoEngine::Vector3{half, 0.0f, half};
    const float south = mapEdges->GetSouthZ();
    const VantoEngine::Vector4 rect{first.x / mapWidth, (first.z - south) / mapHeight, second.x / mapWidth,
                                    (second.z - south) / mapHeight};
    // Through a block of the tile's own, so that its renderers keep the shared scenery material, whose
    // view rectangle and zoom the feeder moves with the camera.
    VantoEngine::MaterialPropertyBlock* block = VantoEngine::MaterialPropertyBlock::New();
    block->SetVector(scriptrt::StringNew(MapNames::kTileRectProperty), rect);
    scriptrt::TypedArray<VantoEngine::Renderer*>* renderers =
        tile->GetComponentsInChildren<VantoEngine::Renderer>(true);
    for (size_t i = 0; i < renderers->Length(); ++i)
        (*renderers)[i]->SetPropertyBlock(block);
}

SCRIPTRT_CLASS(MapTileSpawner, "Game.dll", "Game", "MapTileSpawner", VantoEngine::NovaBehaviour)
{
    using Self = MapTileSpawner;
    c.AddField("mapEdges", &Self::mapEdges);
    c.AddField("tilePrefab", &Self::tilePrefab);
    c.AddField("tileSize", &Self::tileSize);
    c.AddMethod<&Self::Start>("Start");
}
} // namespace Game

/*
 * Builds the sea as one sleeping root that carries the water components, with a grid of child
 * tiles sharing one mesh and one material. The grid starts at the area's south-west corner, so
 * tiles may overhang its east and north edges. The caller receives the root inactive and has to
 * activate it.
 */
#include "Game/UI/Map/MapWaterBuilder.h"

#include <algorithm>
#include <cmath>

#include "Game/Map/Water/WaterMaterialController.h"
#include "Game/Map/Water/WaterMirrorRenderer.h"
#include "Game/Map/Water/WaterNames.h"
#include "Game/Map/Water/WaterPatch.h"
#include "Game/Map/Water/WaterVertexWaveSwitch.h"
#include "Game/UI/Map/QuadMesh.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Mesh.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game::Authoring
{

VantoEngine::Mesh* SeaTileMesh(float size)
{
    const float half = size / 2.0f;
    // Clockwise seen from above, so the face points up; centred on the origin, so a tile's
    // position is its middle.
    return QuadMesh({{-half, 0.0f, -half}, {-half, 0.0f, half}, {half, 0.0f, half}, {half, 0.0f, -half}});
}

SeaObjects BuildSea(const SeaArea& area, VantoEngine::Material* waterMaterial, int32_t detail)
{
    SeaObjects made;
    made.sea = VantoEngine::GameObject::New(scriptrt::StringNew("Sea"));
    // Put to sleep before the components are added, so the controller cannot wake before its
    // material and detail are set.
    made.sea->SetActive(false);
    made.sea->set_layer(WaterNames::kWaterLayer);
    made.sea->get_transform()->set_position({0.0f, area.height, 0.0f});
    auto* controller = made.sea->AddComponent<WaterMaterialController>();
    controller->waterMaterial = waterMaterial;
    controller->detail = static_cast<WaterDetail>(detail);
    made.sea->AddComponent<WaterMirrorRenderer>();
    made.sea->AddComponent<WaterVertexWaveSwitch>();
    made.tileMesh = SeaTileMesh(area.tileSize);
    // Rounded up to cover a remainder: 10 units at tile size 4 make 2.5, so 3 tiles. An area
    // without width still gets one.
    const int32_t columns = std::max(1, static_cast<int32_t>(std::ceil((area.eastX - area.westX) / area.tileSize)));
    const int32_t rows = std::max(1, static_cast<int32_t>(std::ceil((area.northZ - area.southZ) / area.tileSize)));
    for (int32_t row = 0; row < rows; ++row)
        for (int32_t column = 0; column < columns; ++column)
        {
            VantoEngine::GameObject* tile = VantoEngine::GameObject::New(scriptrt::StringNew("SeaTile"));
            tile->set_layer(WaterNames::kWaterLayer);
            tile->get_transform()->SetParent(made.sea->get_transform(), false);
            // Tile centres: from west -8 at size 4 they are -6, -2, 2 and 6.
            tile->get_transform()->set_localPosition({area.westX + area.tileSize * (static_cast<float>(column) + 0.5f),
                                                      0.0f,
                                                      area.southZ + area.tileSize * (static_cast<float>(row) + 0.5f)});
            tile->AddComponent<VantoEngine::MeshFilter>()->set_sharedMesh(made.tileMesh);
            tile->AddComponent<VantoEngine::MeshRenderer>()->set_sharedMaterial(waterMaterial);
            tile->AddComponent<WaterPatch>();
            ++made.tiles;
        }
    return made;
}
} // namespace Game::Authoring

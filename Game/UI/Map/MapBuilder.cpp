#include "Game/UI/Map/MapBuilder.h"

#include <algorithm>
#include <limits>

#include "Game/Model/World/MapExtent.h"
#include "Game/Rules/Map/MapCameraController.h"
#include "Game/Rules/Map/ProvinceView.h"
#include "Game/UI/Map/MapCameraSettings.h"
#include "Game/UI/Map/MapNames.h"
#include "Game/UI/Map/MapTheme.h"
#include "Game/UI/Map/MapTileSpawner.h"
#include "Game/UI/Map/ViewRectMaterialFeeder.h"
#include "ScriptingAPI/Animation/AnimationCurve.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Mesh.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "ScriptingAPI/Physics/BoxCollider.h"
#include "ScriptingAPI/Physics/Rigidbody.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/EventSystem/PhysicsRaycaster.h"

namespace Game::Authoring
{
namespace
{
using VantoEngine::Vector3;

constexpr auto kSolidColourClear = static_cast<VantoEngine::CameraClearFlags>(2);
constexpr float kColliderHeight = 0.1f;
// The border frame lies just above its cell.
constexpr float kBorderLift = 0.001f;
// A scenery tile spans this many cells across.
constexpr float kTileCells = 4.0f;
// How far the ground tiles lie under the provinces.
constexpr float kTileDrop = 0.05f;

VantoEngine::GameObject* Asleep(const char* name)
{
    VantoEngine::GameObject* made = VantoEngine::GameObject::New(scriptrt::StringNew(name));
    made->SetActive(false);
    return made;
}

VantoEngine::GameObject* Child(const char* name, VantoEngine::Transform* parent, Vector3 position)
{
    VantoEngine::GameObject* made = VantoEngine::GameObject::New(scriptrt::StringNew(name));
    made->get_transform()->SetParent(parent, false);
    made->get_transform()->set_position(position);
    return made;
}

// Quads in the ground plane facing up, each given by its corners from x0, z0 to x1, z1.
struct GroundQuad
{
    float x0, z0, x1, z1;
};

VantoEngine::Mesh* QuadsMesh(const std::vector<GroundQuad>& quads, float y)
{
    const size_t count = quads.size();
    auto* vertices = scriptrt::NewArray<Vector3>(count * 4);
    auto* triangles = scriptrt::NewArray<int32_t>(count * 6);
    for (size_t i = 0; i < count; ++i)
    {
        const GroundQuad& quad = quads[i];
        (*vertices)[i * 4 + 0] = {quad.x0, y, quad.z0};
        (*vertices)[i * 4 + 1] = {quad.x0, y, quad.z1};
        (*vertices)[i * 4 + 2] = {quad.x1, y, quad.z1};
        (*vertices)[i * 4 + 3] = {quad.x1, y, quad.z0};
        const auto first = static_cast<int32_t>(i * 4);
        const int32_t order[6] = {0, 1, 2, 0, 2, 3};
        for (size_t k = 0; k < 6; ++k)
            (*triangles)[i * 6 + k] = first + order[k];
    }
    VantoEngine::Mesh* mesh = VantoEngine::Mesh::New();
    mesh->set_vertices(vertices);
    mesh->set_triangles(triangles);
    mesh->RecalculateBounds();
    return mesh;
}

// One ground tile of that size as the tile spawner lays it: a quad in its own x-y plane, which the
// spawner's tilt turns face up, a little below the provinces so that they draw over it; uv (0, 1) at
// its west-south corner.
VantoEngine::Mesh* TileMesh(float size)
{
    const float half = size / 2.0f;
    auto* vertices = scriptrt::NewArray<Vector3>(4);
    (*vertices)[0] = {-half, -half, -kTileDrop};
    (*vertices)[1] = {-half, half, -kTileDrop};
    (*vertices)[2] = {half, half, -kTileDrop};
    (*vertices)[3] = {half, -half, -kTileDrop};
    auto* uv = scriptrt::NewArray<VantoEngine::Vector2>(4);
    (*uv)[0] = {0.0f, 0.0f};
    (*uv)[1] = {0.0f, 1.0f};
    (*uv)[2] = {1.0f, 1.0f};
    (*uv)[3] = {1.0f, 0.0f};
    auto* triangles = scriptrt::NewArray<int32_t>(6);
    const int32_t order[6] = {0, 1, 2, 0, 2, 3};
    for (size_t k = 0; k < 6; ++k)
        (*triangles)[k] = order[k];
    VantoEngine::Mesh* mesh = VantoEngine::Mesh::New();
    mesh->set_vertices(vertices);
    mesh->set_uv(uv);
    mesh->set_triangles(triangles);
    mesh->RecalculateBounds();
    return mesh;
}

void Draw(VantoEngine::GameObject* gameObject, VantoEngine::Mesh* mesh, VantoEngine::Material* material)
{
    gameObject->AddComponent<VantoEngine::MeshFilter>()->set_sharedMesh(mesh);
    auto* renderer = gameObject->AddComponent<VantoEngine::MeshRenderer>();
    if (material != nullptr)
        renderer->set_sharedMaterial(material);
}

// The spacing of the views' centres along their grid, or the default for a single line.
float Spacing(float low, float high, int32_t cells)
{
    return cells > 1 ? (high - low) / static_cast<float>(cells - 1) : MapBuilder::kDefaultCellSize;
}

// The far limit lets the whole map's depth into view (never closer than the settings' own limit). The
// labels grow with the camera's distance, so that they keep one size on screen at every zoom.
MapCameraSettings* CameraSettings(float mapDepth)
{
    MapCameraSettings* settings = MapCameraSettings::New();
    settings->farLimit = std::max(settings->farLimit, mapDepth * MapBuilder::kFarLimitPerDepth);
    settings->guiScaleCurve =
        VantoEngine::AnimationCurve::Linear(0.0f, settings->closeLimit * Theme::kMarkerScalePerDistance, 1.0f,
                                            settings->farLimit * Theme::kMarkerScalePerDistance);
    return settings;
}
} // namespace

void MapObjects::Activate() const
{
    for (VantoEngine::GameObject* root : roots)
        root->SetActive(true);
}

void MapObjects::Destroy() const
{
    for (size_t i = 0; i + 1 < roots.size(); ++i)
        if (VantoEngine::IsAlive(roots[i]))
            VantoEngine::Object::DestroyImmediate(roots[i]);
    for (VantoEngine::GameObject* prefab : prefabs)
        if (VantoEngine::IsAlive(prefab))
            VantoEngine::Object::DestroyImmediate(prefab);
    for (VantoEngine::Mesh* mesh : {cellMesh, borderMesh, tileMesh})
        if (VantoEngine::IsAlive(mesh))
            VantoEngine::Object::DestroyImmediate(mesh);
    if (VantoEngine::IsAlive(plateSprite))
    {
        VantoEngine::Texture2D* texture = plateSprite->get_texture();
        VantoEngine::Object::DestroyImmediate(plateSprite);
        if (VantoEngine::IsAlive(texture))
            VantoEngine::Object::DestroyImmediate(texture);
    }
}

MapObjects MapBuilder::Build(VantoEngine::Transform* map, VantoEngine::Material* material,
                             VantoEngine::Material* spriteMaterial, VantoEngine::Material* sceneryMaterial)
{
    MapObjects made;
    scriptrt::TypedArray<ProvinceView*>* found = map->GetComponentsInChildren<ProvinceView>(true);
    float minX = std::numeric_limits<float>::max();
    float maxX = std::numeric_limits<float>::lowest();
    float minZ = minX;
    float maxZ = maxX;
    int32_t minColumn = std::numeric_limits<int32_t>::max();
    int32_t maxColumn = -1;
    int32_t minRow = minColumn;
    int32_t maxRow = -1;
    for (size_t i = 0; i < found->Length(); ++i)
    {
        ProvinceView* view = (*found)[i];
        if (!view->HasGridPlace())
            continue;
        made.views.push_back(view);
        minX = std::min(minX, view->boundsCentre.x);
        maxX = std::max(maxX, view->boundsCentre.x);
        minZ = std::min(minZ, view->boundsCentre.z);
        maxZ = std::max(maxZ, view->boundsCentre.z);
        minColumn = std::min(minColumn, view->gridColumn);
        maxColumn = std::max(maxColumn, view->gridColumn);
        minRow = std::min(minRow, view->gridRow);
        maxRow = std::max(maxRow, view->gridRow);
    }
    if (made.views.empty())
        return made;
    made.cellWidth = Spacing(minX, maxX, maxColumn - minColumn + 1);
    made.cellDepth = Spacing(minZ, maxZ, maxRow - minRow + 1);
    const float halfWidth = made.cellWidth * 0.5f;
    const float halfDepth = made.cellDepth * 0.5f;

    const float westX = minX - halfWidth;
    const float eastX = maxX + halfWidth;
    const float northZ = maxZ + halfDepth;
    const float southZ = minZ - halfDepth;
    // A map that is described with its extent keeps it: the headless session, which runs no builder,
    // plays the same map.
    made.extent = map->GetComponentInChildren<MapExtent>(true);
    const bool describedExtent = made.extent != nullptr;
    if (!describedExtent)
    {
        VantoEngine::GameObject* extentObject = Asleep("MapExtent");
        made.extent = extentObject->AddComponent<MapExtent>();
        VantoEngine::Transform* edges = extentObject->get_transform();
        made.extent->eastEdge = Child("East", edges, {eastX, 0.0f, 0.0f})->get_transform();
        made.extent->westEdge = Child("West", edges, {westX, 0.0f, 0.0f})->get_transform();
        made.extent->northEdge = Child("North", edges, {0.0f, 0.0f, northZ})->get_transform();
        made.extent->southEdge = Child("South", edges, {0.0f, 0.0f, southZ})->get_transform();
        made.extent->layoutAnchors = scriptrt::List<VantoEngine::Transform*>::New();
        made.extent->layoutAnchors->Add(Child("Layout", edges, {0.0f, 0.0f, northZ})->get_transform());
        // The outer column on either side lies in the band, so it gets its twin beyond the seam.
        made.extent->margin = made.cellWidth;
        made.roots.push_back(extentObject);
    }

    const float mapDepth = northZ - southZ;
    const Vector3 centre{(westX + eastX) * 0.5f, kStartDistance, (northZ + southZ) * 0.5f};
    VantoEngine::GameObject* rig = Asleep("MapCamera");
    rig->get_transform()->set_position(centre);
    auto* body = rig->AddComponent<VantoEngine::Rigidbody>();
    body->set_isKinematic(true);
    body->set_useGravity(false);
    VantoEngine::GameObject* cameraObject = Child("Camera", rig->get_transform(), centre);
    auto* camera = cameraObject->AddComponent<VantoEngine::Camera>();
    camera->set_fieldOfView(kFieldOfView);
    // The controller seeds its desired distance from it.
    camera->set_orthographicSize(kStartDistance);
    camera->set_clearFlags(kSolidColourClear);
    camera->set_backgroundColor({0.0f, 0.0f, 0.0f, 1.0f});
    // Map objects under the pointer get their pointer enter and exit (their tooltips) from it.
    cameraObject->AddComponent<VantoEngine::UI::PhysicsRaycaster>();
    made.camera = rig->AddComponent<MapCameraController>();
    made.camera->camera = camera;
    made.camera->startPosition = centre;
    made.camera->initialDistance = kStartDistance;
    made.camera->mouseSettings = CameraSettings(mapDepth);
    made.camera->touchSettings = CameraSettings(mapDepth);
    made.roots.push_back(rig);

    // The scenery's ground tiles follow the extent and its view rectangle the camera, both in map
    // fractions measured from the same edges. Beside a described extent it goes into the map, so that
    // it follows the map's copy of the extent.
    VantoEngine::GameObject* scenery = Asleep("Scenery");
    made.tiles = scenery->AddComponent<MapTileSpawner>();
    made.tiles->mapEdges = made.extent;
    made.tiles->tilePrefab = Asleep("MapTile");
    made.tiles->tileSize = made.cellWidth * kTileCells;
    made.prefabs.push_back(made.tiles->tilePrefab);
    if (sceneryMaterial != nullptr)
    {
        made.tileMesh = TileMesh(made.tiles->tileSize);
        Draw(made.tiles->tilePrefab, made.tileMesh, sceneryMaterial);
    }
    made.viewFeeder = scenery->AddComponent<ViewRectMaterialFeeder>();
    made.viewFeeder->material = sceneryMaterial != nullptr ? sceneryMaterial : material;
    made.viewFeeder->vectorProperty = scriptrt::StringNew(MapNames::kViewRectProperty);
    made.viewFeeder->floatProperty = scriptrt::StringNew(MapNames::kViewZoomProperty);
    // The feeder measures x from the east edge, a tile from x = 0.
    made.viewFeeder->offsetX = eastX / (eastX - westX);
    if (describedExtent)
    {
        scenery->get_transform()->SetParent(map, false);
        scenery->SetActive(true);
    }
    else
        made.roots.push_back(scenery);

    made.cellMesh = QuadsMesh({{-halfWidth, -halfDepth, halfWidth, halfDepth}}, 0.0f);
    const float frameX = made.cellWidth * kBorderShare;
    const float frameZ = made.cellDepth * kBorderShare;
    made.borderMesh = QuadsMesh({{-halfWidth, -halfDepth, halfWidth, -halfDepth + frameZ},
                                 {-halfWidth, halfDepth - frameZ, halfWidth, halfDepth},
                                 {-halfWidth, -halfDepth, -halfWidth + frameX, halfDepth},
                                 {halfWidth - frameX, -halfDepth, halfWidth, halfDepth}},
                                kBorderLift);
    for (ProvinceView* view : made.views)
    {
        VantoEngine::GameObject* province = view->get_gameObject();
        province->get_transform()->set_position({view->boundsCentre.x, 0.0f, view->boundsCentre.z});
        Draw(province, made.cellMesh, material);
        auto* collider = province->AddComponent<VantoEngine::BoxCollider>();
        collider->set_size({made.cellWidth, kColliderHeight, made.cellDepth});
        VantoEngine::GameObject* border = Child("Border", province->get_transform(), {});
        border->get_transform()->set_localPosition({0.0f, 0.0f, 0.0f});
        Draw(border, made.borderMesh, material);
    }
    made.plateSprite = PlateSprite();
    made.markerPrefab = BuildMarkerPrefab(spriteMaterial, made.plateSprite);
    made.prefabs.push_back(made.markerPrefab);
    made.roots.push_back(map->get_gameObject());
    return made;
}
} // namespace Game::Authoring

#include "Game/UI/Map/MapBuilder.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Game/Model/World/MapExtent.h"
#include "Game/Model/World/MapGrid.h"
#include "Game/Rules/Map/MapCameraController.h"
#include "Game/Rules/Map/ProvinceView.h"
#include "Game/UI/Map/MapCameraSettings.h"
#include "Game/UI/Map/MapNames.h"
#include "Game/UI/Map/MapTheme.h"
#include "Game/UI/Map/MapTileSpawner.h"
#include "Game/UI/Map/MapWaterBuilder.h"
#include "Game/UI/Map/QuadMesh.h"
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
#include "ScriptingAPI/Physics/MeshCollider.h"
#include "ScriptingAPI/Physics/Rigidbody.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/EventSystem/PhysicsRaycaster.h"

namespace Game::Authoring
{
namespace
{
using VantoEngine::Vector3;

constexpr auto kSolidColourClear = static_cast<VantoEngine::CameraClearFlags>(2);
// The border strip lies just above its cell.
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

// The cell's fill in the ground plane facing up: the outline (clockwise seen from above) fanned from
// the centre, which sees all of it; vertices relative to `origin`.
VantoEngine::Mesh* FillMesh(const std::vector<MapPoint>& outline, MapPoint centre, MapPoint origin)
{
    const size_t count = outline.size();
    auto* vertices = scriptrt::NewArray<Vector3>(count + 1);
    auto* triangles = scriptrt::NewArray<int32_t>(count * 3);
    (*vertices)[0] = {centre.x - origin.x, 0.0f, centre.z - origin.z};
    for (size_t i = 0; i < count; ++i)
    {
        (*vertices)[i + 1] = {outline[i].x - origin.x, 0.0f, outline[i].z - origin.z};
        (*triangles)[i * 3 + 0] = 0;
        (*triangles)[i * 3 + 1] = static_cast<int32_t>(i + 1);
        (*triangles)[i * 3 + 2] = static_cast<int32_t>((i + 1) % count + 1);
    }
    VantoEngine::Mesh* mesh = VantoEngine::Mesh::New();
    mesh->set_vertices(vertices);
    mesh->set_triangles(triangles);
    mesh->RecalculateBounds();
    return mesh;
}

// The border: a strip of that width along the inside of the outline, each outline point paired with one
// moved towards the centre, just above the fill.
VantoEngine::Mesh* BorderMesh(const std::vector<MapPoint>& outline, MapPoint centre, MapPoint origin, float width)
{
    const size_t count = outline.size();
    auto* vertices = scriptrt::NewArray<Vector3>(count * 2);
    auto* triangles = scriptrt::NewArray<int32_t>(count * 6);
    for (size_t i = 0; i < count; ++i)
    {
        const float dx = centre.x - outline[i].x;
        const float dz = centre.z - outline[i].z;
        const float length = std::sqrt(dx * dx + dz * dz);
        const float step = length > width ? width / length : 0.5f;
        (*vertices)[i * 2] = {outline[i].x - origin.x, kBorderLift, outline[i].z - origin.z};
        (*vertices)[i * 2 + 1] = {outline[i].x + dx * step - origin.x, kBorderLift,
                                  outline[i].z + dz * step - origin.z};
        const auto outer = static_cast<int32_t>(i * 2);
        const auto nextOuter = static_cast<int32_t>(((i + 1) % count) * 2);
        const int32_t order[6] = {outer, nextOuter, nextOuter + 1, outer, nextOuter + 1, outer + 1};
        for (size_t k = 0; k < 6; ++k)
            (*triangles)[i * 6 + k] = order[k];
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
    return QuadMesh(
        {{-half, -half, -kTileDrop}, {-half, half, -kTileDrop}, {half, half, -kTileDrop}, {half, -half, -kTileDrop}});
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

// The target's z nearest to `z` from which a camera at that distance, with the controller's own pitch and the
// builder's field of view, keeps its view inside the north and south edges (the controller holds a view
// there): the middle when the view is deeper than the map.
float OpeningZ(float z, float distance, float northZ, float southZ)
{
    constexpr float kDegrees = 3.14159265f / 180.0f;
    const float pitch = MapCameraController::kDefaultPitch * kDegrees;
    const float half = MapBuilder::kFieldOfView * 0.5f * kDegrees;
    const float height = distance * std::sin(pitch);
    const float back = distance * std::cos(pitch);
    const float north = height / std::tan(pitch - half) - back;
    const float south = back - height / std::tan(pitch + half);
    // A hair inside, so that the controller's own measure of the view never finds it past an edge.
    const float inside = distance * 0.01f;
    const float low = southZ + south + inside;
    const float high = northZ - north - inside;
    return low <= high ? std::clamp(z, low, high) : (northZ + southZ) * 0.5f;
}

// The far limit lets the whole map's depth and most of its width into view (never closer than the
// settings' own limit; never the whole width, which the copies beyond the seam could not fill). The
// labels grow with the camera's distance, so that they keep one size on screen at every zoom.
MapCameraSettings* CameraSettings(float mapDepth, float mapWidth)
{
    MapCameraSettings* settings = MapCameraSettings::New();
    settings->farLimit = std::max(
        {settings->farLimit, mapDepth * MapBuilder::kFarLimitPerDepth, mapWidth * MapBuilder::kFarLimitPerWidth});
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

void MapObjects::Destroy()
{
    for (size_t i = 0; i + 1 < roots.size(); ++i)
        if (VantoEngine::IsAlive(roots[i]))
            VantoEngine::Object::DestroyImmediate(roots[i]);
    for (VantoEngine::GameObject* prefab : prefabs)
        if (VantoEngine::IsAlive(prefab))
            VantoEngine::Object::DestroyImmediate(prefab);
    for (VantoEngine::Mesh* mesh : meshes)
        if (VantoEngine::IsAlive(mesh))
            VantoEngine::Object::DestroyImmediate(mesh);
    if (VantoEngine::IsAlive(tileMesh))
        VantoEngine::Object::DestroyImmediate(tileMesh);
    if (VantoEngine::IsAlive(seaMesh))
        VantoEngine::Object::DestroyImmediate(seaMesh);
    std::vector<VantoEngine::Sprite*> made = sprites;
    made.push_back(plateSprite);
    for (VantoEngine::Sprite* sprite : made)
        if (VantoEngine::IsAlive(sprite))
        {
            VantoEngine::Texture2D* texture = sprite->get_texture();
            VantoEngine::Object::DestroyImmediate(sprite);
            if (VantoEngine::IsAlive(texture))
                VantoEngine::Object::DestroyImmediate(texture);
        }
    *this = {};
}

MapObjects MapBuilder::Build(VantoEngine::Transform* map, VantoEngine::Material* material,
                             VantoEngine::Material* spriteMaterial, VantoEngine::Material* sceneryMaterial,
                             scriptrt::String* focusKey, VantoEngine::Material* waterMaterial, int32_t waterDetail)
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

    // A map that is described with its extent keeps it (the headless session, which runs no builder,
    // plays the same map), and the extent names its grid: places no province takes are sea. Without
    // one the views' places and centres give the grid, every place a province.
    made.extent = map->GetComponentInChildren<MapExtent>(true);
    const bool describedExtent = made.extent != nullptr;
    MapGrid& grid = made.grid;
    if (describedExtent && made.extent->gridColumns > 0 && made.extent->gridRows > 0)
    {
        grid.columns = made.extent->gridColumns;
        grid.rows = made.extent->gridRows;
        grid.westX = made.extent->GetWestX();
        grid.northZ = made.extent->GetNorthZ();
        grid.cellWidth = (made.extent->GetEastX() - grid.westX) / static_cast<float>(grid.columns);
        grid.rowDepth = (grid.northZ - made.extent->GetSouthZ()) / static_cast<float>(grid.rows);
        grid.seed = static_cast<uint32_t>(made.extent->outlineSeed);
    }
    else
    {
        grid.columns = maxColumn + 1;
        grid.rows = maxRow + 1;
        grid.cellWidth = Spacing(minX, maxX, maxColumn - minColumn + 1);
        grid.rowDepth = Spacing(minZ, maxZ, maxRow - minRow + 1);
        grid.westX = minX - grid.cellWidth * (0.5f + static_cast<float>(minColumn));
        grid.northZ = maxZ + grid.rowDepth * (0.5f + static_cast<float>(minRow));
        if (describedExtent)
            grid.seed = static_cast<uint32_t>(made.extent->outlineSeed);
    }
    made.cellWidth = grid.cellWidth;
    made.cellDepth = grid.rowDepth;
    const float westX = grid.westX;
    const float eastX = grid.westX + grid.Width();
    const float northZ = grid.northZ;
    const float southZ = grid.northZ - grid.Depth();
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
        made.extent->gridColumns = grid.columns;
        made.extent->gridRows = grid.rows;
        made.extent->margin = grid.Width() * kTwinBandPerWidth;
        made.roots.push_back(extentObject);
    }

    // Each province's cell: its fill (the outline fanned from the centre, which sees every outline
    // point), its border (a strip inside the outline), its collider (the fill's shape) and its marker
    // anchor at the centre. The object sits at its outline's bounds centre.
    ProvinceView* focus = nullptr;
    for (ProvinceView* view : made.views)
    {
        const MapPlace place{view->gridColumn, view->gridRow};
        const std::vector<MapPoint> outline = grid.Outline(place);
        const MapPoint centre = grid.Centre(place);
        float low[2] = {outline[0].x, outline[0].z};
        float high[2] = {outline[0].x, outline[0].z};
        for (const MapPoint& point : outline)
        {
            low[0] = std::min(low[0], point.x);
            low[1] = std::min(low[1], point.z);
            high[0] = std::max(high[0], point.x);
            high[1] = std::max(high[1], point.z);
        }
        const Vector3 middle{(low[0] + high[0]) * 0.5f, 0.0f, (low[1] + high[1]) * 0.5f};
        const MapPoint origin{middle.x, middle.z};
        VantoEngine::Mesh* fill = FillMesh(outline, centre, origin);
        VantoEngine::Mesh* border = BorderMesh(outline, centre, origin, made.cellWidth * kBorderShare);
        made.meshes.push_back(fill);
        made.meshes.push_back(border);
        VantoEngine::GameObject* province = view->get_gameObject();
        province->get_transform()->set_position(middle);
        view->boundsCentre = middle;
        // The described offset is measured from the cell's centre, the view's from its bounds' centre.
        view->markerOffsetX += (centre.x - middle.x) / ProvinceView::kAnchorUnitsPerOffset;
        view->markerOffsetY += (centre.z - middle.z) / ProvinceView::kAnchorUnitsPerOffset;
        Draw(province, fill, material);
        // It takes the mesh filter's mesh.
        province->AddComponent<VantoEngine::MeshCollider>();
        VantoEngine::GameObject* frame = Child("Border", province->get_transform(), {});
        frame->get_transform()->set_localPosition({0.0f, 0.0f, 0.0f});
        Draw(frame, border, material);
        if (focusKey != nullptr && view->key != nullptr && scriptrt::StringEquals(view->key, focusKey))
            focus = view;
    }

    // The rig opens over the focus (the player's capital), far enough back that the nation and its
    // neighbours are in view; without one over the map's centre.
    const float mapDepth = northZ - southZ;
    const float mapWidth = eastX - westX;
    const Vector3 opening =
        focus != nullptr ? focus->GetAnchorPosition() : Vector3{(westX + eastX) * 0.5f, 0.0f, (northZ + southZ) * 0.5f};
    const float startDistance =
        focus != nullptr ? std::max(kStartDistance, made.cellWidth * kFocusCells) : kStartDistance;
    const Vector3 start{opening.x, startDistance, OpeningZ(opening.z, startDistance, northZ, southZ)};
    VantoEngine::GameObject* rig = Asleep("MapCamera");
    rig->get_transform()->set_position(start);
    auto* body = rig->AddComponent<VantoEngine::Rigidbody>();
    body->set_isKinematic(true);
    body->set_useGravity(false);
    VantoEngine::GameObject* cameraObject = Child("Camera", rig->get_transform(), start);
    auto* camera = cameraObject->AddComponent<VantoEngine::Camera>();
    camera->set_fieldOfView(kFieldOfView);
    // The controller seeds its desired distance from it.
    camera->set_orthographicSize(startDistance);
    camera->set_clearFlags(kSolidColourClear);
    // Beyond the ground's tiles the view shows more sea, in the colour the tiles show close up.
    scriptrt::String* seaColour = scriptrt::StringNew(MapNames::kSceneryDetailColourProperty);
    camera->set_backgroundColor(sceneryMaterial != nullptr && sceneryMaterial->HasProperty(seaColour)
                                    ? sceneryMaterial->GetColor(seaColour)
                                    : VantoEngine::Color{0.0f, 0.0f, 0.0f, 1.0f});
    // Map objects under the pointer get their pointer enter and exit (their tooltips) from it.
    cameraObject->AddComponent<VantoEngine::UI::PhysicsRaycaster>();
    made.camera = rig->AddComponent<MapCameraController>();
    made.camera->camera = camera;
    made.camera->startPosition = start;
    made.camera->initialDistance = startDistance;
    made.camera->mouseSettings = CameraSettings(mapDepth, mapWidth);
    made.camera->touchSettings = CameraSettings(mapDepth, mapWidth);
    made.roots.push_back(rig);

    // The scenery's ground tiles follow the extent and its view rectangle the camera, both in map
    // fractions measured from the same edges. Beside a described extent it goes into the map, so that
    // it follows the map's copy of the extent. The ground shows where no province lies: the sea.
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
    // The stripes of the province material keep their width on screen: it grows with the distance.
    if (material != nullptr)
    {
        made.stripeFeeder = scenery->AddComponent<ViewRectMaterialFeeder>();
        made.stripeFeeder->material = material;
        made.stripeFeeder->vectorProperty = scriptrt::StringNew(MapNames::kViewRectProperty);
        made.stripeFeeder->floatProperty = scriptrt::StringNew(MapNames::kStripeWidthProperty);
        const MapCameraSettings* settings = made.camera->touchSettings;
        made.stripeFeeder->closeValue = settings->closeLimit * kStripeWidthPerDistance;
        made.stripeFeeder->farValue = settings->farLimit * kStripeWidthPerDistance;
    }
    if (describedExtent)
    {
        scenery->get_transform()->SetParent(map, false);
        scenery->SetActive(true);
    }
    else
        made.roots.push_back(scenery);

    // The sea's water lies between the ground tiles and the provinces, over the map and the twin band each side.
    if (waterMaterial != nullptr)
    {
        const float band = grid.Width() * kTwinBandPerWidth;
        const SeaObjects sea =
            BuildSea({westX - band, eastX + band, southZ, northZ, made.cellWidth * kTileCells, -kTileDrop * 0.5f},
                     waterMaterial, waterDetail);
        made.sea = sea.sea;
        made.seaMesh = sea.tileMesh;
        made.roots.push_back(made.sea);
    }

    made.plateSprite = PlateSprite();
    made.markerPrefab = BuildMarkerPrefab(spriteMaterial, made);
    made.prefabs.push_back(made.markerPrefab);
    made.roots.push_back(map->get_gameObject());
    return made;
}
} // namespace Game::Authoring

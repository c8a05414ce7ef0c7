#pragma once

// The game scene's map, built over the province views of the world's map object: each view's object
// is placed on its grid cell and given the cell's mesh, a renderer with the province material, a
// border child (a thin frame around the cell) and a box collider; beside them the camera rig (a
// kinematic body, the camera controller with its mouse and touch settings, a child camera), the scenery
// (the tile grid over the extent, the camera's view rectangle fed to the province material) and, unless
// the map holds one, the map extent with its four edge objects, one cell inside which the views get
// their twin copies. Objects are made asleep; Activate wakes them as a scene load does (the extent and
// rig first, so that the views find the extent when they start).

#include <vector>

namespace VantoEngine
{
class GameObject;
class Material;
class Mesh;
class Sprite;
class Transform;
} // namespace VantoEngine

namespace Game
{
class MapCameraController;
class MapExtent;
class MapTileSpawner;
class ProvinceView;
class ViewRectMaterialFeeder;
} // namespace Game

namespace Game::Authoring
{
struct MapObjects
{
    // In waking order: the extent (when made), the rig, the scenery (unless a described extent takes it
    // into the map), then the map object with the views.
    std::vector<VantoEngine::GameObject*> roots;
    // Kept asleep beside them: what the views instantiate as they start.
    std::vector<VantoEngine::GameObject*> prefabs;
    MapExtent* extent = nullptr;
    MapCameraController* camera = nullptr;
    // On the scenery object: the tile grid (its prefab among the prefabs, drawn with the scenery
    // material) and the view-rectangle feeder of the scenery material (of the province material when
    // the scene has no scenery material: its tiles then draw nothing).
    MapTileSpawner* tiles = nullptr;
    ViewRectMaterialFeeder* viewFeeder = nullptr;
    std::vector<ProvinceView*> views;
    VantoEngine::Mesh* cellMesh = nullptr;
    VantoEngine::Mesh* borderMesh = nullptr;
    VantoEngine::Mesh* tileMesh = nullptr; // none without a scenery material
    // The province marker's prefab (asleep; the session holds it) and its plate sprite.
    VantoEngine::GameObject* markerPrefab = nullptr;
    VantoEngine::Sprite* plateSprite = nullptr;
    float cellWidth = 0.0f;
    float cellDepth = 0.0f;

    void Activate() const;
    // Destroys the extent, the rig, the scenery and the prefabs (the marker prefab among them; the map object is the
    // caller's), the meshes and the plate sprite with its texture.
    void Destroy() const;
};

class MapBuilder
{
public:
    // A cell of this size when the grid has one column or row.
    static constexpr float kDefaultCellSize = 2.0f;
    // The border frame's width as a share of the cell.
    static constexpr float kBorderShare = 0.04f;
    // The rig starts over the map's centre at this distance; the far zoom limit is at least this share of the
    // map's depth, so that the whole map comes into view; the camera's field of view.
    static constexpr float kStartDistance = 3.0f;
    static constexpr float kFarLimitPerDepth = 1.0f;
    static constexpr float kFieldOfView = 60.0f;

    // The views under `map` (asleep) with grid places; `material` draws the cells and borders and
    // `spriteMaterial` (the sprite-mesh shader's) the markers' plates and images (none without a
    // graphics device), `sceneryMaterial` (the scenery shader's) the ground tiles under them.
    static MapObjects Build(VantoEngine::Transform* map, VantoEngine::Material* material,
                            VantoEngine::Material* spriteMaterial = nullptr,
                            VantoEngine::Material* sceneryMaterial = nullptr);
    // The province marker's prefab, asleep: a card whose name text carries a bordered plate (the plate
    // and the second text below the name switch with it), the owner's image above it, a close-up mark
    // above that and one badge per map mode of the HUD's strip.
    static VantoEngine::GameObject* BuildMarkerPrefab(VantoEngine::Material* spriteMaterial,
                                                      VantoEngine::Sprite* plateSprite);
    // The plate's bordered sprite in the theme's colours, on a texture of its own.
    static VantoEngine::Sprite* PlateSprite();
};
} // namespace Game::Authoring

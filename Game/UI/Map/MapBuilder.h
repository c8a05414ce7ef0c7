#pragma once

// The game scene's map, built over the province views of the world's map object: each view's object
// is placed on its cell of the map grid (Game/Model/World/MapGrid.h: bent six-sided cells, wrapped east
// to west, sea where no province lies) and given the cell's own mesh, a renderer with the province
// material, a border child (a strip along the inside of the outline) and a mesh collider of the cell's
// shape; beside them the camera rig (a kinematic body, the camera controller with its mouse and touch
// settings, a child camera) opening over the focus province, the scenery (the tile grid over the extent,
// which shows as the sea between the provinces, and the camera's view rectangle fed to its material)
// and, unless the map holds one, the map extent with its four edge objects and a band of half the map's
// width inside each, in which the views get their twin copies. Objects are made asleep; Activate wakes them as a scene
// load does (the extent and rig first, so that the views find the extent when they start).

#include <vector>

#include "Game/Model/World/MapGrid.h"
#include "ScriptingAPI/Math/Color.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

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
    // Beside it the province material's stripe width, in step with the camera's distance (none without
    // a province material).
    ViewRectMaterialFeeder* stripeFeeder = nullptr;
    std::vector<ProvinceView*> views;
    // The grid the cells were cut from, and each view's fill and border meshes.
    MapGrid grid;
    std::vector<VantoEngine::Mesh*> meshes;
    VantoEngine::Mesh* tileMesh = nullptr; // none without a scenery material
    // The sea's water object (a root before the map object) and its tiles' mesh; none without a water material.
    VantoEngine::GameObject* sea = nullptr;
    VantoEngine::Mesh* seaMesh = nullptr;
    // The province marker's prefab (asleep; the session holds it) and its plate sprite.
    VantoEngine::GameObject* markerPrefab = nullptr;
    VantoEngine::Sprite* plateSprite = nullptr;
    // The one-colour sprites of the capital's column (indicators and offer marker), with their textures.
    std::vector<VantoEngine::Sprite*> sprites;
    float cellWidth = 0.0f;
    float cellDepth = 0.0f;

    void Activate() const;
    // Destroys the extent, the rig, the scenery and the prefabs (the marker prefab among them; the map object is the
    // caller's), the meshes and the plate sprite with its texture, and forgets them (a second call does nothing).
    void Destroy();
};

class MapBuilder
{
public:
    // A cell of this size when the grid has one column or row.
    static constexpr float kDefaultCellSize = 2.0f;
    // The border frame's width as a share of the cell.
    static constexpr float kBorderShare = 0.04f;
    // The rig starts at this distance, over a focus at this many cells' width (when that is farther), so
    // that a nation and its neighbours are in view; the far zoom limit is at least these shares of the
    // map's depth and width (the controller stops nearer where the view would show more than the map's
    // depth, or at its widest row more than its width); the camera's field of view.
    static constexpr float kStartDistance = 3.0f;
    static constexpr float kFocusCells = 4.0f;
    static constexpr float kFarLimitPerDepth = 1.0f;
    static constexpr float kFarLimitPerWidth = 0.6f;
    // The made extent's band in which views get their twin copies, as a share of the map's width: half of
    // it, so that every view has a copy on the far side of the seam and the map shows no edge at any
    // zoom (the controller's farthest view is no wider than the map).
    static constexpr float kTwinBandPerWidth = 0.5f;
    // The stripes' band width per unit of camera distance: some ten pixels on a screen 768 high.
    static constexpr float kStripeWidthPerDistance = 0.022f;
    static constexpr float kFieldOfView = 60.0f;

    // The views under `map` (asleep) with grid places; `material` draws the cells and borders and
    // `spriteMaterial` (the sprite-mesh shader's) the markers' plates and images (none without a
    // graphics device), `sceneryMaterial` (the scenery shader's) the ground tiles under them and
    // `waterMaterial` (the water shader's) the sea's water tiles between, at `waterDetail`. The camera
    // opens over the view keyed `focusKey` (the map's centre when none has it).
    static MapObjects Build(VantoEngine::Transform* map, VantoEngine::Material* material,
                            VantoEngine::Material* spriteMaterial = nullptr,
                            VantoEngine::Material* sceneryMaterial = nullptr, scriptrt::String* focusKey = nullptr,
                            VantoEngine::Material* waterMaterial = nullptr, int32_t waterDetail = 2);
    // The province marker's prefab, asleep: a card whose name text carries a bordered plate (the plate
    // and the second text below the name switch with it), the owner's image above it, a close-up mark
    // above that and one badge per map mode of the HUD's strip.
    // The marker prefab over `made`'s plate sprite; the indicator prefabs join `made`'s prefabs and
    // their sprites its sprites.
    static VantoEngine::GameObject* BuildMarkerPrefab(VantoEngine::Material* spriteMaterial, MapObjects& made);
    // A sprite of one colour (point-filtered).
    static VantoEngine::Sprite* SolidSprite(VantoEngine::Color colour, const char* name);
    // The plate's bordered sprite in the theme's colours, on a texture of its own.
    static VantoEngine::Sprite* PlateSprite();
};
} // namespace Game::Authoring

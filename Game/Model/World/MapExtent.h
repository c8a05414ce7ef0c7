#pragma once

// The edges of the world map in the scene. The map wraps from east to west: the east and west markers
// give its width, the north and south markers its depth, and distances across the map may run
// through the wrap. The north marker moves to one of the layout anchors when a scenario selects its
// map layout. The extent tracks the map camera's focus so that the camera jumps to the other side
// when it crosses the east or west edge. One instance, reachable class-wide.

#include <cstdint>

#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "ScriptingAPI/Math/Vector3.h"

namespace VantoEngine
{
class Material;
class Renderer;
class Transform;
} // namespace VantoEngine

namespace Game
{
class MapCameraController;
class ProvinceView;

class MapExtent : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(MapExtent)
public:
    // Where the camera focus is.
    enum Zone : int32_t
    {
        Inside = 0,
        NearEast = 1,
        BeyondEast = 2,
        NearWest = 3,
        BeyondWest = 4,
    };
    // What the camera must do after a focus move.
    enum class Wrap
    {
        None,
        AcrossWest,
        AcrossEast,
    };

    float margin = 0.0f;
    // The map grid between the edges (Game/Model/World/MapGrid.h): columns and rows of cells, 0 when the
    // provinces' places give it; and the seed that bends the cells' outlines.
    int32_t gridColumns = 0;
    int32_t gridRows = 0;
    int32_t outlineSeed = 0;
    VantoEngine::Transform* eastEdge = nullptr;
    VantoEngine::Transform* westEdge = nullptr;
    VantoEngine::Transform* northEdge = nullptr;
    VantoEngine::Transform* southEdge = nullptr;
    VantoEngine::Material* pointerMaterial = nullptr;
    VantoEngine::Material* touchMaterial = nullptr;
    scriptrt::List<VantoEngine::Transform*>* layoutAnchors = nullptr;
    int32_t cameraZone = Inside;
    int32_t previousZone = Inside;
    MapCameraController* mapCamera = nullptr; // the session's, cached at start
    VantoEngine::Renderer* edgeRenderer = nullptr;
    float halfDiagonal = 0.0f;
    int32_t layoutIndex = 0;

    // The instance of the last extent that woke, or null.
    static MapExtent* GetInstance();

    // Becomes the instance; the edges' renderer takes the material of the session's input (touch or
    // pointer); the half diagonal follows the markers.
    void Awake();
    // The session's map camera cached.
    void Start();
    // The camera's focus tracked; on a crossing of the east or west edge the camera jumps to the
    // other side. Nothing without a camera.
    void Update();
    void OnDestroy();

    float GetEastX() const;
    float GetWestX() const;
    float GetMinEdgeX() const;
    float GetNorthZ() const;
    float GetSouthZ() const;
    // |east x| + |west x|, and |north z| + |south z|.
    float GetWidth() const;
    float GetDepth() const;
    // Clamped to the anchors (a scenario without anchors is refused when it loads); the north marker
    // moves to the anchor.
    void SelectLayout(int32_t index);
    // 1 when the view reaches into the band inside the east edge, else 2 for the west band, else 0.
    int32_t GetEdgeBand(const ProvinceView& view) const;
    // The ground distance between two points, the shorter way: straight or across the east-west wrap.
    float GetWrappedDistance(VantoEngine::Vector3 from, VantoEngine::Vector3 to) const;
    // One frame of the camera focus at x: the new zone, and a wrap when the focus went from the band
    // to beyond the edge (a jump straight from inside does not wrap).
    Wrap TrackFocus(float focusX);

    float GetMargin() const { return margin; }
    float GetHalfDiagonal() const { return halfDiagonal; }
    void SetHalfDiagonal(float value) { halfDiagonal = value; }
    int32_t GetLayoutIndex() const { return layoutIndex; }
    void SetLayoutIndex(int32_t value) { layoutIndex = value; }
    MapCameraController* GetMapCamera() const { return mapCamera; }
};
} // namespace Game

/*
 * Measures the map from four scene markers and decides when the camera wraps. The edge getters
 * read the markers on each call, so width, depth, bands and distances follow a marker as soon as
 * it moves, while Awake computes the half diagonal from their places at that moment. Update passes
 * the camera's target x to TrackFocus, which compares the new zone with the one kept from the call
 * before, and turns the answer into a camera jump. Awake needs the four markers already set.
 */
#include "Game/Model/World/MapExtent.h"

#include <algorithm>
#include <cmath>

#include "Game/Model/Base/Checked.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Rules/Map/MapCameraController.h"
#include "Game/Rules/Map/ProvinceView.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Renderer.h"

namespace Game
{
namespace
{
MapExtent* s_MapExtentInstance = nullptr;

VantoEngine::Vector3 MapMarkerPosition(VantoEngine::Transform* marker, const char* what)
{
    return Checked::Ref(marker, what).get_position();
}
} // namespace

MapExtent* MapExtent::GetInstance()
{
    return s_MapExtentInstance;
}

void MapExtent::Awake()
{
    s_MapExtentInstance = this;
    if (layoutAnchors == nullptr)
        layoutAnchors = scriptrt::List<VantoEngine::Transform*>::New();
    edgeRenderer = GetComponent<VantoEngine::Renderer>();
    if (edgeRenderer != nullptr)
    {
        const GameSession* session = GameSession::GetCurrent();
        // Without a current session the pointer material is taken.
        edgeRenderer->set_material(session != nullptr && session->UsesTouchInput() ? touchMaterial : pointerMaterial);
    }
    const float halfWidth = GetWidth() / 2.0f;
    const float halfDepth = GetDepth() / 2.0f;
    halfDiagonal = std::sqrt(halfWidth * halfWidth + halfDepth * halfDepth);
}

void MapExtent::Start()
{
    mapCamera = GameSession::GetLiveMapCamera();
}

void MapExtent::Update()
{
    // The camera is cached, so it is checked on each frame; while it is gone the zones stay as
    // they were.
    if (!VantoEngine::IsAlive(mapCamera))
        return;
    switch (TrackFocus(mapCamera->GetTarget().x))
    {
    case Wrap::AcrossWest:
        mapCamera->WrapToMaxEdge();
        break;
    case Wrap::AcrossEast:
        mapCamera->WrapToMinEdge();
        break;
    case Wrap::None:
        break;
    }
}

void MapExtent::OnDestroy()
{
    // A later extent may have taken the slot, and destroying an older one must not clear it.
    if (s_MapExtentInstance == this)
        s_MapExtentInstance = nullptr;
}

float MapExtent::GetEastX() const
{
    return MapMarkerPosition(eastEdge, "the map's east edge").x;
}

float MapExtent::GetWestX() const
{
    return MapMarkerPosition(westEdge, "the map's west edge").x;
}

float MapExtent::GetMinEdgeX() const
{
    return std::min(GetEastX(), GetWestX());
}

float MapExtent::GetNorthZ() const
{
    return MapMarkerPosition(northEdge, "the map's north edge").z;
}

float MapExtent::GetSouthZ() const
{
    return MapMarkerPosition(southEdge, "the map's south edge").z;
}

float MapExtent::GetWidth() const
{
    // This is the span between the markers only while x = 0 lies between them.
    return std::fabs(GetEastX()) + std::fabs(GetWestX());
}

float MapExtent::GetDepth() const
{
    return std::fabs(GetNorthZ()) + std::fabs(GetSouthZ());
}

void MapExtent::SelectLayout(int32_t index)
{
    const int32_t count = layoutAnchors != nullptr ? layoutAnchors->Count() : 0;
    // With three anchors -3 gives 0 and 99 gives 2. An empty list still gives 0, so the lookup
    // needs at least one anchor.
    const int32_t clamped = std::max(0, std::min(index, count - 1));
    VantoEngine::Transform* anchor = Checked::Ref(layoutAnchors, "the map's layout anchors")[clamped];
    Checked::Ref(northEdge, "the map's north edge").set_position(MapMarkerPosition(anchor, "a layout anchor"));
    layoutIndex = clamped;
}

int32_t MapExtent::GetEdgeBand(const ProvinceView& view) const
{
    // East is tested first, so a view reaching both bands gives 1.
    if (view.GetBoundsMax().x > GetEastX() - margin)
        return 1;
    if (view.GetBoundsMin().x < GetWestX() + margin)
        return 2;
    return 0;
}

float MapExtent::GetWrappedDistance(VantoEngine::Vector3 from, VantoEngine::Vector3 to) const
{
    const float high = std::max(from.x, to.x);
    const float low = std::min(from.x, to.x);
    // Through the wrap, the eastern point runs to the east edge and the western one to the west
    // edge: with edges at ±50, x = 49 and -49 are 98 apart straight but 1 + 1 = 2 across.
    const float dx = std::min(high - low, std::fabs(high - GetEastX()) + std::fabs(low - GetWestX()));
    const float dz = from.z - to.z;
    return std::sqrt(dz * dz + dx * dx);
}

MapExtent::Wrap MapExtent::TrackFocus(float focusX)
{
    // The old zone must be saved before it is overwritten, as a crossing shows only in the pair.
    previousZone = cameraZone;
    const float east = GetEastX();
    const float west = GetWestX();
    // Strict comparisons keep a focus exactly on an edge in the band.
    if (focusX > east - margin)
        cameraZone = focusX > east ? BeyondEast : NearEast;
    else if (focusX < west + margin)
        cameraZone = focusX < west ? BeyondWest : NearWest;
    else
        cameraZone = Inside;
    if (previousZone == NearWest && cameraZone == BeyondWest)
        return Wrap::AcrossWest;
    if (previousZone == NearEast && cameraZone == BeyondEast)
        return Wrap::AcrossEast;
    return Wrap::None;
}

SCRIPTRT_CLASS(MapExtent, "Game.dll", "Game", "MapExtent", VantoEngine::NovaBehaviour)
{
    c.AddField("margin", &MapExtent::margin);
    c.AddField("gridColumns", &MapExtent::gridColumns);
    c.AddField("gridRows", &MapExtent::gridRows);
    c.AddField("outlineSeed", &MapExtent::outlineSeed);
    c.AddField("eastEdge", &MapExtent::eastEdge);
    c.AddField("westEdge", &MapExtent::westEdge);
    c.AddField("northEdge", &MapExtent::northEdge);
    c.AddField("southEdge", &MapExtent::southEdge);
    c.AddField("pointerMaterial", &MapExtent::pointerMaterial);
    c.AddField("touchMaterial", &MapExtent::touchMaterial);
    c.AddField("layoutAnchors", &MapExtent::layoutAnchors);
    c.AddMethod<&MapExtent::Awake>("Awake");
    c.AddMethod<&MapExtent::Start>("Start");
    c.AddMethod<&MapExtent::Update>("Update");
    c.AddMethod<&MapExtent::OnDestroy>("OnDestroy");
}
} // namespace Game

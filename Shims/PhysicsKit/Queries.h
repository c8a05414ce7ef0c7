#pragma once

#include <cstdint>

#include "Shims/PhysicsKit/Filtering.h"
#include "Shims/PhysicsKit/Math.h"

// Scene queries: what raycasts, sweeps and overlaps hand back, and how the caller filters them.
namespace physkit
{
class RigidActor;
class Shape;

enum HitFlag : uint16_t
{
    kHitPosition = 1,
    kHitDistance = 2,
    kHitNormal = 4,
    kHitUV = 8,
    kHitAssumeNoInitialOverlap = 16,
    kHitMeshMultiple = 32,
    kHitMeshAny = 64,
    kHitMeshBothSides = 128, // triangle meshes are hit from behind too
    kHitPreciseSweep = 256,
    kHitMtd = 512, // a sweep that starts in overlap reports the penetration depth (negative distance)
    kHitDefault = kHitPosition | kHitDistance | kHitNormal,
};
using HitFlags = uint16_t;

enum QueryFlag : uint16_t
{
    kQueryStatic = 1,
    kQueryDynamic = 2,
    kQueryPrefilter = 4,
    kQueryPostfilter = 8,
    kQueryAnyHit = 16,  // the first blocking hit ends the query
    kQueryNoBlock = 32, // every hit counts as a touch
};
using QueryFlags = uint16_t;

enum class QueryHitType : uint8_t
{
    kNone = 0,
    kTouch = 1, // reported, the query goes on
    kBlock = 2, // the nearest one is reported and ends the query beyond it
};

struct QueryHit
{
    RigidActor* actor = nullptr;
    Shape* shape = nullptr;
    // The cooked triangle of a triangle mesh (see TriangleMesh::GetTrianglesRemap) or the cell
    // triangle of a height field; 0xFFFFFFFF for other geometries.
    uint32_t faceIndex = 0xFFFFFFFF;
};

struct LocationHit : QueryHit
{
    HitFlags flags = 0; // which of the fields below are set
    Vec3 position;
    Vec3 normal;
    float distance = 0;
};

struct RaycastHit : LocationHit
{
    float u = 0, v = 0; // barycentric: position = (1 - u - v) × v0 + u × v1 + v × v2
};

struct SweepHit : LocationHit
{
};

struct OverlapHit : QueryHit
{
};

struct QueryFilterData
{
    FilterData data;
    QueryFlags flags = kQueryStatic | kQueryDynamic;

    QueryFilterData() = default;
    QueryFilterData(const FilterData& d, QueryFlags f) : data(d), flags(f) {}
    explicit QueryFilterData(QueryFlags f) : flags(f) {}
};

// Called for each candidate shape (pre-filter, with kQueryPrefilter) and for each exact hit
// (post-filter, with kQueryPostfilter), on the querying thread.
class QueryFilterCallback
{
public:
    virtual ~QueryFilterCallback() = default;
    virtual QueryHitType PreFilter(const FilterData& filterData, const Shape* shape, const RigidActor* actor,
                                   HitFlags& queryFlags) = 0;
    virtual QueryHitType PostFilter(const FilterData& filterData, const QueryHit& hit) = 0;
};

// Receives a query's hits: the nearest blocking hit in `block`, touches in the caller's buffer.
// When the buffer fills up, ProcessTouches gets them and may ask for more (true) or end the query.
template <typename Hit> class HitCallback
{
public:
    Hit block;
    bool hasBlock = false;
    Hit* touches = nullptr;
    uint32_t maxNbTouches = 0;
    uint32_t nbTouches = 0;

    HitCallback(Hit* touchBuffer, uint32_t touchBufferSize) : touches(touchBuffer), maxNbTouches(touchBufferSize) {}
    virtual ~HitCallback() = default;
    virtual bool ProcessTouches(const Hit* buffer, uint32_t count)
    {
        (void)buffer;
        (void)count;
        return false;
    }
    // Called once the query has ended.
    virtual void FinalizeQuery() {}
    bool HasAnyHits() const { return hasBlock || nbTouches > 0; }
};

// A callback with its touch buffer inside; N = 0 keeps only the blocking hit.
template <typename Hit, uint32_t N = 0> class HitBuffer : public HitCallback<Hit>
{
public:
    HitBuffer() : HitCallback<Hit>(N > 0 ? m_Storage : nullptr, N) {}
    uint32_t GetNbAnyHits() const { return this->nbTouches + (this->hasBlock ? 1 : 0); }
    const Hit& GetAnyHit(uint32_t index) const { return index < this->nbTouches ? this->touches[index] : this->block; }

private:
    Hit m_Storage[N > 0 ? N : 1];
};

using RaycastCallback = HitCallback<RaycastHit>;
using SweepCallback = HitCallback<SweepHit>;
using OverlapCallback = HitCallback<OverlapHit>;
using RaycastBuffer = HitBuffer<RaycastHit>;
using SweepBuffer = HitBuffer<SweepHit>;
using OverlapBuffer = HitBuffer<OverlapHit>;
} // namespace physkit

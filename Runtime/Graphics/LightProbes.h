#pragma once

#include <atomic>
#include <cstdint>
#include <utility>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/SphericalHarmonicsL2.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Core/Utilities/Hash128.h"
#include "Runtime/Objects/NamedObject.h"

// A 3-row, 4-column matrix kept column after column; stored and named row by row ("eRC").
struct Matrix3x4f
{
    float m_Data[12] = {};

    float& Get(int row, int column) { return m_Data[column * 3 + row]; }
    float Get(int row, int column) const { return m_Data[column * 3 + row]; }

    static const char* GetTypeString() { return "Matrix3x4f"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

// One cell of the probe partition. An inner cell has four probe corners; an outer cell has three (a hull
// triangle) and a negative indices[3]: -1 for the cubic extrusion equation, any other negative value for
// the quadratic one. neighbors[i] is the cell across the face opposite corner i.
struct Tetrahedron
{
    int32_t indices[4] = {};
    int32_t neighbors[4] = {};
    // Inner: maps (position - corner 3) to the weights of corners 0..2. Outer: three affine rows giving the
    // coefficients of the extrusion equation.
    Matrix3x4f matrix;

    bool IsOuter() const { return indices[3] < 0; }

    static const char* GetTypeString() { return "Tetrahedron"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

struct ProbeSetTetrahedralization
{
    dynamic_array<Tetrahedron> m_Tetrahedra{kMemRenderer};
    // One direction per probe; the outer cells extrude hull triangles along them.
    dynamic_array<Vector3f> m_HullRays{kMemRenderer};

    static const char* GetTypeString() { return "ProbeSetTetrahedralization"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

struct ProbeSetIndex
{
    Hash128 m_Hash;
    int32_t m_Offset = 0; // the set's first probe in the positions
    int32_t m_Size = 0;

    static const char* GetTypeString() { return "ProbeSetIndex"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

// Orders hashes as two unsigned 64-bit little-endian halves, the first 8 bytes first.
bool Hash128Less(const Hash128& a, const Hash128& b);

// Probe sets by hash, sorted ascending by key and searched by lower bound.
class ProbeSetMap
{
public:
    struct Record
    {
        Hash128 key;
        ProbeSetIndex value;
    };

    // The set's offset, or -1 when the hash is not present.
    int32_t FindProbeSetOffset(const Hash128& hash) const;

    dynamic_array<Record> m_Records{kMemRenderer};
};

// The baked shadowing of one light at a probe. Each list holds at most one element and is stored as a
// "staticvector" whose count is 0 or 1.
struct LightProbeOcclusion
{
    int32_t m_BakedLightIndex = -2; // no baked light has a negative index
    float m_Occlusion = 1.0f;       // the fraction of the light reaching the probe

    static const char* GetTypeString() { return "LightProbeOcclusion"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

// Corner weights of the cell a position was found in, as the walk leaves them.
struct LightProbeWeights
{
    float w[4] = {0, 0, 0, 0};
};

// A stored map record: (hash, index into the probe sets).
struct ProbeSetMapRecord
{
    Hash128 first;
    int32_t second = 0;

    static const char* GetTypeString() { return "pair"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

class LightProbeData
{
public:
    LightProbeData() = default;
    LightProbeData(const LightProbeData&) = delete;
    LightProbeData& operator=(const LightProbeData&) = delete;

    int32_t GetProbeCount() const { return static_cast<int32_t>(m_Positions.size()); }

    // Walks from the hint (the cell found last frame) to the cell holding the position, at most one
    // evaluation per cell. Returns false ("no probe") when the walk meets a cell whose corner or neighbour
    // indices fall outside the arrays or whose hull rays are missing; the cell index is then -1 and one
    // warning is logged per asset. Also false, with the cell index where the walk left it, when the walk stops
    // without a blendable answer: weights that are not numbers, or every evaluation spent (the hint is then on
    // the next neighbour, the weights the last cell's). With no cells the hint is only clamped.
    bool FindTetrahedronWeights(const Vector3f& position, int32_t& cellIndex, LightProbeWeights& weights,
                                float& t) const;

    static const char* GetTypeString() { return "LightProbeData"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    ProbeSetTetrahedralization m_Tetrahedralization;
    dynamic_array<ProbeSetIndex> m_ProbeSets{kMemRenderer};
    dynamic_array<Vector3f> m_Positions{kMemRenderer};
    // Probe sets outside the cells (the terrain's), keyed by hash; the value indexes m_ProbeSets.
    dynamic_array<ProbeSetMapRecord> m_NonTetrahedralizedProbeSetIndexMap{kMemRenderer};

private:
    bool IsUsableCell(const Tetrahedron& cell) const;

    // Bad stored cells are reported once per asset, from whichever render job meets one first.
    mutable std::atomic<bool> m_ReportedBadCell{false};
};

// The weights of one outer cell (corners p0..p2 of its hull triangle) at a position, and the extrusion
// parameter t. A position on the inner side of the triangle gets (0, 0, 0, -1) and leaves t = the side test.
void GetOuterCellWeights(const Vector3f& p0, const Vector3f& p1, const Vector3f& p2, const Vector3f* hullRays,
                         const Vector3f& position, const Tetrahedron& cell, LightProbeWeights& weights, float& t);

// A scene's baked light probes: their positions and cells, each probe's lighting and its occlusion of one
// baked light. The current one is the lightmap settings' "m_LightProbes".
class LightProbes final : public NamedObject
{
public:
    static const char* GetClassStringStatic() { return "LightProbes"; }

    explicit LightProbes(MemLabelIdentifier label) : NamedObject(label) {}

    const TypeRecord* GetType() const override;
    void AwakeFromLoad(int32_t) override {}
    VANTO_DECLARE_TRANSFERS;

    LightProbeData& GetData() { return m_Data; }
    const LightProbeData& GetData() const { return m_Data; }
    const ProbeSetMap& GetProbeSetMap() const { return m_ProbeSetMap; }

    // Refills the hash map from the probe sets, sorted by key (equal hashes in no defined order).
    void RebuildProbeSetMap();
    // The offset and size of the probe set the non-tetrahedralised map names for the hash, or (-1, 0).
    std::pair<int32_t, int32_t> GetNonTetrahedralizedProbeSet(const Hash128& hash) const;

    // Installs realtime lighting (not owned) when its entry count equals the probe count, once the
    // current device's pending jobs are done, then announces the change; otherwise nothing changes. Null always
    // detaches.
    void SetRealtimeCoefficients(const dynamic_array<SphericalHarmonicsL2>* coefficients);
    const dynamic_array<SphericalHarmonicsL2>* GetRealtimeCoefficients() const { return m_RealtimeCoefficients; }

    dynamic_array<SphericalHarmonicsL2> m_BakedCoefficients{kMemRenderer};
    dynamic_array<LightProbeOcclusion> m_BakedLightOcclusion{kMemRenderer};

private:
    // Empties every stored list.
    void Clear();

    LightProbeData m_Data;
    ProbeSetMap m_ProbeSetMap;
    const dynamic_array<SphericalHarmonicsL2>* m_RealtimeCoefficients = nullptr;
};

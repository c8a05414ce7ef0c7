/*
 * Converts light probes in two independent steps: MakeLightProbesRecord copies an asset's arrays
 * into a plain record, and WriteLightProbes turns such a record into stored bytes. A record can
 * also be built or changed by hand between the two. The writer stores each list as a count
 * followed by its elements and does not check the lists against each other.
 */
#include "Tools/Serialize/LightProbesWriter.h"

#include "Tools/Serialize/SerializeStream.h"

// Copies every list, so the record can be edited or outlive the asset without touching it.
LightProbesRecord MakeLightProbesRecord(const LightProbes& probes)
{
    const LightProbeData& data = probes.GetData();
    LightProbesRecord record;
    record.tetrahedra.assign(data.m_Tetrahedralization.m_Tetrahedra.begin(),
                             data.m_Tetrahedralization.m_Tetrahedra.end());
    record.hullRays.assign(data.m_Tetrahedralization.m_HullRays.begin(), data.m_Tetrahedralization.m_HullRays.end());
    record.probeSets.assign(data.m_ProbeSets.begin(), data.m_ProbeSets.end());
    record.positions.assign(data.m_Positions.begin(), data.m_Positions.end());
    record.nonTetrahedralizedProbeSets.assign(data.m_NonTetrahedralizedProbeSetIndexMap.begin(),
                                              data.m_NonTetrahedralizedProbeSetIndexMap.end());
    record.bakedCoefficients.assign(probes.m_BakedCoefficients.begin(), probes.m_BakedCoefficients.end());
    // The inner braces build a one-element vector from each value, since the record keeps lists
    // where the asset keeps single entries.
    for (const LightProbeOcclusion& occlusion : probes.m_BakedLightOcclusion)
        record.occlusion.push_back({{occlusion.m_BakedLightIndex}, {occlusion.m_Occlusion}});
    return record;
}

void WriteLightProbes(const LightProbesRecord& probes, bool bigEndian, dynamic_array<uint8_t>& out)
{
    SerializeStream stream(bigEndian, out);
    auto vector3 = [&stream](const Vector3f& v)
    {
        stream.Float(v.x);
        stream.Float(v.y);
        stream.Float(v.z);
    };
    // Hashes go out byte by byte, so the big-endian choice does not reorder them.
    auto hash = [&stream](const Hash128& h)
    {
        for (const uint8_t byte : h.bytes)
            stream.Byte(byte);
    };
    // Counts are stored as 32-bit signed integers, so a list must not have more elements than
    // those can hold.
    auto count = [&stream](size_t n) { stream.Int(static_cast<int32_t>(n)); };

    stream.Int(0); // the empty name
    count(probes.tetrahedra.size());
    for (const Tetrahedron& cell : probes.tetrahedra)
    {
        for (const int32_t index : cell.indices)
            stream.Int(index);
        for (const int32_t neighbor : cell.neighbors)
            stream.Int(neighbor);
        // Three rows of four columns, 12 floats, row by row. Reading through Get keeps the stored
        // order independent of how the matrix lies in memory.
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 4; ++column)
                stream.Float(cell.matrix.Get(row, column));
    }
    count(probes.hullRays.size());
    for (const Vector3f& ray : probes.hullRays)
        vector3(ray);
    count(probes.probeSets.size());
    for (const ProbeSetIndex& set : probes.probeSets)
    {
        hash(set.m_Hash);
        stream.Int(set.m_Offset);
        stream.Int(set.m_Size);
    }
    count(probes.positions.size());
    for (const Vector3f& position : probes.positions)
        vector3(position);
    count(probes.nonTetrahedralizedProbeSets.size());
    // Entries keep the order they have in the record; nothing is sorted here, so a record built by
    // hand must already be in order.
    for (const ProbeSetMapRecord& entry : probes.nonTetrahedralizedProbeSets)
    {
        hash(entry.first);
        stream.Int(entry.second);
    }
    // This counts probes, not floats: the number of coefficients per probe is fixed by the type
    // and is not stored.
    count(probes.bakedCoefficients.size());
    for (const SphericalHarmonicsL2& sh : probes.bakedCoefficients)
        for (const float coefficient : sh.m_Coefficients)
            stream.Float(coefficient);
    count(probes.occlusion.size());
    for (const LightProbesRecord::Occlusion& occlusion : probes.occlusion)
    {
        // Each of the two lists has its own count, so their lengths may differ within one entry.
        count(occlusion.bakedLightIndex.size());
        for (const int32_t index : occlusion.bakedLightIndex)
            stream.Int(index);
        count(occlusion.occlusion.size());
        for (const float value : occlusion.occlusion)
            stream.Float(value);
    }
}

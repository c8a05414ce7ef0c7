#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Graphics/LightProbes.h"

// A light-probe asset as a baker describes it. Each occlusion list may hold any number of elements here,
// so that files with longer stored lists can be made.
struct LightProbesRecord
{
    struct Occlusion
    {
        std::vector<int32_t> bakedLightIndex;
        std::vector<float> occlusion;
    };

    std::vector<Tetrahedron> tetrahedra;
    std::vector<Vector3f> hullRays;
    std::vector<ProbeSetIndex> probeSets;
    std::vector<Vector3f> positions;
    std::vector<ProbeSetMapRecord> nonTetrahedralizedProbeSets; // ascending by hash
    std::vector<SphericalHarmonicsL2> bakedCoefficients;
    std::vector<Occlusion> occlusion;
};

// The record of an asset in memory, each occlusion list holding its one element.
LightProbesRecord MakeLightProbesRecord(const LightProbes& probes);

// Appends an unnamed light-probe asset's stored object data (class version 1) in the stream form
// LightProbes reads.
void WriteLightProbes(const LightProbesRecord& probes, bool bigEndian, dynamic_array<uint8_t>& out);

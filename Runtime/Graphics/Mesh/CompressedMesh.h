#pragma once

#include <cstdint>

#include "Runtime/Serialize/PackedBitVector.h"

class Mesh;

// Highest mesh compression level; 0 stores the mesh uncompressed.
constexpr int kMaxMeshCompression = 3;

// A lossy packed copy of a mesh's vertices, index buffer and skin, written in place of them when a mesh is
// stored with a compression level and decoded back when it is read. Lives for one transfer only.
class CompressedMesh
{
public:
    PackedBitVectorFloat m_Vertices;
    PackedBitVectorFloat m_UV;
    PackedBitVectorFloat m_Normals;
    PackedBitVectorInt m_NormalSigns;
    PackedBitVectorFloat m_Tangents;
    PackedBitVectorInt m_TangentSigns;
    PackedBitVectorFloat m_FloatColors;
    PackedBitVectorInt m_Weights;
    PackedBitVectorInt m_BoneIndices;
    PackedBitVectorInt m_Triangles;
    // Per UV set i, bits 4i..4i+3: bit 2 present, bits 0-1 dimension - 1. 0: the old two-set rule.
    uint32_t m_UVInfo = 0;

    // Whether the vertex, normal, tangent and colour counts agree with each other.
    bool CountsAreConsistent() const;
    // Fills the record from the mesh at level 1..3; the mesh is not changed.
    void Compress(const Mesh& mesh, int level);
    // Rebuilds the mesh's index buffer, vertices and skin. A record that would read past its bytes or
    // describe more than the vertices it holds is reported as "Corrupt compressed mesh" and leaves the mesh
    // as it was; false then.
    bool Decompress(Mesh& mesh) const;

    static const char* GetTypeString() { return "CompressedMesh"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer);
};

template <typename TransferFunction> void CompressedMesh::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Vertices, "m_Vertices");
    transfer.Transfer(m_UV, "m_UV");
    transfer.Transfer(m_Normals, "m_Normals");
    transfer.Transfer(m_Tangents, "m_Tangents");
    transfer.Transfer(m_Weights, "m_Weights");
    transfer.Transfer(m_NormalSigns, "m_NormalSigns");
    transfer.Transfer(m_TangentSigns, "m_TangentSigns");
    transfer.Transfer(m_FloatColors, "m_FloatColors");
    transfer.Transfer(m_BoneIndices, "m_BoneIndices");
    transfer.Transfer(m_Triangles, "m_Triangles");
    transfer.Transfer(m_UVInfo, "m_UVInfo");
}

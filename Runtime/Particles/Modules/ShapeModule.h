#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/ColorRGBA32.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Random.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Particles/Modules/ParticleSystemModule.h"
#include "Runtime/Serialize/PPtr.h"

class Matrix4x4f;
class MeshRenderer;
class SkinnedMeshRenderer;
struct SkinningSnapshot;
class ParticleStore;
class SharedMeshData;
struct ParticleSystemPlayState;

// One triangle of a mesh shape's table: its area, corners and the colour slot of its sub-mesh.
struct ShapeTriangle
{
    float area = 0.0f;
    uint16_t indices[3] = {};
    uint16_t colorSlot = 0;
};

// How a mesh shape picks its points ("placementMode").
enum MeshPlacementMode : int32_t
{
    kMeshPlacementVertex = 0,   // a corner of a triangle, each triangle equally likely
    kMeshPlacementEdge = 1,     // a point on the perimeter of an area-weighted triangle
    kMeshPlacementTriangle = 2, // a uniform point inside an area-weighted triangle
};

// The emission shape: where a new particle starts and which way it flies, and the local box its
// positions and directions can reach.
class ShapeModule : public ParticleSystemModule
{
public:
    enum Type : int32_t
    {
        kSphereVolume = 0,
        kSphereSurface = 1,
        kHemisphereVolume = 2,
        kHemisphereSurface = 3,
        kConeBase = 4,
        kBoxVolume = 5,
        kMeshShape = 6,
        kConeBaseEdge = 7,
        kConeVolume = 8,
        kConeVolumeEdge = 9,
        kDisc = 10,
        kDiscEdge = 11,
        kLine = 12,
        kMeshRendererShape = 13,
        kSkinnedMeshRendererShape = 14,
        kBoxSurface = 15,
        kBoxEdges = 16,
    };

    ShapeModule();
    ~ShapeModule() override;
    static const char* GetTypeString() { return "ShapeModule"; }
    // The defaults, keeping the three object references; the mesh and its box are forgotten.
    void Reset();
    void CheckConsistency();
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
    void ResetSeed(uint32_t seed) { SeedRandom4(random, seed); }

    // Offsets the positions and turns the velocities (keeping their length) of particles first .. end
    // of the padded arrays. emitter's upper 3x3 carries shape space into simulation space; the play
    // state gives the shape scale. With writeAxis the rotation axes are written where the store keeps them.
    void Start(const ParticleSystemPlayState& state, ParticleStore& store, const Matrix4x4f& emitter, size_t first,
               bool writeAxis);
    // The local box (min, max) that the shape's positions reach after travelling the distances
    // (d0, d1) along its directions; with a random direction the distances become their absolute values.
    void GetEmissionBounds(Vector3f& min, Vector3f& max, const Vector3f& shapeScale, float distances[2]) const;

    // The mesh shapes. Resolving finds the source mesh and its box, joins the mesh's users and rebuilds the
    // triangle table; the system resolves on awake. Before each update job (main thread, module enabled)
    // PrepareMeshData resolves again where the source changed and takes a reference on the mesh's data, which
    // the job samples, and for a skinned renderer a snapshot of its pose relative to the emitter;
    // ReleaseMeshData gives both back after the job.
    void ResolveMesh();
    void BuildTriangleTable();
    void UpdateMaterialColors();
    void PrepareMeshData(const Matrix4x4f& worldToLocal);
    void ReleaseMeshData();
    void DetachFromMesh();
    void OnMeshDestroyed();
    bool IsMeshType() const
    {
        return type == kMeshShape || type == kMeshRendererShape || type == kSkinnedMeshRendererShape;
    }
    Mesh* GetSourceMesh() const { return m_SourceMesh; }
    const AABB& GetLocalBounds() const { return m_LocalBounds; }
    const dynamic_array<ShapeTriangle>& GetTriangles() const { return m_Triangles; }
    float GetTotalArea() const { return m_TotalArea; }
    const dynamic_array<ColorRGBA32>& GetMaterialColors() const { return m_MaterialColors; }

    int32_t type = kConeBase;
    float radius = 1.0f;
    float angle = 25.0f; // degrees
    float length = 5.0f;
    float boxX = 1.0f;
    float boxY = 1.0f;
    float boxZ = 1.0f;
    float arc = 360.0f; // degrees
    int32_t placementMode = 0;
    PPtr<Mesh> mesh;                               // "m_Mesh"
    PPtr<MeshRenderer> meshRenderer;               // "m_MeshRenderer"
    PPtr<SkinnedMeshRenderer> skinnedMeshRenderer; // "m_SkinnedMeshRenderer"
    int32_t meshMaterialIndex = 0;                 // "m_MeshMaterialIndex"
    float meshNormalOffset = 0.0f;                 // "m_MeshNormalOffset"
    float meshScale = 1.0f;                        // "m_MeshScale"
    bool useMeshMaterialIndex = false;             // "m_UseMeshMaterialIndex"
    bool useMeshColors = true;                     // "m_UseMeshColors"
    bool alignToDirection = false;
    float randomDirectionAmount = 0.0f;
    float sphericalDirectionAmount = 0.0f;
    Rand4 random{};

private:
    static void OnMeshEvent(void* owner, int event);
    // The used sub-meshes: all, or only the chosen one.
    uint32_t FirstUsedSubMesh() const;
    uint32_t UsedSubMeshEnd() const;
    // The mesh types' branch of Start: a point, normal and colour sampled per new particle.
    void StartMesh(const ParticleSystemPlayState& state, ParticleStore& store, const Matrix4x4f& emitter, size_t first,
                   bool writeAxis);

    Mesh* m_SourceMesh = nullptr;
    AABB m_LocalBounds;
    SharedMeshData* m_SharedMesh = nullptr; // held from PrepareMeshData to ReleaseMeshData
    SkinningSnapshot* m_Skinning = nullptr; // the skinned renderer's pose in emitter space, for the same span
    dynamic_array<ShapeTriangle> m_Triangles{kMemParticles};
    float m_TotalArea = 0.0f;
    dynamic_array<ColorRGBA32> m_MaterialColors{kMemParticles};
    MeshUserNode m_MeshUser;

    // One group of four: offsets o and directions d in shape space, placed through the emitter.
    void FinishEmission(ParticleStore& store, size_t group, const Vector3f o[4], const Vector3f d[4],
                        float randomAmount, const Vector3f& scale, const Matrix4x4f& emitter, bool writeAxis);
};

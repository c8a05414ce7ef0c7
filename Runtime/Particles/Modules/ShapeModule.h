#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Math/Random.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Particles/Modules/ParticleSystemModule.h"
#include "Runtime/Serialize/PPtr.h"

class Matrix4x4f;
class Mesh;
class MeshRenderer;
class ParticleStore;
struct ParticleSystemPlayState;

// The class a skinned-mesh shape refers to, named for its stored reference until that renderer exists.
struct SkinnedMeshRendererReference
{
    static const char* GetClassStringStatic() { return "SkinnedMeshRenderer"; }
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
    static const char* GetTypeString() { return "ShapeModule"; }
    // The defaults, keeping the three object references.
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

    int32_t type = kConeBase;
    float radius = 1.0f;
    float angle = 25.0f; // degrees
    float length = 5.0f;
    float boxX = 1.0f;
    float boxY = 1.0f;
    float boxZ = 1.0f;
    float arc = 360.0f; // degrees
    int32_t placementMode = 0;
    PPtr<Mesh> mesh;                                        // "m_Mesh"
    PPtr<MeshRenderer> meshRenderer;                        // "m_MeshRenderer"
    PPtr<SkinnedMeshRendererReference> skinnedMeshRenderer; // "m_SkinnedMeshRenderer"
    int32_t meshMaterialIndex = 0;                          // "m_MeshMaterialIndex"
    float meshNormalOffset = 0.0f;                          // "m_MeshNormalOffset"
    float meshScale = 1.0f;                                 // "m_MeshScale"
    bool useMeshMaterialIndex = false;                      // "m_UseMeshMaterialIndex"
    bool useMeshColors = true;                              // "m_UseMeshColors"
    bool alignToDirection = false;
    float randomDirectionAmount = 0.0f;
    float sphericalDirectionAmount = 0.0f;
    Rand4 random{};

private:
    // One group of four: offsets o and directions d in shape space, placed through the emitter.
    void FinishEmission(ParticleStore& store, size_t group, const Vector3f o[4], const Vector3f d[4],
                        float randomAmount, const Vector3f& scale, const Matrix4x4f& emitter, bool writeAxis);
};

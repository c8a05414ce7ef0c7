#pragma once

// The arithmetic of projecting texture coordinates from a camera, on plain arrays: the projector
// behaviour gathers a mesh's arrays and the camera's matrices once, these loops do the per-vertex work.

#include <cstdint>
#include <span>
#include <vector>

#include "ScriptingAPI/Math/Matrix4x4.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Math/Vector3.h"

namespace Packages::UvProjection
{
enum class UVProjectionType : int32_t
{
    CameraView = 0,
    Spherical = 1,
};

// How a texture of one aspect ratio sits in a view of another: the fitted picture fills the view's
// width or its height, `scale` stretches it back to the whole view and `offset` is the empty margin
// (both as fractions of the view).
struct TextureFit
{
    VantoEngine::Vector2 scale{1.0f, 1.0f};
    VantoEngine::Vector2 offset{0.0f, 0.0f};
};

// The fit of a texture of `aspect` (width / height) in a view of `width` by `height`.
TextureFit FitTexture(float width, float height, float aspect);

struct UvProjectionSettings
{
    UVProjectionType type = UVProjectionType::CameraView;
    // Set when the texture's aspect ratio is kept; `fit` is used only then.
    bool fitted = false;
    TextureFit fit;
    bool flipU = false;
    bool flipV = false;
    float uvScale = 1.0f;
    // Camera view: mesh space to the camera's clip space (projection x world-to-camera x mesh-to-world).
    VantoEngine::Matrix4x4 meshToClip = VantoEngine::Matrix4x4::get_identity();
    // Spherical: mesh space to the camera transform's local space.
    VantoEngine::Matrix4x4 meshToCamera = VantoEngine::Matrix4x4::get_identity();
    float sphereRadiusLimit = 50.0f;
};

// The smallest radius of the spherical coordinates.
inline constexpr float kMinSphereRadius = 0.1f;

// One uv per vertex into `uvs` (as long as `vertices`). A point the camera cannot place (on the camera's
// plane) or any other non-finite result is written as (0, 0); answers how many were.
int32_t ProjectUvs(const UvProjectionSettings& settings, std::span<const VantoEngine::Vector3> vertices,
                   std::span<VantoEngine::Vector2> uvs);

// A mesh's arrays after its seam triangles were split: the old vertices followed by the corner copies.
struct SeamSplitResult
{
    std::vector<VantoEngine::Vector3> vertices;
    std::vector<VantoEngine::Vector3> normals; // empty when the mesh had none
    std::vector<VantoEngine::Vector2> uvs;
    std::vector<int32_t> triangles;
};

// Triangles whose corners' u differ by more than `threshold` cross the seam: the corners on the high
// side get copies lowered by `period`, so the triangle's u runs continuously below 0 instead of back
// across the whole texture. Normals go with their copies when the mesh has one per vertex; a triangle
// naming a vertex past the arrays is dropped.
SeamSplitResult SplitSeams(std::span<const int32_t> triangles, std::span<const VantoEngine::Vector3> vertices,
                           std::span<const VantoEngine::Vector3> normals, std::span<const VantoEngine::Vector2> uvs,
                           float threshold, float period);
} // namespace Packages::UvProjection

#pragma once

// VantoEngine.Graphics: drawing outside the cameras' normal rendering (a mesh at once, an indirect
// procedural draw, a screen-space textured quad), blits into render textures, the active render target
// and the random-write targets of compute work. The engine draws; this side fixes defaults and checks
// the compute buffer. VantoEngine.InternalDrawTextureArguments is the quad's argument record.

#include <cstddef>
#include <cstdint>

#include "ScriptingAPI/Core/ComputeBuffer.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Mesh.h"
#include "ScriptingAPI/Graphics/RenderTexture.h"
#include "ScriptingAPI/Graphics/Texture.h"
#include "ScriptingAPI/Math/Color32.h"
#include "ScriptingAPI/Math/Matrix4x4.h"
#include "ScriptingAPI/Math/Rect.h"
#include "ScriptingAPI/Math/Vector2.h"

namespace VantoEngine
{
// VantoEngine.CubemapFace, passed as its integer; -1 is no face.
enum class CubemapFace : int32_t
{
    Unknown = -1,
    PositiveX = 0,
    NegativeX = 1,
    PositiveY = 2,
    NegativeY = 3,
    PositiveZ = 4,
    NegativeZ = 5,
};

// Cleared whole by every caller before it is filled.
struct InternalDrawTextureArguments
{
    SCRIPTRT_MANAGED_CLASS(InternalDrawTextureArguments)
    Rect screenRect; // GUI screen coordinates
    Texture* texture = nullptr;
    Rect sourceRect;        // texture coordinates 0 to 1
    int32_t leftBorder = 0; // borders kept unscaled, in pixels
    int32_t rightBorder = 0;
    int32_t topBorder = 0;
    int32_t bottomBorder = 0;
    Color32 color;
    Material* mat = nullptr;
    int64_t reserved = 0; // left zero by every caller of this API
};
static_assert(sizeof(InternalDrawTextureArguments) == 80);
static_assert(offsetof(InternalDrawTextureArguments, texture) == 16 &&
              offsetof(InternalDrawTextureArguments, sourceRect) == 24 &&
              offsetof(InternalDrawTextureArguments, leftBorder) == 40 &&
              offsetof(InternalDrawTextureArguments, color) == 56 &&
              offsetof(InternalDrawTextureArguments, mat) == 64 &&
              offsetof(InternalDrawTextureArguments, reserved) == 72);

class Graphics final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(Graphics)
public:
    // Read from the engine once, on first use.
    static int32_t get_maxDrawMeshInstanceCount();

    static void DrawMeshNow(Mesh* mesh, Matrix4x4 matrix); // every sub-mesh
    static void DrawMeshNow(Mesh* mesh, Matrix4x4 matrix, int32_t materialIndex);
    static void DrawProceduralIndirect(MeshTopology topology, ComputeBuffer* bufferWithArgs, int32_t argsOffset);
    static void DrawTexture(InternalDrawTextureArguments* args);

    static void Blit(Texture* source, RenderTexture* dest);
    static void Blit(Texture* source, RenderTexture* dest, Material* mat); // every pass
    static void Blit(Texture* source, RenderTexture* dest, Material* mat, int32_t pass);
    static void BlitMultiTap(Texture* source, RenderTexture* dest, Material* mat,
                             scriptrt::TypedArray<Vector2>* offsets);

    // A null or destroyed render texture selects the screen.
    static void SetRenderTarget(RenderTexture* rt);
    static void SetRenderTarget(RenderTexture* rt, int32_t mipLevel, CubemapFace face, int32_t depthSlice);
    static void SetRenderTarget(RenderBuffer colorBuffer, RenderBuffer depthBuffer, int32_t mipLevel, CubemapFace face,
                                int32_t depthSlice);

    // ArgumentNullException for a null buffer, ObjectDisposedException for a released one.
    static void SetRandomWriteTarget(int32_t index, ComputeBuffer* buffer);
    static void SetRandomWriteTarget(int32_t index, ComputeBuffer* buffer, bool preserveCounterValue);
    static void ClearRandomWriteTargets();
};
} // namespace VantoEngine

SCRIPTRT_ENUM_CLASS_OF(VantoEngine::CubemapFace)

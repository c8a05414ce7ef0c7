#pragma once

// VantoEngine.GL: immediate-mode drawing (begin a primitive, emit vertices and texture coordinates,
// end), the matrix stack and clearing, all done by the engine. The primitive modes are the engine's
// numbers.

#include <cstdint>

#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/Math/Matrix4x4.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace VantoEngine
{
class GL final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(GL)
public:
    static void Vertex3(float x, float y, float z);
    static void TexCoord2(float x, float y);
    static void MultiTexCoord2(int32_t unit, float x, float y);
    static void Begin(int32_t mode);
    static void End();
    static void LoadOrtho();
    static void LoadProjectionMatrix(Matrix4x4 mat);
    static void LoadIdentity();
    static void PushMatrix();
    static void PopMatrix();
    static Matrix4x4 GetGPUProjectionMatrix(Matrix4x4 proj, bool renderIntoTexture);
    static void SetRevertBackfacing(bool revertBackFaces);
    // Clears to the far plane (depth 1).
    static void Clear(bool clearDepth, bool clearColor, Color backgroundColor);
    static void Clear(bool clearDepth, bool clearColor, Color backgroundColor, float depth);
    static void Internal_Clear(bool clearDepth, bool clearColor, Color backgroundColor, float depth);
    static void ClearWithSkybox(bool clearDepth, Camera* camera);
};
} // namespace VantoEngine

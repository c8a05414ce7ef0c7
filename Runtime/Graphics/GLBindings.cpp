// Natives of VantoEngine.GL: immediate-mode drawing, the matrices a script draws with, clears, and the device state
// for the renders a script starts. They issue device commands on the main thread.
#include "Runtime/Core/Math/ColorRGBAf.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/DeviceMatrices.h"
#include "Runtime/Graphics/MatrixStack.h"
#include "Runtime/Scripting/NativeBindings.h"
#include "Runtime/Scripting/ScriptingExceptions.h"
#include "Runtime/Shaders/ClearRenderTarget.h"

namespace
{
// The managed primitive modes and the device kinds they draw: lines, triangles, triangle strip, quads.
struct GLPrimitiveMode
{
    int32_t managed;
    int device;
};
constexpr GLPrimitiveMode kGLPrimitiveModes[] = {
    {1, kPrimitiveLines}, {4, kPrimitiveTriangles}, {5, kPrimitiveTriangleStrip}, {7, kPrimitiveQuads}};

void GL_Vertex3(float x, float y, float z)
{
    GetGfxDevice().ImmediateVertex(x, y, z);
}

void GL_TexCoord2(float x, float y)
{
    GetGfxDevice().ImmediateTexCoordAll(x, y, 0.0f);
}

void GL_MultiTexCoord2(int32_t unit, float x, float y)
{
    GetGfxDevice().ImmediateTexCoord(unit, x, y, 0.0f);
}

void GL_BeginInternal(int32_t mode)
{
    for (const GLPrimitiveMode& known : kGLPrimitiveModes)
        if (known.managed == mode)
        {
            GfxDevice& device = GetGfxDevice();
            device.SetWorldMatrix(Matrix4x4f::identity);
            device.ImmediateBegin(known.device, nullptr);
            return;
        }
    RaiseVantoException("Invalid mode for GL.Begin");
}

void GL_End()
{
    GetGfxDevice().ImmediateEnd();
}

void GL_LoadOrtho()
{
    SetupOrthoProjection(GetGfxDevice(), -1.0f, 100.0f);
}

void GL_INTERNAL_CALL_LoadProjectionMatrix(const Matrix4x4f* matrix)
{
    GfxDevice& device = GetGfxDevice();
    device.SetProjectionMatrix(*matrix);
    device.UpdateViewProjectionMatrix();
}

// The projection in the clip space of the executing device (behind a client, the real one converts). Depth
// ranges other than -1..1 are remapped; a render into a texture is also flipped vertically on such devices.
void GL_INTERNAL_CALL_GetGPUProjectionMatrix(const Matrix4x4f* projection, bool renderIntoTexture, Matrix4x4f* out)
{
    const GfxDevice* converter = GetUncheckedRealGfxDevice();
    if (converter == nullptr)
        converter = &GetGfxDevice();
    const bool openGLDepth = GetGraphicsCaps().usesOpenGLDepthRange;
    Matrix4x4f converted = *projection;
    converter->CalculateDeviceProjectionMatrix(converted, openGLDepth, renderIntoTexture && !openGLDepth);
    *out = converted;
}

void GL_LoadIdentity()
{
    GetGfxDevice().SetViewMatrix(Matrix4x4f::identity);
}

void GL_PushMatrix()
{
    GLPushMatrix();
}

void GL_PopMatrix()
{
    GLPopMatrix();
}

// Colour clears 1; depth clears depth and stencil; neither clears nothing. The current target is cleared.
void GL_INTERNAL_CALL_Internal_Clear(bool clearDepth, bool clearColor, const ColorRGBAf* color, float depth)
{
    ClearRenderTarget(ScriptingClearFlags(clearDepth, clearColor), *color, depth, 0, nullptr);
}

// While on, the device culls front faces instead of back faces: a view through a mirror matrix turns every
// triangle's winding round.
void GL_SetRevertBackfacing(bool revertBackFaces)
{
    GetGfxDevice().SetUserBackfaceMode(revertBackFaces);
}

#define GL_CALL(name)                                                                                                  \
    {                                                                                                                  \
#name, reinterpret_cast < const void*>(&GL_##name)                                                             \
    }

const InternalCallEntry kGLCalls[] = {
    GL_CALL(Vertex3),
    GL_CALL(TexCoord2),
    GL_CALL(MultiTexCoord2),
    GL_CALL(BeginInternal),
    GL_CALL(End),
    GL_CALL(LoadOrtho),
    GL_CALL(INTERNAL_CALL_LoadProjectionMatrix),
    GL_CALL(INTERNAL_CALL_GetGPUProjectionMatrix),
    GL_CALL(LoadIdentity),
    GL_CALL(PushMatrix),
    GL_CALL(PopMatrix),
    GL_CALL(INTERNAL_CALL_Internal_Clear),
    GL_CALL(SetRevertBackfacing),
};
const InternalCallRegistrar s_GLCalls("VantoEngine.GL", kGLCalls);
#undef GL_CALL

// Gizmos draw only in an editor, which this system has none of: the natives take their arguments and do nothing.
void Gizmos_INTERNAL_CALL_DrawLine(const void*, const void*) {}
void Gizmos_INTERNAL_CALL_DrawSphere(const void*, float) {}
void Gizmos_INTERNAL_CALL_DrawIcon(const void*, ScriptingObject*, bool) {}
void Gizmos_INTERNAL_set_color(const void*) {}

const InternalCallEntry kGizmosCalls[] = {
    {"INTERNAL_CALL_DrawLine", reinterpret_cast<const void*>(&Gizmos_INTERNAL_CALL_DrawLine)},
    {"INTERNAL_CALL_DrawSphere", reinterpret_cast<const void*>(&Gizmos_INTERNAL_CALL_DrawSphere)},
    {"INTERNAL_CALL_DrawIcon", reinterpret_cast<const void*>(&Gizmos_INTERNAL_CALL_DrawIcon)},
    {"INTERNAL_set_color", reinterpret_cast<const void*>(&Gizmos_INTERNAL_set_color)},
};
const InternalCallRegistrar s_GizmosCalls("VantoEngine.Gizmos", kGizmosCalls);
} // namespace

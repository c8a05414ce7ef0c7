/*
 * Passes immediate-mode drawing, matrix stack and clear calls straight to engine functions bound
 * by their managed signatures, keeping no state on this side. Scalars and the camera reference
 * travel by value, while matrices and colours go by the address of the method's own copy. The
 * public Clear forms funnel into Internal_Clear, the one place that calls the engine's clear. The
 * registration at the end makes the methods available to the script runtime by name.
 */
#include "ScriptingAPI/Graphics/GL.h"

#include "ScriptingAPI/Binding/InternalCall.h"

namespace VantoEngine
{
namespace
{
const Binding::InternalCall<void(float, float, float)>
    s_GLVertex3("VantoEngine.GL::Vertex3(System.Single,System.Single,System.Single)");
const Binding::InternalCall<void(float, float)> s_GLTexCoord2("VantoEngine.GL::TexCoord2(System.Single,System.Single)");
const Binding::InternalCall<void(int32_t, float, float)>
    s_GLMultiTexCoord2("VantoEngine.GL::MultiTexCoord2(System.Int32,System.Single,System.Single)");
const Binding::InternalCall<void(int32_t)> s_GLBeginInternal("VantoEngine.GL::BeginInternal(System.Int32)");
const Binding::InternalCall<void()> s_GLEnd("VantoEngine.GL::End()");
const Binding::InternalCall<void()> s_GLLoadOrtho("VantoEngine.GL::LoadOrtho()");
// The & in the managed signature corresponds to a pointer here, so the signature text and the C++
// type must be changed together.
const Binding::InternalCall<void(const Matrix4x4*)>
    s_GLLoadProjectionMatrix("VantoEngine.GL::INTERNAL_CALL_LoadProjectionMatrix(VantoEngine.Matrix4x4&)");
const Binding::InternalCall<void()> s_GLLoadIdentity("VantoEngine.GL::LoadIdentity()");
const Binding::InternalCall<void()> s_GLPushMatrix("VantoEngine.GL::PushMatrix()");
const Binding::InternalCall<void()> s_GLPopMatrix("VantoEngine.GL::PopMatrix()");
// The last matrix is the output: the managed method returns it, while the native one writes it
// through this pointer.
const Binding::InternalCall<void(const Matrix4x4*, bool, Matrix4x4*)> s_GLGetGPUProjectionMatrix(
    "VantoEngine.GL::INTERNAL_CALL_GetGPUProjectionMatrix(VantoEngine.Matrix4x4&,System.Boolean,"
    "VantoEngine.Matrix4x4&)");
const Binding::InternalCall<void(bool)> s_GLSetRevertBackfacing("VantoEngine.GL::SetRevertBackfacing(System.Boolean)");
const Binding::InternalCall<void(bool, bool, const Color*, float)> s_GLInternalClear(
    "VantoEngine.GL::INTERNAL_CALL_Internal_Clear(System.Boolean,System.Boolean,VantoEngine.Color&,System.Single)");
const Binding::InternalCall<void(bool, Camera*)>
    s_GLClearWithSkybox("VantoEngine.GL::ClearWithSkybox(System.Boolean,VantoEngine.Camera)");
} // namespace

// clang-format off
void GL::Vertex3(float x, float y, float z) { s_GLVertex3(x, y, z); }
void GL::TexCoord2(float x, float y) { s_GLTexCoord2(x, y); }
void GL::MultiTexCoord2(int32_t unit, float x, float y) { s_GLMultiTexCoord2(unit, x, y); }
// The engine function carries a different name, BeginInternal. The mode is forwarded without a
// range check.
void GL::Begin(int32_t mode) { s_GLBeginInternal(mode); }
void GL::End() { s_GLEnd(); }
void GL::LoadOrtho() { s_GLLoadOrtho(); }
// The address is that of the by-value parameter, so it is valid only until this call returns.
void GL::LoadProjectionMatrix(Matrix4x4 mat) { s_GLLoadProjectionMatrix(&mat); }
void GL::LoadIdentity() { s_GLLoadIdentity(); }
void GL::PushMatrix() { s_GLPushMatrix(); }
void GL::PopMatrix() { s_GLPopMatrix(); }
void GL::SetRevertBackfacing(bool revertBackFaces) { s_GLSetRevertBackfacing(revertBackFaces); }
// The camera reference is forwarded as it is, null included; this side does no check.
void GL::ClearWithSkybox(bool clearDepth, Camera* camera) { s_GLClearWithSkybox(clearDepth, camera); }
// clang-format on

Matrix4x4 GL::GetGPUProjectionMatrix(Matrix4x4 proj, bool renderIntoTexture)
{
    // Starts zeroed, so the engine is handed a defined record and any element it leaves out is
    // returned as 0.
    Matrix4x4 result{};
    s_GLGetGPUProjectionMatrix(&proj, renderIntoTexture, &result);
    return result;
}

void GL::Clear(bool clearDepth, bool clearColor, Color backgroundColor)
{
    // Three arguments select this form and four the next, so Clear(true, false, c) ends in the
    // engine with a depth of 1.
    Clear(clearDepth, clearColor, backgroundColor, 1.0f);
}

void GL::Clear(bool clearDepth, bool clearColor, Color backgroundColor, float depth)
{
    Internal_Clear(clearDepth, clearColor, backgroundColor, depth);
}

void GL::Internal_Clear(bool clearDepth, bool clearColor, Color backgroundColor, float depth)
{
    // The colour has been passed by value down to here; its address is taken only at this last
    // step, where the engine's function needs it.
    s_GLInternalClear(clearDepth, clearColor, &backgroundColor, depth);
}

SCRIPTRT_CLASS(GL, "VantoEngine.dll", "VantoEngine", "GL", scriptrt::ManagedObject)
{
    using Self = GL;
    c.Sealed();
    c.AddMethod<&Self::Vertex3>("Vertex3");
    c.AddMethod<&Self::TexCoord2>("TexCoord2");
    c.AddMethod<&Self::MultiTexCoord2>("MultiTexCoord2");
    c.AddMethod<&Self::Begin>("Begin");
    c.AddMethod<&Self::End>("End");
    c.AddMethod<&Self::LoadOrtho>("LoadOrtho");
    c.AddMethod<&Self::LoadProjectionMatrix>("LoadProjectionMatrix");
    c.AddMethod<&Self::LoadIdentity>("LoadIdentity");
    c.AddMethod<&Self::PushMatrix>("PushMatrix");
    c.AddMethod<&Self::PopMatrix>("PopMatrix");
    c.AddMethod<&Self::GetGPUProjectionMatrix>("GetGPUProjectionMatrix");
    c.AddMethod<&Self::SetRevertBackfacing>("SetRevertBackfacing");
    // The cast picks one overload, since &Self::Clear alone would be ambiguous. Both forms are
    // registered under the same name and differ in their parameter count, 3 and 4.
    c.AddMethod<static_cast<void (*)(bool, bool, Color)>(&Self::Clear)>("Clear");
    c.AddMethod<static_cast<void (*)(bool, bool, Color, float)>(&Self::Clear)>("Clear");
    c.AddMethod<&Self::Internal_Clear>("Internal_Clear");
    c.AddMethod<&Self::ClearWithSkybox>("ClearWithSkybox");
}
} // namespace VantoEngine

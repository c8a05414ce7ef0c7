/*
 * Forwards immediate drawing, blits and target selection to the engine, with no drawing work done
 * here. The short overloads fill in defaults and lead to the longest form, which makes the
 * internal call. Render textures are resolved to a colour and a depth buffer first, or to the
 * screen when there is no live texture, and compute buffers are checked before the engine sees
 * them. Apart from one cached engine limit, no state is kept between calls.
 */
#include "ScriptingAPI/Graphics/Graphics.h"

#include "ScriptingAPI/Binding/InternalCall.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace VantoEngine
{
namespace
{
// A trailing & in a signature marks an argument passed by reference, which is a pointer in the C++
// type; the two descriptions have to agree argument by argument.
const Binding::InternalCall<void(Mesh*, const Matrix4x4*, int32_t)> s_GraphicsDrawMeshNow(
    "VantoEngine.Graphics::INTERNAL_CALL_Internal_DrawMeshNow2(VantoEngine.Mesh,VantoEngine.Matrix4x4&,System.Int32)");
const Binding::InternalCall<void(MeshTopology, ComputeBuffer*, int32_t)> s_GraphicsDrawProceduralIndirect(
    "VantoEngine.Graphics::DrawProceduralIndirect(VantoEngine.MeshTopology,VantoEngine.ComputeBuffer,System.Int32)");
const Binding::InternalCall<int32_t()>
    s_GraphicsGetMaxDrawMeshInstanceCount("VantoEngine.Graphics::Internal_GetMaxDrawMeshInstanceCount()");
const Binding::InternalCall<void(InternalDrawTextureArguments*)>
    s_GraphicsDrawTexture("VantoEngine.Graphics::DrawTexture(VantoEngine.InternalDrawTextureArguments&)");
const Binding::InternalCall<void(Texture*, RenderTexture*)>
    s_GraphicsBlit("VantoEngine.Graphics::Blit(VantoEngine.Texture,VantoEngine.RenderTexture)");
const Binding::InternalCall<void(Texture*, RenderTexture*, Material*, int32_t, bool)> s_GraphicsBlitMaterial(
    "VantoEngine.Graphics::Internal_BlitMaterial(VantoEngine.Texture,VantoEngine.RenderTexture,VantoEngine.Material,"
    "System.Int32,System.Boolean)");
// Adjacent literals join with nothing between them, so a signature split over lines must not gain
// or lose a character at the seam.
const Binding::InternalCall<void(Texture*, RenderTexture*, Material*, scriptrt::TypedArray<Vector2>*)>
    s_GraphicsBlitMultiTap("VantoEngine.Graphics::Internal_BlitMultiTap(VantoEngine.Texture,VantoEngine.RenderTexture,"
                           "VantoEngine.Material,VantoEngine.Vector2[])");
const Binding::InternalCall<void()> s_GraphicsSetNullRT("VantoEngine.Graphics::Internal_SetNullRT()");
const Binding::InternalCall<void(const RenderBuffer*, const RenderBuffer*, int32_t, CubemapFace, int32_t)>
    s_GraphicsSetRTSimple("VantoEngine.Graphics::Internal_SetRTSimple(VantoEngine.RenderBuffer&,"
                          "VantoEngine.RenderBuffer&,System.Int32,VantoEngine.CubemapFace,System.Int32)");
const Binding::InternalCall<void()>
    s_GraphicsClearRandomWriteTargets("VantoEngine.Graphics::ClearRandomWriteTargets()");
const Binding::InternalCall<void(int32_t, ComputeBuffer*, bool)> s_GraphicsSetRandomWriteTargetBuffer(
    "VantoEngine.Graphics::Internal_SetRandomWriteTargetBuffer(System.Int32,VantoEngine.ComputeBuffer,"
    "System.Boolean)");

// Both constants are -1 but belong to different arguments, a material index for meshes and a pass
// number for blits. The engine receives the value as it is; nothing here loops over sub-meshes or
// passes.
constexpr int32_t kGraphicsAllSubMeshes = -1;
constexpr int32_t kGraphicsAllPasses = -1;
} // namespace

int32_t Graphics::get_maxDrawMeshInstanceCount()
{
    // A function-local static is initialised by the first caller, and concurrent first callers
    // wait for it. If the engine call throws, the static stays uninitialised and the next call
    // tries again. Once it is set, a later change in the engine's answer is not seen.
    static const int32_t s_MaxDrawMeshInstanceCount = s_GraphicsGetMaxDrawMeshInstanceCount();
    return s_MaxDrawMeshInstanceCount;
}

void Graphics::DrawMeshNow(Mesh* mesh, Matrix4x4 matrix)
{
    DrawMeshNow(mesh, matrix, kGraphicsAllSubMeshes);
}

void Graphics::DrawMeshNow(Mesh* mesh, Matrix4x4 matrix, int32_t materialIndex)
{
    // The matrix was taken by value, so the engine is given the address of this call's own copy,
    // which is gone once the method returns.
    s_GraphicsDrawMeshNow(mesh, &matrix, materialIndex);
}

void Graphics::DrawProceduralIndirect(MeshTopology topology, ComputeBuffer* bufferWithArgs, int32_t argsOffset)
{
    s_GraphicsDrawProceduralIndirect(topology, bufferWithArgs, argsOffset);
}

void Graphics::DrawTexture(InternalDrawTextureArguments* args)
{
    // The caller's record is passed on by address, so anything the engine writes to it would be
    // seen by the caller.
    s_GraphicsDrawTexture(args);
}

void Graphics::Blit(Texture* source, RenderTexture* dest)
{
    s_GraphicsBlit(source, dest);
}

void Graphics::Blit(Texture* source, RenderTexture* dest, Material* mat)
{
    Blit(source, dest, mat, kGraphicsAllPasses);
}

void Graphics::Blit(Texture* source, RenderTexture* dest, Material* mat, int32_t pass)
{
    // The last argument is fixed to true for every material blit, and no overload lets a caller
    // change it. A blit without a pass arrives here with pass -1, one that asks for pass 2 with 2.
    s_GraphicsBlitMaterial(source, dest, mat, pass, true);
}

void Graphics::BlitMultiTap(Texture* source, RenderTexture* dest, Material* mat, scriptrt::TypedArray<Vector2>* offsets)
{
    s_GraphicsBlitMultiTap(source, dest, mat, offsets);
}

void Graphics::SetRenderTarget(RenderTexture* rt)
{
    // Defaults to the top mip level, no cubemap face and slice 0.
    SetRenderTarget(rt, 0, CubemapFace::Unknown, 0);
}

void Graphics::SetRenderTarget(RenderTexture* rt, int32_t mipLevel, CubemapFace face, int32_t depthSlice)
{
    // IsAlive must come before the buffer getters, since it turns away both a null pointer and a
    // texture whose native object is gone. On the screen branch the mip level, face and slice are
    // dropped: a null texture with mip 2, PositiveY and slice 1 ends in the same call as a plain
    // null.
    if (IsAlive(rt))
        SetRenderTarget(rt->get_colorBuffer(), rt->get_depthBuffer(), mipLevel, face, depthSlice);
    else
        s_GraphicsSetNullRT();
}

void Graphics::SetRenderTarget(RenderBuffer colorBuffer, RenderBuffer depthBuffer, int32_t mipLevel, CubemapFace face,
                               int32_t depthSlice)
{
    // Both buffers are by-value copies, passed by address in the order colour, depth. They share
    // one type, so the compiler would not notice a swap.
    s_GraphicsSetRTSimple(&colorBuffer, &depthBuffer, mipLevel, face, depthSlice);
}

void Graphics::SetRandomWriteTarget(int32_t index, ComputeBuffer* buffer)
{
    SetRandomWriteTarget(index, buffer, false);
}

void Graphics::SetRandomWriteTarget(int32_t index, ComputeBuffer* buffer, bool preserveCounterValue)
{
    // The null test has to precede the read of m_Ptr. Each Raise leaves the method by an
    // exception, so a refused buffer never reaches the engine and the current target stays as it
    // was.
    if (buffer == nullptr)
        scriptrt::Raise(scriptrt::ArgumentNullException("buffer"));
    if (buffer->m_Ptr == nullptr)
        scriptrt::Raise(scriptrt::NewObjectDisposedException("buffer"));
    s_GraphicsSetRandomWriteTargetBuffer(index, buffer, preserveCounterValue);
}

void Graphics::ClearRandomWriteTargets()
{
    s_GraphicsClearRandomWriteTargets();
}

// Gives the runtime the name and place of each field. The header's assertions pin the offsets, so
// a field that is added or moved there needs the same change here.
SCRIPTRT_VALUE_TYPE(InternalDrawTextureArguments, "VantoEngine.dll", "VantoEngine", "InternalDrawTextureArguments")
{
    using Self = InternalDrawTextureArguments;
    c.AddField("screenRect", &Self::screenRect);
    c.AddField("texture", &Self::texture);
    c.AddField("sourceRect", &Self::sourceRect);
    c.AddField("leftBorder", &Self::leftBorder);
    c.AddField("rightBorder", &Self::rightBorder);
    c.AddField("topBorder", &Self::topBorder);
    c.AddField("bottomBorder", &Self::bottomBorder);
    c.AddField("color", &Self::color);
    c.AddField("mat", &Self::mat);
    c.AddField("reserved", &Self::reserved, scriptrt::kFieldPrivate);
}

SCRIPTRT_CLASS(Graphics, "VantoEngine.dll", "VantoEngine", "Graphics", scriptrt::ManagedObject)
{
    using Self = Graphics;
    c.Sealed();
    c.AddMethod<&Self::get_maxDrawMeshInstanceCount>("get_maxDrawMeshInstanceCount");
    // An overloaded name has no single address, so the cast picks the overload by its full
    // parameter list. The entries share one script name and differ only in signature.
    c.AddMethod<static_cast<void (*)(Mesh*, Matrix4x4)>(&Self::DrawMeshNow)>("DrawMeshNow");
    c.AddMethod<static_cast<void (*)(Mesh*, Matrix4x4, int32_t)>(&Self::DrawMeshNow)>("DrawMeshNow");
    c.AddMethod<&Self::DrawProceduralIndirect>("DrawProceduralIndirect");
    c.AddMethod<static_cast<void (*)(Texture*, RenderTexture*)>(&Self::Blit)>("Blit");
    c.AddMethod<static_cast<void (*)(Texture*, RenderTexture*, Material*)>(&Self::Blit)>("Blit");
    c.AddMethod<static_cast<void (*)(Texture*, RenderTexture*, Material*, int32_t)>(&Self::Blit)>("Blit");
    c.AddMethod<&Self::BlitMultiTap>("BlitMultiTap");
    c.AddMethod<static_cast<void (*)(RenderTexture*)>(&Self::SetRenderTarget)>("SetRenderTarget");
    c.AddMethod<static_cast<void (*)(RenderTexture*, int32_t, CubemapFace, int32_t)>(&Self::SetRenderTarget)>(
        "SetRenderTarget");
    c.AddMethod<static_cast<void (*)(RenderBuffer, RenderBuffer, int32_t, CubemapFace, int32_t)>(
        &Self::SetRenderTarget)>("SetRenderTarget");
    c.AddMethod<static_cast<void (*)(int32_t, ComputeBuffer*)>(&Self::SetRandomWriteTarget)>("SetRandomWriteTarget");
    c.AddMethod<static_cast<void (*)(int32_t, ComputeBuffer*, bool)>(&Self::SetRandomWriteTarget)>(
        "SetRandomWriteTarget");
    c.AddMethod<&Self::ClearRandomWriteTargets>("ClearRandomWriteTargets");
}
} // namespace VantoEngine

// These numbers repeat the C++ enumeration by hand and must be kept in step with it, because the
// face crosses to the engine as a plain integer.
SCRIPTRT_ENUM(VantoEngine::CubemapFace, CubemapFace, "VantoEngine.dll", "VantoEngine", "CubemapFace")
{
    c.EnumValue("Unknown", -1);
    c.EnumValue("PositiveX", 0);
    c.EnumValue("NegativeX", 1);
    c.EnumValue("PositiveY", 2);
    c.EnumValue("NegativeY", 3);
    c.EnumValue("PositiveZ", 4);
    c.EnumValue("NegativeZ", 5);
}

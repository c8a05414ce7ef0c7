// Natives of VantoEngine.Graphics that copy textures through materials and set or reset the render target.
#include <cstddef>

#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Graphics/Blit.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Scripting/NativeBindings.h"
#include "Runtime/Scripting/ScriptingArrays.h"
#include "Runtime/Scripting/ScriptingExceptions.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ShaderPassContext.h"

namespace
{
// A null result is not refused here but handed on to the blit, unlike a null material, which the
// natives below reject themselves.
Texture* BlitTextureArgument(ScriptingObject* texture)
{
    return NativeArgumentOfType<Texture>(texture, &TypeOf::Texture);
}

// Narrower than the source: a destination has to be a render texture, while a source may be any
// texture.
RenderTexture* BlitTargetArgument(ScriptingObject* texture)
{
    return NativeArgumentOfType<RenderTexture>(texture, &TypeOf::RenderTexture);
}

// The pass context of the frame, or one of the call's own outside rendering.
template <typename Body> void WithBlitContext(Body&& body)
{
    // Inside a frame the blit shares the context already in use. The body runs exactly once on
    // either path and before this returns, so the callers' lambdas can capture their arguments by
    // reference.
    if (gShaderPassContext != nullptr)
    {
        body(*gShaderPassContext);
        return;
    }
    // This context dies when the call returns, so a body must not keep a reference to it.
    ShaderPassContext context;
    body(context);
}

void Graphics_Blit(ScriptingObject* source, ScriptingObject* destination)
{
    WithBlitContext([&](ShaderPassContext& context)
                    { Graphics::BlitTexture(context, BlitTextureArgument(source), BlitTargetArgument(destination)); });
}

void Graphics_Internal_BlitMaterial(ScriptingObject* source, ScriptingObject* destination, ScriptingObject* material,
                                    int32_t pass, bool setSource)
{
    Material* native = NativeArgumentOfType<Material>(material, &TypeOf::Material);
    // The raise ends the call, which is why the lambda below can dereference the material without
    // another check.
    if (native == nullptr)
        RaiseArgumentException("material is null");
    // The target is set on every call. Only the source is optional: without setSource the material
    // keeps the main texture it already has.
    const uint32_t flags = Graphics::kBlitSetTarget | (setSource ? Graphics::kBlitSetMainTex : 0u);
    WithBlitContext(
        [&](ShaderPassContext& context)
        {
            Graphics::BlitWithMaterial(context, BlitTextureArgument(source), BlitTargetArgument(destination), *native,
                                       pass, flags, -1, Vector2f(1.0f, 1.0f), Vector2f(0.0f, 0.0f));
        });
}

// The material is checked before the offsets, so a call that lacks both reports the material.
void Graphics_Internal_BlitMultiTap(ScriptingObject* source, ScriptingObject* destination, ScriptingObject* material,
                                    ScriptingArray* offsets)
{
    Material* native = NativeArgumentOfType<Material>(material, &TypeOf::Material);
    if (native == nullptr)
        RaiseArgumentException("material is null");
    if (offsets == nullptr)
        RaiseArgumentException("offsets is null");
    const int count = static_cast<int>(GetScriptingArrayLength(offsets));
    // An empty array has no first element to point at, so it is passed as a count of 0 with a null
    // pointer. Otherwise the pointer leads straight into the managed array, whose elements must
    // have the layout of Vector2f, and it is used only during this call.
    const Vector2f* taps = count != 0 ? GetScriptingArrayStart<Vector2f>(offsets) : nullptr;
    WithBlitContext(
        [&](ShaderPassContext& context)
        {
            Graphics::BlitMultiTap(context, BlitTextureArgument(source), BlitTargetArgument(destination), *native,
                                   count, taps, -1);
        });
}

void Graphics_Internal_SetNullRT()
{
    RenderTexture::SetActive(nullptr, 0, -1, 0);
}

// The managed RenderBuffer is laid out as the engine's: the texture's instance identifier, then the surface.
static_assert(sizeof(RenderBuffer) == 16 && offsetof(RenderBuffer, surface) == 8);

// One colour buffer and a depth buffer: the argument checks end the call before any target changes.
void Graphics_Internal_SetRTSimple(const RenderBuffer* color, const RenderBuffer* depth, int32_t mipLevel,
                                   int32_t cubeFace, int32_t depthSlice)
{
    const char* refusal = CheckSetRenderTargetArguments(1, color, depth);
    // The check answers with a text, and an empty one means that the arguments were accepted. A
    // refusal goes through "%s" so that a percent sign in it is not read as a format.
    if (refusal[0] != '\0')
        RaiseArgumentException("%s", refusal);
    SetRenderTargetBuffers(1, color, *depth, mipLevel, cubeFace, depthSlice);
}

// The casts drop the signatures, so the compiler does not notice when a parameter list here and
// its managed declaration drift apart. Change both together.
const InternalCallEntry kGraphicsBlitCalls[] = {
    {"Blit", reinterpret_cast<const void*>(&Graphics_Blit)},
    {"Internal_BlitMaterial", reinterpret_cast<const void*>(&Graphics_Internal_BlitMaterial)},
    {"Internal_BlitMultiTap", reinterpret_cast<const void*>(&Graphics_Internal_BlitMultiTap)},
    {"Internal_SetNullRT", reinterpret_cast<const void*>(&Graphics_Internal_SetNullRT)},
    {"Internal_SetRTSimple", reinterpret_cast<const void*>(&Graphics_Internal_SetRTSimple)},
};
// VantoEngine.Graphics has natives outside this table too, such as
// Internal_GetMaxDrawMeshInstanceCount, so one class name can be served by several registrars.
const InternalCallRegistrar s_GraphicsBlitCalls("VantoEngine.Graphics", kGraphicsBlitCalls);
} // namespace

// Natives of VantoEngine.RenderTexture: creation from a script, the description, the temporary pool, buffers and
// the active target.
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/RenderTexturePool.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Scripting/NativeBindings.h"
#include "Runtime/Scripting/ScriptingObject.h"

namespace
{
constexpr int kRenderTextureScriptCreationAwakeMode = 4;

// The managed RenderBuffer: the texture's instance identifier, then the surface.
struct ScriptingRenderBuffer
{
    // StoreRenderBuffer writes these fields straight into memory the managed caller supplies, so
    // their order and widths have to match the managed struct.
    int32_t instanceID;
    void* surface;
};
// Four bytes of identifier, four of padding and an eight-byte pointer make 16, so this holds with
// 64-bit pointers; with 32-bit ones the size would be 8 and the build would stop.
static_assert(sizeof(ScriptingRenderBuffer) == 16);

// Gives null for a missing native object or one of another type, where RequireNativeObject raises
// a managed exception. It serves the natives for which no texture is an acceptable argument: the
// two buffer getters, set_active and ReleaseTemporary.
RenderTexture* RenderTextureOrNull(const ScriptingObject* object)
{
    Object* native = ScriptingObjectToNativePtr(object);
    return native != nullptr && native->IsDerivedFrom(&TypeOf::RenderTexture) ? static_cast<RenderTexture*>(native)
                                                                              : nullptr;
}

// 0 for no depth buffer, 1 up to 16 bits, 2 above.
int DepthFormatForBits(int bits)
{
    // Bits of 0 and -8 give 0, 16 gives 1, and 24 or 32 give 2.
    return bits <= 0 ? 0 : bits <= 16 ? 1 : 2;
}

// `self` is the managed texture under construction: it has no native object yet.
void RenderTexture_Internal_CreateRenderTexture(ScriptingObject* self)
{
    auto* texture = static_cast<RenderTexture*>(
        Object::AssignNewInstanceID(VANTO_NEW(RenderTexture, kMemBaseObject)(kMemBaseObject)));
    // Set before Reset, so Reset has to leave this flag alone for the texture to count as
    // script-made afterwards.
    texture->SetCreatedByScript(true);
    texture->Reset();
    // Until this link exists, the natives that go through RequireNativeObject cannot find the
    // texture from `self`. Awaking follows with defaults and wrapper in place, and no surfaces are
    // made yet, so the constructor can still set the size and formats.
    ConnectScriptingWrapper(self, texture);
    texture->AwakeFromLoad(kRenderTextureScriptCreationAwakeMode);
}

ScriptingObject* RenderTexture_GetTemporary(int32_t width, int32_t height, int32_t depthBuffer, int32_t format,
                                            int32_t readWrite, int32_t antiAliasing)
{
    RenderTexturePool& pool = GetRenderTexturePool();
    // Depth arrives in bits and is turned into the pool's depth format first. Arguments the pool
    // refuses, such as 3 samples, come back to the script as a null reference, not as an
    // exception.
    RenderTexture* texture =
        pool.GetTemporary(width, height, DepthFormatForBits(depthBuffer), format, kTemporaryRTForScripts, readWrite,
                          pool.GetDefaultVRUsage(), antiAliasing);
    // A reused pool texture keeps its wrapper, so a script may receive the same managed object it
    // released earlier.
    return texture != nullptr ? GetOrCreateScriptingWrapper(texture) : nullptr;
}

void RenderTexture_ReleaseTemporary(ScriptingObject* temporary)
{
    // Null passes through and the pool ignores it silently; a texture the pool did not lend gets
    // an error logged there.
    GetRenderTexturePool().ReleaseTemporary(RenderTextureOrNull(temporary));
}

int32_t RenderTexture_Internal_GetWidth(ScriptingObject* texture)
{
    return RequireNativeObject<RenderTexture>(texture)->GetWidth();
}

void RenderTexture_Internal_SetWidth(ScriptingObject* texture, int32_t width)
{
    // Once the surfaces exist the setter logs an error and keeps the old width; no managed
    // exception comes from that refusal. The other description setters below behave alike.
    RequireNativeObject<RenderTexture>(texture)->SetWidth(width);
}

int32_t RenderTexture_Internal_GetHeight(ScriptingObject* texture)
{
    return RequireNativeObject<RenderTexture>(texture)->GetHeight();
}

void RenderTexture_Internal_SetHeight(ScriptingObject* texture, int32_t height)
{
    RequireNativeObject<RenderTexture>(texture)->SetHeight(height);
}

void RenderTexture_Internal_SetSRGBReadWrite(ScriptingObject* texture, bool sRGB)
{
    RequireNativeObject<RenderTexture>(texture)->SetSRGBReadWrite(sRGB);
}

void RenderTexture_set_depth(ScriptingObject* self, int32_t bits)
{
    RequireNativeObject<RenderTexture>(self)->SetDepthFormat(DepthFormatForBits(bits));
}

// Accepts the call and drops the value. The object is not looked at either, so a destroyed texture
// raises nothing here.
void RenderTexture_set_isPowerOfTwo(ScriptingObject*, bool) {}

int32_t RenderTexture_get_format(ScriptingObject* self)
{
    return RequireNativeObject<RenderTexture>(self)->GetColorFormat();
}

void RenderTexture_set_format(ScriptingObject* self, int32_t format)
{
    RequireNativeObject<RenderTexture>(self)->SetColorFormat(format);
}

void RenderTexture_INTERNAL_CALL_DiscardContents(ScriptingObject* self)
{
    RequireNativeObject<RenderTexture>(self)->DiscardContents(true, true);
}

void RenderTexture_INTERNAL_CALL_MarkRestoreExpected(ScriptingObject* self)
{
    RequireNativeObject<RenderTexture>(self)->MarkRestoreExpected();
}

void StoreRenderBuffer(const RenderBuffer& buffer, ScriptingRenderBuffer* out)
{
    out->instanceID = buffer.instanceID;
    out->surface = buffer.surface;
}

void RenderTexture_GetColorBuffer(ScriptingObject* self, ScriptingRenderBuffer* out)
{
    // Asking for the buffer creates the surfaces as a side effect, after which the description can
    // no longer change. A null texture yields identifier 0 and a null surface.
    StoreRenderBuffer(RenderTexture::GetColorBuffer(RenderTextureOrNull(self)), out);
}

void RenderTexture_GetDepthBuffer(ScriptingObject* self, ScriptingRenderBuffer* out)
{
    StoreRenderBuffer(RenderTexture::GetDepthBuffer(RenderTextureOrNull(self)), out);
}

void RenderTexture_set_active(ScriptingObject* value)
{
    // A null or destroyed texture makes the back buffer active; otherwise level 0 and slice 0 are
    // used, with no flags.
    RenderTexture::SetActive(RenderTextureOrNull(value), 0, -1, 0, 0);
}

// The managed method name and the C++ function name come from the same token, so they have to stay
// identical. The cast drops the signature, which leaves the compiler unable to check parameters
// against the managed declaration.
#define RENDER_TEXTURE_CALL(name)                                                                                      \
    {                                                                                                                  \
#name, reinterpret_cast < const void*>(&RenderTexture_##name)                                                  \
    }
const InternalCallEntry kRenderTextureCalls[] = {
    RENDER_TEXTURE_CALL(Internal_CreateRenderTexture),
    RENDER_TEXTURE_CALL(GetTemporary),
    RENDER_TEXTURE_CALL(ReleaseTemporary),
    RENDER_TEXTURE_CALL(Internal_GetWidth),
    RENDER_TEXTURE_CALL(Internal_SetWidth),
    RENDER_TEXTURE_CALL(Internal_GetHeight),
    RENDER_TEXTURE_CALL(Internal_SetHeight),
    RENDER_TEXTURE_CALL(Internal_SetSRGBReadWrite),
    RENDER_TEXTURE_CALL(set_depth),
    RENDER_TEXTURE_CALL(set_isPowerOfTwo),
    RENDER_TEXTURE_CALL(get_format),
    RENDER_TEXTURE_CALL(set_format),
    RENDER_TEXTURE_CALL(INTERNAL_CALL_DiscardContents),
    RENDER_TEXTURE_CALL(INTERNAL_CALL_MarkRestoreExpected),
    RENDER_TEXTURE_CALL(GetColorBuffer),
    RENDER_TEXTURE_CALL(GetDepthBuffer),
    RENDER_TEXTURE_CALL(set_active),
};
#undef RENDER_TEXTURE_CALL
// The class name here and an entry's name together form the lookup key, as in
// VantoEngine.RenderTexture::set_depth.
const InternalCallRegistrar s_RenderTextureCalls("VantoEngine.RenderTexture", kRenderTextureCalls);
} // namespace

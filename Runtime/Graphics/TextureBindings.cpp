// Natives of VantoEngine.Texture: the sampler setters and the size queries of every texture kind.
#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Scripting/NativeBindings.h"

namespace
{
// Reports the data width, the size the CPU pixels are laid out by, which CopyTexture keeps apart
// from the GPU width.
int32_t Texture_Internal_GetWidth(ScriptingObject* texture)
{
    return RequireNativeObject<Texture>(texture)->GetDataWidth();
}

int32_t Texture_Internal_GetHeight(ScriptingObject* texture)
{
    return RequireNativeObject<Texture>(texture)->GetDataHeight();
}

// The mode arrives as a bare integer and goes on unchecked here, so any range handling is up to
// SetFilterMode.
void Texture_set_filterMode(ScriptingObject* self, int32_t mode)
{
    RequireNativeObject<Texture>(self)->SetFilterMode(mode);
}

void Texture_set_anisoLevel(ScriptingObject* self, int32_t level)
{
    RequireNativeObject<Texture>(self)->SetAnisoLevel(level);
}

int32_t Texture_get_wrapMode(ScriptingObject* self)
{
    return RequireNativeObject<Texture>(self)->GetWrapMode();
}

void Texture_set_wrapMode(ScriptingObject* self, int32_t mode)
{
    RequireNativeObject<Texture>(self)->SetWrapMode(mode);
}

// The result comes back through `size` instead of a return value; the caller provides the storage,
// which must not be null.
void Texture_INTERNAL_get_texelSize(ScriptingObject* self, Vector2f* size)
{
    *size = RequireNativeObject<Texture>(self)->GetTexelSize();
}

// The casts erase each function's signature, so the compiler cannot notice when a parameter list
// here stops matching its script declaration; change both together.
const InternalCallEntry kTextureCalls[] = {
    {"Internal_GetWidth", reinterpret_cast<const void*>(&Texture_Internal_GetWidth)},
    {"Internal_GetHeight", reinterpret_cast<const void*>(&Texture_Internal_GetHeight)},
    {"set_filterMode", reinterpret_cast<const void*>(&Texture_set_filterMode)},
    {"set_anisoLevel", reinterpret_cast<const void*>(&Texture_set_anisoLevel)},
    {"get_wrapMode", reinterpret_cast<const void*>(&Texture_get_wrapMode)},
    {"set_wrapMode", reinterpret_cast<const void*>(&Texture_set_wrapMode)},
    {"INTERNAL_get_texelSize", reinterpret_cast<const void*>(&Texture_INTERNAL_get_texelSize)},
};
// Constructed during static initialisation, with no explicit call. It stays below the table it is
// given.
const InternalCallRegistrar s_TextureCalls("VantoEngine.Texture", kTextureCalls);
} // namespace

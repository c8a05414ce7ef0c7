// Natives of VantoEngine.Texture3D: creation from a script, pixel writes and upload.
#include "Runtime/Core/Math/ColorRGBAf.h"
#include "Runtime/Graphics/Texture3D.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Scripting/NativeBindings.h"
#include "Runtime/Scripting/ScriptingArrays.h"
#include "Runtime/Scripting/ScriptingExceptions.h"
#include "Runtime/Scripting/ScriptingObject.h"

namespace
{
// With this mode AwakeFromLoad uploads only because InitTexture has already given the texture its
// data.
constexpr int kTexture3DScriptCreationAwakeMode = 4;

void RequireReadableTexture3D(const Texture3D& texture)
{
    // Raising leaves the calling native at once, so nothing after this check runs for an
    // unreadable texture.
    if (!texture.IsReadable())
        RaiseVantoException("Texture '%s' is not readable, the texture memory can not be accessed from scripts. You "
                            "can make the texture readable in the Texture Import Settings.",
                            texture.GetName());
}

// `self` is the managed texture under construction: it has no native object yet.
void Texture3D_Internal_Create(ScriptingObject* self, int32_t width, int32_t height, int32_t depth, int32_t format,
                               bool mipmap)
{
    auto* texture =
        static_cast<Texture3D*>(Object::AssignNewInstanceID(VANTO_NEW(Texture3D, kMemBaseObject)(kMemBaseObject)));
    texture->Reset();
    if (!texture->InitTexture(width, height, depth, format, mipmap))
    {
        // Nothing may keep a texture the script never got.
        DestroyAndFreeObject(texture);
        // The raise does not return, so the texture has to be destroyed before it.
        RaiseVantoException("Failed to create texture because of invalid parameters.");
    }
    // Connected only after InitTexture succeeded, so a refused creation leaves the managed object
    // without a native one.
    ConnectScriptingWrapper(self, texture);
    texture->AwakeFromLoad(kTexture3DScriptCreationAwakeMode);
}

void Texture3D_SetPixels(ScriptingObject* self, ScriptingArray* colors, int32_t mipLevel)
{
    Texture3D& texture = *RequireNativeObject<Texture3D>(self);
    RequireReadableTexture3D(texture);
    const size_t count = GetScriptingArrayLength(colors);
    // An empty array becomes a null pointer with count 0, which SetPixels refuses without an
    // error. Its result is dropped here, so a script sees other refusals only in the log.
    texture.SetPixels(count != 0 ? GetScriptingArrayStart<ColorRGBAf>(colors) : nullptr, static_cast<int>(count),
                      mipLevel);
}

void Texture3D_Apply(ScriptingObject* self, bool updateMipmaps, bool makeNoLongerReadable)
{
    Texture3D& texture = *RequireNativeObject<Texture3D>(self);
    RequireReadableTexture3D(texture);
    // Has to come before Apply, which uploads and then frees the main memory block of a
    // device-only texture. Later SetPixels and Apply calls from a script then raise.
    if (makeNoLongerReadable)
        texture.SetDeviceOnly();
    texture.Apply(updateMipmaps);
}

const InternalCallEntry kTexture3DCalls[] = {
    {"Internal_Create", reinterpret_cast<const void*>(&Texture3D_Internal_Create)},
    {"SetPixels", reinterpret_cast<const void*>(&Texture3D_SetPixels)},
    {"Apply", reinterpret_cast<const void*>(&Texture3D_Apply)},
};
// Queues the table under the class name, so a native is found as
// "VantoEngine.Texture3D::SetPixels", for example.
const InternalCallRegistrar s_Texture3DCalls("VantoEngine.Texture3D", kTexture3DCalls);
} // namespace

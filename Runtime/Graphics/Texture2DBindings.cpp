// Natives of VantoEngine.Texture2D: creation from a script, pixel access, image loading and encoding.
#include <cstring>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Math/ColorRGBA32.h"
#include "Runtime/Core/Math/ColorRGBAf.h"
#include "Runtime/Core/Math/Rectf.h"
#include "Runtime/Core/Strings/Format.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/Texture2DImageFile.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/NativeBindings.h"
#include "Runtime/Scripting/ScriptingArrays.h"
#include "Runtime/Scripting/ScriptingExceptions.h"
#include "Runtime/Scripting/ScriptingObject.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace
{
constexpr int kTexture2DScriptCreationAwakeMode = 4;
constexpr int kTexture2DColorSpaceGamma = 0;
constexpr int kTexture2DColorSpaceLinear = 1;

// The texture of `self`, or the not-readable exception before anything else happens.
Texture2D& ReadableTexture2D(ScriptingObject* self)
{
    Texture2D& texture = *RequireNativeObject<Texture2D>(self);
    // The raise does not return, so a caller never gets hold of a texture whose pixels are closed
    // to scripts and needs no check of its own.
    if (!texture.IsReadable())
        RaiseVantoException("Texture '%s' is not readable, the texture memory can not be accessed from scripts. You "
                            "can make the texture readable in the Texture Import Settings.",
                            texture.GetName());
    return texture;
}

// False, after the message, for a mip level the texture does not have.
bool CheckPixels32MipLevel(const Texture2D& texture, int32_t mipLevel)
{
    const int mipCount = texture.CountMipmaps();
    // Levels count from 0, so the count itself is refused: a texture with three levels takes 0, 1
    // and 2.
    if (mipLevel >= 0 && mipLevel < mipCount)
        return true;
    ErrorString(Format("SetPixels32 failed: invalid miplevel, must be between 0 and %d", mipCount).c_str());
    return false;
}

// `self` is the managed texture under construction: it has no native object yet.
void Texture2D_Internal_Create(ScriptingObject* self, int32_t width, int32_t height, int32_t format, bool mipmap,
                               bool linear, void* nativeTexture)
{
    // The steps follow NewTexture2D: allocate, assign an instance ID, reset, awaken. The size and
    // format are set in between, so the texture is awoken only after InitTexture has accepted
    // them.
    auto* texture =
        static_cast<Texture2D*>(Object::AssignNewInstanceID(VANTO_NEW(Texture2D, kMemBaseObject)(kMemBaseObject)));
    texture->Reset();
    // One image, and a mip count of -1 so that InitTexture derives the chain length from the
    // flags.
    if (!texture->InitTexture(width, height, format, mipmap ? Texture2D::kMipMaps : 0, 1, -1, nativeTexture))
    {
        // The texture has to be freed before the raise, which leaves the function: nothing else
        // holds the pointer yet. `self` is still unconnected at this point, so the script's object
        // is not left pointing at freed memory.
        DestroyAndFreeObject(texture);
        RaiseVantoException("Failed to create texture because of invalid parameters.");
    }
    texture->SetStoredColorSpace(linear ? kTexture2DColorSpaceLinear : kTexture2DColorSpaceGamma);
    // From here on the script's object leads to the native texture, which is why this waits until
    // InitTexture can no longer fail.
    ConnectScriptingWrapper(self, texture);
    texture->AwakeFromLoad(kTexture2DScriptCreationAwakeMode);
}

ScriptingObject* Texture2D_get_whiteTexture()
{
    Texture2D* white = GetBuiltinTextures().GetWhiteTexture();
    // Without a built-in white texture the script receives null instead of a wrapper.
    return white != nullptr ? GetOrCreateScriptingWrapper(white) : nullptr;
}

void Texture2D_INTERNAL_CALL_SetPixel(ScriptingObject* self, int32_t x, int32_t y, const ColorRGBAf* color)
{
    // The leading 0 is the image index. Internal_Create makes textures with a single image, so the
    // pixel natives here all work on image 0.
    ReadableTexture2D(self).SetPixel(0, x, y, *color);
}

void Texture2D_INTERNAL_CALL_GetPixel(ScriptingObject* self, int32_t x, int32_t y, ColorRGBAf* color)
{
    *color = ReadableTexture2D(self).GetPixel(0, x, y);
}

void Texture2D_INTERNAL_CALL_GetPixelBilinear(ScriptingObject* self, float u, float v, ColorRGBAf* color)
{
    *color = ReadableTexture2D(self).GetPixelBilinear(0, u, v);
}

void Texture2D_SetPixels(ScriptingObject* self, int32_t x, int32_t y, int32_t blockWidth, int32_t blockHeight,
                         ScriptingArray* colors, int32_t mipLevel)
{
    Texture2D& texture = ReadableTexture2D(self);
    const size_t count = GetScriptingArrayLength(colors);
    // An empty array has no first element to point at, so it goes on as null with a count of 0.
    // The count travels with the pointer so that the texture can compare it with the block; this
    // native makes no size or level check itself.
    texture.SetPixels(x, y, blockWidth, blockHeight, count != 0 ? GetScriptingArrayStart<ColorRGBAf>(colors) : nullptr,
                      static_cast<int>(count), mipLevel, 0);
}

void Texture2D_SetAllPixels32(ScriptingObject* self, ScriptingArray* colors, int32_t mipLevel)
{
    Texture2D& texture = ReadableTexture2D(self);
    // The two refusals differ: a non-readable texture raises an exception, while a bad level is
    // logged and the script carries on with the pixels unchanged.
    if (!CheckPixels32MipLevel(texture, mipLevel))
        return;
    const size_t count = GetScriptingArrayLength(colors);
    texture.SetPixels32(mipLevel, count != 0 ? GetScriptingArrayStart<ColorRGBA32>(colors) : nullptr,
                        static_cast<int>(count));
}

void Texture2D_SetBlockOfPixels32(ScriptingObject* self, int32_t x, int32_t y, int32_t blockWidth, int32_t blockHeight,
                                  ScriptingArray* colors, int32_t mipLevel)
{
    Texture2D& texture = ReadableTexture2D(self);
    if (!CheckPixels32MipLevel(texture, mipLevel))
        return;
    const size_t length = GetScriptingArrayLength(colors);
    // Both sides are widened before the multiplication. In 32 bits 65536 x 65536 would wrap to 0,
    // and an array of any length would seem large enough.
    const int64_t area = static_cast<int64_t>(blockWidth) * static_cast<int64_t>(blockHeight);
    // SetBlockOfPixels32 is given no element count, so the array has to be measured against the
    // block here. A 4x4 block needs 16 colours: 15 are refused, 20 are accepted and the extra ones
    // are not part of the block.
    if (area < 2147483648LL && area >= 0 && static_cast<uint64_t>(length) >= static_cast<uint64_t>(area))
    {
        texture.SetBlockOfPixels32(x, y, blockWidth, blockHeight, mipLevel,
                                   length != 0 ? GetScriptingArrayStart<ColorRGBA32>(colors) : nullptr);
        return;
    }
    ErrorString(Format("SetPixels32 failed: array of size %d cannot contain %dx%d area", static_cast<int>(length),
                       blockWidth, blockHeight)
                    .c_str());
}

bool Texture2D_LoadImage(ScriptingObject* self, ScriptingArray* data, bool markNonReadable)
{
    // There is no readable check on this path, so a non-readable texture goes on to the loader as
    // well.
    Texture2D& texture = *RequireNativeObject<Texture2D>(self);
    const size_t size = GetScriptingArrayLength(data);
    // Read before the load, so the format the texture has had so far picks the option, not one the
    // load may give it.
    const int format = texture.GetTextureFormat();
    const int options = format == 10 || format == 11 || format == 12 ? kLoadImageCompress : 0;
    return LoadImageIntoTexture(texture, size != 0 ? GetScriptingArrayStart<uint8_t>(data) : nullptr, size, options,
                                markNonReadable);
}

ScriptingArray* Texture2D_GetPixels(ScriptingObject* self, int32_t x, int32_t y, int32_t blockWidth,
                                    int32_t blockHeight, int32_t mipLevel)
{
    Texture2D& texture = ReadableTexture2D(self);
    const int64_t area = static_cast<int64_t>(blockWidth) * static_cast<int64_t>(blockHeight);
    // A block larger than the whole texture cannot fit any level: the texture reports the bad block, and the
    // script's size is never allocated (a huge one would end the process).
    if (area > static_cast<int64_t>(texture.GetDataWidth()) * texture.GetDataHeight())
    {
        // Just somewhere for the pointer to go: the call is made for its message, and the script
        // gets an empty array rather than this colour.
        ColorRGBAf unused;
        texture.GetPixels(x, y, blockWidth, blockHeight, mipLevel, &unused, 0);
        return CreateScriptingArray(GetCommonScriptingClasses()->color, sizeof(ColorRGBAf), 0);
    }
    // A block with a zero or a negative side, such as -1 x 4, ends up with a count of 0. The
    // script then gets an empty array and the texture is not asked at all.
    const size_t count = area > 0 ? static_cast<size_t>(area) : 0;
    ScriptingArray* colors = CreateScriptingArray(GetCommonScriptingClasses()->color, sizeof(ColorRGBAf), count);
    // The result is not looked at: the script receives an array of the requested length whether or
    // not the read succeeded.
    if (count != 0)
        texture.GetPixels(x, y, blockWidth, blockHeight, mipLevel, GetScriptingArrayStart<ColorRGBAf>(colors), 0);
    return colors;
}

void Texture2D_Apply(ScriptingObject* self, bool updateMipmaps, bool makeNoLongerReadable)
{
    ReadableTexture2D(self).Apply(updateMipmaps, makeNoLongerReadable);
}

void Texture2D_INTERNAL_CALL_Compress(ScriptingObject* self, bool highQuality)
{
    // Compress is reached without the readable check, so being non-readable raises nothing here.
    RequireNativeObject<Texture2D>(self)->Compress(highQuality);
}

void Texture2D_INTERNAL_CALL_ReadPixels(ScriptingObject* self, const Rectf* source, int32_t destX, int32_t destY,
                                        bool recalculateMipMaps)
{
    Texture2D& texture = ReadableTexture2D(self);
    // A render texture drawn with the projection inverted holds its rows upside down: its read-back is turned
    // back. The back buffer and textures drawn the right way up are read as they are.
    const int flip = RenderTexture::NeedsProjectionFlip(RenderTexture::GetActive()) ? 1 : 0;
    // The rectangle's floats are cut toward zero, so an x of 2.9 starts at column 2. The last
    // argument packs two switches: the flip in the low byte and the mip rebuild in the next, so
    // both together make 0x101.
    texture.ReadPixels(0, static_cast<int>(source->x), static_cast<int>(source->y), static_cast<int>(source->width),
                       static_cast<int>(source->height), destX, destY, flip | (recalculateMipMaps ? 0x100 : 0));
}

ScriptingArray* Texture2D_EncodeToPNG(ScriptingObject* self)
{
    Texture2D& texture = ReadableTexture2D(self);
    // The encoded size is known only afterwards, and a script array needs its length when it is
    // made, so the bytes are gathered in a temporary buffer and copied over.
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    // A failed encoding reaches the script as null, not as an exception.
    if (!texture.EncodeToPNG(bytes))
        return nullptr;
    ScriptingArray* array = CreateScriptingArray(scriptrt::ClassFor<uint8_t>(), 1, bytes.size());
    if (!bytes.empty())
        std::memcpy(GetScriptingArrayStart<uint8_t>(array), bytes.data(), bytes.size());
    return array;
}

// Each name is resolved with the class in front, as in "VantoEngine.Texture2D::SetPixels". The
// casts drop the signatures, so the compiler cannot notice a mismatch: when a native's parameters
// change, the script declaration and the signatures written out in the tests have to change with
// them.
const InternalCallEntry kTexture2DCalls[] = {
    {"Internal_Create", reinterpret_cast<const void*>(&Texture2D_Internal_Create)},
    {"get_whiteTexture", reinterpret_cast<const void*>(&Texture2D_get_whiteTexture)},
    {"INTERNAL_CALL_SetPixel", reinterpret_cast<const void*>(&Texture2D_INTERNAL_CALL_SetPixel)},
    {"INTERNAL_CALL_GetPixel", reinterpret_cast<const void*>(&Texture2D_INTERNAL_CALL_GetPixel)},
    {"INTERNAL_CALL_GetPixelBilinear", reinterpret_cast<const void*>(&Texture2D_INTERNAL_CALL_GetPixelBilinear)},
    {"SetPixels", reinterpret_cast<const void*>(&Texture2D_SetPixels)},
    {"SetAllPixels32", reinterpret_cast<const void*>(&Texture2D_SetAllPixels32)},
    {"SetBlockOfPixels32", reinterpret_cast<const void*>(&Texture2D_SetBlockOfPixels32)},
    {"LoadImage", reinterpret_cast<const void*>(&Texture2D_LoadImage)},
    {"GetPixels", reinterpret_cast<const void*>(&Texture2D_GetPixels)},
    {"Apply", reinterpret_cast<const void*>(&Texture2D_Apply)},
    {"INTERNAL_CALL_Compress", reinterpret_cast<const void*>(&Texture2D_INTERNAL_CALL_Compress)},
    {"INTERNAL_CALL_ReadPixels", reinterpret_cast<const void*>(&Texture2D_INTERNAL_CALL_ReadPixels)},
    {"EncodeToPNG", reinterpret_cast<const void*>(&Texture2D_EncodeToPNG)},
};
// Static initialisation builds this object, so no other code has to mention the table.
const InternalCallRegistrar s_Texture2DCalls("VantoEngine.Texture2D", kTexture2DCalls);
} // namespace

/*
 * Creates script-side 2D textures and passes pixel access, image loading, encoding, upload and
 * compression to the engine's internal calls. Shorter overloads fill in defaults and call the
 * longest form, which alone talks to the native; the whole-level SetPixels and GetPixels first
 * work out the size of the mip level and then act as block calls. Single colors and rectangles
 * cross by address, pixel and byte blocks as managed arrays. Nothing about the texture is cached
 * here. The registration lists every overload separately, since the managed class has them under
 * one name.
 */
#include "ScriptingAPI/Graphics/Texture2D.h"

#include <algorithm>

#include "ScriptingAPI/Binding/InternalCall.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace VantoEngine
{
namespace
{
using ColorArray = scriptrt::TypedArray<Color>;
using Color32Array = scriptrt::TypedArray<Color32>;
using ByteArray = scriptrt::TypedArray<uint8_t>;

// The first parameter is the managed object to be given its native texture, so it must already
// exist when this is called; the trailing void* is the System.IntPtr of the text.
const Binding::InternalCall<void(Texture2D*, int32_t, int32_t, TextureFormat, bool, bool, void*)>
    s_Texture2DCreate("VantoEngine.Texture2D::Internal_Create(VantoEngine.Texture2D,System.Int32,System.Int32,"
                      "VantoEngine.TextureFormat,System.Boolean,System.Boolean,System.IntPtr)");
const Binding::InternalCall<Texture2D*()> s_Texture2DWhiteTexture("VantoEngine.Texture2D::get_whiteTexture()");
const Binding::InternalCall<void(Texture2D*, int32_t, int32_t, const Color*)>
    s_Texture2DSetPixel("VantoEngine.Texture2D::INTERNAL_CALL_SetPixel(VantoEngine.Texture2D,System.Int32,System.Int32,"
                        "VantoEngine.Color&)");
const Binding::InternalCall<void(Texture2D*, int32_t, int32_t, Color*)>
    s_Texture2DGetPixel("VantoEngine.Texture2D::INTERNAL_CALL_GetPixel(VantoEngine.Texture2D,System.Int32,System.Int32,"
                        "VantoEngine.Color&)");
const Binding::InternalCall<void(Texture2D*, float, float, Color*)>
    s_Texture2DGetPixelBilinear("VantoEngine.Texture2D::INTERNAL_CALL_GetPixelBilinear(VantoEngine.Texture2D,"
                                "System.Single,System.Single,VantoEngine.Color&)");
const Binding::InternalCall<void(Texture2D*, int32_t, int32_t, int32_t, int32_t, ColorArray*, int32_t)>
    s_Texture2DSetPixels("VantoEngine.Texture2D::SetPixels(System.Int32,System.Int32,System.Int32,System.Int32,"
                         "VantoEngine.Color[],System.Int32)");
// Writing 32-bit colors uses two natives, one for a whole level and one for a block, whereas Color
// arrays have a single block native.
const Binding::InternalCall<void(Texture2D*, Color32Array*, int32_t)>
    s_Texture2DSetAllPixels32("VantoEngine.Texture2D::SetAllPixels32(VantoEngine.Color32[],System.Int32)");
const Binding::InternalCall<void(Texture2D*, int32_t, int32_t, int32_t, int32_t, Color32Array*, int32_t)>
    s_Texture2DSetBlockOfPixels32("VantoEngine.Texture2D::SetBlockOfPixels32(System.Int32,System.Int32,System.Int32,"
                                  "System.Int32,VantoEngine.Color32[],System.Int32)");
const Binding::InternalCall<bool(Texture2D*, ByteArray*, bool)>
    s_Texture2DLoadImage("VantoEngine.Texture2D::LoadImage(System.Byte[],System.Boolean)");
const Binding::InternalCall<ColorArray*(Texture2D*, int32_t, int32_t, int32_t, int32_t, int32_t)> s_Texture2DGetPixels(
    "VantoEngine.Texture2D::GetPixels(System.Int32,System.Int32,System.Int32,System.Int32,System.Int32)");
const Binding::InternalCall<void(Texture2D*, bool, bool)>
    s_Texture2DApply("VantoEngine.Texture2D::Apply(System.Boolean,System.Boolean)");
const Binding::InternalCall<void(Texture2D*, bool)>
    s_Texture2DCompress("VantoEngine.Texture2D::INTERNAL_CALL_Compress(VantoEngine.Texture2D,System.Boolean)");
const Binding::InternalCall<void(Texture2D*, const Rect*, int32_t, int32_t, bool)>
    s_Texture2DReadPixels("VantoEngine.Texture2D::INTERNAL_CALL_ReadPixels(VantoEngine.Texture2D,VantoEngine.Rect&,"
                          "System.Int32,System.Int32,System.Boolean)");
const Binding::InternalCall<ByteArray*(Texture2D*)> s_Texture2DEncodeToPNG("VantoEngine.Texture2D::EncodeToPNG()");

// The size of a mip level, read through the virtual accessors. Only the level's low five bits count,
// as a 32-bit shift takes them (a larger count would be undefined behaviour in C++); every level is at
// least 1 x 1.
void Texture2DMipLevelSize(Texture2D* texture, int32_t miplevel, int32_t* width, int32_t* height)
{
    // Level 33 gives a shift of 1 and level -1 a shift of 31, so a 256 x 64 texture would report
    // 128 x 32 and 1 x 1. For level 7 the shifts give 2 and 0, and the lower bound turns that into
    // 2 x 1.
    const int32_t shift = miplevel & 31;
    *width = std::max(texture->get_width() >> shift, 1);
    *height = std::max(texture->get_height() >> shift, 1);
}
} // namespace

// Default format, with mipmaps, not linear: the same defaults as the two-argument Construct, so
// the two must be changed together.
Texture2D* Texture2D::New(int32_t width, int32_t height)
{
    return New(width, height, kDefaultFormat, true, false);
}

Texture2D* Texture2D::New(int32_t width, int32_t height, TextureFormat format, bool mipmap)
{
    return New(width, height, format, mipmap, false);
}

// Does in C++ what a script's new does in two steps: allocates the managed object, then runs the
// constructor on it. The other New overloads end here.
Texture2D* Texture2D::New(int32_t width, int32_t height, TextureFormat format, bool mipmap, bool linear)
{
    auto* texture = static_cast<Texture2D*>(scriptrt::ObjectNew(StaticClass()));
    // The object is used right below, so a failed allocation has to end in the exception and not
    // go on with null.
    if (texture == nullptr)
        scriptrt::RaiseCoreException("OutOfMemoryException", "Out of memory making a texture.");
    texture->Construct(width, height, format, mipmap, linear);
    return texture;
}

// Texture's own constructor adds nothing to Object's, so each of these is the native creation alone;
// a null pointer asks the engine for a fresh texture.
void Texture2D::Construct(int32_t width, int32_t height)
{
    Construct(width, height, kDefaultFormat, true, false);
}

void Texture2D::Construct(int32_t width, int32_t height, TextureFormat format, bool mipmap)
{
    Construct(width, height, format, mipmap, false);
}

// The only place that calls the creation native; the constructors registered for scripts and all
// New overloads arrive here. Width, height and format are not checked on this side.
void Texture2D::Construct(int32_t width, int32_t height, TextureFormat format, bool mipmap, bool linear)
{
    s_Texture2DCreate(this, width, height, format, mipmap, linear, nullptr);
}

// Static: the native takes no texture and supplies the one to return.
Texture2D* Texture2D::get_whiteTexture()
{
    return s_Texture2DWhiteTexture();
}

// The parameter is a copy, and its address is valid just for the length of the native call.
void Texture2D::SetPixel(int32_t x, int32_t y, Color color)
{
    s_Texture2DSetPixel(this, x, y, &color);
}

Color Texture2D::GetPixel(int32_t x, int32_t y)
{
    // Starts as zeros, so a read the engine does not answer gives a fully transparent black.
    Color color{};
    s_Texture2DGetPixel(this, x, y, &color);
    return color;
}

// Takes float coordinates where GetPixel takes whole pixels; they are passed on without clamping
// or wrapping here.
Color Texture2D::GetPixelBilinear(float u, float v)
{
    Color color{};
    s_Texture2DGetPixelBilinear(this, u, v, &color);
    return color;
}

void Texture2D::SetPixels(ColorArray* colors)
{
    SetPixels(colors, 0);
}

// Turns a whole-level write into a block write that starts at 0, 0. For a 64 x 32 texture, level 2
// becomes a block of 16 x 8, or 128 colors.
void Texture2D::SetPixels(ColorArray* colors, int32_t miplevel)
{
    int32_t width = 0, height = 0;
    Texture2DMipLevelSize(this, miplevel, &width, &height);
    // The native receives the level as the caller gave it; the masking to five bits affects just
    // the size worked out above.
    SetPixels(0, 0, width, height, colors, miplevel);
}

// The final step for Color writes. Block, array and level go on unchecked, so range and length
// errors are left to the engine.
void Texture2D::SetPixels(int32_t x, int32_t y, int32_t blockWidth, int32_t blockHeight, ColorArray* colors,
                          int32_t miplevel)
{
    s_Texture2DSetPixels(this, x, y, blockWidth, blockHeight, colors, miplevel);
}

void Texture2D::SetPixels32(Color32Array* colors)
{
    SetPixels32(colors, 0);
}

// Needs no size calculation, unlike the SetPixels form with the same arguments, because this
// native takes the array and level alone.
void Texture2D::SetPixels32(Color32Array* colors, int32_t miplevel)
{
    s_Texture2DSetAllPixels32(this, colors, miplevel);
}

// A block without a level means level 0, the full-size image.
void Texture2D::SetPixels32(int32_t x, int32_t y, int32_t blockWidth, int32_t blockHeight, Color32Array* colors)
{
    SetPixels32(x, y, blockWidth, blockHeight, colors, 0);
}

void Texture2D::SetPixels32(int32_t x, int32_t y, int32_t blockWidth, int32_t blockHeight, Color32Array* colors,
                            int32_t miplevel)
{
    s_Texture2DSetBlockOfPixels32(this, x, y, blockWidth, blockHeight, colors, miplevel);
}

ColorArray* Texture2D::GetPixels()
{
    return GetPixels(0);
}

// Mirror of the whole-level SetPixels: same size calculation, same origin, so what one reads has
// the dimensions the other writes.
ColorArray* Texture2D::GetPixels(int32_t miplevel)
{
    int32_t width = 0, height = 0;
    Texture2DMipLevelSize(this, miplevel, &width, &height);
    return GetPixels(0, 0, width, height, miplevel);
}

// The array comes from the native and is returned as it is, null included.
ColorArray* Texture2D::GetPixels(int32_t x, int32_t y, int32_t blockWidth, int32_t blockHeight, int32_t miplevel)
{
    return s_Texture2DGetPixels(this, x, y, blockWidth, blockHeight, miplevel);
}

// Leaves the texture readable; the longer form lets the caller give that up.
bool Texture2D::LoadImage(ByteArray* data)
{
    return LoadImage(data, false);
}

bool Texture2D::LoadImage(ByteArray* data, bool markNonReadable)
{
    return s_Texture2DLoadImage(this, data, markNonReadable);
}

ByteArray* Texture2D::EncodeToPNG()
{
    return s_Texture2DEncodeToPNG(this);
}

// The common form rebuilds the mipmaps and keeps the texture readable, so later pixel calls can
// still follow.
void Texture2D::Apply()
{
    Apply(true, false);
}

void Texture2D::Apply(bool updateMipmaps, bool makeNoLongerReadable)
{
    s_Texture2DApply(this, updateMipmaps, makeNoLongerReadable);
}

void Texture2D::Compress(bool highQuality)
{
    s_Texture2DCompress(this, highQuality);
}

// The native's last flag is fixed at true, and callers of this method cannot choose it. The source
// rectangle crosses as the address of the local copy.
void Texture2D::ReadPixels(Rect source, int32_t destX, int32_t destY)
{
    s_Texture2DReadPixels(this, &source, destX, destY, true);
}

// Methods with one form are named directly; overloaded ones need a cast, because the bare address
// of an overloaded member does not say which is meant and would not compile as a template
// argument.
SCRIPTRT_CLASS(Texture2D, "VantoEngine.dll", "VantoEngine", "Texture2D", Texture)
{
    using Self = Texture2D;
    c.Sealed();
    // .ctor is the runtime's name for an instance constructor. Construct is registered under it,
    // and not New, because the object is already allocated when a constructor runs.
    c.AddMethod<static_cast<void (Self::*)(int32_t, int32_t)>(&Self::Construct)>(".ctor");
    c.AddMethod<static_cast<void (Self::*)(int32_t, int32_t, TextureFormat, bool)>(&Self::Construct)>(".ctor");
    c.AddMethod<static_cast<void (Self::*)(int32_t, int32_t, TextureFormat, bool, bool)>(&Self::Construct)>(".ctor");
    c.AddMethod<&Self::get_whiteTexture>("get_whiteTexture");
    c.AddMethod<&Self::SetPixel>("SetPixel");
    c.AddMethod<&Self::GetPixel>("GetPixel");
    c.AddMethod<&Self::GetPixelBilinear>("GetPixelBilinear");
    // A new overload needs its own line here with the exact parameter types; declaring it in C++
    // alone does not register it.
    c.AddMethod<static_cast<void (Self::*)(ColorArray*)>(&Self::SetPixels)>("SetPixels");
    c.AddMethod<static_cast<void (Self::*)(ColorArray*, int32_t)>(&Self::SetPixels)>("SetPixels");
    c.AddMethod<static_cast<void (Self::*)(int32_t, int32_t, int32_t, int32_t, ColorArray*, int32_t)>(
        &Self::SetPixels)>("SetPixels");
    c.AddMethod<static_cast<void (Self::*)(Color32Array*)>(&Self::SetPixels32)>("SetPixels32");
    c.AddMethod<static_cast<void (Self::*)(Color32Array*, int32_t)>(&Self::SetPixels32)>("SetPixels32");
    c.AddMethod<static_cast<void (Self::*)(int32_t, int32_t, int32_t, int32_t, Color32Array*)>(&Self::SetPixels32)>(
        "SetPixels32");
    c.AddMethod<static_cast<void (Self::*)(int32_t, int32_t, int32_t, int32_t, Color32Array*, int32_t)>(
        &Self::SetPixels32)>("SetPixels32");
    // For these casts the return type counts as well: it has to be the array pointer, or no
    // overload matches.
    c.AddMethod<static_cast<ColorArray* (Self::*)()>(&Self::GetPixels)>("GetPixels");
    c.AddMethod<static_cast<ColorArray* (Self::*)(int32_t)>(&Self::GetPixels)>("GetPixels");
    c.AddMethod<static_cast<ColorArray* (Self::*)(int32_t, int32_t, int32_t, int32_t, int32_t)>(&Self::GetPixels)>(
        "GetPixels");
    c.AddMethod<static_cast<bool (Self::*)(ByteArray*)>(&Self::LoadImage)>("LoadImage");
    c.AddMethod<static_cast<bool (Self::*)(ByteArray*, bool)>(&Self::LoadImage)>("LoadImage");
    c.AddMethod<&Self::EncodeToPNG>("EncodeToPNG");
    c.AddMethod<static_cast<void (Self::*)()>(&Self::Apply)>("Apply");
    c.AddMethod<static_cast<void (Self::*)(bool, bool)>(&Self::Apply)>("Apply");
    c.AddMethod<&Self::Compress>("Compress");
    c.AddMethod<&Self::ReadPixels>("ReadPixels");
}
} // namespace VantoEngine

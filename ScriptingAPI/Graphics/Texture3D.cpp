/*
 * Forwards the volume-texture calls of scripts to engine natives, each bound by a full signature
 * string. The short overloads only fill in defaults and call the long ones, so each native has a
 * single call site. New allocates the object and runs Construct on it, while the runtime reaches
 * the same Construct through the registered ".ctor". Arguments pass through as given, a null
 * colour array included.
 */
#include "ScriptingAPI/Graphics/Texture3D.h"

#include "ScriptingAPI/Binding/InternalCall.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace VantoEngine
{
namespace
{
using ColorArray = scriptrt::TypedArray<Color>;

const Binding::InternalCall<void(Texture3D*, int32_t, int32_t, int32_t, TextureFormat, bool)>
    s_Texture3DCreate("VantoEngine.Texture3D::Internal_Create(VantoEngine.Texture3D,System.Int32,System.Int32,"
                      "System.Int32,VantoEngine.TextureFormat,System.Boolean)");
const Binding::InternalCall<void(Texture3D*, ColorArray*, int32_t)>
    s_Texture3DSetPixels("VantoEngine.Texture3D::SetPixels(VantoEngine.Color[],System.Int32)");
const Binding::InternalCall<void(Texture3D*, bool, bool)>
    s_Texture3DApply("VantoEngine.Texture3D::Apply(System.Boolean,System.Boolean)");
} // namespace

Texture3D* Texture3D::New(int32_t width, int32_t height, int32_t depth, TextureFormat format, bool mipmap)
{
    auto* texture = static_cast<Texture3D*>(scriptrt::ObjectNew(StaticClass()));
    if (texture == nullptr)
        scriptrt::RaiseCoreException("OutOfMemoryException", "Out of memory making a texture.");
    // ObjectNew runs no constructor, so the native texture is made only here and the object must
    // not be handed out earlier.
    texture->Construct(width, height, depth, format, mipmap);
    return texture;
}

void Texture3D::Construct(int32_t width, int32_t height, int32_t depth, TextureFormat format, bool mipmap)
{
    s_Texture3DCreate(this, width, height, depth, format, mipmap);
}

void Texture3D::SetPixels(ColorArray* colors)
{
    SetPixels(colors, 0);
}

void Texture3D::SetPixels(ColorArray* colors, int32_t miplevel)
{
    s_Texture3DSetPixels(this, colors, miplevel);
}

void Texture3D::Apply()
{
    Apply(true, false);
}

void Texture3D::Apply(bool updateMipmaps, bool makeNoLongerReadable)
{
    s_Texture3DApply(this, updateMipmaps, makeNoLongerReadable);
}

SCRIPTRT_CLASS(Texture3D, "VantoEngine.dll", "VantoEngine", "Texture3D", Texture)
{
    using Self = Texture3D;
    c.Sealed();
    c.AddMethod<&Self::Construct>(".ctor");
    // The casts pick one overload each, since a bare &Self::SetPixels would be ambiguous;
    // Construct has a single form and needs none.
    c.AddMethod<static_cast<void (Self::*)(ColorArray*)>(&Self::SetPixels)>("SetPixels");
    c.AddMethod<static_cast<void (Self::*)(ColorArray*, int32_t)>(&Self::SetPixels)>("SetPixels");
    c.AddMethod<static_cast<void (Self::*)()>(&Self::Apply)>("Apply");
    c.AddMethod<static_cast<void (Self::*)(bool, bool)>(&Self::Apply)>("Apply");
}
} // namespace VantoEngine

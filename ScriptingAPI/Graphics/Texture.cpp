#include "ScriptingAPI/Graphics/Texture.h"

#include "ScriptingAPI/Binding/InternalCall.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace VantoEngine
{
namespace
{
const Binding::InternalCall<int32_t(Texture*)>
    s_TextureGetWidth("VantoEngine.Texture::Internal_GetWidth(VantoEngine.Texture)");
const Binding::InternalCall<int32_t(Texture*)>
    s_TextureGetHeight("VantoEngine.Texture::Internal_GetHeight(VantoEngine.Texture)");
const Binding::InternalCall<void(Texture*, FilterMode)>
    s_TextureSetFilterMode("VantoEngine.Texture::set_filterMode(VantoEngine.FilterMode)");
const Binding::InternalCall<void(Texture*, int32_t)>
    s_TextureSetAnisoLevel("VantoEngine.Texture::set_anisoLevel(System.Int32)");
const Binding::InternalCall<TextureWrapMode(Texture*)> s_TextureGetWrapMode("VantoEngine.Texture::get_wrapMode()");
const Binding::InternalCall<void(Texture*, TextureWrapMode)>
    s_TextureSetWrapMode("VantoEngine.Texture::set_wrapMode(VantoEngine.TextureWrapMode)");
const Binding::InternalCall<void(Texture*, Vector2*)>
    s_TextureGetTexelSize("VantoEngine.Texture::INTERNAL_get_texelSize(VantoEngine.Vector2&)");
} // namespace

int32_t Texture::get_width()
{
    return s_TextureGetWidth(this);
}

void Texture::set_width(int32_t)
{
    scriptrt::RaiseCoreException("Exception", "%s", kTextureSizeIsReadOnly);
}

int32_t Texture::get_height()
{
    return s_TextureGetHeight(this);
}

void Texture::set_height(int32_t)
{
    scriptrt::RaiseCoreException("Exception", "%s", kTextureSizeIsReadOnly);
}

void Texture::set_filterMode(FilterMode value)
{
    s_TextureSetFilterMode(this, value);
}

void Texture::set_anisoLevel(int32_t value)
{
    s_TextureSetAnisoLevel(this, value);
}

TextureWrapMode Texture::get_wrapMode()
{
    return s_TextureGetWrapMode(this);
}

void Texture::set_wrapMode(TextureWrapMode value)
{
    s_TextureSetWrapMode(this, value);
}

Vector2 Texture::get_texelSize()
{
    Vector2 size{};
    s_TextureGetTexelSize(this, &size);
    return size;
}

SCRIPTRT_CLASS(Texture, "VantoEngine.dll", "VantoEngine", "Texture", Object)
{
    constexpr uint32_t kVirtual = scriptrt::kMethodPublic | scriptrt::kMethodVirtual;
    c.AddMethod<&Texture::get_width>("get_width", kVirtual);
    c.AddMethod<&Texture::set_width>("set_width", kVirtual);
    c.AddMethod<&Texture::get_height>("get_height", kVirtual);
    c.AddMethod<&Texture::set_height>("set_height", kVirtual);
    c.AddMethod<&Texture::set_filterMode>("set_filterMode");
    c.AddMethod<&Texture::set_anisoLevel>("set_anisoLevel");
    c.AddMethod<&Texture::get_wrapMode>("get_wrapMode");
    c.AddMethod<&Texture::set_wrapMode>("set_wrapMode");
    c.AddMethod<&Texture::get_texelSize>("get_texelSize");
}
} // namespace VantoEngine

SCRIPTRT_ENUM(VantoEngine::TextureFormat, TextureFormat, "VantoEngine.dll", "VantoEngine", "TextureFormat") {}
SCRIPTRT_ENUM(VantoEngine::FilterMode, FilterMode, "VantoEngine.dll", "VantoEngine", "FilterMode") {}
SCRIPTRT_ENUM(VantoEngine::TextureWrapMode, TextureWrapMode, "VantoEngine.dll", "VantoEngine", "TextureWrapMode") {}

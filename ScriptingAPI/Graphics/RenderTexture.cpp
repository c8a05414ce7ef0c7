#include "ScriptingAPI/Graphics/RenderTexture.h"

#include "ScriptingAPI/Binding/InternalCall.h"
#include "ScriptingAPI/Settings/QualitySettings.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace VantoEngine
{
namespace
{
const Binding::InternalCall<void(RenderTexture*)>
    s_RenderTextureCreate("VantoEngine.RenderTexture::Internal_CreateRenderTexture(VantoEngine.RenderTexture)");
const Binding::InternalCall<void(RenderTexture*, int32_t)>
    s_RenderTextureSetDepth("VantoEngine.RenderTexture::set_depth(System.Int32)");
const Binding::InternalCall<void(RenderTexture*, RenderTextureFormat)>
    s_RenderTextureSetFormat("VantoEngine.RenderTexture::set_format(VantoEngine.RenderTextureFormat)");
const Binding::InternalCall<RenderTextureFormat(RenderTexture*)>
    s_RenderTextureGetFormat("VantoEngine.RenderTexture::get_format()");
const Binding::InternalCall<void(RenderTexture*, bool)> s_RenderTextureSetSRGBReadWrite(
    "VantoEngine.RenderTexture::Internal_SetSRGBReadWrite(VantoEngine.RenderTexture,System.Boolean)");
const Binding::InternalCall<void(RenderTexture*, bool)>
    s_RenderTextureSetIsPowerOfTwo("VantoEngine.RenderTexture::set_isPowerOfTwo(System.Boolean)");
const Binding::InternalCall<int32_t(RenderTexture*)>
    s_RenderTextureGetWidth("VantoEngine.RenderTexture::Internal_GetWidth(VantoEngine.RenderTexture)");
const Binding::InternalCall<void(RenderTexture*, int32_t)>
    s_RenderTextureSetWidth("VantoEngine.RenderTexture::Internal_SetWidth(VantoEngine.RenderTexture,System.Int32)");
const Binding::InternalCall<int32_t(RenderTexture*)>
    s_RenderTextureGetHeight("VantoEngine.RenderTexture::Internal_GetHeight(VantoEngine.RenderTexture)");
const Binding::InternalCall<void(RenderTexture*, int32_t)>
    s_RenderTextureSetHeight("VantoEngine.RenderTexture::Internal_SetHeight(VantoEngine.RenderTexture,System.Int32)");
const Binding::InternalCall<RenderTexture*(int32_t, int32_t, int32_t, RenderTextureFormat, RenderTextureReadWrite,
                                           int32_t)>
    s_RenderTextureGetTemporary("VantoEngine.RenderTexture::GetTemporary(System.Int32,System.Int32,System.Int32,"
                                "VantoEngine.RenderTextureFormat,VantoEngine.RenderTextureReadWrite,System.Int32)");
const Binding::InternalCall<void(RenderTexture*)>
    s_RenderTextureReleaseTemporary("VantoEngine.RenderTexture::ReleaseTemporary(VantoEngine.RenderTexture)");
const Binding::InternalCall<void(RenderTexture*)> s_RenderTextureDiscardContents(
    "VantoEngine.RenderTexture::INTERNAL_CALL_DiscardContents(VantoEngine.RenderTexture)");
const Binding::InternalCall<void(RenderTexture*)> s_RenderTextureMarkRestoreExpected(
    "VantoEngine.RenderTexture::INTERNAL_CALL_MarkRestoreExpected(VantoEngine.RenderTexture)");
const Binding::InternalCall<void(RenderTexture*, RenderBuffer*)>
    s_RenderTextureGetColorBuffer("VantoEngine.RenderTexture::GetColorBuffer(VantoEngine.RenderBuffer&)");
const Binding::InternalCall<void(RenderTexture*, RenderBuffer*)>
    s_RenderTextureGetDepthBuffer("VantoEngine.RenderTexture::GetDepthBuffer(VantoEngine.RenderBuffer&)");
const Binding::InternalCall<void(RenderTexture*)>
    s_RenderTextureSetActive("VantoEngine.RenderTexture::set_active(VantoEngine.RenderTexture)");

constexpr RenderTextureReadWrite kRenderTextureTemporaryReadWrite{0};
} // namespace

RenderTexture* RenderTexture::New(int32_t width, int32_t height, int32_t depth)
{
    return New(width, height, depth, kDefaultFormat);
}

RenderTexture* RenderTexture::New(int32_t width, int32_t height, int32_t depth, RenderTextureFormat format)
{
    auto* texture = static_cast<RenderTexture*>(scriptrt::ObjectNew(StaticClass()));
    if (texture == nullptr)
        scriptrt::RaiseCoreException("OutOfMemoryException", "Out of memory making a render texture.");
    texture->Construct(width, height, depth, format);
    return texture;
}

void RenderTexture::Construct(int32_t width, int32_t height, int32_t depth)
{
    Construct(width, height, depth, kDefaultFormat);
}

void RenderTexture::Construct(int32_t width, int32_t height, int32_t depth, RenderTextureFormat format)
{
    s_RenderTextureCreate(this);
    set_width(width);
    set_height(height);
    set_depth(depth);
    set_format(format);
    s_RenderTextureSetSRGBReadWrite(this, QualitySettings::get_activeColorSpace() == ColorSpace::Linear);
}

RenderTexture* RenderTexture::GetTemporary(int32_t width, int32_t height)
{
    return GetTemporary(width, height, 0, kDefaultFormat);
}

RenderTexture* RenderTexture::GetTemporary(int32_t width, int32_t height, int32_t depthBuffer)
{
    return GetTemporary(width, height, depthBuffer, kDefaultFormat);
}

RenderTexture* RenderTexture::GetTemporary(int32_t width, int32_t height, int32_t depthBuffer,
                                           RenderTextureFormat format)
{
    return GetTemporary(width, height, depthBuffer, format, kRenderTextureTemporaryReadWrite, 1);
}

RenderTexture* RenderTexture::GetTemporary(int32_t width, int32_t height, int32_t depthBuffer,
                                           RenderTextureFormat format, RenderTextureReadWrite readWrite,
                                           int32_t antiAliasing)
{
    return s_RenderTextureGetTemporary(width, height, depthBuffer, format, readWrite, antiAliasing);
}

void RenderTexture::ReleaseTemporary(RenderTexture* temporary)
{
    s_RenderTextureReleaseTemporary(temporary);
}

int32_t RenderTexture::get_width()
{
    return s_RenderTextureGetWidth(this);
}

void RenderTexture::set_width(int32_t value)
{
    s_RenderTextureSetWidth(this, value);
}

int32_t RenderTexture::get_height()
{
    return s_RenderTextureGetHeight(this);
}

void RenderTexture::set_height(int32_t value)
{
    s_RenderTextureSetHeight(this, value);
}

void RenderTexture::set_depth(int32_t value)
{
    s_RenderTextureSetDepth(this, value);
}

RenderTextureFormat RenderTexture::get_format()
{
    return s_RenderTextureGetFormat(this);
}

void RenderTexture::set_format(RenderTextureFormat value)
{
    s_RenderTextureSetFormat(this, value);
}

void RenderTexture::set_isPowerOfTwo(bool value)
{
    s_RenderTextureSetIsPowerOfTwo(this, value);
}

void RenderTexture::set_active(RenderTexture* value)
{
    s_RenderTextureSetActive(value);
}

void RenderTexture::DiscardContents()
{
    s_RenderTextureDiscardContents(this);
}

void RenderTexture::MarkRestoreExpected()
{
    s_RenderTextureMarkRestoreExpected(this);
}

RenderBuffer RenderTexture::get_colorBuffer()
{
    RenderBuffer buffer{};
    s_RenderTextureGetColorBuffer(this, &buffer);
    return buffer;
}

RenderBuffer RenderTexture::get_depthBuffer()
{
    RenderBuffer buffer{};
    s_RenderTextureGetDepthBuffer(this, &buffer);
    return buffer;
}

SCRIPTRT_VALUE_TYPE(RenderBuffer, "VantoEngine.dll", "VantoEngine", "RenderBuffer")
{
    c.AddField("m_RenderTextureInstanceID", &RenderBuffer::m_RenderTextureInstanceID, scriptrt::kFieldPrivate);
    c.AddField("m_BufferPtr", &RenderBuffer::m_BufferPtr, scriptrt::kFieldPrivate);
}

SCRIPTRT_CLASS(RenderTexture, "VantoEngine.dll", "VantoEngine", "RenderTexture", Texture)
{
    using Self = RenderTexture;
    constexpr uint32_t kVirtual = scriptrt::kMethodPublic | scriptrt::kMethodVirtual;
    c.Sealed();
    c.AddMethod<static_cast<void (Self::*)(int32_t, int32_t, int32_t)>(&Self::Construct)>(".ctor");
    c.AddMethod<static_cast<void (Self::*)(int32_t, int32_t, int32_t, RenderTextureFormat)>(&Self::Construct)>(".ctor");
    c.AddMethod<static_cast<RenderTexture* (*)(int32_t, int32_t)>(&Self::GetTemporary)>("GetTemporary");
    c.AddMethod<static_cast<RenderTexture* (*)(int32_t, int32_t, int32_t)>(&Self::GetTemporary)>("GetTemporary");
    c.AddMethod<static_cast<RenderTexture* (*)(int32_t, int32_t, int32_t, RenderTextureFormat)>(&Self::GetTemporary)>(
        "GetTemporary");
    c.AddMethod<static_cast<RenderTexture* (*)(int32_t, int32_t, int32_t, RenderTextureFormat, RenderTextureReadWrite,
                                               int32_t)>(&Self::GetTemporary)>("GetTemporary");
    c.AddMethod<&Self::ReleaseTemporary>("ReleaseTemporary");
    c.AddMethod<&Self::get_width>("get_width", kVirtual);
    c.AddMethod<&Self::set_width>("set_width", kVirtual);
    c.AddMethod<&Self::get_height>("get_height", kVirtual);
    c.AddMethod<&Self::set_height>("set_height", kVirtual);
    c.AddMethod<&Self::set_depth>("set_depth");
    c.AddMethod<&Self::get_format>("get_format");
    c.AddMethod<&Self::set_format>("set_format");
    c.AddMethod<&Self::set_isPowerOfTwo>("set_isPowerOfTwo");
    c.AddMethod<&Self::set_active>("set_active");
    c.AddMethod<&Self::DiscardContents>("DiscardContents");
    c.AddMethod<&Self::MarkRestoreExpected>("MarkRestoreExpected");
    c.AddMethod<&Self::get_colorBuffer>("get_colorBuffer");
    c.AddMethod<&Self::get_depthBuffer>("get_depthBuffer");
}
} // namespace VantoEngine

SCRIPTRT_ENUM(VantoEngine::RenderTextureFormat, RenderTextureFormat, "VantoEngine.dll", "VantoEngine",
              "RenderTextureFormat")
{
}
SCRIPTRT_ENUM(VantoEngine::RenderTextureReadWrite, RenderTextureReadWrite, "VantoEngine.dll", "VantoEngine",
              "RenderTextureReadWrite")
{
}

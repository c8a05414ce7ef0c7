/*
 * Fetches a render texture's colour and depth surfaces as RenderBuffer values and describes both
 * types to the script runtime. The engine fills a record through a pointer, and the getter then
 * returns it by value.
 */
#include "ScriptingAPI/Graphics/RenderTexture.h"

#include "ScriptingAPI/Binding/InternalCall.h"

namespace VantoEngine
{
namespace
{
const Binding::InternalCall<void(RenderTexture*, RenderBuffer*)>
    s_RenderTextureGetColorBuffer("VantoEngine.RenderTexture::GetColorBuffer(VantoEngine.RenderBuffer&)");
const Binding::InternalCall<void(RenderTexture*, RenderBuffer*)>
    s_RenderTextureGetDepthBuffer("VantoEngine.RenderTexture::GetDepthBuffer(VantoEngine.RenderBuffer&)");
} // namespace

RenderBuffer RenderTexture::get_colorBuffer()
{
    // Zeroed first, so if the native writes nothing the caller gets (0, null) and not stack
    // garbage.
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
    // The fields sit at offsets 0 and 8, as the header asserts; the native writes straight into
    // this layout.
    c.AddField("m_RenderTextureInstanceID", &RenderBuffer::m_RenderTextureInstanceID, scriptrt::kFieldPrivate);
    c.AddField("m_BufferPtr", &RenderBuffer::m_BufferPtr, scriptrt::kFieldPrivate);
}

SCRIPTRT_CLASS(RenderTexture, "VantoEngine.dll", "VantoEngine", "RenderTexture", Texture)
{
    c.Sealed();
    c.AddMethod<&RenderTexture::get_colorBuffer>("get_colorBuffer");
    c.AddMethod<&RenderTexture::get_depthBuffer>("get_depthBuffer");
}
} // namespace VantoEngine

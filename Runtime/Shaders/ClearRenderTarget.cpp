/*
 * Clears the active render target, either with the device's own clear or by drawing a quad over
 * the viewport with the built-in clear shader. ClearRenderTarget chooses between the two from the
 * viewport, the target's size and the device's caps, and ClearWithQuad can also be called
 * directly. The quad's pass takes its properties from the caller's sheet and the global pass
 * context, which is also where SetGlobalShaderFloat stores its values.
 */
#include "Runtime/Shaders/ClearRenderTarget.h"

#include <algorithm>

#include "Runtime/Core/Math/ColorRGBAf.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/ShaderPropertyName.h"
#include "Runtime/Graphics/DeviceMatrices.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPass.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderPassState.h"

namespace
{
constexpr int kClearShaderPassCount = 8;
constexpr int kClearQuadTopology = 2;
} // namespace

void ClearRenderTarget(uint32_t flags, const ColorRGBAf& color, float depth, int stencil,
                       const ShaderPropertySheet* properties)
{
    GfxDevice& device = GetGfxDevice();
    const RectInt viewport = device.GetViewport();
    // The clamp keeps the shifts below defined, since an int cannot be shifted by a negative count
    // or by 32 or more. A width of 256 at level 2 gives 256 >> 2 = 64, and the smallest levels
    // stay at 1.
    const int mip = std::clamp(device.GetActiveMipLevel(), 0, 31);
    const int width = std::max(device.GetActiveRenderTargetWidth() >> mip, 1);
    const int height = std::max(device.GetActiveRenderTargetHeight() >> mip, 1);
    const GraphicsCaps& caps = GetGraphicsCaps();
    const bool wholeTarget = viewport.x == 0 && viewport.y == 0 && viewport.width == width && viewport.height == height;
    if (!caps.clearsHonourViewport && !wholeTarget)
    {
        ClearWithQuad(flags, color, properties);
        return;
    }
    if (caps.clearsAlwaysWithQuad)
    {
        ClearWithQuad(flags, color, properties);
        return;
    }
    device.Clear(flags, &color, depth, stencil);
}

void ClearWithQuad(uint32_t flags, const ColorRGBAf& color, const ShaderPropertySheet* properties)
{
    Shader* shader = Shader::GetClearShader();
    const ShaderLab::IntShader* form = shader != nullptr ? shader->GetIntShader() : nullptr;
    if (form == nullptr || form->activeSubShader < 0 ||
        form->activeSubShader >= static_cast<int>(form->subShaders.size()))
        return;
    const ShaderLab::SubShader& subShader = *form->subShaders[form->activeSubShader];
    // The pass index below is flags & 7, so 0 to 7; requiring exactly 8 passes keeps it in range.
    if (subShader.GetPassCount() != kClearShaderPassCount)
        return;

    GfxDevice& device = GetGfxDevice();
    const DeviceMatricesState savedMatrices(device);
    SetupOrthoProjection(device, -1.0f, 100.0f);
    device.SetWorldMatrix(Matrix4x4f::identity);

    ShaderLab::Pass& pass = *subShader.GetPass(static_cast<int>(flags & 7));
    static ShaderPassContext s_EmptyContext;
    ShaderPassContext& context = gShaderPassContext != nullptr ? *gShaderPassContext : s_EmptyContext;
    const uint32_t key =
        ShaderLab::ComputeStateKey(pass.GetState().GetStateProperties(), properties, &context.properties);
    // The state objects are prepared under the same key that Apply is then given.
    pass.GetState().PrepareStateObjects(key, properties, &context.properties);
    pass.Apply(key, properties, context, shader->GetInstanceID(), nullptr);

    const bool wireframe = device.GetWireframe();
    // In wireframe only the quad's edges would be drawn, leaving the inside uncleared.
    device.SetWireframe(false);
    device.ImmediateBegin(kClearQuadTopology, nullptr);
    device.ImmediateColor(color.r, color.g, color.b, color.a);
    device.ImmediateVertex(0.0f, 0.0f, -100.0f);
    device.ImmediateVertex(0.0f, 1.0f, -100.0f);
    device.ImmediateVertex(1.0f, 1.0f, -100.0f);
    device.ImmediateVertex(1.0f, 0.0f, -100.0f);
    device.ImmediateEnd();
    device.SetWireframe(wireframe);
}

void SetGlobalShaderFloat(int nameID, float value)
{
    // Without a current context the value is dropped.
    if (gShaderPassContext != nullptr)
        gShaderPassContext->properties.SetFloat(FastPropertyName::FromIndex(nameID), 0, value);
}

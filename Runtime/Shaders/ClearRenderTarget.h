#pragma once

#include <cstdint>

struct ColorRGBAf;
class ShaderPropertySheet;

// Clear flags: bit 0 colour, bit 1 depth, bit 2 stencil.
enum ClearTargetFlags : uint32_t
{
    kClearTargetColor = 1,
    kClearTargetDepth = 2,
    kClearTargetStencil = 4,
};

// Clears the active target: by the device when the viewport covers the whole target (at its mip level)
// or the device's clears keep to the viewport, else (and always on devices that ask for it) by drawing a
// quad with the built-in clear shader.
void ClearRenderTarget(uint32_t flags, const ColorRGBAf& color, float depth, int stencil,
                       const ShaderPropertySheet* properties);
// Clears the viewport by drawing with pass (flags & 7) of the clear shader; the depth and stencil values
// are those the shader writes. Nothing happens without a clear shader of 8 passes.
void ClearWithQuad(uint32_t flags, const ColorRGBAf& color, const ShaderPropertySheet* properties);
// The flags of the scripting clear: colour 1, depth adds depth and stencil (6).
inline uint32_t ScriptingClearFlags(bool clearDepth, bool clearColor)
{
    return (clearColor ? kClearTargetColor : 0u) | (clearDepth ? kClearTargetDepth | kClearTargetStencil : 0u);
}
// The native side of the scripting setter of one global shader float.
void SetGlobalShaderFloat(int nameID, float value);

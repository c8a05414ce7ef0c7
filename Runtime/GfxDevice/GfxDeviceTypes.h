#pragma once

#include <cstdint>

// The kind of device a GfxDevice is; rendering code that must know the API reads it.
enum GfxDeviceRenderer : int32_t
{
    kGfxRendererNull = 4, // no rendering back-end (also a client created without a real device)
    kGfxRendererOpenGLES20 = 8,
    kGfxRendererOpenGLES3x = 11,
    kGfxRendererMetal = 16,
    kGfxRendererOpenGLCore = 17, // set by the GLES device when initialised with a desktop context level
};

// What a resource reload after a context loss makes again (GfxDevice::ReloadGraphicsResources).
enum GfxReloadFlags : unsigned
{
    kGfxReloadRenderTargets = 1, // the back buffer becomes the target; render textures are made again on next use
    kGfxReloadShaders = 2,
    kGfxReloadTextures = 4, // every texture uploads its pixels again
    kGfxReloadAll = 7,
};

enum GfxPrimitiveType : int32_t
{
    kPrimitiveTriangles = 0,
    kPrimitiveTriangleStrip = 1,
    kPrimitiveQuads = 2, // drawn as two triangles each
    kPrimitiveLines = 3,
    kPrimitiveLineStrip = 4,
    kPrimitivePoints = 5,
};

// Primitives that `count` vertices (or indices) of the topology give; 0 for an unknown topology and
// for strips too short to hold one primitive. Statistics and the "is anything drawn" test use it.
constexpr int GetPrimitiveCount(int count, int topology)
{
    switch (topology)
    {
    case kPrimitiveTriangles:
        return count / 3;
    case kPrimitiveTriangleStrip:
        return count > 2 ? count - 2 : 0;
    case kPrimitiveQuads:
        return count / 4;
    case kPrimitiveLines:
        return count / 2;
    case kPrimitiveLineStrip:
        return count > 1 ? count - 1 : 0;
    case kPrimitivePoints:
        return count;
    default:
        return 0;
    }
}

// A texture's name at the device: 0 is no texture; handed out from 11 and never reused.
using TextureID = uint32_t;
// A compute buffer's name at the device: handed out from 1 and never reused.
using ComputeBufferID = uint32_t;

// One texture bound by SetTextures.
struct GfxTextureBinding
{
    int32_t textureUnit = 0;
    int32_t samplerUnit = 0;
    TextureID texture = 0;
};

// A rectangle in pixels.
struct RectInt
{
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;

    friend bool operator==(const RectInt&, const RectInt&) = default;
};

// Turns a rectangle measured from the top of a target of `targetHeight` into one measured from its
// bottom; parts outside the target are clamped away.
void FlipRectVertically(RectInt& rect, int targetHeight);

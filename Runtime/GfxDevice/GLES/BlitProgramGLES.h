#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/GfxDevice/GLES/GLESIncludes.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class ApiGLES;
class GfxDevice;
struct DeviceBlendState;
struct DeviceDepthState;
struct DeviceStencilState;
struct DeviceRasterState;

// The program that copies a texture to the bound framebuffer, with the one triangle that covers the
// viewport and the render states it draws with. One per framebuffer manager.
struct BlitProgramGLES
{
    GLuint program = 0;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    GLint texLocation = -1;
    GLint uvOffsetAndScaleLocation = -1;
    const DeviceDepthState* depthState = nullptr;
    const DeviceStencilState* stencilState = nullptr;
    const DeviceBlendState* blendState = nullptr;
    const DeviceRasterState* rasterState = nullptr;
};

// Output modes of the blit: opaque colour, or the texel's alpha passed through.
enum BlitOutputModeGLES : int
{
    kBlitOutputOpaque = 0,
    kBlitOutputPassAlpha = 1,
};

// The blit's vertex and fragment texts for a context level.
EngineString GetBlitVertexSourceGLES(int level);
EngineString GetBlitFragmentSourceGLES(int level, int outputMode, bool sRGB);

// Creates the program, its buffers and states when the record has no program. A program that does
// not compile or link is deleted and the record stays without one, so the caller can fall back.
bool CreateBlitProgram(ApiGLES& api, GfxDevice& device, BlitProgramGLES& record, int outputMode, bool sRGB);
// Deletes the record's GL objects and clears it.
void ReleaseBlitProgram(ApiGLES& api, BlitProgramGLES& record);

// Draws the whole texture over the viewport with the record's program and states.
void BlitTexture(ApiGLES& api, GfxDevice& device, const BlitProgramGLES& record, TextureID texture);
// Draws a source rectangle of the texture (in texels of a width × height texture) into a destination
// rectangle of the bound target; the viewport and scissor are as they were afterwards.
void BlitTextureRect(ApiGLES& api, GfxDevice& device, const BlitProgramGLES& record, int textureWidth,
                     int textureHeight, TextureID texture, int sourceX, int sourceY, int sourceWidth, int sourceHeight,
                     const RectInt& destination);

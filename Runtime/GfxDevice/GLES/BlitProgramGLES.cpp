/*
 * Builds the shader text, the program and the render states that copy a texture to the bound
 * framebuffer, and draws one triangle with them. CreateBlitProgram has to fill a record before a
 * blit can draw; with an empty record DrawBlit returns at once. Both public blits end in DrawBlit
 * and differ in the offset and scale they give the texture coordinates. The rectangle blit also
 * moves the viewport and puts it back.
 */
#include "Runtime/GfxDevice/GLES/BlitProgramGLES.h"

#include "Runtime/Core/Strings/Format.h"
#include "Runtime/GfxDevice/GLES/ApiGLES.h"
#include "Runtime/GfxDevice/GLES/TextureGLES.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

namespace
{
// Without a version line GLSL ES takes the text as version 100, which level 1 needs. Other levels
// up to 4 get ES 3.00, and 5 and above get desktop GLSL 1.50. The line must come first in the
// text, as GLSL demands.
const char* BlitVersionLine(int level)
{
    if (level == 1)
        return "";
    return level <= 4 ? "#version 300 es" : "#version 150";
}

// Level 1 does not define DECLARE_FRAG_COLOR, because gl_FragColor is built in and must not be
// declared. The fragment text tests for the macro.
const char* BlitDefinitions(int level)
{
    if (level == 1)
        return "#define ATTRIBUTE_IN attribute\n#define VARYING_IN varying\n#define VARYING_OUT varying\n"
               "#define FRAG_COLOR gl_FragColor\n#define SAMPLE_TEXTURE_2D texture2D\n";
    return "#define ATTRIBUTE_IN in\n#define VARYING_IN in\n#define VARYING_OUT out\n"
           "#define DECLARE_FRAG_COLOR out vec4 fragColor\n#define FRAG_COLOR fragColor\n"
           "#define SAMPLE_TEXTURE_2D texture\n";
}

// One triangle over the viewport, (x, y, u, v) per vertex; u and v run 0 to 1 over the visible part.
constexpr float kBlitVertices[12] = {-1.0f, 3.0f, 0.0f, 2.0f, -1.0f, -1.0f, 0.0f, 0.0f, 3.0f, -1.0f, 2.0f, 0.0f};
// Across the corners above u is (x + 1) / 2, so the right edge of the viewport at x = 1 gets u =
// 1, and the part out to x = 3 is clipped.
constexpr uint16_t kBlitIndices[3] = {0, 1, 2};
} // namespace

EngineString GetBlitVertexSourceGLES(int level)
{
    return Format("%s\n%s\nprecision highp float;\nATTRIBUTE_IN vec4 vertex;\nuniform vec4 uvOffsetAndScale;\n"
                  "VARYING_OUT vec2 texCoord;\nvoid main()\n{\n    gl_Position = vec4(vertex.xy, 0.0, 1.0);\n"
                  "    texCoord = vertex.zw * uvOffsetAndScale.zw + uvOffsetAndScale.xy;\n}\n",
                  BlitVersionLine(level), BlitDefinitions(level));
}

EngineString GetBlitFragmentSourceGLES(int level, int outputMode, bool sRGB)
{
    const char* output;
    if (sRGB)
        output = outputMode == kBlitOutputOpaque ? "vec4(LinearToSRGB(c.rgb), 1.0)" : "vec4(LinearToSRGB(c.rgb), c.a)";
    else
        output = outputMode == kBlitOutputOpaque ? "vec4(c.rgb, 1.0)" : "c";
    // step gives 0 below 0.00313 and 1 from there on, so mix picks the linear or the power part
    // without a branch: 0.001 becomes 0.01292, and 1 becomes 1.055 - 0.055 = 1. Alpha is not
    // encoded.
    const char* function =
        sRGB ? "vec3 LinearToSRGB(vec3 c)\n{\n    return mix(c * 12.92, pow(c, vec3(0.41666)) * 1.055 - "
               "vec3(0.055), step(vec3(0.003130), c));\n}\n"
             : "";
    return Format("%s\n%s\nprecision mediump float;\nVARYING_IN vec2 texCoord;\n#ifdef DECLARE_FRAG_COLOR\n"
                  "    DECLARE_FRAG_COLOR;\n#endif\nuniform sampler2D tex;\n%svoid main()\n{\n"
                  "    vec4 c = SAMPLE_TEXTURE_2D(tex, texCoord);\n    FRAG_COLOR = %s;\n}\n",
                  BlitVersionLine(level), BlitDefinitions(level), function, output);
}

bool CreateBlitProgram(ApiGLES& api, GfxDevice& device, BlitProgramGLES& record, int outputMode, bool sRGB)
{
    // An existing program is kept even if outputMode or sRGB differ from those it was built with.
    // To change them, release the record first.
    if (record.program != 0)
        return true;
    const int level = api.GetLevel();
    const EngineString vertexSource = GetBlitVertexSourceGLES(level);
    const EngineString fragmentSource = GetBlitFragmentSourceGLES(level, outputMode, sRGB);
    GLuint vertex = api.CompileShader(0, vertexSource.c_str());
    GLuint fragment = api.CompileShader(4, fragmentSource.c_str());
    // A program that failed to build would leave a name GL rejects at every use: refuse it instead, so
    // the caller falls back.
    // Both are checked, so that each stage's log is reported.
    const bool vertexCompiled = api.CheckShader(vertex);
    const bool fragmentCompiled = api.CheckShader(fragment);
    const bool compiled = vertexCompiled && fragmentCompiled;
    if (compiled)
    {
        GLuint program = api.CreateProgram(vertex, 0, 0, 0, fragment);
        // Attribute locations take effect at link time, so this precedes LinkProgram. DrawBlit
        // feeds the vertices to attribute 0.
        api.gl.glBindAttribLocation(program, 0, "vertex");
        api.LinkProgram(program);
        if (api.CheckProgram(program))
            record.program = program;
    }
    // Deleted whether or not the build worked: a linked program no longer needs its shader
    // objects.
    api.DeleteShader(vertex);
    api.DeleteShader(fragment);
    // Leaves before any buffer or state is made, so a failed record holds nothing to release.
    if (record.program == 0)
        return false;
    record.texLocation = api.gl.glGetUniformLocation(record.program, "tex");
    record.uvOffsetAndScaleLocation = api.gl.glGetUniformLocation(record.program, "uvOffsetAndScale");

    record.vertexBuffer = api.CreateBuffer(kGLESBufferArray, sizeof(kBlitVertices), kBlitVertices, GL_STATIC_DRAW);
    record.indexBuffer = api.CreateBuffer(kGLESBufferElementArray, sizeof(kBlitIndices), kBlitIndices, GL_STATIC_DRAW);

    DepthStateDesc depth;
    depth.depthWrite = 0;
    depth.depthFunc = kFuncDisabled;
    record.depthState = device.CreateDepthState(depth);
    StencilStateDesc stencil;
    stencil.readMask = 255;
    stencil.writeMask = 255;
    stencil.stencilFuncFront = kFuncAlways;
    stencil.stencilFuncBack = kFuncAlways;
    record.stencilState = device.CreateStencilState(stencil);
    BlendStateDesc blend;
    // Source times one plus target times zero: the texel replaces what was there, in each target
    // of the array.
    for (BlendTargetDesc& target : blend.rt)
    {
        target.writeMask = kColorWriteAll;
        target.srcBlend = kBlendOne;
        target.destBlend = kBlendZero;
        target.srcBlendAlpha = kBlendOne;
        target.destBlendAlpha = kBlendZero;
    }
    record.blendState = device.CreateBlendState(blend);
    record.rasterState = device.CreateRasterState(RasterStateDesc());
    return true;
}

void ReleaseBlitProgram(ApiGLES& api, BlitProgramGLES& record)
{
    api.DeleteProgram(record.program);
    api.DeleteBuffer(record.vertexBuffer);
    api.DeleteBuffer(record.indexBuffer);
    // Puts program back to 0, which lets CreateBlitProgram build again.
    record = BlitProgramGLES();
}

namespace
{
void DrawBlit(ApiGLES& api, GfxDevice& device, const BlitProgramGLES& record, TextureID texture,
              const float (&uvOffsetAndScale)[4])
{
    const TextureGLES* source = QueryTextureGLES(texture);
    if (record.program == 0 || source == nullptr)
        return;
    // glUniform calls act on the program in use, so this must come before them.
    api.UseProgram(record.program, false);
    api.VertexAttribPointer(0, record.vertexBuffer, 0, 4, 0, 16, 0);
    api.BindIndexBuffer(record.indexBuffer);
    api.ActiveTextureAndBind(0, source->name, 2);
    // A sampler object left on unit 0 would override the texture's own filter and wrap settings.
    if (GetGraphicsCaps().glesHasSamplerObjects)
        api.BindSampler(0, 0);
    api.gl.glUniform1i(record.texLocation, 0);
    api.gl.glUniform4fv(record.uvOffsetAndScaleLocation, 1, uvOffsetAndScale);
    device.SetBlendState(record.blendState);
    device.SetDepthState(record.depthState);
    device.SetStencilState(record.stencilState, 0);
    device.SetRasterState(record.rasterState);
    api.DrawElements(kPrimitiveTriangles, 0, 3, 0, 1);
    api.BindIndexBuffer(0);
}
} // namespace

void BlitTexture(ApiGLES& api, GfxDevice& device, const BlitProgramGLES& record, TextureID texture)
{
    DrawBlit(api, device, record, texture, {0.0f, 0.0f, 1.0f, 1.0f});
}

void BlitTextureRect(ApiGLES& api, GfxDevice& device, const BlitProgramGLES& record, int textureWidth,
                     int textureHeight, TextureID texture, int sourceX, int sourceY, int sourceWidth, int sourceHeight,
                     const RectInt& destination)
{
    // Read before anything changes. The triangle fills the viewport, so the viewport is what
    // places the destination.
    const bool scissorEnabled = device.IsScissorEnabled();
    const RectInt scissor = device.GetScissorRect();
    const RectInt viewport = device.GetViewport();
    device.SetViewport(destination);
    device.DisableScissor();
    const float width = static_cast<float>(textureWidth);
    const float height = static_cast<float>(textureHeight);
    // For texel 1 of a 2 by 1 texture the offset is 0.5 and the scale 0.5, so u runs from 0.5 to
    // 1. Both texture sizes must be above zero.
    DrawBlit(api, device, record, texture,
             {static_cast<float>(sourceX) / width, static_cast<float>(sourceY) / height,
              static_cast<float>(sourceWidth) / width, static_cast<float>(sourceHeight) / height});
    device.SetViewport(viewport);
    // Setting the rectangle also turns the scissor on, so this is skipped when it was off before.
    if (scissorEnabled)
        device.SetScissorRect(scissor);
}

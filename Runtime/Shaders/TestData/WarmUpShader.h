#pragma once

#include <string>

#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Graphics/DeviceMatrices.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPass.h"
#include "Runtime/Shaders/ShaderPassContext.h"

// A shader of one forward-base pass whose GPU programs the tests and benchmarks of the variant warm-up make: without
// keywords it draws green, under "WARMUP_VARIANT_i" (i < count) the colour (1, 0, i / 8, 1). Depth always passes and
// nothing is culled, so a quad over the target covers every pixel.
namespace WarmUpShader
{
inline std::string Keyword(int index)
{
    return "WARMUP_VARIANT_" + std::to_string(index);
}

inline std::string Description(int variantCount)
{
    std::string variants = "[]";
    for (int i = 0; i < variantCount; ++i)
        variants += ", [\"" + Keyword(i) + "\"]";
    return R"({ "name": "Test/WarmUp",
  "subShaders": [ { "passes": [ { "name": "BASE", "tags": { "LightMode": "ForwardBase" }, "variants": [ )" +
           variants + R"( ],
                                  "state": { "zTest": 8, "zWrite": 1, "cull": 0 } } ] } ] })";
}

inline std::string Text(int variantCount)
{
    std::string colours;
    for (int i = 0; i < variantCount; ++i)
        colours +=
            "#ifdef " + Keyword(i) + "\n    colour = vec4(1.0, 0.0, " + std::to_string(i) + ".0 / 8.0, 1.0);\n#endif\n";
    return "#version 100\n"
           "#ifdef VERTEX\n"
           "attribute vec4 in_POSITION0;\n"
           "uniform highp mat4 glstate_matrix_mvp;\n"
           "void main() { gl_Position = glstate_matrix_mvp * in_POSITION0; }\n"
           "#endif\n"
           "#ifdef FRAGMENT\n"
           "void main()\n"
           "{\n"
           "    lowp vec4 colour = vec4(0.0, 1.0, 0.0, 1.0);\n" +
           colours +
           "    gl_FragColor = colour;\n"
           "}\n"
           "#endif\n";
}

// The pass under those keywords (registered if new) over the whole target, drawn as immediate geometry.
inline void DrawQuad(GfxDevice& device, Shader& shader, const std::string& keywords)
{
    const DeviceMatricesState saved(device);
    SetupOrthoProjection(device, -1.0f, 100.0f);
    device.SetWorldMatrix(Matrix4x4f::identity);
    ShaderPassContext context;
    context.keywords = ShaderKeywordSet::FromString(keywords);
    shader.GetIntShader()->subShaders[0]->GetPass(0)->Apply(0, nullptr, context, shader.GetInstanceID(), nullptr);
    device.ImmediateBegin(kPrimitiveQuads, nullptr);
    device.ImmediateVertex(0.0f, 0.0f, -1.0f);
    device.ImmediateVertex(0.0f, 1.0f, -1.0f);
    device.ImmediateVertex(1.0f, 1.0f, -1.0f);
    device.ImmediateVertex(1.0f, 0.0f, -1.0f);
    device.ImmediateEnd();
}
} // namespace WarmUpShader

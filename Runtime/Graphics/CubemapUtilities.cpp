/*
 * Draws into cube render textures one face of one mip at a time, either to blend two cubes or to
 * build a blurred mip chain. Both jobs get their materials through cached instance IDs, open a
 * CubeDrawScope for the matrices, fill a CubeFaceDrawContext and end in DrawCubeFace. The context
 * remembers the last applied material from quad to quad, but its properties are emptied after each
 * one and must be filled again. Convolution passes results back and forth between two textures, so
 * the order of its mips and copies matters.
 */
#include "Runtime/Graphics/CubemapUtilities.h"

#include <algorithm>
#include <cmath>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/DeviceMatrices.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPassContext.h"

namespace
{
constexpr int kCubeQuads = 2;
// One step of 1/65536 below the depth 1.0 that DrawCubeFace clears to. Convolution goes down a
// step per quad, to values a float holds exactly.
constexpr float kFirstCubeFaceDepth = 0.99998474f;
constexpr float kCubeFaceDepthStep = 1.0f / 65536.0f;
constexpr uint32_t kCubeMaterialHideFlags = 61;

// Corner directions of each face, corners 0 to 3.
const float kCubeFaceCorners[6][4][3] = {
    {{1, 1, 1}, {1, 1, -1}, {1, -1, -1}, {1, -1, 1}}, {{-1, 1, -1}, {-1, 1, 1}, {-1, -1, 1}, {-1, -1, -1}},
    {{-1, 1, -1}, {1, 1, -1}, {1, 1, 1}, {-1, 1, 1}}, {{-1, -1, 1}, {1, -1, 1}, {1, -1, -1}, {-1, -1, -1}},
    {{-1, 1, 1}, {1, 1, 1}, {1, -1, 1}, {-1, -1, 1}}, {{1, 1, -1}, {-1, 1, -1}, {-1, -1, -1}, {1, -1, -1}},
};

const struct CubeNames
{
    FastPropertyName mainTex{"_MainTex"};
    FastPropertyName level{"_Level"};
    FastPropertyName targetLevel{"_TargetLevel"};
    FastPropertyName texel{"_Texel"};
    FastPropertyName scale{"_Scale"};
    FastPropertyName radius{"_Radius"};
    FastPropertyName texA{"_TexA"};
    FastPropertyName texB{"_TexB"};
    FastPropertyName value{"_value"};
} kCubeNames;

// Made once from the shader of that name and kept; made again should a script destroy it or the name now map to
// another shader.
Material* CubeMaterial(int32_t& slot, const char* shaderName)
{
    const ScriptMapper* mapper = GetScriptMapper();
    Shader* shader = mapper != nullptr ? mapper->FindShader(EngineString(shaderName)) : nullptr;
    if (shader == nullptr)
        return nullptr;
    // The slot keeps an instance ID, not a pointer, so a material destroyed in the meantime is
    // simply not found. The type check must precede the cast.
    Object* kept = slot != 0 ? FindObjectInRegistry(slot) : nullptr;
    if (kept != nullptr && kept->IsDerivedFrom(&TypeOf::Material) &&
        static_cast<Material*>(kept)->GetShader() == shader)
        return static_cast<Material*>(kept);
    Material* material = Material::CreateMaterial(shader, kCubeMaterialHideFlags);
    slot = material != nullptr ? material->GetInstanceID() : 0;
    return material;
}

// Instance IDs, 0 while there is no material. Two shaders sharing a slot would fail the shader
// comparison at each switch and get a new material.
int32_t s_BlendMaterial = 0;
int32_t s_BlurMaterial = 0;
int32_t s_CopyMaterial = 0;

ShaderPassContext& CubePassContext()
{
    static ShaderPassContext s_Fallback;
    return gShaderPassContext != nullptr ? *gShaderPassContext : s_Fallback;
}

// The device's matrices for full-face quads over 0..1, put back at the end with the back buffer active.
class CubeDrawScope
{
public:
    // m_Saved is initialised before the body runs, so it captures the matrices before the
    // projection is replaced. The flip is decided once, from drawnInto.
    CubeDrawScope(GfxDevice& device, const RenderTexture* drawnInto) : m_Saved(device)
    {
        SetupOrthoProjection(device, -1.0f, 100.0f);
        device.SetInvertProjectionMatrix(RenderTexture::NeedsProjectionFlip(drawnInto));
    }
    // The body runs before m_Saved is destroyed, so the target is switched before the matrices go
    // back.
    ~CubeDrawScope() { RenderTexture::SetActive(nullptr, 0, -1); }
    CubeDrawScope(const CubeDrawScope&) = delete;
    CubeDrawScope& operator=(const CubeDrawScope&) = delete;

private:
    DeviceMatricesState m_Saved;
};

// Face `face` of `mip` of `target` drawn with `material` from `source` at `level`. The copy is also told the mip it
// draws: a device that cannot sample an explicit level reaches `level` as a bias from the quad's own footprint, which
// selects that mip of a source the target's size.
void CopyFace(GfxDevice& device, CubeFaceDrawContext& context, Material& material, RenderTexture& source,
              RenderTexture& target, int mip, int face, float level, float& z)
{
    context.material = &material;
    context.properties.SetTexture(kCubeNames.mainTex, &source);
    context.properties.SetFloat(kCubeNames.level, 0, level);
    context.properties.SetFloat(kCubeNames.targetLevel, 0, static_cast<float>(mip));
    DrawCubeFace(device, context, target, mip, face, z);
    z -= kCubeFaceDepthStep;
}
} // namespace

// Expects the projection of CubeDrawScope and a face from 0 to 5, which indexes the corner table
// directly. The target is bound first because the clear acts on what is active.
void DrawCubeFace(GfxDevice& device, CubeFaceDrawContext& context, RenderTexture& cube, int mip, int face, float z)
{
    RenderTexture::SetActive(&cube, mip, face, 0, 0);
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (caps.hasRenderTargetLoadActions || caps.hasMultisampleStoreHint)
    {
        const ColorRGBAf clear(1.0f, 0.0f, 0.0f, 0.0f);
        device.Clear(1, &clear, 1.0f, 0);
    }
    if (context.material != context.appliedMaterial && context.material != nullptr)
    {
        context.material->SetPass(0, CubePassContext());
        context.appliedMaterial = context.material;
    }
    device.SetShaderPropertiesCopied(context.properties);
    // Without this a value set for one kind of quad, such as "_TargetLevel" for copies, would
    // still be there for a following blur.
    context.properties.Clear(true);
    const float(&corners)[4][3] = kCubeFaceCorners[face];
    device.ImmediateBegin(kCubeQuads, nullptr);
    const float positions[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    // Pairs positions with corners: (0,0) takes corner 0, (0,1) corner 3, (1,1) corner 2, (1,0)
    // corner 1. Face 4 thus has direction (-1, 1, 1) at (0,0) and (1, -1, 1) at (1,1).
    const int cornerOf[4] = {0, 3, 2, 1};
    for (int i = 0; i < 4; ++i)
    {
        const float* direction = corners[cornerOf[i]];
        device.ImmediateTexCoordAll(direction[0], direction[1], direction[2]);
        device.ImmediateVertex(positions[i][0], positions[i][1], z);
    }
    device.ImmediateEnd();
}

bool CubemapBlend(Texture* a, Texture* b, RenderTexture* destination, float weight)
{
    Material* material = CubeMaterial(s_BlendMaterial, "Hidden/CubeBlend");
    // Tested before the scope opens, so a false return leaves the matrices and the active target
    // alone.
    if (material == nullptr || destination == nullptr)
        return false;
    const float value = std::clamp(weight, 0.0f, 1.0f);
    GfxDevice& device = GetGfxDevice();
    const CubeDrawScope scope(device, destination);
    CubeFaceDrawContext context;
    context.device = &device;
    context.material = material;
    for (int mip = 0; (destination->GetWidth() >> mip) > 0; ++mip)
    {
        for (int face = 0; face < 6; ++face)
        {
            context.properties.SetTexture(kCubeNames.texA, a);
            context.properties.SetTexture(kCubeNames.texB, b);
            context.properties.SetFloat(kCubeNames.value, 0, value);
            context.properties.SetFloat(kCubeNames.level, 0, static_cast<float>(mip));
            DrawCubeFace(device, context, *destination, mip, face, kFirstCubeFaceDepth);
        }
        if (!destination->GetMipMap() || destination->GetGenerateMips())
            break;
    }
    return true;
}

int ConvolveCubemap(RenderTexture* a, RenderTexture* b, bool keep, int faceMask, int firstMip, uint32_t lastMip,
                    bool finish)
{
    Material* blur = CubeMaterial(s_BlurMaterial, "Hidden/CubeBlur");
    Material* copy = CubeMaterial(s_CopyMaterial, "Hidden/CubeCopy");
    if (a == nullptr || b == nullptr || blur == nullptr || copy == nullptr)
        return -1;
    GfxDevice& device = GetGfxDevice();
    a->SetFilterMode(0);
    b->SetFilterMode(0);
    const bool beganFrame = !device.IsInsideFrame();
    if (beganFrame)
        device.BeginFrame();
    int result = 0;
    {
        const CubeDrawScope scope(device, b);
        CubeFaceDrawContext context;
        context.device = &device;
        float z = kFirstCubeFaceDepth;
        const auto selected = [faceMask](int face) { return (faceMask & (1 << face)) != 0; };

        // Blur: odd mips read A into B, even mips B into A, each from the level above.
        bool reachedLast = false;
        int half = a->GetWidth() / 2;
        float texel = half > 0 ? 1.0f / static_cast<float>(half) : 0.0f;
        // half is the width of the mip being drawn and texel its reciprocal: a 128 cube goes
        // through 64, 32, 16, 8, 4, 2, 1 for mips 1 to 7. The alternation leaves each result where
        // the next mip reads it: B gets mip 1 from A's mip 0, then A gets mip 2 from B's mip 1.
        for (int mip = 1; half > 0; ++mip, half /= 2, texel *= 2.0f)
        {
            // lastMip is unsigned, so -1 becomes the largest value and excludes no mip. Skipped
            // mips leave reachedLast alone; it ends true only if lastMip takes in the mip of width
            // 1.
            if (static_cast<uint32_t>(mip) > lastMip)
                continue;
            const bool odd = (mip & 1) != 0;
            if (mip < firstMip)
            {
                // Prepares a chain resumed at an even mip. With firstMip 2 the first blur reads
                // mip 1 from B, so A's mip 1 is copied there; with firstMip 3 it reads mip 2 from
                // A and needs no copy. With keep set, B must still hold that mip from before.
                if (a != b && mip == firstMip - 1 && odd && !keep)
                    for (int face = 0; face < 6; ++face)
                        if (selected(face))
                            CopyFace(device, context, *copy, *a, *b, mip, face, static_cast<float>(mip), z);
            }
            else
            {
                RenderTexture& source = odd ? *a : *b;
                RenderTexture& target = odd ? *b : *a;
                for (int face = 0; face < 6; ++face)
                {
                    if (!selected(face))
                        continue;
                    context.material = blur;
                    context.properties.SetTexture(kCubeNames.mainTex, &source);
                    context.properties.SetFloat(kCubeNames.texel, 0, texel);
                    context.properties.SetFloat(kCubeNames.scale, 0, 1.0f);
                    context.properties.SetFloat(kCubeNames.radius, 0, 3.0f);
                    context.properties.SetFloat(kCubeNames.level, 0, static_cast<float>(mip - 1));
                    DrawCubeFace(device, context, target, mip, face, z);
                    z -= kCubeFaceDepthStep;
                }
            }
            reachedLast = half == 1;
        }

        // Blurring leaves even mips in A and odd ones in B. For a 128 cube and firstMip 1, copying
        // mips 0, 2, 4 and 6 completes B, so the rebuild can read B alone while it writes A.
        if (reachedLast && finish)
        {
            // B takes the whole blurred chain, then A's mips are rebuilt from B at rising roughness levels.
            for (int mip = 0, width = a->GetWidth(); width > 0; ++mip, width /= 2)
                if (mip < firstMip || (mip & 1) == 0)
                    for (int face = 0; face < 6; ++face)
                        if (selected(face))
                            CopyFace(device, context, *copy, *a, *b, mip, face, static_cast<float>(mip), z);
            b->SetFilterMode(2);
            const float width = static_cast<float>(a->GetWidth());
            float roughness = 1.0f / 6.0f;
            for (int mip = 1, h = a->GetWidth() / 2; h > 0; ++mip, h /= 2, roughness += 1.0f / 6.0f)
            {
                float level = 7.0f;
                if (h >= 2)
                {
                    // For width 128 and mip 1, roughness 1/6 gives v of about 8.51, so k becomes 3
                    // and the level 2 + 0.51 / 8, about 2.06.
                    const float v = std::pow(roughness, 1.9f) * 2.0f * width;
                    if (v < 1.0f)
                        level = -1.0f;
                    else
                    {
                        // Approximates log2(v) - 1, linear between powers of two. As k stops at 8,
                        // the level grows linearly past v = 256: 512 gives 8.
                        int k = 0;
                        while (k < 8 && std::ldexp(1.0f, k + 1) <= v)
                            ++k;
                        const float power = std::ldexp(1.0f, k);
                        level = static_cast<float>(k - 1) + (v - power) / power;
                    }
                }
                for (int face = 0; face < 6; ++face)
                    if (selected(face))
                        CopyFace(device, context, *copy, *b, *a, mip, face, level, z);
            }
            // The faces may be spread over several calls; the one that includes face 5 reports the
            // end.
            result = selected(5) ? 1 : 0;
        }
        else if (a != b && a->GetWidth() / 2 >= 1)
        {
            bool completed = false;
            // Brings B's odd mips back to A, which holds the even ones, so that a later call can
            // resume from A. Two mips a step quarter the width: 128 visits mips 1, 3, 5, 7 with h
            // of 64, 16, 4, 1.
            for (int mip = 1, h = a->GetWidth() / 2; h > 0; mip += 2, h /= 4)
            {
                if (mip < firstMip || static_cast<uint32_t>(mip) > lastMip)
                    continue;
                for (int face = 0; face < 6; ++face)
                    if (selected(face))
                        CopyFace(device, context, *copy, *b, *a, mip, face, static_cast<float>(mip), z);
                completed = completed || h == 1;
            }
            result = completed && selected(5) ? 1 : 0;
        }
    }
    if (result == 1)
        a->SetFilterMode(2);
    if (beganFrame)
        device.EndFrame();
    return result;
}

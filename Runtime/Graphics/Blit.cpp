/*
 * Draws a source texture into a render texture or the back buffer as quads run through a
 * material's passes. BlitTexture picks a copy material and BlitWithMaterial holds the material's
 * shared data; both lead to Blit, which sets matrices and target, applies each pass, lays a
 * property sheet over it and draws a quad. BlitMultiTap is a second route that issues its own
 * quads with shifted texture coordinates. Both routes choose their surfaces through SetBlitTarget,
 * which depends on the shared filter chain state. The two copy materials are held by instance
 * identifier and made again when it no longer resolves.
 */
#include "Runtime/Graphics/Blit.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Camera/BuiltinPassShaders.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/Format.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/ShaderPropertySheet.h"
#include "Runtime/Graphics/Camera.h"
#include "Runtime/Graphics/CameraProjection.h"
#include "Runtime/Graphics/DeviceMatrices.h"
#include "Runtime/Graphics/RenderManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/ShaderPassContext.h"

namespace Graphics
{
namespace
{
constexpr int kImmediateQuads = 2;
constexpr int kTextureUsagePadded = 6;

// Instance identifiers, resolved on every use: engine clean-up destroys the materials with every other object.
int32_t s_BlitCopyMaterial = 0;
int32_t s_BlitCopyDepthMaterial = 0;
ImageFilterChainState s_ChainState;

const FastPropertyName& MainTexName()
{
    static const FastPropertyName s_Name("_MainTex");
    return s_Name;
}

Material* KeptBlitMaterial(int32_t instanceID)
{
    Object* object = FindObjectInRegistry(instanceID);
    return object != nullptr && object->IsDerivedFrom(&TypeOf::Material) ? static_cast<Material*>(object) : nullptr;
}

// Leaves the slot alone while its material still exists. A null script mapper and an unknown
// shader name end in the same error with the slot unchanged, so a later call tries again.
void CreateBlitMaterial(int32_t& slot, const char* shaderName)
{
    if (KeptBlitMaterial(slot) != nullptr)
        return;
    const ScriptMapper* mapper = GetScriptMapper();
    Shader* shader = mapper != nullptr ? mapper->FindShader(EngineString(shaderName)) : nullptr;
    if (shader == nullptr)
    {
        ErrorString("Unable to use Blit. Shader is not yet initialized!");
        return;
    }
    UpdateBuiltinPassMaterial(shader, slot, 1);
}

// Null for a null shader or one without sub-shaders; Blit counts that as zero passes.
const ShaderLab::SubShader* FirstSubShader(const Shader* shader)
{
    const ShaderLab::IntShader* form = shader != nullptr ? shader->GetIntShader() : nullptr;
    if (form == nullptr || form->subShaders.empty())
        return nullptr;
    return form->subShaders[0];
}

bool ActiveTargetIsMultiSampled()
{
    const RenderTexture* active = RenderTexture::GetActive();
    return active != nullptr && active->GetAntiAliasing() > 1;
}

bool BothMultisampleStoreHints()
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    return caps.hasMultisampleStoreHint && caps.hasMultisampleStoreHint2;
}

// The sign of the texel height carries the orientation: -1/32 marks a 32-row source to be read
// with v reversed.
bool SourceIsFlipped(const Texture* source)
{
    return source != nullptr && source->GetTexelSize().y < 0.0f;
}

// The restore of a pass context's keywords however the blit leaves.
class KeywordScope
{
public:
    KeywordScope(ShaderPassContext& context, const ShaderKeywordSet& added)
        : m_Context(context), m_Saved(context.keywords)
    {
        context.keywords |= added;
    }
    // Puts the whole set back, so keywords added to the context during the scope go as well.
    ~KeywordScope() { m_Context.keywords = m_Saved; }
    KeywordScope(const KeywordScope&) = delete;
    KeywordScope& operator=(const KeywordScope&) = delete;

private:
    ShaderPassContext& m_Context;
    ShaderKeywordSet m_Saved;
};
} // namespace

void BlitTexture(ShaderPassContext& context, Texture* source, RenderTexture* destination)
{
    // Only a null source together with a destination takes the grab path below; with both null the
    // copy material is still drawn, to the back buffer.
    if (source != nullptr || destination == nullptr)
    {
        const bool depth = source != nullptr && source->IsDerivedFrom(&TypeOf::RenderTexture) &&
                           static_cast<RenderTexture*>(source)->IsDepthTexture();
        Material* material = depth ? GetBlitCopyDepthMaterial() : GetBlitCopyMaterial();
        if (material == nullptr)
            return;
        BlitWithMaterial(context, source, destination, *material, -1, kBlitSetTarget, -1, Vector2f(1.0f, 1.0f),
                         Vector2f(0.0f, 0.0f));
        return;
    }
    Rectf rect(0.0f, 0.0f, static_cast<float>(destination->GetWidth()), static_cast<float>(destination->GetHeight()));
    if (const Camera* camera = GetRenderManager().GetCurrentCamera())
        rect = camera->GetTargetSize();
    const Rectf pixels = RoundPixelRect(rect);
    destination->GrabPixels(static_cast<int>(pixels.x), static_cast<int>(pixels.y), static_cast<int>(pixels.width),
                            static_cast<int>(pixels.height));
}

void BlitWithMaterial(ShaderPassContext& context, Texture* source, RenderTexture* destination, Material& material,
                      int pass, uint32_t flags, int cubeFace, const Vector2f& scale, const Vector2f& offset)
{
    SharedMaterialData* data = material.AcquireSharedData();
    if (data == nullptr)
        return;
    Shader* shader = material.GetShader();
    if ((flags & kBlitSetMainTex) == 0 && material.HasProperty(MainTexName()))
        flags |= kBlitSetMainTex;
    Blit(context, source, destination, *data, material.GetName(), shader, pass, flags, cubeFace, scale, offset);
    data->Release();
}

void Blit(ShaderPassContext& context, Texture* source, RenderTexture* destination, SharedMaterialData& material,
          const char* materialName, Shader* shader, int pass, uint32_t flags, int cubeFace, const Vector2f& scale,
          const Vector2f& offset)
{
    const ShaderLab::SubShader* subShader = FirstSubShader(shader);
    const int passCount = subShader != nullptr ? subShader->GetPassCount() : 0;
    // Checked before device state changes, so a refused pass leaves target and matrices as they
    // were. With two passes, 0 and 1 are accepted while 2 and -2 are refused; a shader without
    // passes accepts only -1.
    if (pass != -1 && (pass < 0 || pass >= passCount))
    {
        ErrorString(Format("Invalid pass number (%d) for Graphics.Blit (Material \"%s\" with %d passes)", pass,
                           materialName != nullptr ? materialName : "", passCount)
                        .c_str());
        return;
    }
    GfxDevice& device = GetGfxDevice();
    // Must be taken before the next line overwrites the matrices; the old ones come back when it
    // goes out of scope.
    const DeviceMatricesState savedMatrices(device);
    LoadFullScreenOrthoMatrix(device);
    // Read before SetBlitTarget, which changes the active target this asks about.
    const bool multiSampled = ActiveTargetIsMultiSampled();
    // The target also changes without kBlitSetTarget when the active one is multi-sampled, which
    // adds the resolve flag, or when random-write targets are bound. Otherwise destination goes
    // unused and the quad lands in the current target.
    if ((flags & kBlitSetTarget) != 0 || multiSampled || device.HasRandomWriteTargets())
        SetBlitTarget(destination, multiSampled ? uint32_t{kRTFlagResolveBound} : 0u, cubeFace);

    const bool flip = SourceIsFlipped(source);
    float width = 1.0f;
    float height = 1.0f;
    // The quad's extent is GPU size over data size: 100 data texels in a 128-texel surface give
    // 1.28. Other sources keep 1, and the checks for sizes above zero keep the division defined.
    if (source != nullptr && source->GetUsageMode() == kTextureUsagePadded && source->GetDataWidth() > 0 &&
        source->GetDataHeight() > 0)
    {
        width = static_cast<float>(source->GetGPUWidth()) / static_cast<float>(source->GetDataWidth());
        height = static_cast<float>(source->GetGPUHeight()) / static_cast<float>(source->GetDataHeight());
    }
    const KeywordScope keywords(context, material.keywords);
    ShaderPropertySheet sheet(kMemTempAlloc);
    if ((flags & kBlitSetMainTex) != 0)
        sheet.SetTextureWithScaleOffset(MainTexName(), source, scale, offset);
    const int first = pass == -1 ? 0 : pass;
    // Exclusive bound: pass 1 runs from 1 to 2. A null sub-shader has zero passes and gets here
    // only with pass -1, so the loop does not run and subShader is not dereferenced.
    const int last = pass == -1 ? passCount : pass + 1;
    for (int i = first; i < last; ++i)
    {
        Material::ApplyPassWithSharedData(material, context, shader, *subShader->GetPass(i), i, nullptr);
        // Set again for each pass, after the pass is applied, so that the blit's source is laid
        // over the material's own properties.
        device.SetShaderPropertiesCopied(sheet);
        DrawBlitQuad(device, flip, 0.0f, 0.0f, width, height);
    }
}

void BlitMultiTap(ShaderPassContext& context, Texture* source, RenderTexture* destination, Material& material,
                  int tapCount, const Vector2f* offsets, int cubeFace)
{
    GfxDevice& device = GetGfxDevice();
    // Unlike Blit, this switches the target in each case. Multi-sampling is still judged on the
    // old target, since arguments are evaluated before the call.
    SetBlitTarget(destination, ActiveTargetIsMultiSampled() ? uint32_t{kRTFlagResolveBound} : 0u, cubeFace);
    // A null offsets pointer or a negative count gives 0 taps; a count of 7 becomes 4.
    tapCount = std::clamp(tapCount, 0, offsets != nullptr ? kMaxBlitTaps : 0);

    ShaderPropertySheet sheet(kMemTempAlloc);
    const bool hasMainTex = material.HasProperty(MainTexName());
    bool flip = false;
    Vector2f step(0.0f, 0.0f);
    if (source != nullptr)
    {
        if (hasMainTex)
            sheet.SetTexture(MainTexName(), source);
        flip = SourceIsFlipped(source);
        // One texel of the data size, not the GPU size: 256 by 128 gives 1/256 and 1/128. A size
        // of 0 counts as 1.
        step = Vector2f(1.0f / static_cast<float>(std::max(source->GetDataWidth(), 1)),
                        1.0f / static_cast<float>(std::max(source->GetDataHeight(), 1)));
    }
    const DeviceMatricesState savedMatrices(device);
    LoadFullScreenOrthoMatrix(device);
    material.BuildProperties();

    const float bottom = flip ? 1.0f : 0.0f;
    const float top = flip ? 0.0f : 1.0f;
    // Each row is x, y, u, v, going round the quad from (0, 0) by way of (0, 1); a flip changes
    // only v.
    const float corners[4][4] = {{0, 0, 0, bottom}, {0, 1, 0, top}, {1, 1, 1, top}, {1, 0, 1, bottom}};
    static const FastPropertyName s_BlurOffsets("_BlurOffsets");
    const int passCount = material.GetPassCount();
    for (int pass = 0; pass < passCount; ++pass)
    {
        const Vector2f first = tapCount > 0 ? offsets[0] : Vector2f(0.0f, 0.0f);
        // The first tap goes out in texels, not scaled by step, and alpha carries the flip. It has
        // to be set before SetPass for this pass to pick it up.
        material.SetColor(s_BlurOffsets, ColorRGBAf(first.x, first.y, 0.0f, flip ? 1.0f : 0.0f));
        material.SetPass(pass, context);
        device.SetShaderPropertiesCopied(sheet);
        device.ImmediateBegin(kImmediateQuads, nullptr);
        device.ImmediateColor(1.0f, 1.0f, 1.0f, 1.0f);
        for (const auto& corner : corners)
        {
            for (int tap = 0; tap < tapCount; ++tap)
            {
                // v runs backwards in a flipped source, so the shift turns with it: tap (0, 1) on
                // 128 rows moves v by -1/128.
                const float dy = flip ? -offsets[tap].y : offsets[tap].y;
                device.ImmediateTexCoord(tap, offsets[tap].x * step.x + corner[2], dy * step.y + corner[3], 0.0f);
            }
            device.ImmediateVertex(corner[0], corner[1], 0.1f);
        }
        device.ImmediateEnd();
    }
    // The source travelled in the sheet. The material's own texture is set to null, so one it held
    // under this name is not kept.
    if (hasMainTex)
        material.SetTexture(MainTexName(), nullptr);
}

void CreateBlitMaterials()
{
    CreateBlitMaterial(s_BlitCopyMaterial, "Hidden/BlitCopy");
    CreateBlitMaterial(s_BlitCopyDepthMaterial, "Hidden/BlitCopyDepth");
}

void ForgetBlitMaterials()
{
    s_BlitCopyMaterial = 0;
    s_BlitCopyDepthMaterial = 0;
}

Material* GetBlitCopyMaterial()
{
    // While the shader is not found, each call comes through here and reports again. The attempt
    // covers both copy materials, not just this one.
    if (KeptBlitMaterial(s_BlitCopyMaterial) == nullptr)
        CreateBlitMaterials();
    return KeptBlitMaterial(s_BlitCopyMaterial);
}

Material* GetBlitCopyDepthMaterial()
{
    if (KeptBlitMaterial(s_BlitCopyDepthMaterial) == nullptr)
        CreateBlitMaterials();
    return KeptBlitMaterial(s_BlitCopyDepthMaterial);
}

bool GetBlitTargetSurfaces(RenderTexture* destination, RenderSurfaceBase*& color, RenderSurfaceBase*& depth)
{
    // Cleared first so that the false return leaves both null, which SetBlitTarget relies on.
    color = nullptr;
    depth = nullptr;
    if (destination != nullptr)
    {
        if (RenderTexture::EnsureCreated(destination) == nullptr)
            return false;
        RenderTexture* depthSource = s_ChainState.depthSource;
        // The chain's last output borrows the camera's depth buffer only at equal sizes; 1920 by
        // 1080 does not match 960 by 540. The size checks come first, so depthSource is created
        // only once they agree.
        if (s_ChainState.insideFilter && destination == s_ChainState.finalTarget && depthSource != nullptr &&
            depthSource->GetWidth() == destination->GetWidth() &&
            depthSource->GetHeight() == destination->GetHeight() &&
            RenderTexture::EnsureCreated(depthSource) != nullptr)
        {
            color = destination->GetColorSurface();
            depth = depthSource->GetDepthSurface();
            return true;
        }
        color = destination->GetColorSurface();
        depth = destination->GetDepthSurface();
        return true;
    }
    GfxDevice& device = GetGfxDevice();
    color = device.GetBackBufferColorSurface();
    depth = device.GetBackBufferDepthSurface();
    return true;
}

void SetBlitTarget(RenderTexture* destination, uint32_t flags, int cubeFace)
{
    RenderSurfaceBase* color = nullptr;
    RenderSurfaceBase* depth = nullptr;
    // A destination that cannot be created leaves both unset: the back buffer becomes the target.
    if (!GetBlitTargetSurfaces(destination, color, depth))
        destination = nullptr;
    if (color != nullptr && color->samples > 1 && BothMultisampleStoreHints())
        Camera::HintMultiSampledSurfaces(color, depth);
    RenderTexture* const textures[1] = {destination};
    RenderTexture::SetActiveSurfaces(1, &color, depth, textures, 0, cubeFace, 0, flags);
}

void LoadFullScreenOrthoMatrix(GfxDevice& device)
{
    SetupOrthoProjection(device, -1.0f, 100.0f);
}

ImageFilterChainState& GetImageFilterChainState()
{
    return s_ChainState;
}
} // namespace Graphics

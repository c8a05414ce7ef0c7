/*
 * Draws render nodes under one applied pass at a time, joining consecutive nodes into a single
 * draw where pass and node allow it. ApplyPass or SetAppliedPass fixes the pass state, Add queues
 * a node or draws it alone, and Flush sends the queue through DrawNodes to the nodes' callbacks.
 * The per-object setters remember the last value; on a change they flush the queue, then write
 * through the shared BuiltinPropertySetter. That order is the central rule: queued nodes are not
 * drawn until a flush, so a value written before it would reach them as well.
 */
#include "Runtime/Camera/RenderLoops/RenderNodeBatcher.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/ShaderPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPass.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderProgram.h"
#include "Runtime/Shaders/SharedMaterialData.h"

namespace
{
FastPropertyName BuiltinVectorName(int index)
{
    return FastPropertyName::FromIndex(static_cast<int32_t>(kShaderPropertyBuiltinVector | uint32_t(index)));
}

FastPropertyName BuiltinMatrixName(int index)
{
    return FastPropertyName::FromIndex(static_cast<int32_t>(kShaderPropertyBuiltinMatrix | uint32_t(index)));
}

const Vector4f kIdentityScaleOffset{1.0f, 1.0f, 0.0f, 0.0f};
// Both 0xFFFE and 0xFFFF mean no lightmap; 0xFFFD is the highest index that counts as one.
constexpr uint16_t kFirstNoLightmapIndex = 0xFFFE;

// -1, 0 or 1; -0 counts as zero.
int FadeSignClass(float fade)
{
    return fade < 0.0f ? -1 : (fade > 0.0f ? 1 : 0);
}
} // namespace

BuiltinPropertySetter::BuiltinPropertySetter(GfxDevice& device) : m_Device(&device), m_Sheet(kMemTempJobAlloc) {}

// The device block changes at once, while the sheet waits for Flush. Nodes still queued in the
// batcher would be drawn with the new block value, so the queue is flushed before this is called.
void BuiltinPropertySetter::SetVector(int builtinIndex, const Vector4f& value)
{
    m_Device->SetBuiltinVector(builtinIndex, value);
    m_Sheet.SetDynamicEntry(kShaderPropVector, BuiltinVectorName(builtinIndex), &value, sizeof value);
}

void BuiltinPropertySetter::SetMatrix(int builtinIndex, const Matrix4x4f& value)
{
    m_Device->SetBuiltinMatrix(builtinIndex, value);
    m_Sheet.SetDynamicEntry(kShaderPropMatrix, BuiltinMatrixName(builtinIndex), &value, sizeof value);
}

void BuiltinPropertySetter::Flush()
{
    m_Sheet.CommitDynamicEntries();
    m_Device->SetShaderPropertiesCopied(m_Sheet);
    m_Sheet.ClearAll();
}

RenderNodeBatcher::RenderNodeBatcher(void* callerContext, const RenderNodeQueue& queue, bool dynamicBatching,
                                     bool wantInstancing)
    : m_Properties(GetGfxDevice()), m_Pending(kMemTempJobAlloc), m_DynamicBatching(dynamicBatching),
      m_Instancing(wantInstancing && IsInstancingSupported()), m_CallerContext(callerContext), m_Queue(&queue)
{
    m_Pending.reserve(128);
}

const uint32_t* RenderNodeBatcher::ApplyPass(ShaderPassContext& context, SharedMaterialData& material, Shader* shader,
                                             ShaderLab::Pass& pass, int passIndex, uint32_t drawFlags,
                                             bool noDynamicBatching, ShaderLab::GrabCache* grabCache)
{
    // Nodes collected under the previous pass are drawn while its state is still on the device.
    Flush();
    const bool instancingForPass = m_Instancing && pass.hasInstancingVariant;
    const bool instancingAsked = (drawFlags & 2u) != 0;
    // Bit 0 records that the pass can be instanced, bit 1 that the draw asked for it; bit 2
    // belongs to CanExtendBatch and survives the mask. From the initial 0b110, a capable pass
    // gives 0b111 with drawFlags 2 and 0b101 with drawFlags 0.
    m_InstancingState = (m_InstancingState & ~3u) | (instancingForPass ? 1u : 0u) | (instancingAsked ? 2u : 0u);
    if (instancingForPass && instancingAsked)
        context.keywords.Enable(kKeywordInstancingOn);
    else
        context.keywords.Disable(kKeywordInstancingOn);

    ShaderLab::SubProgram* programs[ShaderLab::kProgramKindCount] = {};
    const uint32_t* applied =
        Material::ApplyPassWithSharedData(material, context, shader, pass, passIndex, programs, grabCache);
    const ShaderLab::IntShader* form = shader != nullptr ? shader->GetIntShader() : nullptr;
    SetAppliedPass(applied, noDynamicBatching, form != nullptr ? form->batchingMode : kShaderBatchingAllowed);
    if (applied == nullptr || !instancingForPass || !instancingAsked)
    {
        // The key is cleared with the layout; otherwise a later instanced pass with the same
        // programs would match it and keep the emptied layout.
        m_InstancingLayout.Reset();
        std::fill(std::begin(m_InstancingKey), std::end(m_InstancingKey), nullptr);
        return applied;
    }
    const GpuProgramParameters* stages[InstancingLayout::kStageCount] = {};
    for (int i = 0; i < InstancingLayout::kStageCount; ++i)
        stages[i] = programs[i] != nullptr ? &programs[i]->GetParameters() : nullptr;
    // The key compares parameter addresses, so passes with the same programs reuse the layout. The
    // material sheet is set outside this test because materials sharing programs can still have
    // different sheets.
    if (!std::equal(std::begin(stages), std::end(stages), std::begin(m_InstancingKey)))
    {
        m_InstancingLayout.Build(stages);
        std::copy(std::begin(stages), std::end(stages), std::begin(m_InstancingKey));
    }
    m_InstancingLayout.materialSheet = &material.properties;
    m_InstanceCount = m_InstancingLayout.maxInstances;
    return applied;
}

// Flushes before changing any field, since DrawNodes reads the pass, its flags and the instance
// count for the queued nodes. An applied pass with dynamic batching off and mode 2 packs to 1 | 2
// | (2 << 2) = 11, from which Add recovers the mode as (11 >> 2) & 3 = 2.
void RenderNodeBatcher::SetAppliedPass(const uint32_t* applied, bool noDynamicBatching, int batchingMode)
{
    Flush();
    m_AppliedPass = applied;
    m_PassFlags = static_cast<uint8_t>((applied != nullptr ? kPassFlagAllowsBatching : 0) |
                                       (noDynamicBatching ? kPassFlagNoDynamicBatching : 0) |
                                       ((batchingMode & 3) << kPassFlagBatchingModeShift));
    // Instanced only when ApplyPass has the instanced programs' layout; it sets the count after this.
    m_InstanceCount = 0;
}

// Does not consult CanExtendBatch or compare meshes and sub-meshes: a caller that wants those
// limits asks first and flushes on false. By itself it ends a run only when new values, callbacks,
// batch flags or a node that must be drawn alone require it.
void RenderNodeBatcher::Add(RenderNodeReference reference)
{
    if (m_AppliedPass == nullptr)
    {
        m_Properties.Drop();
        return;
    }
    // The setters flushed the queue before filling the sheet, so these values reach this node and
    // later ones, not earlier ones.
    if (m_Properties.HasEntries())
        m_Properties.Flush();

    const RenderNode& node = m_Queue->GetNode(static_cast<int>(reference.nodeIndex));
    // DrawNodes calls the first node's batch callback for the whole run, so every node in a run
    // must have the same one.
    if (node.drawCallback != m_LastSingleDraw || node.batchedDrawCallback != m_LastBatchDraw ||
        node.batchFlags != m_LastBatchFlags)
    {
        Flush();
        m_LastSingleDraw = node.drawCallback;
        m_LastBatchDraw = node.batchedDrawCallback;
        m_LastBatchFlags = node.batchFlags;
    }

    if (m_InstanceCount == 0)
    {
        const int mode = (m_PassFlags >> kPassFlagBatchingModeShift) & 3;
        if ((m_PassFlags & kPassFlagAllowsBatching) == 0 || (node.batchFlags & 1) == 0 ||
            mode == kShaderBatchingNever || (mode == kShaderBatchingNotWhileLODFading && node.lodFade != 0.0f))
        {
            Flush();
            DrawNodes(&reference, 1);
            return;
        }
    }
    else if (!m_InstancingLayout.IsPropertyBlockCompatible(node.settings.propertyBlock))
    {
        // Values the arrays cannot carry: the node is drawn instanced on its own, its block on the device.
        Flush();
        m_Properties.GetDevice().SetShaderPropertiesShared(node.settings.propertyBlock);
        DrawNodes(&reference, 1);
        return;
    }
    if (m_Pending.empty())
        m_BatchIdentifier = node.meshID;
    m_Pending.push_back(reference);
}

// Changes state, so the order of calls matters. Bit 2 of m_InstancingState keeps the last verdict
// on property blocks, and the layout is asked only when a node with a block follows one without.
// Starting at 0b111 with differing meshes, a block that does not fit clears the bit and yields
// false; the next node without a block sets it again but still gets false, because it follows the
// misfit; another one without a block gets true.
bool RenderNodeBatcher::CanExtendBatch(const RenderNode& node, uint32_t drawFlags)
{
    if ((m_InstancingState & 1u) != 0 && ((drawFlags ^ m_InstancingState) & 2u) != 0)
        return false;
    if (node.meshID == m_BatchIdentifier)
        return true;
    if (m_InstanceCount == 0)
        return false;
    const bool own = node.settings.propertyBlock != nullptr;
    const bool fitted = (m_InstancingState & 4u) != 0;
    if (own == m_RendererProperties)
        return fitted;
    m_RendererProperties = own;
    if (!own)
    {
        m_InstancingState |= 4u;
        return fitted;
    }
    const bool fits = m_InstancingLayout.IsPropertyBlockCompatible(node.settings.propertyBlock);
    m_InstancingState = fits ? (m_InstancingState | 4u) : (m_InstancingState & ~4u);
    return fits && fitted;
}

void RenderNodeBatcher::Flush()
{
    if (m_Pending.empty())
        return;
    DrawNodes(m_Pending.data(), static_cast<int>(m_Pending.size()));
    m_Pending.clear();
}

// SetAppliedPass zeroes the instance count, which sends DrawNodes down its single-node path. The
// pass stays current afterwards, so later Add calls draw with it. Where Add drops the sheet after
// a failed pass, this still hands it to the device.
void RenderNodeBatcher::DrawSingle(ShaderPassContext& context, SharedMaterialData& material, Shader* shader,
                                   ShaderLab::Pass& pass, int passIndex, ShaderLab::GrabCache* grabCache,
                                   uint32_t nodeIndex, uint32_t subMeshIndex)
{
    Flush();
    context.keywords.Disable(kKeywordInstancingOn);
    m_InstancingState &= ~3u;
    const uint32_t* applied =
        Material::ApplyPassWithSharedData(material, context, shader, pass, passIndex, nullptr, grabCache);
    const ShaderLab::IntShader* form = shader != nullptr ? shader->GetIntShader() : nullptr;
    SetAppliedPass(applied, false, form != nullptr ? form->batchingMode : kShaderBatchingAllowed);
    if (m_Properties.HasEntries())
        m_Properties.Flush();
    if (applied == nullptr)
        return;
    const RenderNodeReference reference{nodeIndex, subMeshIndex};
    DrawNodes(&reference, 1);
}

// A lone node without instancing gets its world matrix set and uses the single callback; an
// instanced node goes to the batch callback even as a batch of one. A null callback draws nothing
// and is not counted.
void RenderNodeBatcher::DrawNodes(const RenderNodeReference* references, int count)
{
    const RenderNode* nodes = m_Queue->GetNodes();
    if (count == 1 && m_InstanceCount == 0)
    {
        const RenderNode& node = nodes[references[0].nodeIndex];
        SetWorldMatrixAndTypeOnDevice(node.worldMatrix, node.transformType);
        if (node.drawCallback != nullptr)
        {
            ++m_DrawCalls;
            node.drawCallback(nodes, static_cast<int>(references[0].nodeIndex), m_AppliedPass,
                              static_cast<int>(references[0].subMeshIndex));
        }
        return;
    }
    const RenderNode::BatchedDrawCallback draw = nodes[references[0].nodeIndex].batchedDrawCallback;
    if (draw == nullptr)
        return;
    RenderNodeBatch batch;
    batch.items = references;
    batch.count = count;
    batch.dynamicBatching = IsDynamicBatchingActive();
    batch.instancing = m_InstanceCount != 0 ? &m_InstancingLayout : nullptr;
    ++m_DrawCalls;
    draw(nodes, batch, m_AppliedPass);
}

// The sign is lost here; the keywords carry it. A fade of 0.99 gives floor(15.84) = 15 and a step
// of 0.9375; 1.0 gives 16, which the cap brings to the same step.
Vector4f MakeLODFadeVector(float fade)
{
    const float magnitude = std::fabs(fade);
    const float step = std::min(std::floor(16.0f * magnitude), 15.0f) * 0.0625f;
    return Vector4f(magnitude, step, 0.0f, 0.0f);
}

// Puts the device in line with m_Last = 0, so that a first fade of zero can be skipped.
LODFadeSetter::LODFadeSetter(RenderNodeBatcher& batcher) : m_Batcher(batcher)
{
    batcher.GetProperties().GetDevice().SetBuiltinVector(kBuiltinVectorLODFade, Vector4f(0.0f, 0.0f, 0.0f, 0.0f));
}

void LODFadeSetter::Set(float fade)
{
    // The instanced arrays carry the fade per node, so the block is updated without a flush or a
    // sheet entry and the batch goes on growing.
    if (m_Batcher.InstancingCarriesLODFade())
    {
        m_Batcher.GetProperties().GetDevice().SetBuiltinVector(kBuiltinVectorLODFade, MakeLODFadeVector(fade));
        m_Last = fade;
        return;
    }
    const int lastClass = FadeSignClass(m_Last);
    // Skipped fades leave m_Last alone, so each comparison is with the last value written and
    // small steps cannot add up unnoticed. After 0.5, a fade of 0.55 is skipped (both floor to 8
    // sixteenths); negative fades are skipped only within 0.000001.
    if (lastClass == FadeSignClass(fade))
    {
        if (lastClass == 0)
            return;
        if (lastClass > 0 && std::floor(16.0f * m_Last) == std::floor(16.0f * fade))
            return;
        if (lastClass < 0 && std::fabs(m_Last - fade) <= 0.000001f)
            return;
    }
    m_Batcher.Flush();
    m_Batcher.GetProperties().SetVector(kBuiltinVectorLODFade, MakeLODFadeVector(fade));
    m_Last = fade;
}

void SetLODFadeKeywords(ShaderPassContext& context, int mode)
{
    if (mode == -1)
        context.keywords.Enable(kKeywordLODFadePercentage);
    else
        context.keywords.Disable(kKeywordLODFadePercentage);
    if (mode == 1)
        context.keywords.Enable(kKeywordLODFadeCrossFade);
    else
        context.keywords.Disable(kKeywordLODFadeCrossFade);
}

void SetLODFade(GfxDevice& device, ShaderPassContext& context, float fade)
{
    device.SetBuiltinVector(kBuiltinVectorLODFade, MakeLODFadeVector(fade));
    SetLODFadeKeywords(context, FadeSignClass(fade));
}

void SetAmbientSH(BuiltinPropertySetter& properties, const float* s)
{
    for (int c = 0; c < 3; ++c)
    {
        const float* k = s + 9 * c;
        // k[6] is split in two: 3 * k[6] goes into the second vector and -k[6] into this one's
        // constant, together k[6] * (3z² - 1). With k[0] = 1 and k[6] = 0.25, both places hold
        // 0.75.
        properties.SetVector(kBuiltinVectorSHAr + c, Vector4f(k[3], k[1], k[2], k[0] - k[6]));
        properties.SetVector(kBuiltinVectorSHAr + 3 + c, Vector4f(k[4], k[5], 3.0f * k[6], k[7]));
    }
    properties.SetVector(kBuiltinVectorSHAr + 6, Vector4f(s[8], s[17], s[26], 1.0f));
}

void AmbientProbeSetter::SetIfChanged(const SphericalHarmonicsL2& probe)
{
    // Until m_Written is set, m_Last holds nothing that was sent, so the first probe is written
    // whatever its values. The comparison is by bytes: 0 and -0 count as different.
    if (m_Written && std::memcmp(probe.m_Coefficients, m_Last.m_Coefficients, sizeof m_Last.m_Coefficients) == 0)
        return;
    m_Last = probe;
    m_Written = true;
    m_Batcher.Flush();
    SetAmbientSH(m_Batcher.GetProperties(), probe.m_Coefficients);
}

ReflectionProbeSetter::ReflectionProbeSetter(RenderNodeBatcher& batcher) : m_Batcher(batcher)
{
    // There is no written flag here: a first blend with the same bytes as the cleared one sends
    // nothing.
    ClearReflectionBlend(m_Last);
}

void ReflectionProbeSetter::SetIfChanged(const ReflectionProbeBlend& blend)
{
    if (std::memcmp(&blend, &m_Last, sizeof blend) == 0)
        return;
    m_Last = blend;
    m_Batcher.Flush();
    BuiltinPropertySetter& properties = m_Batcher.GetProperties();
    for (int i = 0; i < 2; ++i)
    {
        const ReflectionProbeSample& sample = blend.samples[i];
        // The second probe's vectors lie four slots on, its HDR decode at 95 + 4 = 99, but its
        // texture only one slot on.
        const int base = 4 * i;
        const Vector3f low = sample.bounds.GetMin();
        const Vector3f high = sample.bounds.GetMax();
        properties.SetVector(kBuiltinVectorSpecCube0HDR + base, sample.decode);
        properties.SetVector(kBuiltinVectorSpecCube0BoxMin + base,
                             Vector4f(low.x, low.y, low.z, i == 0 ? blend.blendFactor : 1.0f));
        properties.SetVector(kBuiltinVectorSpecCube0BoxMax + base, Vector4f(high.x, high.y, high.z, 1.0f));
        properties.SetVector(kBuiltinVectorSpecCube0ProbePosition + base,
                             Vector4f(sample.position.x, sample.position.y, sample.position.z, sample.boxProjection));
        properties.GetDevice().SetBuiltinTexture(kBuiltinTextureSpecCube0 + i, static_cast<TextureID>(sample.texture),
                                                 kTexDimCube);
    }
}

void LightmapSTSetter::Set(const RenderNode& node)
{
    // Both indices must mean no lightmap, unless the node has static batch sub-meshes, which
    // select identity whatever its indices are.
    const bool identity = (node.settings.lightmapIndex >= kFirstNoLightmapIndex &&
                           node.settings.dynamicLightmapIndex >= kFirstNoLightmapIndex) ||
                          node.settings.staticBatchInfo.subMeshCount != 0;
    if (identity)
    {
        if (m_LastWasIdentity)
            return;
        m_Batcher.Flush();
        m_Batcher.GetProperties().SetVector(kBuiltinVectorLightmapST, kIdentityScaleOffset);
        m_Batcher.GetProperties().SetVector(kBuiltinVectorDynamicLightmapST, kIdentityScaleOffset);
        m_LastWasIdentity = true;
        return;
    }
    // Not compared with the last values: each node that gets here ends the current batch, even if
    // its scale and offset are unchanged.
    m_Batcher.Flush();
    m_Batcher.GetProperties().SetVector(kBuiltinVectorLightmapST, node.settings.lightmapST);
    m_Batcher.GetProperties().SetVector(kBuiltinVectorDynamicLightmapST, node.settings.dynamicLightmapST);
    m_LastWasIdentity = false;
}

// Reads the vector back first so that x, y and z keep their values.
void SetWorldTransformSign(GfxDevice& device, bool oddNegativeScale)
{
    Vector4f params = device.GetBuiltinVector(kBuiltinVectorWorldTransformParams);
    params.w = oddNegativeScale ? -1.0f : 1.0f;
    device.SetBuiltinVector(kBuiltinVectorWorldTransformParams, params);
}

int LightSetDiffers(const LightSetKey& a, const LightSetKey& b)
{
    // The fourth word holds two 32-bit halves; comparing it whole compares both.
    return std::memcmp(a.words, b.words, sizeof a.words) != 0 ? 1 : 0;
}

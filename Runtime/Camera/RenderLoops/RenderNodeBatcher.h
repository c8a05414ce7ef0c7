#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/SphericalHarmonicsL2.h"
#include "Runtime/Core/Math/Vector4f.h"
#include "Runtime/GfxDevice/DynamicPropertySheet.h"
#include "Runtime/Graphics/BaseRenderer.h"
#include "Runtime/Graphics/InstancedDrawing.h"
#include "Runtime/Graphics/ReflectionProbeSelection.h"

class GfxDevice;
class Shader;
class SharedMaterialData;
struct ShaderPassContext;
namespace ShaderLab
{
class Pass;
class GrabCache;
} // namespace ShaderLab

// Built-in value indices the per-object writers use (the device block's vector and matrix slots).
constexpr int kBuiltinVectorWorldTransformParams = 37;
constexpr int kBuiltinVectorLODFade = 60;
constexpr int kBuiltinVectorLightmapST = 61;
constexpr int kBuiltinVectorDynamicLightmapST = 62;
// The spherical-harmonics ambient: SHAr, SHAg, SHAb, SHBr, SHBg, SHBb, SHC from here on.
constexpr int kBuiltinVectorSHAr = 63;
// Per probe (0 at these, 1 four further): HDR decode, box maximum, box minimum, probe position.
constexpr int kBuiltinVectorSpecCube0HDR = 95;
constexpr int kBuiltinVectorSpecCube0BoxMax = 96;
constexpr int kBuiltinVectorSpecCube0BoxMin = 97;
constexpr int kBuiltinVectorSpecCube0ProbePosition = 98;
constexpr int kBuiltinTextureSpecCube0 = 19;

// Built-in keyword bits of the LOD cross-fade and of instancing.
constexpr int kKeywordLODFadePercentage = 22;
constexpr int kKeywordLODFadeCrossFade = 23;
constexpr int kKeywordInstancingOn = 24;

// Keeps the device's block of built-in values and a per-draw sheet in step: every value goes to both, and the
// sheet reaches the device with the next draw. One per drawing job.
class BuiltinPropertySetter
{
public:
    explicit BuiltinPropertySetter(GfxDevice& device);
    BuiltinPropertySetter(const BuiltinPropertySetter&) = delete;
    BuiltinPropertySetter& operator=(const BuiltinPropertySetter&) = delete;

    GfxDevice& GetDevice() const { return *m_Device; }
    DynamicPropertySheet& GetSheet() { return m_Sheet; }
    bool HasEntries() const { return m_Sheet.HasBuiltinEntries(); }

    void SetVector(int builtinIndex, const Vector4f& value);
    void SetMatrix(int builtinIndex, const Matrix4x4f& value);
    // Commits the sheet, hands it to the device and empties it.
    void Flush();
    // Forgets what the sheet holds without handing it on.
    void Drop() { m_Sheet.ClearAll(); }

private:
    GfxDevice* m_Device;
    DynamicPropertySheet m_Sheet;
};

// Shader batching modes (the shader's "DisableBatching" setting).
enum ShaderBatchingMode : int
{
    kShaderBatchingAllowed = 0,
    kShaderBatchingNever = 1,
    kShaderBatchingNotWhileLODFading = 2,
};

// Applies one pass at a time and draws the nodes added under it: consecutive nodes that may share a draw are
// collected and handed to their batch-draw callback together, any other node is drawn alone at once. Order is
// kept: a node drawn alone first draws what is pending. One per drawing job; callers Flush before leaving.
class RenderNodeBatcher
{
public:
    RenderNodeBatcher(void* callerContext, const RenderNodeQueue& queue, bool dynamicBatching, bool wantInstancing);
    RenderNodeBatcher(const RenderNodeBatcher&) = delete;
    RenderNodeBatcher& operator=(const RenderNodeBatcher&) = delete;

    // Applies the material's pass with the context's keywords; the result (null when the pass did not apply) is
    // what later nodes are drawn with. `drawFlags` bit 1 asks for instancing.
    const uint32_t* ApplyPass(ShaderPassContext& context, SharedMaterialData& material, Shader* shader,
                              ShaderLab::Pass& pass, int passIndex, uint32_t drawFlags, bool noDynamicBatching,
                              ShaderLab::GrabCache* grabCache);
    // The part of ApplyPass after the pass application: takes its result and the shader's batching mode.
    void SetAppliedPass(const uint32_t* applied, bool noDynamicBatching, int batchingMode);

    void Add(RenderNodeReference reference);
    // Whether the node may join the batch being collected without a flush: its instancing wish matches the pass,
    // it shares the first node's batch identifier, or the instanced pass can carry its property block.
    bool CanExtendBatch(const RenderNode& node, uint32_t drawFlags);
    // Draws the pending nodes and empties the list.
    void Flush();
    // Applies the pass without instancing and draws one node at once when it applied.
    void DrawSingle(ShaderPassContext& context, SharedMaterialData& material, Shader* shader, ShaderLab::Pass& pass,
                    int passIndex, ShaderLab::GrabCache* grabCache, uint32_t nodeIndex, uint32_t subMeshIndex);

    BuiltinPropertySetter& GetProperties() { return m_Properties; }
    const RenderNodeQueue& GetQueue() const { return *m_Queue; }
    void* GetCallerContext() const { return m_CallerContext; }
    const uint32_t* GetAppliedPass() const { return m_AppliedPass; }
    // Dynamic batching for this pass: the caller's flag, unless the pass switched it off.
    bool IsDynamicBatchingActive() const
    {
        return m_DynamicBatching && (m_PassFlags & kPassFlagNoDynamicBatching) == 0;
    }
    // Whether the current pass draws instanced: its instanced variant applied and declares per-instance arrays.
    bool IsInstancingActive() const { return m_InstanceCount != 0; }
    bool InstancingCarriesLODFade() const { return m_InstanceCount != 0 && m_InstancingLayout.usesLODFade; }
    const InstancingLayout& GetInstancingLayout() const { return m_InstancingLayout; }
    // Draw callbacks made so far (single and batch).
    uint64_t GetDrawCallCount() const { return m_DrawCalls; }

private:
    static constexpr uint8_t kPassFlagAllowsBatching = 1;
    static constexpr uint8_t kPassFlagNoDynamicBatching = 2;
    static constexpr int kPassFlagBatchingModeShift = 2;

    void DrawNodes(const RenderNodeReference* references, int count);

    BuiltinPropertySetter m_Properties;
    dynamic_array<RenderNodeReference> m_Pending;
    bool m_DynamicBatching;
    bool m_Instancing;
    void* m_CallerContext;
    const RenderNodeQueue* m_Queue;
    RenderNode::DrawCallback m_LastSingleDraw = nullptr;
    RenderNode::BatchedDrawCallback m_LastBatchDraw = nullptr;
    int32_t m_LastBatchFlags = 0;
    const uint32_t* m_AppliedPass = nullptr;
    int32_t m_BatchIdentifier = 0;
    uint8_t m_PassFlags = 0;
    int m_InstanceCount = 0;
    InstancingLayout m_InstancingLayout;
    // The stage parameters the layout was built from: it is rebuilt only when they change.
    const GpuProgramParameters* m_InstancingKey[InstancingLayout::kStageCount] = {};
    uint32_t m_InstancingState = 0b110;
    // Whether the last node CanExtendBatch looked at carried its own property block.
    bool m_RendererProperties = false;
    uint64_t m_DrawCalls = 0;
};

// Writes "vanto_LODFade" for the next node only when its fade leaves the last one's sign class or sixteenth.
class LODFadeSetter
{
public:
    explicit LODFadeSetter(RenderNodeBatcher& batcher);
    void Set(float fade);

private:
    RenderNodeBatcher& m_Batcher;
    float m_Last = 0.0f;
};

// The LOD fade value: (|fade|, its sixteenth as a step of 1/16 up to 15/16, 0, 0).
Vector4f MakeLODFadeVector(float fade);
// Without a batcher (shadow casters, depth passes): the device block and the keyword bits from the sign.
void SetLODFade(GfxDevice& device, ShaderPassContext& context, float fade);
// Mode -1 switches on the percentage keyword, +1 the cross-fade keyword, anything else neither.
void SetLODFadeKeywords(ShaderPassContext& context, int mode);

// Writes the lightmap scale and offset of the next node; identity values only once for a run of nodes without
// lightmaps.
class LightmapSTSetter
{
public:
    explicit LightmapSTSetter(RenderNodeBatcher& batcher) : m_Batcher(batcher) {}
    void Set(const RenderNode& node);

private:
    bool m_LastWasIdentity = false;
    RenderNodeBatcher& m_Batcher;
};

// The two reflection cubes a node blends: written (after a flush) only when they differ from the last node's.
// Box minimum w holds the blend factor for probe 0 (1 for probe 1); probe position w the box projection.
class ReflectionProbeSetter
{
public:
    explicit ReflectionProbeSetter(RenderNodeBatcher& batcher);
    void SetIfChanged(const ReflectionProbeBlend& blend);

private:
    ReflectionProbeBlend m_Last;
    RenderNodeBatcher& m_Batcher;
};

// The seven ambient vectors of 27 spherical-harmonics coefficients (9 per colour channel), as the shaders read them.
void SetAmbientSH(BuiltinPropertySetter& properties, const float* coefficients);

// A node's ambient probe: written (after a flush) only when it differs from the last node's.
class AmbientProbeSetter
{
public:
    explicit AmbientProbeSetter(RenderNodeBatcher& batcher) : m_Batcher(batcher) {}
    void SetIfChanged(const SphericalHarmonicsL2& probe);

private:
    SphericalHarmonicsL2 m_Last;
    bool m_Written = false;
    RenderNodeBatcher& m_Batcher;
};

// w of "vanto_WorldTransformParams": -1 for a node with an odd negative scale, else 1.
void SetWorldTransformSign(GfxDevice& device, bool oddNegativeScale);

// The forward loop's per-object light-set keys: 1 when they differ, else 0.
struct LightSetKey
{
    uint64_t words[4];
};
int LightSetDiffers(const LightSetKey& a, const LightSetKey& b);

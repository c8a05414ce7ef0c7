#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/GfxDevice/ShaderPropertyName.h"

class ShaderPropertySheet;
struct DrawBuffersRange;
struct MeshDrawBuffers;
struct GpuProgramParameters;
struct RenderNode;
struct RenderNodeReference;

// The names the instanced programs read, turned into property ids once.
struct InstancingNames
{
    FastPropertyName drawCallInfo;   // "VantoDrawCallInfo": the per-draw buffer of the base instance id
    FastPropertyName objectToWorld;  // "vanto_ObjectToWorldArray"
    FastPropertyName worldToObject;  // "vanto_WorldToObjectArray"
    FastPropertyName baseInstanceID; // "vanto_BaseInstanceID": float, first instance of the draw in the arrays
    FastPropertyName lodFade;        // "vanto_LODFadeArray"
};
const InstancingNames& GetInstancingNames();

// Whether the render loops may draw instanced: the capabilities' hasInstancing, copied when instancing starts up and
// again whenever the capabilities are finished (a device made anew may differ). Main thread.
bool IsInstancingSupported();
// Registers that copy with the capabilities' finished callbacks and takes the current value; the clean-up removes
// it and clears the flag. Engine graphics start-up and clean-up call them.
void InitializeInstancingSupport();
void CleanupInstancingSupport();

// The per-instance values one shader pass reads from its instancing constant buffers, and how many instances
// one draw takes (the smallest array among them; 0: the pass is not instanced).
class InstancingLayout
{
public:
    // What a pass reads of a name: 1 float array, 2 vector array, 3 matrix array, 0 a plain value.
    enum Kind : int32_t
    {
        kNotInstanced = 0,
        kFloatArray = 1,
        kVectorArray = 2,
        kMatrixArray = 3,
    };
    struct Entry
    {
        int32_t nameId;
        int32_t kind;
    };

    static constexpr int kStageCount = 6;

    // Rebuilt from the parameters of the pass's six program stages (each may be null).
    void Build(const GpuProgramParameters* const (&stages)[kStageCount]);
    void Reset();
    // Whether a renderer with this property block (null: none) may join an instanced batch: only float, vector
    // and matrix values, none an array, each the layout lists with the kind the block stores it as.
    bool IsPropertyBlockCompatible(const ShaderPropertySheet* block) const;

    int32_t maxInstances = 0;
    bool usesObjectToWorld = false;
    bool usesWorldToObject = false;
    bool usesLODFade = false;
    // The material's values, for what no renderer supplies.
    const ShaderPropertySheet* materialSheet = nullptr;
    // Ascending by name id.
    std::vector<Entry> properties;
    int32_t arrayCount = 0;
    int32_t bytesPerInstance = 0;
};

// The LOD fade an instance stores: -v for v <= 0, else floor(16 v) (at most 15) sixteenths.
float EncodeInstanceLODFade(float fade);

// Draws nodes sharing one material pass instanced: the per-instance arrays are uploaded for up to
// `maxInstances` nodes at a time, and each run of one mesh and sub-mesh inside an upload is one draw whose
// base instance id points into the arrays.
void DrawInstancedBatch(const InstancingLayout& layout, const RenderNode* nodes, const RenderNodeReference* items,
                        int count, const uint32_t* channels);

// Draws one mesh range once for every matrix of the block's "vanto_ObjectToWorldArray", in draws of at most
// `maxInstances`: each draw's arrays are the block's per-instance arrays from its first instance on (past their
// stored length the material's value), values the block has no array for are the material's.
void DrawMeshInstancedFromBlock(const InstancingLayout& layout, const ShaderPropertySheet& block,
                                const MeshDrawBuffers& buffers, const DrawBuffersRange& range);

/*
 * Turns runs of render nodes, or the matrix array of one property block, into instanced draws. A
 * layout is first built from the parameters of a pass and says which values the pass reads per
 * instance and how many instances fit one draw. The draw paths then gather those values into
 * temporary property sheets, hand each sheet to the device and issue the draws that read from it.
 * A process-wide flag, refreshed from the graphics capabilities, tells callers whether instancing
 * may be used; the draw functions do not test it themselves.
 */
#include "Runtime/Graphics/InstancedDrawing.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Vector4f.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/ShaderPropertySheet.h"
#include "Runtime/Graphics/BaseRenderer.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Objects/TransformHierarchy.h"

namespace
{
// Whatever is neither a float nor a vector array counts as a 64-byte matrix, plain values
// included. Callers therefore skip kNotInstanced entries, or ask before such entries join the
// list, as Build does.
int32_t BytesPerElement(int32_t kind)
{
    return kind == InstancingLayout::kFloatArray ? 4 : (kind == InstancingLayout::kVectorArray ? 16 : 64);
}

// Gives the sheet type for both uses of a kind: looking up a single value and storing the gathered
// array. Like the size above, it takes kNotInstanced for a matrix.
ShaderPropertyType SheetType(int32_t kind)
{
    return kind == InstancingLayout::kFloatArray
               ? kShaderPropFloat
               : (kind == InstancingLayout::kVectorArray ? kShaderPropVector : kShaderPropMatrix);
}

// Sorted by name id, the first entry of each id kept (a stable sort keeps insertion order among equals).
void SortAndDeduplicate(std::vector<InstancingLayout::Entry>& entries)
{
    std::stable_sort(entries.begin(), entries.end(),
                     [](const InstancingLayout::Entry& a, const InstancingLayout::Entry& b)
                     { return a.nameId < b.nameId; });
    // std::unique drops only neighbouring duplicates, so it depends on the sort above.
    entries.erase(std::unique(entries.begin(), entries.end(),
                              [](const InstancingLayout::Entry& a, const InstancingLayout::Entry& b)
                              { return a.nameId == b.nameId; }),
                  entries.end());
}

// A binary search, so `properties` must be sorted by name id with each id present once, as Build
// leaves it. The result points into the vector and must not be kept across a Build or Reset.
const InstancingLayout::Entry* FindEntry(const InstancingLayout& layout, int32_t nameId)
{
    const auto found = std::lower_bound(layout.properties.begin(), layout.properties.end(), nameId,
                                        [](const InstancingLayout::Entry& e, int32_t id) { return e.nameId < id; });
    return found != layout.properties.end() && found->nameId == nameId ? &*found : nullptr;
}

// One array element of `kind` for an instance: from the node's own block when it holds the value, else the
// material's, else zero.
void ReadInstanceValue(const InstancingLayout& layout, const RenderNode& node, int32_t nameId, int32_t kind,
                       uint8_t* out)
{
    const size_t bytes = size_t(BytesPerElement(kind));
    const FastPropertyName name = FastPropertyName::FromIndex(nameId);
    const ShaderPropertyType type = SheetType(kind);
    // The order is the precedence: the node's block is tried before the material, and the return
    // after the first hit keeps the material from overwriting it. Either pointer may be null.
    for (const ShaderPropertySheet* sheet :
         {static_cast<const ShaderPropertySheet*>(node.settings.propertyBlock), layout.materialSheet})
    {
        if (sheet == nullptr)
            continue;
        const int index = sheet->FindPropertyIndex(name, type);
        if (index < 0)
            continue;
        if (kind == InstancingLayout::kFloatArray)
        {
            const float value = sheet->GetFloatAt(index);
            std::memcpy(out, &value, bytes);
        }
        else if (kind == InstancingLayout::kVectorArray)
        {
            const Vector4f value = sheet->GetVectorAt(index);
            std::memcpy(out, &value, bytes);
        }
        else
            std::memcpy(out, sheet->GetValueData() + ShaderPropOffset(sheet->GetDescriptorAt(index)), bytes);
        return;
    }
    // Callers pass storage from resize_uninitialized, so this fill is what keeps stale bytes out
    // of an upload when neither sheet has the value.
    std::memset(out, 0, bytes);
}

// The arrays of one upload: `count` instances from items[first].
ShaderPropertySheet* CreateInstanceSheet(const InstancingLayout& layout, const RenderNode* nodes,
                                         const RenderNodeReference* items, int first, int count)
{
    const InstancingNames& names = GetInstancingNames();
    auto* sheet = VANTO_NEW(ShaderPropertySheet, kMemTempJobAlloc)(kMemTempJobAlloc);
    // Both reservations use the totals that Build counted: 250 instances at 88 bytes each reserve
    // 22000 value bytes for the arrays set below.
    sheet->Reserve(size_t(layout.arrayCount));
    sheet->ReserveValueBytes(size_t(count) * size_t(layout.bytesPerInstance));
    dynamic_array<uint8_t> values(kMemTempAlloc);
    for (const InstancingLayout::Entry& entry : layout.properties)
    {
        if (entry.kind == InstancingLayout::kNotInstanced)
            continue;
        const size_t bytes = size_t(BytesPerElement(entry.kind));
        // The scratch buffer is refilled for each property. Element i belongs to items[first + i]
        // in every array of the sheet, so one instance index fits them all.
        values.resize_uninitialized(bytes * size_t(count));
        for (int i = 0; i < count; ++i)
            ReadInstanceValue(layout, nodes[items[first + i].nodeIndex], entry.nameId, entry.kind,
                              values.data() + bytes * size_t(i));
        sheet->SetArrayProperty(FastPropertyName::FromIndex(entry.nameId), SheetType(entry.kind), values.data(), bytes,
                                size_t(count));
    }
    if (layout.usesLODFade)
    {
        values.resize_uninitialized(4 * size_t(count));
        for (int i = 0; i < count; ++i)
        {
            const float fade = EncodeInstanceLODFade(nodes[items[first + i].nodeIndex].lodFade);
            std::memcpy(values.data() + 4 * size_t(i), &fade, 4);
        }
        sheet->SetArrayProperty(names.lodFade, kShaderPropFloat, values.data(), 4, size_t(count));
    }
    // The inverses are computed from the gathered world matrices, so these are collected even when
    // the pass reads only the inverse.
    if (layout.usesObjectToWorld || layout.usesWorldToObject)
    {
        dynamic_array<Matrix4x4f> worlds(kMemTempAlloc);
        dynamic_array<Matrix4x4f> inverses(kMemTempAlloc);
        worlds.resize_uninitialized(size_t(count));
        inverses.resize_uninitialized(size_t(count));
        for (int i = 0; i < count; ++i)
        {
            worlds[size_t(i)] = nodes[items[first + i].nodeIndex].worldMatrix;
            // A singular matrix leaves zeros.
            if (layout.usesWorldToObject)
                (void)worlds[size_t(i)].InvertAffine(inverses[size_t(i)]);
        }
        if (layout.usesObjectToWorld)
            sheet->SetArrayProperty(names.objectToWorld, kShaderPropMatrix, worlds.data(), sizeof(Matrix4x4f),
                                    size_t(count));
        if (layout.usesWorldToObject)
            sheet->SetArrayProperty(names.worldToObject, kShaderPropMatrix, inverses.data(), sizeof(Matrix4x4f),
                                    size_t(count));
    }
    // The caller holds the reference that creation gave and has to release it.
    return sheet;
}

// The material's value of an entry (zero when it has none).
void ReadMaterialValue(const InstancingLayout& layout, int32_t nameId, int32_t kind, uint8_t* out)
{
    // A default node stands in for a renderer without a property block, so the lookup goes
    // straight on to the material sheet.
    const RenderNode none;
    ReadInstanceValue(layout, none, nameId, kind, out);
}
} // namespace

const InstancingNames& GetInstancingNames()
{
    // Built on the first call and not at program load, so it depends on no order among static
    // initialisers. The values are matched to the struct's fields by position and must keep their
    // order.
    static const InstancingNames names{
        FastPropertyName("VantoDrawCallInfo"), FastPropertyName("vanto_ObjectToWorldArray"),
        FastPropertyName("vanto_WorldToObjectArray"), FastPropertyName("vanto_BaseInstanceID"),
        FastPropertyName("vanto_LODFadeArray")};
    return names;
}

namespace
{
// Stays false until start-up. A change to the capabilities shows here only once their finished
// callbacks have run.
bool s_InstancingSupported = false;

void CopyInstancingSupport()
{
    s_InstancingSupported = GetGraphicsCaps().hasInstancing;
}
} // namespace

bool IsInstancingSupported()
{
    return s_InstancingSupported;
}

void InitializeInstancingSupport()
{
    // Registered once, however often start-up runs.
    GetGraphicsCapsFinishedCallbacks().Unregister(&CopyInstancingSupport);
    GetGraphicsCapsFinishedCallbacks().Register(&CopyInstancingSupport);
    // The callback serves later changes only; this call takes the value that stands now, as the
    // capabilities may already have been finished.
    CopyInstancingSupport();
}

void CleanupInstancingSupport()
{
    // Unregistering is what keeps the flag cleared: a callback left in place would set it again
    // the next time the capabilities are finished.
    GetGraphicsCapsFinishedCallbacks().Unregister(&CopyInstancingSupport);
    s_InstancingSupported = false;
}

void InstancingLayout::Reset()
{
    maxInstances = 0;
    usesObjectToWorld = false;
    usesWorldToObject = false;
    usesLODFade = false;
    materialSheet = nullptr;
    properties.clear();
    arrayCount = 0;
    bytesPerInstance = 0;
}

void InstancingLayout::Build(const GpuProgramParameters* const (&stages)[kStageCount])
{
    // This also clears materialSheet, so the caller has to set the material after each Build, not
    // before it.
    Reset();
    const InstancingNames& names = GetInstancingNames();
    for (const GpuProgramParameters* stage : stages)
    {
        if (stage == nullptr)
            continue;
        for (const ConstantBuffer& buffer : stage->GetConstantBuffers())
        {
            if (buffer.usage != kConstantBufferInstancing)
                continue;
            for (const ValueParameter& member : buffer.values)
            {
                if (member.arraySize == 0)
                    continue;
                // Zero means that no array has been seen yet, so the first one is taken as it is.
                // Arrays of 500, 500, 250 and 250 elements end at a limit of 250, the most that
                // all of them can serve.
                maxInstances = maxInstances == 0 ? member.arraySize : std::min(maxInstances, member.arraySize);
                if (member.IsMatrix())
                {
                    // The built-in matrices become flags and not entries, because the draw paths
                    // fill them with code of their own instead of looking them up in the block and
                    // the material.
                    if (member.nameId == names.objectToWorld.index)
                        usesObjectToWorld = true;
                    else if (member.nameId == names.worldToObject.index)
                        usesWorldToObject = true;
                    else
                        properties.push_back({member.nameId, kMatrixArray});
                }
                else if (member.nameId == names.lodFade.index)
                    usesLODFade = true;
                else
                    properties.push_back({member.nameId, member.cols == 1 ? kFloatArray : kVectorArray});
            }
        }
    }
    // A limit of zero marks the pass as not instanced: both draw functions return at once on it,
    // and the plain values are not listed either.
    if (maxInstances == 0)
    {
        properties.clear();
        return;
    }
    // The instance sheet's arrays hold at most this many elements: a longer program array is only partly fed.
    maxInstances = std::min(maxInstances, int32_t(kShaderPropMaxArraySize));
    SortAndDeduplicate(properties);
    // Counted before the plain values join the list below, so that both totals cover just the
    // arrays that are uploaded. An array declared by several stages counts once, as its duplicates
    // are gone by now.
    arrayCount = int32_t(properties.size());
    for (const Entry& entry : properties)
        bytesPerInstance += BytesPerElement(entry.kind);
    for (bool used : {usesObjectToWorld, usesWorldToObject})
        if (used)
        {
            ++arrayCount;
            bytesPerInstance += 64;
        }
    if (usesLODFade)
    {
        ++arrayCount;
        bytesPerInstance += 4;
    }
    // Every plain value the pass reads, so that a renderer's block holding one of them is refused.
    for (const GpuProgramParameters* stage : stages)
    {
        if (stage == nullptr)
            continue;
        for (const ValueParameter& value : stage->GetValueParams())
            properties.push_back({value.nameId, kNotInstanced});
        for (const ConstantBuffer& buffer : stage->GetConstantBuffers())
            if (buffer.usage != kConstantBufferInstancing)
                for (const ValueParameter& member : buffer.values)
                    properties.push_back({member.nameId, kNotInstanced});
    }
    // Array entries went in before the plain ones, so the stable sort lets the array kind win
    // where a name is both. A `_Color` that is a vector array in one buffer and a plain vector in
    // another stays kVectorArray.
    SortAndDeduplicate(properties);
}

bool InstancingLayout::IsPropertyBlockCompatible(const ShaderPropertySheet* block) const
{
    if (block == nullptr)
        return true;
    if (block->GetSectionEnd(kShaderPropMatrix) != block->GetPropertyCount())
        return false; // textures or buffers
    for (int index = 0; index < block->GetPropertyCount(); ++index)
    {
        if (ShaderPropArraySize(block->GetDescriptorAt(index)) != 0)
            return false;
        // The sections follow one another as floats, vectors, matrices, so the index alone tells
        // the type. With two floats and one vector, indices 0 and 1 are floats and index 2 is a
        // vector.
        const int32_t kind = index < block->GetSectionEnd(kShaderPropFloat)
                                 ? kFloatArray
                                 : (index < block->GetSectionEnd(kShaderPropVector) ? kVectorArray : kMatrixArray);
        // A name that the layout lacks does no harm, since the pass does not read it. A plain
        // value is listed as kind 0, which never equals the 1 to 3 computed here, so it is
        // refused: it could not differ between the instances of one draw.
        if (const Entry* entry = FindEntry(*this, block->GetNameAt(index)); entry != nullptr && entry->kind != kind)
            return false;
    }
    return true;
}

float EncodeInstanceLODFade(float fade)
{
    if (fade <= 0.0f)
        return -fade;
    // A fade of 0.99 gives floor(15.84) = 15 and is stored as 0.9375. A fade of 1 would give 16
    // and is held at 15, so positive fades are stored below 1.
    return std::min(std::floor(16.0f * fade), 15.0f) * 0.0625f;
}

void DrawInstancedBatch(const InstancingLayout& layout, const RenderNode* nodes, const RenderNodeReference* items,
                        int count, const uint32_t* channels)
{
    if (count <= 0 || layout.maxInstances <= 0)
        return;
    GfxDevice& device = GetGfxDevice();
    // Set once, from the first node, for the whole call. Callers must not mix nodes that differ in
    // this flag.
    device.SetOddNegativeScale((nodes[items[0].nodeIndex].transformType & kOddNegativeScaleTransform) != 0);

    // The draws: a run of one mesh and sub-mesh inside one upload of at most maxInstances instances.
    struct Draw
    {
        int first;
        int count;
        int baseInstance;
        bool geometryChanged;
    };
    dynamic_array<Draw> draws(kMemTempAlloc);
    // The first item opens the first draw, so back() in the loop below is valid from the start.
    draws.push_back({0, 1, 0, true});
    // Counts the instances placed in the current upload, across all of its draws.
    int slot = 1;
    for (int i = 1; i < count; ++i)
    {
        const bool full = slot == layout.maxInstances;
        if (full)
            slot = 0;
        Draw& last = draws.back();
        const RenderNode& node = nodes[items[i].nodeIndex];
        const RenderNode& drawFirst = nodes[items[last.first].nodeIndex];
        const bool geometry =
            node.meshID != drawFirst.meshID || items[i].subMeshIndex != items[last.first].subMeshIndex;
        // With 600 nodes of one geometry and a limit of 250, `full` holds at i = 250 and i = 500,
        // which gives draws of 250, 250 and 100, each at base 0. When only the geometry changes,
        // the base continues after the previous draw, so both read the same upload.
        if (full || geometry)
            draws.push_back({i, 1, full ? 0 : last.baseInstance + last.count, geometry});
        else
            ++last.count;
        ++slot;
    }

    const uint32_t mask = channels != nullptr ? channels[0] : 0;
    ShaderPropertySheet drawInfo(kMemTempAlloc);
    drawInfo.SetFloat(GetInstancingNames().baseInstanceID, 0, 0.0f);
    MeshDrawBuffers buffers;
    DrawBuffersRange range;
    bool ready = false;
    for (const Draw& draw : draws)
    {
        // Each draw holds at least one instance, so base 0 occurs only where an upload begins. The
        // size computed here must agree with the way `slot` was counted above, or later draws
        // would point past the arrays.
        if (draw.baseInstance == 0)
        {
            const int instances = std::min(layout.maxInstances, count - draw.first);
            ShaderPropertySheet* sheet = CreateInstanceSheet(layout, nodes, items, draw.first, instances);
            device.SetShaderPropertiesShared(sheet);
            sheet->Release();
        }
        // A draw that was split only because the upload was full keeps its mesh and sub-mesh, so
        // the buffers, the range and `ready` carry over from the draw before it.
        if (draw.geometryChanged)
        {
            const RenderNode& node = nodes[items[draw.first].nodeIndex];
            const auto* handles = static_cast<const SharedMeshHandles*>(node.customData);
            ready = handles != nullptr &&
                    GetSubMeshDrawRange(*handles, mask, int(items[draw.first].subMeshIndex), buffers, range, false);
        }
        // A sub-mesh without a usable range loses just its own draws. The test comes after the
        // upload because later draws may still read the same arrays.
        if (!ready)
            continue;
        // The half keeps the float clear of the integer boundary, so cutting it down gives the
        // right base despite a small rounding error: 2.5 becomes 2.
        drawInfo.SetFloat(GetInstancingNames().baseInstanceID, 0, float(draw.baseInstance) + 0.5f);
        device.SetShaderPropertiesCopied(drawInfo);
        DrawBuffersRange instanced = range;
        instanced.instanceCount = uint32_t(draw.count);
        instanced.reserved = uint32_t(draw.baseInstance);
        device.DrawBuffers(buffers.indexBuffer, buffers.streams, buffers.streamCount, &instanced, 1,
                           buffers.declaration, nullptr);
    }
}

void DrawMeshInstancedFromBlock(const InstancingLayout& layout, const ShaderPropertySheet& block,
                                const MeshDrawBuffers& buffers, const DrawBuffersRange& range)
{
    const InstancingNames& names = GetInstancingNames();
    const int matrices = block.FindPropertyIndex(names.objectToWorld, kShaderPropMatrix);
    // The length of the matrix array is the number of instances; without that array nothing is
    // drawn.
    const int total = matrices >= 0 ? block.GetArrayAt(matrices).second : 0;
    if (total <= 0 || layout.maxInstances <= 0)
        return;
    GfxDevice& device = GetGfxDevice();
    ShaderPropertySheet drawInfo(kMemTempAlloc);
    drawInfo.SetFloat(names.baseInstanceID, 0, 0.0f);
    // Set once for all draws: each draw below gets arrays that begin at its own first instance, so
    // its base stays 0.
    device.SetShaderPropertiesCopied(drawInfo);

    // Each entry either comes from the block's array of its kind or is the material's value for every instance.
    struct Source
    {
        const InstancingLayout::Entry* entry;
        int blockIndex; // -1: the material's value
    };
    std::vector<Source> perInstance;
    std::vector<const InstancingLayout::Entry*> uniform;
    for (const InstancingLayout::Entry& entry : layout.properties)
    {
        if (entry.kind == InstancingLayout::kNotInstanced)
            continue;
        const int index = block.FindPropertyIndex(FastPropertyName::FromIndex(entry.nameId), SheetType(entry.kind));
        // A single value in the block does not count as an array. Such an entry goes to the
        // uniform list and takes the material's value.
        if (index >= 0 && ShaderPropArraySize(block.GetDescriptorAt(index)) != 0)
            perInstance.push_back({&entry, index});
        else
            uniform.push_back(&entry);
    }
    dynamic_array<uint8_t> values(kMemTempAlloc);
    // No draw is larger than the first, so uniform arrays of this length serve them all. With 1000
    // matrices and a limit of 400 they hold 400 elements, of which the last draw needs 200.
    const int firstChunk = std::min(total, layout.maxInstances);
    if (!uniform.empty())
    {
        auto* sheet = VANTO_NEW(ShaderPropertySheet, kMemTempJobAlloc)(kMemTempJobAlloc);
        for (const InstancingLayout::Entry* entry : uniform)
        {
            const size_t bytes = size_t(BytesPerElement(entry->kind));
            values.resize_uninitialized(bytes * size_t(firstChunk));
            ReadMaterialValue(layout, entry->nameId, entry->kind, values.data());
            for (int i = 1; i < firstChunk; ++i)
                std::memcpy(values.data() + bytes * size_t(i), values.data(), bytes);
            sheet->SetArrayProperty(FastPropertyName::FromIndex(entry->nameId), SheetType(entry->kind), values.data(),
                                    bytes, size_t(firstChunk));
        }
        // Handed over once, before the loop. The sheets made in the loop carry other names, so
        // they do not replace these arrays.
        device.SetShaderPropertiesShared(sheet);
        sheet->Release();
    }

    const Matrix4x4f* worlds = block.GetMatrixArrayAt(matrices);
    for (int first = 0; first < total; first += layout.maxInstances)
    {
        const int count = std::min(layout.maxInstances, total - first);
        auto* sheet = VANTO_NEW(ShaderPropertySheet, kMemTempJobAlloc)(kMemTempJobAlloc);
        for (const Source& source : perInstance)
        {
            const size_t bytes = size_t(BytesPerElement(source.entry->kind));
            const auto [data, stored] = block.GetArrayAt(source.blockIndex);
            values.resize_uninitialized(bytes * size_t(count));
            for (int i = 0; i < count; ++i)
            {
                uint8_t* out = values.data() + bytes * size_t(i);
                // With 600 stored elements and a limit of 400, the second draw copies elements 400
                // to 599 and fills its last 200 from the material. The third starts at 800 and
                // takes the material's value throughout.
                if (first + i < stored)
                    std::memcpy(out, static_cast<const uint8_t*>(data) + bytes * size_t(first + i), bytes);
                else
                    ReadMaterialValue(layout, source.entry->nameId, source.entry->kind, out);
            }
            sheet->SetArrayProperty(FastPropertyName::FromIndex(source.entry->nameId), SheetType(source.entry->kind),
                                    values.data(), bytes, size_t(count));
        }
        if (layout.usesObjectToWorld)
            sheet->SetArrayProperty(names.objectToWorld, kShaderPropMatrix, worlds + first, sizeof(Matrix4x4f),
                                    size_t(count));
        if (layout.usesWorldToObject)
        {
            dynamic_array<Matrix4x4f> inverses(kMemTempAlloc);
            inverses.resize_uninitialized(size_t(count));
            for (int i = 0; i < count; ++i)
                (void)worlds[first + i].InvertAffine(inverses[size_t(i)]);
            sheet->SetArrayProperty(names.worldToObject, kShaderPropMatrix, inverses.data(), sizeof(Matrix4x4f),
                                    size_t(count));
        }
        device.SetShaderPropertiesShared(sheet);
        sheet->Release();
        DrawBuffersRange instanced = range;
        instanced.instanceCount = uint32_t(count);
        device.DrawBuffers(buffers.indexBuffer, buffers.streams, buffers.streamCount, &instanced, 1,
                           buffers.declaration, nullptr);
    }
}

/*
 * Runs a recorded command stream in two walks over the same bytes. Prepare looks up the objects
 * that commands name, writes their pointers into the payloads, and takes render nodes, temporary
 * textures and references to material data. Execute walks the stream again, checks that those
 * objects still exist and issues the device calls, while ReplayGlobalState repeats only the shader
 * property part into a given context. ReleaseFrameResources gives back the textures and
 * references, after which Execute does nothing until the next Prepare. The list of plugin
 * callbacks is shared by all buffers and guarded by a lock.
 */
#include "Runtime/Graphics/CommandBuffer/RenderingCommandBuffer.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

#include "Runtime/Camera/CameraRender.h"
#include "Runtime/Camera/RenderLoops/CameraRenderLoop.h"
#include "Runtime/Camera/RenderLoops/RenderNodeBatcher.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Log/LogMessageStore.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Strings/Format.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/ShaderPropertySheet.h"
#include "Runtime/Graphics/BaseRenderer.h"
#include "Runtime/Graphics/Blit.h"
#include "Runtime/Graphics/Camera.h"
#include "Runtime/Graphics/CommandBuffer/CommandBufferStream.h"
#include "Runtime/Graphics/DeviceMatrices.h"
#include "Runtime/Graphics/ImmediateDraw.h"
#include "Runtime/Graphics/InstancedDrawing.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Graphics/RenderManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/RenderTexturePool.h"
#include "Runtime/Graphics/Renderer.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/ShaderPass.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderProgram.h"
#include "Runtime/Shaders/SharedMaterialData.h"

namespace
{
using namespace CommandBufferStream;

constexpr int kShadowMapFormat = 3;
constexpr int kBuiltinCurrentTarget = 2;
constexpr int kBuiltinLastType = 15;

// Guards the list that PluginCallbacks returns; registering and looking up both hold it for their
// whole search.
std::mutex s_PluginCallbackLock;
// The list is built on first use, so a callback can be registered while static objects of other
// files are still being constructed. Callers must hold s_PluginCallbackLock.
std::vector<PluginCallbackFunction>& PluginCallbacks()
{
    static std::vector<PluginCallbackFunction> s_Callbacks;
    return s_Callbacks;
}

// Looks an instance ID up and casts the object only after its type record matched. ID 0, an ID
// without an object and an object of another type all give null, so callers need a single check.
template <typename T> T* ObjectOfType(int32_t instanceID, const TypeRecord& type)
{
    Object* object = instanceID != 0 ? FindObjectInRegistry(instanceID) : nullptr;
    return object != nullptr && object->IsDerivedFrom(&type) ? static_cast<T*>(object) : nullptr;
}

// Views the payload in place, so writes through the reference change the stream itself. T must be
// the struct of the command's code, and the command must come from a ReadCommand that returned
// kCommand. Pointer payloads are aligned relative to the start of the stream, so the stream's
// storage has to begin at an 8-byte address.
template <typename T> T& PayloadOf(const Command& command)
{
    return *reinterpret_cast<T*>(command.payload);
}

// The depth format a temporary's depth-bit count asks for.
int DepthFormatOfBits(int bits)
{
    // 16 bits give 1, 24 and 32 bits give 2, and zero or a negative count gives 0.
    if (bits <= 0)
        return 0;
    return bits < 24 ? 1 : 2;
}

// Counts the passes of the active sub-shader. A null shader, one without a parsed form or one
// whose active index is out of range counts 0, which leaves the pass loops of the draws empty.
int ShaderPassCount(const Shader* shader)
{
    const ShaderLab::IntShader* form = shader != nullptr ? shader->GetIntShader() : nullptr;
    if (form == nullptr || form->activeSubShader < 0 ||
        form->activeSubShader >= static_cast<int>(form->subShaders.size()))
        return 0;
    return form->subShaders[static_cast<size_t>(form->activeSubShader)]->GetPassCount();
}

// Checks nothing: the pass must lie below the ShaderPassCount of the same shader, which the draws
// establish before their loops.
ShaderLab::Pass* ShaderPassAt(const Shader* shader, int pass)
{
    const ShaderLab::IntShader* form = shader->GetIntShader();
    return form->subShaders[static_cast<size_t>(form->activeSubShader)]->GetPass(pass);
}

// The shader Prepare resolved, when the material still draws with it: scripts run by camera events may have
// destroyed either since.
Shader* LiveShader(int32_t materialID, Shader* prepared)
{
    const Material* material = ObjectOfType<Material>(materialID, TypeOf::Material);
    // Only the pointers are compared; the prepared shader is not dereferenced, as it may already
    // be gone. A material that was given another shader since Prepare yields null too, and the
    // draw is dropped.
    return material != nullptr && material->GetShader() == prepared ? prepared : nullptr;
}

// The render texture of an identifier Prepare resolved, when it still exists.
template <typename T> T* LiveTexture(int32_t instanceID, T* prepared, const TypeRecord& type)
{
    // The old object is compared by address without being touched. Instance ID 0 finds nothing, so
    // built-in targets and temporaries come out null here and get their texture from
    // ResolveTarget.
    return prepared != nullptr && ObjectOfType<T>(instanceID, type) == prepared ? prepared : nullptr;
}

// Device state Execute puts back however the walk ends.
struct ExecuteState
{
    int colorCount = 0;
    RenderSurfaceBase* colors[kMaxSupportedRenderTargets] = {};
    RenderTexture* textures[kMaxSupportedRenderTargets] = {};
    RenderSurfaceBase* depth = nullptr;
    int cubeFace = -1;
    // Set once a command has changed the active targets; while it is false the saved surfaces are
    // not bound again.
    bool restoreTargets = false;
    // Null until a shadow sampling command has taken effect; shadowMapFilter holds a saved value
    // only when this is set.
    RenderTexture* shadowMap = nullptr;
    int shadowMapFilter = 0;
};

// Common path of the two procedural draws, which differ just in the final call. That call comes in
// as a function pointer with the payload as its untyped argument, while kind and instanceID only
// label the error about a bad pass. The material's data and the shader must already be checked by
// the caller.
void DrawProceduralPasses(ShaderPassContext& context, SharedMaterialData& material, Shader* shader, int pass,
                          const ShaderPropertySheet* block, const float* matrix, const char* kind, int32_t instanceID,
                          void (*draw)(const void*), const void* drawArgument)
{
    GfxDevice& device = GetGfxDevice();
    Matrix4x4f world;
    std::memcpy(world.GetPtr(), matrix, sizeof(float) * 16);
    device.SetWorldMatrix(world);
    const int count = ShaderPassCount(shader);
    // -1 selects all passes. With 3 passes, 0 to 2 are accepted, while 3 or -2 is reported and
    // nothing is drawn.
    if (pass != -1 && (pass < 0 || pass >= count))
    {
        ReportLogMessageOnce(Format("RenderingCommandBuffer: invalid pass index %i in %s", pass, kind).c_str(),
                             kLogModeError, instanceID);
        return;
    }
    // The material's keywords are added to those of the context for this draw alone. The saved set
    // goes back after the loop, since later commands share the context and would otherwise pick
    // other shader variants.
    const ShaderKeywordSet saved = context.keywords;
    context.keywords |= material.keywords;
    // For a shader of 3 passes, -1 runs i through 0, 1 and 2, while pass 1 runs the body once with
    // i = 1.
    for (int i = pass == -1 ? 0 : pass; i < (pass == -1 ? count : pass + 1); ++i)
    {
        const uint32_t* channels =
            Material::ApplyPassWithSharedData(material, context, shader, *ShaderPassAt(shader, i), i, nullptr);
        // Without channels the pass could not be applied, so there is nothing to draw with; the
        // remaining passes still get their turn.
        if (channels == nullptr)
            continue;
        // The block goes to the device after the pass is applied and before the draw, so that
        // applying the pass cannot replace the block's values.
        if (block != nullptr)
            device.SetShaderPropertiesShared(block);
        draw(drawArgument);
    }
    context.keywords = saved;
}

// The renderer's node through every selected pass of the material's shader, with the node's own draw callback.
void DrawRendererNode(ShaderPassContext& context, RenderNodeQueue& queue, const DrawRenderer& command, Shader* shader)
{
    // Execute has already checked the node index, the material data and the shader; they are used
    // here without another test.
    const RenderNode& node = queue.GetNode(command.nodeIndex);
    SetWorldMatrixAndTypeOnDevice(node.worldMatrix, node.transformType);
    // The pass sits in the high half: 0x00020001 is pass 2 of sub-mesh 1, and 0xFFFF0000 is every
    // pass of sub-mesh 0.
    const uint32_t pass = command.subMeshAndPass >> 16;
    const int count = ShaderPassCount(shader);
    if (pass != kAllPasses && static_cast<int>(pass) >= count)
    {
        ReportLogMessageOnce(Format("RenderingCommandBuffer: invalid pass index %i in DrawRenderer", int(pass)).c_str(),
                             kLogModeError, command.materialID);
        return;
    }
    // The low half is signed, so 0xFFFF reads as -1 and becomes sub-mesh 0.
    int subMesh = std::max<int>(static_cast<int16_t>(command.subMeshAndPass & 0xFFFFu), 0);
    const int subMeshCount = node.settings.staticBatchInfo.subMeshCount;
    // In a static batch the renderer owns a run of the combined mesh's sub-meshes. The request is
    // limited to that run and then shifted to its start: with a count of 2 and a first sub-mesh of
    // 3, a request for 5 becomes 1 and draws 4. A count of 0 sets no limit.
    if (subMeshCount != 0 && subMeshCount <= subMesh)
        subMesh = subMeshCount - 1;
    subMesh += node.settings.staticBatchInfo.firstSubMesh;
    const ShaderKeywordSet saved = context.keywords;
    context.keywords |= command.material->keywords;
    const int first = pass == kAllPasses ? 0 : static_cast<int>(pass);
    const int last = pass == kAllPasses ? count : first + 1;
    for (int i = first; i < last; ++i)
    {
        const uint32_t* channels =
            Material::ApplyPassWithSharedData(*command.material, context, shader, *ShaderPassAt(shader, i), i, nullptr);
        // A node may carry no draw callback; its passes are still applied but draw nothing.
        if (channels != nullptr && node.drawCallback != nullptr)
            node.drawCallback(queue.GetNodes(), command.nodeIndex, channels, subMesh);
    }
    context.keywords = saved;
}

// A node of its own for a mesh drawn by a command: the mesh's records held until the frame's nodes are released.
// The slot is taken either way; -1 (an empty node) without a mesh.
int AddMeshNode(RenderNodeQueue& queue, Mesh* mesh)
{
    const int index = queue.AddNode();
    if (mesh == nullptr)
        return -1;
    // Changed vertices or indices have to reach the device before the handles are acquired below,
    // as the draw works from those handles and not from the mesh.
    if ((mesh->GetFlags() & (Mesh::kVerticesDirty | Mesh::kIndicesDirty)) != 0)
        mesh->UploadToDevice();
    // The records live in the queue's scratch memory, not on the heap, so nobody deletes them; the
    // node's cleanup callback lets go of what they hold.
    auto* handles =
        static_cast<SharedMeshHandles*>(ReservePageBufferBytes(queue.GetScratch(), sizeof(SharedMeshHandles)));
    if (handles == nullptr)
        return -1;
    // The reserved bytes are raw, so the object has to be constructed in them before Acquire fills
    // it.
    new (handles) SharedMeshHandles();
    SharedMeshHandles::Acquire(*handles, *mesh, nullptr, 0);
    // The node is filled in only after everything that can fail. An early return above therefore
    // leaves it without custom data or callbacks from here.
    RenderNode& node = queue.GetNode(index);
    node.meshID = mesh->GetInstanceID();
    node.customData = handles;
    node.drawCallback = &DrawMeshRenderNode;
    node.cleanupCallback = &ReleaseMeshRenderNodeData;
    return index;
}

// Draws the node that AddMeshNode made, placed by the command's own matrix and not by one stored
// in the node. It expects a valid node index, material data and shader from Execute; the property
// block may be null.
void DrawMeshNode(ShaderPassContext& context, RenderNodeQueue& queue, const DrawMesh& command, Shader* shader,
                  const ShaderPropertySheet* block)
{
    GfxDevice& device = GetGfxDevice();
    Matrix4x4f world;
    std::memcpy(world.GetPtr(), command.matrix, sizeof(command.matrix));
    // The matrix is also classified by its scale, because the device takes the transform type
    // together with the matrix.
    SetWorldMatrixAndTypeOnDevice(world, ComputeMatrixScaleType(world, 1e-5f));
    const int count = ShaderPassCount(shader);
    if (command.pass != -1 && (command.pass < 0 || command.pass >= count))
    {
        ReportLogMessageOnce(
            Format("RenderingCommandBuffer: invalid pass index %i in DrawMesh", int(command.pass)).c_str(),
            kLogModeError, command.materialID);
        return;
    }
    // The reference stays in use for the whole loop, so nothing in it may add nodes to the queue.
    const RenderNode& node = queue.GetNode(command.nodeIndex);
    const ShaderKeywordSet saved = context.keywords;
    context.keywords |= command.material->keywords;
    const int first = command.pass == -1 ? 0 : command.pass;
    const int last = command.pass == -1 ? count : first + 1;
    for (int i = first; i < last; ++i)
    {
        const uint32_t* channels =
            Material::ApplyPassWithSharedData(*command.material, context, shader, *ShaderPassAt(shader, i), i, nullptr);
        if (channels == nullptr || node.drawCallback == nullptr)
            continue;
        if (block != nullptr)
            device.SetShaderPropertiesShared(block);
        // A negative sub-mesh draws sub-mesh 0.
        node.drawCallback(queue.GetNodes(), command.nodeIndex, channels, std::max<int>(command.subMesh, 0));
    }
    context.keywords = saved;
}

// Every instance of the block's matrices through each selected pass of the shader's instanced variant. The layout is
// built from the programs each pass applied; a pass whose programs read no per-instance array draws nothing.
void DrawMeshInstancedNode(ShaderPassContext& context, RenderNodeQueue& queue, const DrawMeshInstanced& command,
                           Shader* shader, const ShaderPropertySheet& block)
{
    const int count = ShaderPassCount(shader);
    if (command.pass != -1 && (command.pass < 0 || command.pass >= count))
    {
        ReportLogMessageOnce(
            Format("RenderingCommandBuffer: invalid pass index %i in DrawMesh", int(command.pass)).c_str(),
            kLogModeError, command.materialID);
        return;
    }
    // Unlike DrawMeshNode, this draw bypasses the node's callback and reads the mesh records
    // directly, so the node must be one that AddMeshNode filled. No world matrix is set here.
    const auto* handles = static_cast<const SharedMeshHandles*>(queue.GetNode(command.nodeIndex).customData);
    if (handles == nullptr)
        return;
    const ShaderKeywordSet saved = context.keywords;
    context.keywords |= command.material->keywords;
    // Selects the instanced variant, and must come before the passes are applied, since the
    // keywords decide which programs a pass uses. Restoring the saved set switches it off again.
    context.keywords.Enable(kKeywordInstancingOn);
    const int first = command.pass == -1 ? 0 : command.pass;
    const int last = command.pass == -1 ? count : first + 1;
    InstancingLayout layout;
    for (int i = first; i < last; ++i)
    {
        // Cleared for each pass so that a stage the pass does not use stays null and no program of
        // the pass before leaks into the layout.
        ShaderLab::SubProgram* programs[ShaderLab::kProgramKindCount] = {};
        const uint32_t* channels = Material::ApplyPassWithSharedData(*command.material, context, shader,
                                                                     *ShaderPassAt(shader, i), i, programs);
        if (channels == nullptr)
            continue;
        MeshDrawBuffers buffers;
        DrawBuffersRange range;
        // A sub-mesh that yields no draw range skips the pass, not the whole command.
        if (!GetSubMeshDrawRange(*handles, channels[0], std::max<int>(command.subMesh, 0), buffers, range, false))
            continue;
        const GpuProgramParameters* stages[InstancingLayout::kStageCount] = {};
        // Stages without a program pass null parameters to the layout.
        for (int stage = 0; stage < InstancingLayout::kStageCount; ++stage)
            stages[stage] = programs[stage] != nullptr ? &programs[stage]->GetParameters() : nullptr;
        layout.Build(stages);
        // Gives the layout the material's own properties next to the block that holds the
        // per-instance values.
        layout.materialSheet = &command.material->properties;
        if (layout.arrayCount > 0)
            DrawMeshInstancedFromBlock(layout, block, buffers, range);
    }
    context.keywords = saved;
}

// Adapter for DrawProceduralPasses: the argument has to be the DrawProcedural payload, which stays
// in place in the stream during the draw.
void DrawProceduralNow(const void* argument)
{
    const auto& command = *static_cast<const DrawProcedural*>(argument);
    Graphics::DrawProcedural(command.topology, command.vertexCount, command.instanceCount);
}

// Same adapter for the indirect draw; here the vertex and instance counts are not in the payload
// but come from the argument buffer at the given offset.
void DrawProceduralIndirectNow(const void* argument)
{
    const auto& command = *static_cast<const DrawProceduralIndirect*>(argument);
    Graphics::DrawProceduralIndirect(command.topology, command.argumentBuffer,
                                     static_cast<uint32_t>(command.argumentOffset));
}

// The top two bits of a property ID tell its kind: 0x40000003 has kind 1 and is built-in vector 3,
// 0x80000005 has kind 2 and is built-in matrix 5. -1 is no name and never matches.
bool IsBuiltinId(int32_t id, uint32_t kind)
{
    return id != -1 && (static_cast<uint32_t>(id) >> 30) == kind;
}

// The global-state commands Execute and ReplayGlobalState share; false for any other code.
bool ApplyGlobalCommand(const RenderingCommandBuffer& buffer, const Command& command, ShaderPassContext& context,
                        bool builtinsToDevice)
{
    // Values go to the context's sheet, except built-in vectors and matrices, which go straight to
    // the device when builtinsToDevice is set. Execute sets it; ReplayGlobalState does not and so
    // leaves the device's built-ins alone.
    ShaderPropertySheet& sheet = context.properties;
    GfxDevice& device = GetGfxDevice();
    // Every global-state payload starts with its property name; a command without one sets nothing.
    int32_t nameID = -1;
    // This runs for draws and target commands too, before their code is tested. It stays within
    // the payload because the smallest one, ReleaseTemporaryTarget, is exactly these 4 bytes.
    std::memcpy(&nameID, command.payload, sizeof(nameID));
    if (command.code >= kGetTemporaryTarget && command.code <= kSetGlobalMatrixArray &&
        command.code != kReleaseTemporaryTarget && nameID == kShaderPropertyNoName)
        return true;
    switch (command.code)
    {
    case kGetTemporaryTarget:
    {
        const auto& c = PayloadOf<GetTemporaryTarget>(command);
        RenderTexture* texture = nullptr;
        // Publishes the texture Prepare took under the temporary's own name, so that shaders can
        // sample it. If the pool had none, ResolveTarget warns and the property keeps its value.
        if (buffer.ResolveTarget(0, c.nameID, "Temporary Render Target", texture))
            sheet.SetTexture(FastPropertyName::FromIndex(c.nameID), texture);
        return true;
    }
    case kSetGlobalFloat:
    {
        const auto& c = PayloadOf<SetGlobalFloat>(command);
        sheet.SetFloat(FastPropertyName::FromIndex(c.nameID), 0, c.value);
        return true;
    }
    case kSetGlobalVector:
    {
        const auto& c = PayloadOf<SetGlobalVector>(command);
        const Vector4f value(c.value[0], c.value[1], c.value[2], c.value[3]);
        // Strips the two kind bits and leaves the index, which can therefore not be negative;
        // checking the upper bound below is enough.
        const int index = c.nameID & 0x3FFFFFFF;
        if (builtinsToDevice && IsBuiltinId(c.nameID, 1))
        {
            // An index past the device's table is ignored, and the command still counts as
            // handled.
            if (index < kBuiltinVectorCount)
                device.SetBuiltinVector(index, value);
        }
        else
            sheet.SetVector(FastPropertyName::FromIndex(c.nameID), value, 0);
        return true;
    }
    case kSetGlobalMatrix:
    {
        const auto& c = PayloadOf<SetGlobalMatrix>(command);
        Matrix4x4f value;
        // The payload follows its code at a 4-byte boundary, so the floats are copied into a
        // matrix object instead of being used in place as one.
        std::memcpy(value.GetPtr(), c.value, sizeof(c.value));
        const int index = c.nameID & 0x3FFFFFFF;
        if (builtinsToDevice && IsBuiltinId(c.nameID, 2))
        {
            if (index < kBuiltinMatrixCount)
                device.SetBuiltinMatrix(index, value);
        }
        else
            sheet.SetMatrix(FastPropertyName::FromIndex(c.nameID), value, 0);
        return true;
    }
    case kSetGlobalTexture:
    {
        const auto& c = PayloadOf<SetGlobalTexture>(command);
        const FastPropertyName name = FastPropertyName::FromIndex(c.nameID);
        // An explicit texture may be of any texture type. If it was destroyed since Prepare, the
        // property is set to null and does not keep a dangling pointer.
        if (c.texture.type == -1)
        {
            sheet.SetTexture(name, LiveTexture<Texture>(c.texture.instanceID, c.resolved, TypeOf::Texture));
            return true;
        }
        RenderTexture* texture = nullptr;
        // ResolveTarget works on render textures, so a resolved texture of another type is not
        // passed on. A render texture found here is the value ResolveTarget leaves in place when
        // the reference names neither a built-in nor a temporary.
        if (Texture* resolved = LiveTexture<Texture>(c.texture.instanceID, c.resolved, TypeOf::Texture);
            resolved != nullptr && resolved->IsDerivedFrom(&TypeOf::RenderTexture))
            texture = static_cast<RenderTexture*>(resolved);
        if (buffer.ResolveTarget(c.texture.type, c.texture.nameID, "SetGlobalTexture", texture))
            sheet.SetTexture(name, texture);
        return true;
    }
    case kSetGlobalBuffer:
    {
        const auto& c = PayloadOf<SetGlobalBuffer>(command);
        sheet.SetBuffer(FastPropertyName::FromIndex(c.nameID), c.buffer, 0);
        return true;
    }
    case kSetGlobalFloatArray:
    case kSetGlobalVectorArray:
    case kSetGlobalMatrixArray:
    {
        // The elements follow the 8-byte header directly; ReadCommand has checked that count of
        // them fit in the stream.
        const auto& c = PayloadOf<SetGlobalArray>(command);
        const ShaderPropertyType type = command.code == kSetGlobalFloatArray    ? kShaderPropFloat
                                        : command.code == kSetGlobalVectorArray ? kShaderPropVector
                                                                                : kShaderPropMatrix;
        // An empty array leaves the property as it is.
        if (c.count > 0)
            sheet.SetArrayProperty(FastPropertyName::FromIndex(c.nameID), type, command.payload + sizeof(c),
                                   ArrayElementBytes(command.code), static_cast<size_t>(c.count));
        return true;
    }
    default:
        return false;
    }
}
} // namespace

RenderingCommandBuffer::RenderingCommandBuffer(MemLabelIdentifier label, std::string name)
    : ThreadSharedObject(label), m_Stream(label), m_PropertyBlocks(label), m_Temporaries(label), m_AcquiredData(label),
      m_Name(std::move(name))
{
}

// Copies the recorded commands only. Temporary textures and material references belong to the
// other buffer's frame, so the lists for them start empty; sharing them would release each twice.
RenderingCommandBuffer::RenderingCommandBuffer(MemLabelIdentifier label, const RenderingCommandBuffer& other)
    : ThreadSharedObject(label), m_Stream(other.m_Stream), m_DrawSlotCount(other.m_DrawSlotCount),
      m_GlobalState(other.m_GlobalState), m_PropertyBlocks(label), m_Temporaries(label), m_AcquiredData(label),
      m_Name(other.m_Name)
{
    // Blocks are duplicated, not shared, because each buffer releases its own in Clear. Their
    // order is kept, since the copied commands address them by index.
    for (const ShaderPropertySheet* block : other.m_PropertyBlocks)
        m_PropertyBlocks.push_back(VANTO_NEW(ShaderPropertySheet, block->GetMemLabel())(block->GetMemLabel(), *block));
}

// Frame resources go back first: a buffer can be destroyed between Prepare and
// ReleaseFrameResources while it still holds textures and material references.
RenderingCommandBuffer::~RenderingCommandBuffer()
{
    ReleaseFrameResources();
    Clear();
}

// Drops the recording and the property blocks together, as commands hold indices into the block
// list and must not outlive it. What Prepare took for the frame stays until ReleaseFrameResources.
void RenderingCommandBuffer::Clear()
{
    m_Stream.resize_uninitialized(0);
    m_DrawSlotCount = 0;
    m_GlobalState = 0;
    for (ShaderPropertySheet* block : m_PropertyBlocks)
        block->Release();
    m_PropertyBlocks.clear();
}

// Takes over the caller's reference, which Clear releases. The returned index goes into a draw's
// propertyBlock and stays valid until Clear, because blocks are only ever appended.
int RenderingCommandBuffer::AddPropertyBlock(ShaderPropertySheet* sheet)
{
    m_PropertyBlocks.push_back(sheet);
    return static_cast<int>(m_PropertyBlocks.size()) - 1;
}

// Any index outside the list gives null, so a draw without a block can carry -1.
const ShaderPropertySheet* RenderingCommandBuffer::PropertyBlockAt(int32_t index) const
{
    return index >= 0 && index < GetPropertyBlockCount() ? m_PropertyBlocks[index] : nullptr;
}

// Acquires the material's data and remembers the reference, so Execute can use it even if the
// material is destroyed in between. A material drawn by two commands is acquired twice and appears
// twice in the list, which gives matching releases.
SharedMaterialData* RenderingCommandBuffer::AcquireMaterialData(Material* material)
{
    if (material == nullptr)
        return nullptr;
    SharedMaterialData* data = material->AcquireSharedData();
    if (data != nullptr)
        m_AcquiredData.push_back(data);
    return data;
}

// The previous code helps to find the command whose length led the walk astray; 21 there means
// that the bad command was the first one.
void RenderingCommandBuffer::ReportBadCommand(int32_t code, int32_t previous, bool truncated) const
{
    const auto message =
        truncated ? Format("RenderingCommandBuffer command %d (previous command: %d) runs past the end of the "
                           "stream in %s",
                           code, previous, m_Name.c_str())
                  : Format("Unknown RenderingCommandBuffer command: %d (previous command: %d) in %s", code, previous,
                           m_Name.c_str());
    ReportLogMessageOnce(message.c_str(), kLogModeError, 0);
}

// Turns a target identifier into a texture. The caller passes in the explicit texture, if any, and
// it is kept when the identifier names neither a built-in nor a temporary. True can come with a
// null texture, which the multiple-target command takes as the back buffer; false means a missing
// target that has been reported, and the command should be skipped.
bool RenderingCommandBuffer::ResolveTarget(int32_t type, int32_t nameID, const char* context,
                                           RenderTexture*& texture) const
{
    // Type 1 is whatever is active at the moment of the call, so its answer changes as the stream
    // sets targets.
    if (type == 1)
    {
        texture = RenderTexture::GetActive(0);
        return true;
    }
    if (type >= kBuiltinCurrentTarget && type <= kBuiltinLastType)
    {
        texture = m_BuiltinTargets[type];
        // A null current target is a valid answer; for types 3 to 15, null means that the camera's
        // render loop has no such target.
        if (type == kBuiltinCurrentTarget || texture != nullptr)
            return true;
        ReportLogMessageOnce(Format("CommandBuffer: built-in render texture type %i not found while executing %s (%s)",
                                    type, m_Name.c_str(), context)
                                 .c_str(),
                             kLogModeWarning, 0);
        return false;
    }
    // No name either: the caller's texture stands as passed, null included.
    if (nameID == -1)
        return true;
    // Entries are in the order Prepare added them and the first one with the name decides. If its
    // texture is null, the search ends there and the temporary is reported missing.
    for (const Temporary& temporary : m_Temporaries)
    {
        if (temporary.nameID != nameID)
            continue;
        if (temporary.texture == nullptr)
            break;
        texture = temporary.texture;
        return true;
    }
    // Clears what the caller passed in, so a failed lookup cannot leave an unrelated texture
    // behind.
    texture = nullptr;
    ReportLogMessageOnce(Format("CommandBuffer: temporary render texture %s not found while executing %s (%s)",
                                FastPropertyName::FromIndex(nameID).GetName(), m_Name.c_str(), context)
                             .c_str(),
                         kLogModeWarning, 0);
    return false;
}

// Resolves the stream for one frame. The pointer fields are written anew on each call because the
// same recording can be prepared again later, when the objects may have changed. The caller must
// pair this with ReleaseFrameResources, and give Execute the same node queue.
void RenderingCommandBuffer::Prepare(RenderNodeQueue& queue)
{
    if (m_Stream.empty())
        return;
    // Built-in targets come from the camera being rendered; without one all entries become null
    // and only type 1 and the current target still resolve.
    Camera* camera = GetRenderManager().GetCurrentCamera();
    for (int type = 0; type < kBuiltinTargetCount; ++type)
    {
        RenderTexture* target = nullptr;
        if (camera != nullptr)
            target = type == kBuiltinCurrentTarget ? camera->GetCurrentTargetTexture()
                                                   : GetRenderLoopTarget(GetCameraRenderLoop(*camera), type);
        // Type 1 gets no entry, as ResolveTarget asks for the active texture each time.
        m_BuiltinTargets[type] = type == 1 ? nullptr : target;
    }
    static const FastPropertyName s_MainTex("_MainTex");
    // A mesh draw's node holds the mesh; shader and material data only when both mesh and material are there.
    const auto PrepareMeshDraw = [&](auto& c)
    {
        // Clears pointers left by an earlier Prepare, so a draw whose objects are gone is skipped
        // by Execute.
        c.shader = nullptr;
        c.material = nullptr;
        // Runs before the material is looked at, because the draw takes its slot in the queue even
        // if nothing will be drawn.
        c.nodeIndex = AddMeshNode(queue, ObjectOfType<Mesh>(c.meshID, TypeOf::Mesh));
        Material* material = ObjectOfType<Material>(c.materialID, TypeOf::Material);
        if (c.nodeIndex >= 0 && material != nullptr)
        {
            c.shader = material->GetShader();
            c.material = AcquireMaterialData(material);
        }
    };
    int32_t previous = kNoPreviousCommand;
    size_t offset = 0;
    Command command{};
    for (;;)
    {
        const WalkResult result = ReadCommand(m_Stream.data(), m_Stream.size(), offset, command);
        if (result == WalkResult::kEnd)
            break;
        // A bad command leaves no way to find the next one, so the walk ends here. The commands
        // before it stay prepared, and Execute stops at the same place.
        if (result != WalkResult::kCommand)
        {
            ReportBadCommand(command.code, previous, result == WalkResult::kTruncated);
            break;
        }
        switch (command.code)
        {
        case kDrawRenderer:
        {
            // Each node draw takes one slot of the queue; without a renderer to fill it the node stays empty (no
            // release callback).
            auto& c = PayloadOf<DrawRenderer>(command);
            c.shader = nullptr;
            c.material = nullptr;
            c.nodeIndex = -1;
            Material* material = ObjectOfType<Material>(c.materialID, TypeOf::Material);
            auto* renderer = ObjectOfType<MeshRenderer>(c.rendererID, TypeOf::MeshRenderer);
            if (material != nullptr && renderer != nullptr)
            {
                // The renderer fills in the node itself and may decline with a negative index.
                c.nodeIndex = renderer->AddAsRenderNode(queue);
                if (c.nodeIndex >= 0)
                {
                    c.shader = material->GetShader();
                    c.material = AcquireMaterialData(material);
                }
            }
            // Takes the slot the renderer did not use, so the number of nodes added does not
            // depend on which objects exist.
            if (c.nodeIndex < 0)
                queue.AddNode();
            break;
        }
        case kDrawMesh:
            PrepareMeshDraw(PayloadOf<DrawMesh>(command));
            break;
        case kDrawMeshInstanced:
            PrepareMeshDraw(PayloadOf<DrawMeshInstanced>(command));
            break;
        case kDrawProcedural:
        case kDrawProceduralIndirect:
        {
            const bool direct = command.code == kDrawProcedural;
            const int32_t materialID = direct ? PayloadOf<DrawProcedural>(command).materialID
                                              : PayloadOf<DrawProceduralIndirect>(command).materialID;
            Material* material = ObjectOfType<Material>(materialID, TypeOf::Material);
            Shader* shader = material != nullptr ? material->GetShader() : nullptr;
            // The data can be null, for want of a material or of its data; Execute then skips the
            // draw.
            SharedMaterialData* data = AcquireMaterialData(material);
            if (direct)
                PayloadOf<DrawProcedural>(command).shader = shader, PayloadOf<DrawProcedural>(command).material = data;
            else
                PayloadOf<DrawProceduralIndirect>(command).shader = shader,
                PayloadOf<DrawProceduralIndirect>(command).material = data;
            break;
        }
        case kSetRenderTarget:
        {
            auto& c = PayloadOf<SetRenderTarget>(command);
            c.texture = ObjectOfType<RenderTexture>(c.target.instanceID, TypeOf::RenderTexture);
            break;
        }
        case kSetMultipleRenderTargets:
        {
            auto& c = PayloadOf<SetMultipleRenderTargets>(command);
            // The count comes from the stream and bounds array accesses here and in Execute, so
            // both clamp it to the supported number of targets.
            const int count = std::clamp(c.colorCount, 0, kMaxSupportedRenderTargets);
            for (int i = 0; i < kMaxSupportedRenderTargets; ++i)
            {
                // Entries past the count are set to null instead of keeping pointers from an
                // earlier Prepare.
                c.colorTextures[i] =
                    i < count ? ObjectOfType<RenderTexture>(c.colorIDs[i], TypeOf::RenderTexture) : nullptr;
                c.colorSurfaces[i] = nullptr;
            }
            c.depthTexture = ObjectOfType<RenderTexture>(c.depth.instanceID, TypeOf::RenderTexture);
            // Surfaces stay null until Execute, which reads them after making sure that the
            // textures are created.
            c.depthSurface = nullptr;
            break;
        }
        case kBlit:
        {
            auto& c = PayloadOf<Blit>(command);
            c.sourceTexture = ObjectOfType<Texture>(c.source.instanceID, TypeOf::Texture);
            // Built-in and temporary sources are resolved now, so a temporary must be requested
            // earlier in the stream than the blit that reads it. Type 1 has to wait for Execute,
            // when the active target is known.
            if (c.sourceTexture == nullptr && c.source.type != 1)
            {
                RenderTexture* source = nullptr;
                ResolveTarget(c.source.type, c.source.nameID, "Blit source", source);
                c.sourceTexture = source;
            }
            c.destinationTexture = ObjectOfType<RenderTexture>(c.destination.instanceID, TypeOf::RenderTexture);
            Material* material = ObjectOfType<Material>(c.materialID, TypeOf::Material);
            c.flags = Graphics::kBlitSetTarget;
            // The main texture is bound only for a material that declares _MainTex, and only when
            // a source was found.
            if (c.sourceTexture != nullptr && material != nullptr && material->HasProperty(s_MainTex))
                c.flags |= Graphics::kBlitSetMainTex;
            c.material = AcquireMaterialData(material);
            c.shader = material != nullptr ? material->GetShader() : nullptr;
            break;
        }
        case kGetTemporaryTarget:
        {
            auto& c = PayloadOf<GetTemporaryTarget>(command);
            c.texture = nullptr;
            // Single-pass stereo asks the pool for a texture of both eyes.
            const int vrUsage = GetGfxDevice().GetStereoRenderingMode() == 1 ? 2 : 0;
            RenderTexture* texture = GetRenderTexturePool().GetTemporary(
                c.width, c.height, DepthFormatOfBits(c.depthBits), c.format, 0, c.readWrite, vrUsage, c.antiAliasing);
            // The filter mode is no part of the pool request, so it is set on the texture
            // afterwards.
            if (texture != nullptr)
                texture->SetFilterMode(c.filterMode);
            // Recorded even when the pool returned null: ResolveTarget then reports the name as
            // missing, and ReleaseFrameResources skips the entry.
            m_Temporaries.push_back({c.nameID, texture});
            break;
        }
        case kSetGlobalTexture:
        {
            auto& c = PayloadOf<SetGlobalTexture>(command);
            c.resolved = ObjectOfType<Texture>(c.texture.instanceID, TypeOf::Texture);
            break;
        }
        case kSetShadowSampling:
        {
            auto& c = PayloadOf<SetShadowSampling>(command);
            c.texture = ObjectOfType<RenderTexture>(c.shadowMap.instanceID, TypeOf::RenderTexture);
            break;
        }
        default:
            break;
        }
        previous = command.code;
        offset = command.end;
    }
    // Set after a broken stream as well, so that the commands before the break can run. An empty
    // stream returned earlier and leaves the flag alone.
    m_Prepared = true;
}

// Runs the prepared commands and puts the device state it changed back. Without a Prepare since
// the last ReleaseFrameResources it does nothing, because the pointers in the stream would be
// stale.
void RenderingCommandBuffer::Execute(ShaderPassContext& context, RenderNodeQueue& queue)
{
    if (m_Stream.empty() || !m_Prepared)
        return;
    GfxDevice& device = GetGfxDevice();
    // Must be constructed before the first command and live until the function returns, since the
    // draws overwrite the device's world matrix.
    const DeviceMatricesState savedMatrices(device);
    ExecuteState state;
    // The active targets are read before the walk, because a SetRenderTarget,
    // SetMultipleRenderTargets or Blit command replaces them.
    state.colorCount = std::clamp(device.GetActiveRenderTargetCount(), 0, kMaxSupportedRenderTargets);
    for (int i = 0; i < state.colorCount; ++i)
    {
        state.colors[i] = device.GetActiveRenderColorSurface(i);
        state.textures[i] = RenderTexture::GetActive(i);
    }
    state.depth = device.GetActiveRenderDepthSurface();
    state.cubeFace = device.GetActiveCubeFace();
    // Keeps the old value instead of assuming false, so the flag stays set after this buffer when
    // it was already set on entry.
    const bool wasExecuting = std::exchange(context.executingCommandBuffer, true);

    int32_t previous = kNoPreviousCommand;
    size_t offset = 0;
    Command command{};
    for (;;)
    {
        const WalkResult result = ReadCommand(m_Stream.data(), m_Stream.size(), offset, command);
        if (result == WalkResult::kEnd)
            break;
        if (result != WalkResult::kCommand)
        {
            ReportBadCommand(command.code, previous, result == WalkResult::kTruncated);
            break;
        }
        // Global-state commands are finished by this call; only the remaining codes reach the
        // switch.
        if (!ApplyGlobalCommand(*this, command, context, true))
        {
            switch (command.code)
            {
            case kDrawRenderer:
            {
                const auto& c = PayloadOf<DrawRenderer>(command);
                Shader* shader = LiveShader(c.materialID, c.shader);
                // A negative index marks a draw that Prepare could not fill. The upper bound keeps
                // the index within this queue, but only the queue given to Prepare holds the node
                // that was meant.
                if (c.nodeIndex < 0 || c.nodeIndex >= queue.GetNodeCount() || c.material == nullptr ||
                    shader == nullptr)
                    break;
                DrawRendererNode(context, queue, c, shader);
                break;
            }
            case kDrawMesh:
            {
                const auto& c = PayloadOf<DrawMesh>(command);
                Shader* shader = LiveShader(c.materialID, c.shader);
                if (c.nodeIndex < 0 || c.nodeIndex >= queue.GetNodeCount() || c.material == nullptr ||
                    shader == nullptr)
                    break;
                const ShaderPropertySheet* block = PropertyBlockAt(c.propertyBlock);
                DrawMeshNode(context, queue, c, shader, block);
                break;
            }
            case kDrawMeshInstanced:
            {
                // The per-instance values live in the block: without one there is nothing to draw.
                const auto& c = PayloadOf<DrawMeshInstanced>(command);
                Shader* shader = LiveShader(c.materialID, c.shader);
                const ShaderPropertySheet* block = PropertyBlockAt(c.propertyBlock);
                if (c.nodeIndex < 0 || c.nodeIndex >= queue.GetNodeCount() || c.material == nullptr ||
                    shader == nullptr || block == nullptr)
                    break;
                DrawMeshInstancedNode(context, queue, c, shader, *block);
                break;
            }
            case kDrawProcedural:
            {
                const auto& c = PayloadOf<DrawProcedural>(command);
                Shader* shader = LiveShader(c.materialID, c.shader);
                if (c.material == nullptr || shader == nullptr)
                    break;
                const ShaderPropertySheet* block = PropertyBlockAt(c.propertyBlock);
                // The payload itself is passed as the draw argument; it lies in the stream, which
                // does not change during the walk.
                DrawProceduralPasses(context, *c.material, shader, c.pass, block, c.matrix, "DrawProcedural",
                                     c.materialID, &DrawProceduralNow, &c);
                break;
            }
            case kDrawProceduralIndirect:
            {
                const auto& c = PayloadOf<DrawProceduralIndirect>(command);
                Shader* shader = LiveShader(c.materialID, c.shader);
                if (c.material == nullptr || shader == nullptr)
                    break;
                const ShaderPropertySheet* block = PropertyBlockAt(c.propertyBlock);
                DrawProceduralPasses(context, *c.material, shader, c.pass, block, c.matrix, "DrawProceduralIndirect",
                                     c.materialID, &DrawProceduralIndirectNow, &c);
                break;
            }
            case kSetRenderTarget:
            {
                const auto& c = PayloadOf<SetRenderTarget>(command);
                RenderTexture* texture = LiveTexture(c.target.instanceID, c.texture, TypeOf::RenderTexture);
                // An explicit texture passes through unchanged, while a built-in or temporary
                // replaces the null that LiveTexture returned. If the lookup fails, the current
                // target stays.
                if (ResolveTarget(c.target.type, c.target.nameID, "SetRenderTarget", texture))
                {
                    RenderTexture::SetActive(texture, c.mipLevel, c.cubeFace, c.depthSlice, 0);
                    state.restoreTargets = true;
                }
                break;
            }
            case kSetMultipleRenderTargets:
            {
                auto& c = PayloadOf<SetMultipleRenderTargets>(command);
                const int count = std::clamp(c.colorCount, 0, kMaxSupportedRenderTargets);
                // With no color target the command does nothing, and one that cannot be resolved
                // ends the loop. Targets are bound only after all colors and the depth were found,
                // so a failure never leaves a partial set.
                bool resolved = count > 0;
                RenderTexture* colors[kMaxSupportedRenderTargets] = {};
                for (int i = 0; i < count && resolved; ++i)
                {
                    colors[i] = LiveTexture(c.colorIDs[i], c.colorTextures[i], TypeOf::RenderTexture);
                    resolved =
                        ResolveTarget(c.colorTypes[i], c.colorNameIDs[i], "SetRenderTarget color buffer", colors[i]);
                    // The texture must be created before its surface is read below; a color that
                    // resolved to null uses the back buffer's surface.
                    colors[i] = RenderTexture::EnsureCreated(colors[i]);
                    c.colorSurfaces[i] =
                        colors[i] != nullptr ? colors[i]->GetColorSurface() : device.GetBackBufferColorSurface();
                }
                RenderTexture* depth = LiveTexture(c.depth.instanceID, c.depthTexture, TypeOf::RenderTexture);
                // Reached by failed colors too, but the test on resolved comes first and spares
                // them the depth lookup and its warning.
                if (resolved && ResolveTarget(c.depth.type, c.depth.nameID, "SetRenderTarget depth buffer", depth))
                {
                    depth = RenderTexture::EnsureCreated(depth);
                    c.depthSurface = depth != nullptr ? depth->GetDepthSurface() : device.GetBackBufferDepthSurface();
                    RenderTexture::SetActiveSurfaces(count, c.colorSurfaces, c.depthSurface, colors, c.mipLevel,
                                                     c.cubeFace, c.depthSlice, 0);
                    state.restoreTargets = true;
                }
                break;
            }
            case kBlit:
            {
                const auto& c = PayloadOf<Blit>(command);
                Texture* source = c.sourceTexture;
                // Only a source with an instance ID can be checked against the registry. Built-in
                // and temporary sources have ID 0, and the texture Prepare found for them is used
                // as it is.
                if (source != nullptr && ObjectOfType<Texture>(c.source.instanceID, TypeOf::Texture) != source &&
                    c.source.instanceID != 0)
                    source = nullptr;
                bool found = true;
                // Takes the target active at this point of the stream, including one set by an
                // earlier command.
                if (source == nullptr && c.source.type == 1)
                {
                    RenderTexture* active = nullptr;
                    found = ResolveTarget(1, c.source.nameID, "Blit source", active);
                    source = active;
                }
                RenderTexture* destination =
                    LiveTexture(c.destination.instanceID, c.destinationTexture, TypeOf::RenderTexture);
                if (found && ResolveTarget(c.destination.type, c.destination.nameID, "Blit destination", destination))
                {
                    Shader* shader = c.material != nullptr ? LiveShader(c.materialID, c.shader) : nullptr;
                    // Without material data the source is copied plainly. With data but a shader
                    // that no longer matches, nothing is drawn, as a plain copy would give a
                    // different picture than the one asked for.
                    if (c.material != nullptr && shader != nullptr)
                        Graphics::Blit(context, source, destination, *c.material, "(Unknown material)", shader,
                                       static_cast<int16_t>(c.pass & 0xFFFF), c.flags, -1, {1, 1}, {0, 0});
                    else if (c.material == nullptr)
                        Graphics::BlitTexture(context, source, destination);
                    state.restoreTargets = true;
                }
                break;
            }
            case kClearTarget:
            {
                const auto& c = PayloadOf<ClearTarget>(command);
                const ColorRGBAf color(c.color[0], c.color[1], c.color[2], c.color[3]);
                device.Clear(c.flags, &color, c.depth, c.stencil);
                break;
            }
            case kSetShadowSampling:
            {
                const auto& c = PayloadOf<SetShadowSampling>(command);
                RenderTexture* texture = LiveTexture(c.shadowMap.instanceID, c.texture, TypeOf::RenderTexture);
                // Accepts only an existing texture of the shadow map format; other textures keep
                // their sampling mode and filter.
                if (!ResolveTarget(c.shadowMap.type, c.shadowMap.nameID, "Shadowmap", texture) || texture == nullptr ||
                    texture->GetColorFormat() != kShadowMapFormat)
                    break;
                texture->SetShadowSamplingMode(c.mode);
                // Read before mode 1 changes the filter below, so that the original value can be
                // put back after the walk.
                state.shadowMapFilter = texture->GetFilterMode();
                if (c.mode == 1)
                    texture->SetFilterMode(0);
                state.shadowMap = texture;
                break;
            }
            case kPluginCallback:
            {
                const auto& c = PayloadOf<PluginCallback>(command);
                // The pointer is raw stream data, so it is called only if it was registered; an
                // unregistered one is skipped without a message.
                if (IsCommandBufferPluginCallback(c.callback))
                    device.InvokePluginCallback(c.callback, c.eventID);
                break;
            }
            default:
                // ReleaseTemporaryTarget frees nothing before the camera ends.
                break;
            }
        }
        // Kept solely for the error message of the next command.
        previous = command.code;
        offset = command.end;
    }

    // Undone after the walk and not per command, so that later draws in the stream sample the map
    // in the chosen mode.
    if (state.shadowMap != nullptr)
    {
        state.shadowMap->SetShadowSamplingMode(0);
        state.shadowMap->SetFilterMode(state.shadowMapFilter);
    }
    // Binds the saved surfaces again, so the camera goes on drawing where it did before. The saved
    // cube face is passed along; mip level and depth slice are given as 0.
    if (state.restoreTargets)
        RenderTexture::SetActiveSurfaces(state.colorCount, state.colors, state.depth, state.textures, 0, state.cubeFace,
                                         0, 0);
    context.executingCommandBuffer = wasExecuting;
}

// Replaces the camera target that Prepare stored for type 2. Prepare overwrites this entry, so the
// call has an effect only between Prepare and the lookups that follow it. A blit source of type 2
// keeps the texture Prepare found.
void RenderingCommandBuffer::SetCurrentTarget(RenderTexture* target)
{
    m_BuiltinTargets[kBuiltinCurrentTarget] = target;
}

// Applies the stream's property values to the given context without drawing, clearing or binding
// targets. It needs a prepared buffer, as textures and temporaries are looked up in what Prepare
// stored, and returns at once when no global-state command was recorded.
void RenderingCommandBuffer::ReplayGlobalState(ShaderPassContext& context)
{
    if (m_Stream.empty() || m_GlobalState == 0 || !m_Prepared)
        return;
    int32_t previous = kNoPreviousCommand;
    size_t offset = 0;
    Command command{};
    for (;;)
    {
        const WalkResult result = ReadCommand(m_Stream.data(), m_Stream.size(), offset, command);
        if (result == WalkResult::kEnd)
            break;
        if (result != WalkResult::kCommand)
        {
            ReportBadCommand(command.code, previous, result == WalkResult::kTruncated);
            break;
        }
        // Passing false sends built-in vectors and matrices to the sheet as well.
        if (!ApplyGlobalCommand(*this, command, context, false))
        {
            // Nothing is bound here and the texture found is dropped; the lookup matters only for
            // the warning about a missing target. Of several color targets just the first is
            // looked up.
            if (command.code == kSetRenderTarget)
            {
                const auto& c = PayloadOf<SetRenderTarget>(command);
                RenderTexture* texture = LiveTexture(c.target.instanceID, c.texture, TypeOf::RenderTexture);
                ResolveTarget(c.target.type, c.target.nameID, "SetRenderTarget", texture);
            }
            else if (command.code == kSetMultipleRenderTargets)
            {
                const auto& c = PayloadOf<SetMultipleRenderTargets>(command);
                RenderTexture* texture = LiveTexture(c.colorIDs[0], c.colorTextures[0], TypeOf::RenderTexture);
                ResolveTarget(c.colorTypes[0], c.colorNameIDs[0], "SetRenderTarget color buffer", texture);
            }
        }
        previous = command.code;
        offset = command.end;
    }
}

// Ends the frame that Prepare began. A second call finds empty lists and changes nothing. Pointers
// stay behind in the stream, but with the flag cleared neither Execute nor ReplayGlobalState reads
// them before the next Prepare.
void RenderingCommandBuffer::ReleaseFrameResources()
{
    // The pool may be gone already; the entries are then just forgotten.
    if (RenderTexturePool* pool = GetRenderTexturePoolPtr())
        for (const Temporary& temporary : m_Temporaries)
            if (temporary.texture != nullptr)
                pool->ReleaseTemporary(temporary.texture);
    m_Temporaries.clear();
    // Releases one reference per AcquireMaterialData that returned data, repeated entries
    // included.
    for (SharedMaterialData* data : m_AcquiredData)
        data->Release();
    m_AcquiredData.clear();
    m_Prepared = false;
}

// Adds a function that streams may call. Null and repeated registrations are ignored, so plugins
// can register again freely; entries are never removed, so the function has to stay callable.
void RegisterCommandBufferPluginCallback(void (*callback)(int eventID))
{
    if (callback == nullptr)
        return;
    const std::lock_guard<std::mutex> lock(s_PluginCallbackLock);
    std::vector<PluginCallbackFunction>& callbacks = PluginCallbacks();
    if (std::find(callbacks.begin(), callbacks.end(), callback) == callbacks.end())
        callbacks.push_back(callback);
}

// Tells whether a pointer was registered. The lock is released before the caller invokes the
// callback, so the callback may itself register others without a deadlock.
bool IsCommandBufferPluginCallback(void (*callback)(int eventID))
{
    const std::lock_guard<std::mutex> lock(s_PluginCallbackLock);
    const std::vector<PluginCallbackFunction>& callbacks = PluginCallbacks();
    return callback != nullptr && std::find(callbacks.begin(), callbacks.end(), callback) != callbacks.end();
}

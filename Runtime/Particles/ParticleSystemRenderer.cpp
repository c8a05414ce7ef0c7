/*
 * Connects a particle system to the renderer: it holds the stored drawing settings, the resolved
 * meshes and the vertex layout, and takes its bounds from the particle system. Mesh references are
 * kept as instance identifiers, which ResolveMeshes turns into pointers packed to the front, each
 * with a listener that clears its slot when the mesh is deleted. Changes of visibility are passed
 * on to the particle system on the same game object. A callback registered for the class waits for
 * the update jobs before the geometry jobs of the visible renderers are prepared.
 */
#include "Runtime/Particles/ParticleSystemRenderer.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/RendererScene.h"
#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleTransfer.h"
#include "Runtime/Serialize/PPtr.h"

namespace
{
constexpr int32_t kParticleRendererVersion = 2;
// The pivot's node carries this meta flag in stored type trees.
constexpr uint32_t kPivotMetaFlag = 0x200000;
// Names the references are stored under: changing one would lose the meshes in existing data.
const char* const kMeshFieldNames[4] = {"m_Mesh", "m_Mesh1", "m_Mesh2", "m_Mesh3"};

void PrepareVisibleParticleRenderers(BaseRenderer* const* renderers, int count, Camera* camera,
                                     const Matrix4x4f& worldToCamera)
{
    // The geometry jobs read the stores the update jobs write.
    ParticleSystem::SyncJobs(false);
    ParticleSystemRenderer::PrepareGeometryJobs(renderers, count, camera, worldToCamera);
}
} // namespace

// Adds up the bytes of the streams set in the mask, so two streams of 12 and 4 bytes give 16. An
// empty mask gives 0, and bits at or past kParticleStreamCount add nothing.
uint32_t GetParticleVertexStride(int32_t mask)
{
    uint32_t stride = 0;
    for (int bit = 0; bit < kParticleStreamCount; ++bit)
        if ((mask & (1 << bit)) != 0)
            stride += kParticleStreamBytes[bit];
    return stride;
}

ParticleSystemRenderer::ParticleSystemRenderer(MemLabelIdentifier label) : Renderer(label, kRendererKindParticleSystem)
{
    SetCastShadows(0);
    SetReceiveShadows(false);
    SetReflectionProbeUsage(0);
    // Nothing to draw until a particle system is found on the game object.
    UpdateRendererState(false);
    for (int slot = 0; slot < kParticleMaxMeshes; ++slot)
    {
        ParticleMeshListener& listener = m_MeshListeners[slot];
        listener.renderer = this;
        listener.slot = slot;
        // OnMeshEvent gets only this owner pointer and finds the renderer and slot through it. The
        // pointers lead into this very object, so they hold only while it stays where it is.
        listener.node.owner = &listener;
        listener.node.notify = &ParticleSystemRenderer::OnMeshEvent;
    }
}

ParticleSystemRenderer::~ParticleSystemRenderer()
{
    // A mesh can outlive its renderer, and a node left in its user list would be notified after
    // its memory is gone. CleanupBeforeDestroy may have unlinked the nodes already, so RemoveUser
    // is also called on nodes that hold no mesh.
    for (ParticleMeshListener& listener : m_MeshListeners)
        Mesh::RemoveUser(listener.node);
}

const TypeRecord* ParticleSystemRenderer::GetType() const
{
    return &TypeOf::ParticleSystemRenderer;
}

// One body serves every kind of transfer, so the names and order of the calls are the stored
// format itself.
template <class TransferFunction> void ParticleSystemRenderer::Transfer(TransferFunction& transfer)
{
    Renderer::Transfer(transfer);
    transfer.SetVersion(kParticleRendererVersion);
    // Remembered before the read overwrites it, to tell further down whether the render mode
    // changed.
    const uint16_t renderModeBefore = m_Settings.renderMode;
    transfer.Transfer(m_Settings.renderMode, "m_RenderMode");
    transfer.Transfer(m_Settings.sortMode, "m_SortMode");
    transfer.Transfer(m_Settings.minParticleSize, "m_MinParticleSize");
    transfer.Transfer(m_Settings.maxParticleSize, "m_MaxParticleSize");
    transfer.Transfer(m_Settings.cameraVelocityScale, "m_CameraVelocityScale");
    transfer.Transfer(m_Settings.velocityScale, "m_VelocityScale");
    transfer.Transfer(m_Settings.lengthScale, "m_LengthScale");
    transfer.Transfer(m_Settings.sortingFudge, "m_SortingFudge");
    transfer.Transfer(m_Settings.normalDirection, "m_NormalDirection");
    transfer.Transfer(m_Settings.renderAlignment, "m_RenderAlignment");
    transfer.Transfer(m_Settings.pivot, "m_Pivot", kPivotMetaFlag);
    transfer.Transfer(m_Settings.useCustomVertexStreams, "m_UseCustomVertexStreams");
    // Pads after the flag, so that the mask behind it starts on an aligned position.
    transfer.Align();
    int32_t mask = m_Settings.vertexStreamMask;
    transfer.Transfer(mask, "m_VertexStreamMask");
    m_Settings.vertexStreamMask = mask;
    for (int slot = 0; slot < 4; ++slot)
    {
        // Only the identifier is kept. The meshes themselves are looked up later, by ResolveMeshes
        // in AwakeFromLoad.
        PPtr<Mesh> mesh(m_MeshRefs[slot]);
        transfer.Transfer(mesh, kMeshFieldNames[slot]);
        m_MeshRefs[slot] = mesh.GetInstanceID();
    }
    if constexpr (kIsReadingTransfer<TransferFunction>)
    {
        // Another render mode needs its own layout.
        if (m_Settings.renderMode != renderModeBefore)
            m_Settings.layoutUseCustom = !m_Settings.useCustomVertexStreams;
        if constexpr (std::is_same_v<TransferFunction, TypeTreeSafeReader>)
        {
            // The first version had no switch: any mask but the default one was custom.
            if (transfer.IsVersionAtMost(1) && m_Settings.vertexStreamMask != kParticleStreamsDefault)
                m_Settings.useCustomVertexStreams = true;
        }
    }
}
VANTO_IMPLEMENT_TRANSFERS(ParticleSystemRenderer);

void ParticleSystemRenderer::AwakeFromLoad(int32_t awakeMode)
{
    Renderer::AwakeFromLoad(awakeMode);
    // Slot 0 draws the particles, slot 1 the trails.
    if (GetMaterialCount() <= 1)
        SetMaterialCount(2);
    // Transfer has only filled in identifiers; from here on the mesh pointers match them.
    ResolveMeshes();
}

void ParticleSystemRenderer::CleanupBeforeDestroy()
{
    for (ParticleMeshListener& listener : m_MeshListeners)
        Mesh::RemoveUser(listener.node);
    Renderer::CleanupBeforeDestroy();
}

void ParticleSystemRenderer::SetMeshReference(int slot, int32_t meshID)
{
    m_MeshRefs[slot] = meshID;
    // All slots are resolved again, not just the changed one: clearing the first reference moves
    // the meshes behind it one slot forward.
    ResolveMeshes();
}

// Called through the node's notify pointer with the listener as owner. A deletion leaves a gap in
// m_Meshes, as the later slots do not move up until the next ResolveMeshes, and the identifier in
// m_MeshRefs stays as it was.
void ParticleSystemRenderer::OnMeshEvent(void* owner, int event)
{
    if (event != MeshUserNode::kDeleted)
        return;
    // Only the node being told is unlinked: the mesh tells each slot that holds it through that slot's node.
    auto& listener = *static_cast<ParticleMeshListener*>(owner);
    listener.renderer->m_Meshes[listener.slot] = nullptr;
    Mesh::RemoveUser(listener.node);
}

void ParticleSystemRenderer::CheckConsistency()
{
    Renderer::CheckConsistency();
    ParticleRendererSettings& s = m_Settings;
    // Written so that a NaN takes the lower bound.
    s.minParticleSize = s.minParticleSize > 0.0f ? s.minParticleSize : 0.0f;
    // Needs the corrected minimum from the line above. A maximum that is NaN or below the minimum
    // becomes the minimum: 0.5 and 0.2 end as 0.5 and 0.5.
    s.maxParticleSize = s.minParticleSize < s.maxParticleSize ? s.maxParticleSize : s.minParticleSize;
    s.normalDirection = s.normalDirection < 0.0f ? 0.0f : std::min(s.normalDirection, 1.0f);
}

void ParticleSystemRenderer::Reset()
{
    Renderer::Reset();
    m_Settings = ParticleRendererSettings();
    for (int32_t& mesh : m_MeshRefs)
        mesh = 0;
    // Runs after the references are zeroed, so that the old mesh pointers are dropped and their
    // nodes unlinked.
    ResolveMeshes();
    m_ParticleBounds = AABB();
}

void ParticleSystemRenderer::BecameVisible()
{
    Renderer::BecameVisible();
    if (ParticleSystem* system = FindParticleSystem())
        system->OnBecameVisible();
}

void ParticleSystemRenderer::BecameInvisible()
{
    Renderer::BecameInvisible();
    // With a scene handle of -1 only the base class hears of the change; the particle system is
    // not told.
    if (GetSceneHandle() == -1)
        return;
    if (ParticleSystem* system = FindParticleSystem())
        system->OnBecameInvisible();
}

// The usual direction is reversed here: the world box is the given one, copied on each call, and
// the local box is derived from it while the bounds are dirty.
void ParticleSystemRenderer::UpdateTransformInfo()
{
    if (IsTransformDirty())
    {
        const Transform& transform = GetTransformForBatching();
        m_TransformType = static_cast<int>(transform.GetTransformType());
        m_WorldMatrix = transform.GetLocalToWorldMatrix();
        if (IsBoundsDirty())
            UpdateLocalAABB();
    }
    else if (IsBoundsDirty())
        UpdateLocalAABB();
    // The particle system already gives its bounds in world space.
    m_WorldAABB = m_ParticleBounds;
}

void ParticleSystemRenderer::UpdateLocalAABB()
{
    Matrix4x4f worldToLocal;
    // A transform that cannot be inverted, such as one scaled to zero, falls back to identity, and
    // the local box then equals the world box.
    if (!GetTransformForBatching().GetLocalToWorldMatrix().InvertAffine(worldToLocal))
        worldToLocal = Matrix4x4f::identity;
    TransformAABBSlow(m_ParticleBounds, worldToLocal, m_LocalAABB);
}

void ParticleSystemRenderer::UpdateRenderer()
{
    if (FindParticleSystem() != nullptr)
    {
        UpdateRendererState(true);
        SetDirty();
    }
    else
        SetInGlobalRendererList(false);
    Renderer::UpdateRenderer();
}

void ParticleSystemRenderer::SetParticleBounds(const Vector3f& centre, const Vector3f& extents)
{
    m_ParticleBounds = AABB(centre, extents);
    // Makes the next UpdateTransformInfo derive the local box anew from the bounds just stored.
    SetBoundsDirty();
    SetInGlobalRendererList(true);
}

// Searches the components at each call and caches nothing, so the result follows components being
// added or removed. The type must match exactly, the first match wins, and the result is null
// without a game object or a particle system on it.
ParticleSystem* ParticleSystemRenderer::FindParticleSystem() const
{
    const GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr)
        return nullptr;
    for (size_t i = 0; i < gameObject->GetComponentCount(); ++i)
    {
        Vanto::Component& component = gameObject->GetComponentAtIndex(i);
        if (component.GetType() == &TypeOf::ParticleSystem)
            return static_cast<ParticleSystem*>(&component);
    }
    return nullptr;
}

// Packs the usable meshes to the front. A reference that resolves to nothing, or to a mesh without
// exactly one submesh, is skipped: references A, none, B fill slots 0 and 1 with A and B, and the
// slots behind them are emptied.
void ParticleSystemRenderer::ResolveMeshes()
{
    m_Settings.maxMeshRadius = 0.0f;
    int count = 0;
    for (const int32_t reference : m_MeshRefs)
    {
        Mesh* mesh = PPtr<Mesh>(reference).Resolve();
        if (mesh == nullptr || mesh->GetSubMeshCount() != 1)
            continue;
        const int slot = count++;
        m_Meshes[slot] = mesh;
        // A node already on this mesh is left alone, so resolving again does not add it twice. One
        // mesh in two slots is held through two nodes.
        if (m_MeshListeners[slot].node.mesh != mesh)
            mesh->AddUser(m_MeshListeners[slot].node);
        // The radius is the length of the half extents, so (3, 4, 0) gives 5; the largest of all
        // slots is kept.
        m_Settings.maxMeshRadius = std::max(m_Settings.maxMeshRadius, Magnitude(mesh->GetBounds().m_Extent));
    }
    for (int slot = count; slot < kParticleMaxMeshes; ++slot)
    {
        m_Meshes[slot] = nullptr;
        Mesh::RemoveUser(m_MeshListeners[slot].node);
    }
}

// Chooses between two layouts. Mesh particles without custom streams follow the channels of the
// first mesh and are laid out anew at each call, because the mesh can change while the settings
// stay equal. Everything else follows a stream mask and is rebuilt only when needed.
void ParticleSystemRenderer::UpdateVertexLayout()
{
    ParticleRendererSettings& s = m_Settings;
    const bool meshLayout = s.renderMode == kParticleRenderMesh && !s.useCustomVertexStreams;
    if (meshLayout)
    {
        // Position and colour, and what the first mesh has of normals, tangents and texture coordinates.
        int32_t mask = kParticleStreamPosition | kParticleStreamColor;
        int texCoords = 0;
        // With no mesh in the first slot, the layout stays at position and colour without texture
        // coordinates.
        if (const Mesh* first = m_Meshes[0])
        {
            const Mesh& mesh = *first;
            if (mesh.HasChannel(kVertexChannelNormal))
                mask |= kParticleStreamNormal;
            if (mesh.HasChannel(kVertexChannelTangent))
                mask |= kParticleStreamTangent;
            // Finds the highest channel present, not the number of them: a mesh with only channels
            // 0 and 2 counts as 3.
            for (int k = 0; k < 4; ++k)
                if (mesh.HasChannel(kVertexChannelTexCoord0 + k))
                    texCoords = k + 1;
        }
        // Texture coordinates are not part of this mask, so their bytes are added to the stride
        // separately: three of them add 8 * 3 + 8 = 32.
        s.layoutMask = mask;
        s.layoutUseCustom = false;
        // The second texture coordinate carries four floats.
        s.vertexStride =
            static_cast<uint16_t>(GetParticleVertexStride(mask) + 8 * texCoords + (texCoords >= 2 ? 8 : 0));
        s.uvStreamCount = static_cast<uint16_t>(texCoords);
        m_FrameCache.vertexFormat = GetParticleVertexFormat(mask, texCoords);
        return;
    }
    const int32_t mask = s.useCustomVertexStreams ? s.vertexStreamMask : kParticleStreamsDefault;
    // A stride of zero means no layout has been built yet. Otherwise the switch and the mask
    // together decide this layout, so equal values leave nothing to do.
    if (s.vertexStride != 0 && s.layoutUseCustom == s.useCustomVertexStreams && s.layoutMask == mask)
        return;
    s.layoutMask = mask;
    s.layoutUseCustom = s.useCustomVertexStreams;
    s.vertexStride = static_cast<uint16_t>(GetParticleVertexStride(mask));
    // Here the texture coordinates are streams of the mask, so their bytes are already in the
    // stride and only their number, 0 to 2, is worked out.
    s.uvStreamCount =
        static_cast<uint16_t>(((mask & kParticleStreamUV) != 0 ? 1 : 0) + ((mask & kParticleStreamUV2) != 0 ? 1 : 0));
    m_FrameCache.vertexFormat = GetParticleVertexFormat(mask);
}

void ParticleSystemRenderer::InitializeClass()
{
    BaseRenderer::RegisterWillRenderCallback(kRendererKindParticleSystem, &PrepareVisibleParticleRenderers);
}

void ParticleSystemRenderer::CleanupClass()
{
    // Must name the same renderer kind and function as InitializeClass did.
    BaseRenderer::UnregisterWillRenderCallback(kRendererKindParticleSystem, &PrepareVisibleParticleRenderers);
}

VANTO_REGISTER_CLASS_WITH_CALLBACKS(ParticleSystemRenderer, ParticleSystemRenderer,
                                    &ParticleSystemRenderer::InitializeClass, &ParticleSystemRenderer::CleanupClass);

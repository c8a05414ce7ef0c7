/*
 * Projects a material onto the render nodes that fall inside a projector's frustum, by drawing
 * those nodes again with that material. InitializeClass installs a hook that walks the render
 * manager's projectors and lets each one add at most one extra node to the queue.
 * PrepareRenderNode picks the receivers and stores their indices and the matrices in memory taken
 * from the queue. DrawProjectorNode runs later from that record, so the queue and its node order
 * must stay as they were between the two steps.
 */
#include "Runtime/Camera/Projector.h"

#include <cmath>
#include <type_traits>

#include "Runtime/Core/Math/MatrixArrayMath.h"
#include "Runtime/Core/Math/Plane.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/BaseRenderer.h"
#include "Runtime/Graphics/Camera.h"
#include "Runtime/Graphics/CameraProjection.h"
#include "Runtime/Graphics/RenderManager.h"
#include "Runtime/Graphics/RenderNodePreparation.h"
#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/AllowNameConversionTable.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/SharedMaterialData.h"

namespace
{
constexpr float kProjectorMinimumDepthRange = 0.01f;
constexpr float kProjectorMinimumNear = 0.01f;
constexpr float kProjectorMinimumMagnitude = 1e-8f;

// Away from 0, keeping the sign.
float ProjectorAwayFromZero(float value)
{
    // 5 passes unchanged, 0 becomes 1e-8 and -3e-9 becomes -1e-8. A NaN fails both comparisons and
    // also ends as 1e-8.
    if (std::abs(value) >= kProjectorMinimumMagnitude)
        return value;
    return value < 0.0f ? -kProjectorMinimumMagnitude : kProjectorMinimumMagnitude;
}

constexpr int kBuiltinMatrixProjector = 11;
constexpr int kBuiltinMatrixProjectorDistance = 12;
constexpr int kBuiltinMatrixProjectorClip = 13;

Matrix4x4f ProjectorProduct(std::initializer_list<Matrix4x4f> factors)
{
    // Factors are multiplied from left to right, so the last one in the list is the first to act
    // on a point. That is why the world-to-local matrix stands last in the lists below.
    Matrix4x4f result = Matrix4x4f::identity;
    for (const Matrix4x4f& factor : factors)
    {
        Matrix4x4f product;
        MultiplyMatrices4x4(result, factor, product);
        result = product;
    }
    return result;
}

Matrix4x4f ProjectorScale(const Vector3f& scale)
{
    Matrix4x4f matrix;
    matrix.SetScale(scale);
    return matrix;
}

Matrix4x4f ProjectorTranslate(const Vector3f& offset)
{
    Matrix4x4f matrix;
    matrix.SetTranslate(offset);
    return matrix;
}

// The identity whose first row reads the depth: x takes z.
Matrix4x4f ProjectorDepthToX()
{
    Matrix4x4f matrix = Matrix4x4f::identity;
    matrix.Get(0, 0) = 0.0f;
    matrix.Get(0, 2) = 1.0f;
    return matrix;
}

void DrawProjectorNode(int32_t /*queue*/, int /*nodeIndex*/, void* passContext, void* userData)
{
    const auto& record = *static_cast<const ProjectorNodeData*>(userData);
    // Looked up again by id, so a material destroyed since the node was prepared ends the draw
    // here, before any device state is touched.
    auto* material = PPtr<Material>(record.materialID).Resolve();
    if (material == nullptr || passContext == nullptr)
        return;
    ShaderPassContext& context = *static_cast<ShaderPassContext*>(passContext);
    GfxDevice& device = GetGfxDevice();
    const Matrix4x4f savedView = device.GetViewMatrix();
    const Matrix4x4f savedWorld = device.GetWorldMatrix();
    const RenderNode* nodes = record.queue->GetNodes();
    for (int r = 0; r < record.receiverCount; ++r)
    {
        const RenderNode& node = nodes[record.receivers[r]];
        Matrix4x4f matrix;
        // The stored matrices start from world space. Multiplying by the node's world matrix makes
        // them start from object space, so they must be set anew for each receiver.
        MultiplyMatrices4x4(record.data.textureMatrix, node.worldMatrix, matrix);
        device.SetBuiltinMatrix(kBuiltinMatrixProjector, matrix);
        MultiplyMatrices4x4(record.data.distanceMatrix, node.worldMatrix, matrix);
        device.SetBuiltinMatrix(kBuiltinMatrixProjectorDistance, matrix);
        MultiplyMatrices4x4(record.data.clipMatrix, node.worldMatrix, matrix);
        device.SetBuiltinMatrix(kBuiltinMatrixProjectorClip, matrix);
        device.SetWorldMatrixAndType(node.worldMatrix, static_cast<unsigned>(node.transformType));
        const StaticBatchInfo& batch = node.settings.staticBatchInfo;
        for (int pass = 0; pass < record.data.passCount; ++pass)
        {
            // The material's keywords join the context's for the pass only.
            const uint32_t* channels = material->SetPass(pass, context, record.data.subShader);
            if (channels == nullptr || node.drawCallback == nullptr)
                continue;
            for (int slot = 0; slot < node.materialCount; ++slot)
            {
                const SharedMaterialData* slotMaterial = node.materials[slot].sharedData;
                const Shader* shader = slotMaterial != nullptr ? slotMaterial->shader : nullptr;
                // A receiver's own shader can opt out of projections. This is checked per material
                // slot, so the node's other slots are still drawn.
                if (shader != nullptr && shader->GetIntShader() != nullptr && shader->GetIntShader()->ignoreProjector)
                    continue;
                node.drawCallback(nodes, record.receivers[r], channels, ProjectorReceiverSubMesh(batch, slot));
            }
        }
    }
    device.SetViewMatrix(savedView);
    device.SetWorldMatrix(savedWorld);
}

// Every enabled projector in ascending queue order, equal queues in the order enabled.
int PrepareProjectorNodes(RenderNodeQueue& queue)
{
    const RenderManager* manager = GetRenderManagerPtr();
    if (manager == nullptr)
        return 0;
    int added = 0;
    for (const auto& [renderQueue, projector] : manager->GetProjectors())
        added += projector->PrepareRenderNode(renderQueue, queue);
    return added;
}
} // namespace

Projector::Projector(MemLabelIdentifier label) : Behaviour(label) {}

const TypeRecord* Projector::GetType() const
{
    return &TypeOf::Projector;
}

void Projector::Reset()
{
    Behaviour::Reset();
    m_NearClipPlane = 0.1f;
    m_FarClipPlane = 100.0f;
    m_FieldOfView = 60.0f;
    m_AspectRatio = 1.0f;
    m_Orthographic = false;
    m_OrthographicSize = 10.0f;
    m_IgnoreLayers.m_Bits = 0;
}

void Projector::CheckConsistency()
{
    Behaviour::CheckConsistency();
    // An orthographic projector may have planes behind it or in reverse order; they are just kept
    // 0.01 apart, on the side where far already lies. With near 5, a far of 5 becomes 5.01 and a
    // far of 4.995 becomes 4.99.
    if (m_Orthographic)
    {
        if (std::abs(m_FarClipPlane - m_NearClipPlane) < kProjectorMinimumDepthRange)
            m_FarClipPlane = m_FarClipPlane < m_NearClipPlane ? m_NearClipPlane - kProjectorMinimumDepthRange
                                                              : m_NearClipPlane + kProjectorMinimumDepthRange;
    }
    else
    {
        // A perspective needs near in front of the eye and far beyond it. Near is fixed first
        // because far is measured from it: near -1 and far 0 become 0.01 and 0.02.
        if (m_NearClipPlane < kProjectorMinimumNear)
            m_NearClipPlane = kProjectorMinimumNear;
        if (m_FarClipPlane < m_NearClipPlane + kProjectorMinimumDepthRange)
            m_FarClipPlane = m_NearClipPlane + kProjectorMinimumDepthRange;
    }
    // The projection divides by values made from these three, so none may be 0; a negative sign is
    // kept.
    m_FieldOfView = ProjectorAwayFromZero(m_FieldOfView);
    m_AspectRatio = ProjectorAwayFromZero(m_AspectRatio);
    m_OrthographicSize = ProjectorAwayFromZero(m_OrthographicSize);
}

Material* Projector::GetMaterial() const
{
    if (m_Material == 0)
        return nullptr;
    Object* object = ResolvePPtr(m_Material);
    // The id may name an object of another class, so the type is checked before the cast.
    return object != nullptr && object->IsDerivedFrom(&TypeOf::Material) ? static_cast<Material*>(object) : nullptr;
}

void Projector::SetMaterial(Material* material)
{
    m_Material = material != nullptr ? material->GetInstanceID() : 0;
}

int ProjectorReceiverSubMesh(const StaticBatchInfo& batch, int slot)
{
    // A count of 0 means the slot is used as it is, added to the first submesh. Otherwise slots
    // past the end repeat the last submesh: with first 4 and count 2, slots 0, 1 and 2 give 4, 5
    // and 5.
    const int count = batch.subMeshCount;
    return batch.firstSubMesh + (count == 0 || count > slot ? slot : count - 1);
}

Matrix4x4f Projector::CalculateProjectionMatrix() const
{
    Matrix4x4f projection;
    if (m_Orthographic)
        projection.SetOrtho(-m_OrthographicSize * m_AspectRatio, m_OrthographicSize * m_AspectRatio,
                            -m_OrthographicSize, m_OrthographicSize, m_NearClipPlane, m_FarClipPlane);
    else
        projection.SetPerspective(m_FieldOfView, m_AspectRatio, m_NearClipPlane, m_FarClipPlane);
    return projection;
}

ProjectorRenderData Projector::CalculateRenderData(Material& material) const
{
    ProjectorRenderData data;
    const Matrix4x4f projection = CalculateProjectionMatrix();
    const Transform* transform = GetGameObjectPtr() != nullptr ? GetGameObjectPtr()->QueryTransform() : nullptr;
    const Matrix4x4f worldToLocal =
        transform != nullptr ? transform->GetWorldToLocalMatrixNoScale() : Matrix4x4f::identity;
    // The projection looks down -z; the projector looks along its local +z.
    const Matrix4x4f flip = ProjectorScale(Vector3f(1.0f, 1.0f, -1.0f));
    // Maps into the 0 to 1 texture square. Halving x and y before the projection works because the
    // projection is symmetric, and the translation then adds 0.5 × w. After the divide by w this
    // is 0.5 × x + 0.5, so the frustum edges -1 and 1 land on 0 and 1.
    data.textureMatrix = ProjectorProduct({ProjectorTranslate(Vector3f(0.5f, 0.5f, 0.0f)), projection, flip,
                                           ProjectorScale(Vector3f(0.5f, 0.5f, 1.0f)), worldToLocal});
    const float inverseFar = 1.0f / m_FarClipPlane;
    // x becomes depth / far: a point 25 deep with far at 100 gets 0.25.
    data.distanceMatrix = ProjectorProduct(
        {ProjectorDepthToX(), ProjectorScale(Vector3f(inverseFar, inverseFar, inverseFar)), worldToLocal});
    const float inverseRange = 1.0f / (m_FarClipPlane - m_NearClipPlane);
    // x becomes (depth - near) / (far - near): with near 10 and far 110, a depth of 60 gives 0.5.
    // The gap kept by CheckConsistency protects the division.
    data.clipMatrix = ProjectorProduct(
        {ProjectorDepthToX(), ProjectorScale(Vector3f(inverseRange, inverseRange, inverseRange)),
         ProjectorTranslate(Vector3f(-m_NearClipPlane, -m_NearClipPlane, -m_NearClipPlane)), worldToLocal});
    data.viewProjectionMatrix = ProjectorProduct({projection, flip, worldToLocal});
    data.material = &material;
    data.subShader = 0;
    const Shader* shader = material.GetShader();
    const ShaderLab::IntShader* form = shader != nullptr ? shader->GetIntShader() : nullptr;
    // Passes are counted in the first subshader, the one the draw uses. Without a shader the count
    // is 0 and the draw's pass loop does nothing.
    data.passCount = form != nullptr && !form->subShaders.empty() ? form->subShaders[0]->GetPassCount() : 0;
    return data;
}

int Projector::PrepareRenderNode(int queue, RenderNodeQueue& nodes) const
{
    Material* material = GetMaterial();
    if (material == nullptr)
        return 0;
    const RenderManager* manager = GetRenderManagerPtr();
    const Camera* camera = manager != nullptr ? manager->GetCurrentCamera() : nullptr;
    const GameObject* gameObject = GetGameObjectPtr();
    if (camera == nullptr || gameObject == nullptr ||
        (camera->GetCullingMask() & (1u << gameObject->GetLayer())) == 0 || camera->GetReplacementShader() != 0)
        return 0;
    const ProjectorRenderData data = CalculateRenderData(*material);
    Plane planes[6];
    ExtractProjectionPlanes(data.viewProjectionMatrix, planes);
    const RenderNode* all = nodes.GetNodes();
    const int count = nodes.GetNodeCount();
    // Receivers are counted first to size the allocation, then collected by a second loop. Both
    // loops must apply the same test, or the second would write past the array or leave entries
    // unset.
    int receiverCount = 0;
    for (int i = 0; i < count; ++i)
        if (all[i].isCallbackNode == 0 && IntersectAABBFrustum(all[i].worldAABB, planes) &&
            (m_IgnoreLayers.m_Bits & (1u << (all[i].layer & 31))) == 0)
            ++receiverCount;
    if (receiverCount == 0)
        return 0;
    // Rounds the index array up to a multiple of 8 so that the record placed behind it is aligned:
    // 3 receivers take 12 bytes, rounded to 16.
    const uint32_t receiverBytes = (static_cast<uint32_t>(receiverCount) * sizeof(int32_t) + 7u) & ~7u;
    auto* receivers = static_cast<int32_t*>(nodes.AllocateNodeData(receiverBytes + sizeof(ProjectorNodeData)));
    if (receivers == nullptr)
        return 0;
    int written = 0;
    for (int i = 0; i < count; ++i)
        if (all[i].isCallbackNode == 0 && IntersectAABBFrustum(all[i].worldAABB, planes) &&
            (m_IgnoreLayers.m_Bits & (1u << (all[i].layer & 31))) == 0)
            receivers[written++] = i;
    auto* record = new (reinterpret_cast<char*>(receivers) + receiverBytes) ProjectorNodeData();
    record->data = data;
    record->materialID = material->GetInstanceID();
    record->queue = &nodes;
    record->receiverCount = receiverCount;
    record->receivers = receivers;
    RenderNodeExtra extra;
    extra.queue = queue;
    extra.kind = 1;
    extra.callback = &DrawProjectorNode;
    extra.userData = record;
    nodes.AddExtraNode(extra);
    return 1;
}

void Projector::AddToManager()
{
    // The geometry queue would draw the projection under the surfaces it falls on.
    constexpr int kGeometryQueue = 2000;
    const Material* material = GetMaterial();
    // The queue is fixed at registration, from the material held at that moment; without a
    // material the default queue is used.
    int queue = material != nullptr ? material->GetActualRenderQueue() : kDefaultRenderQueue;
    if (queue == kGeometryQueue)
        queue = kDefaultRenderQueue;
    if (RenderManager* manager = GetRenderManagerPtr())
        manager->AddProjector(*this, queue);
}

void Projector::RemoveFromManager()
{
    if (RenderManager* manager = GetRenderManagerPtr())
        manager->RemoveProjector(*this);
}

void Projector::InitializeClass()
{
    SetProjectorNodeHook(&PrepareProjectorNodes);
    // Data saved under the older spellings still loads into the current fields.
    RegisterAllowNameConversion("Projector", "m_IsOrthoGraphic", "m_Orthographic");
    RegisterAllowNameConversion("Projector", "m_OrthoGraphicSize", "m_OrthographicSize");
}

template <class TransferFunction> void Projector::Transfer(TransferFunction& transfer)
{
    Behaviour::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_NearClipPlane, "m_NearClipPlane");
    transfer.Transfer(m_FarClipPlane, "m_FarClipPlane");
    transfer.Transfer(m_FieldOfView, "m_FieldOfView");
    transfer.Transfer(m_AspectRatio, "m_AspectRatio");
    transfer.Transfer(m_Orthographic, "m_Orthographic");
    transfer.Align();
    transfer.Transfer(m_OrthographicSize, "m_OrthographicSize");
    PPtr<Material> material(m_Material);
    transfer.Transfer(material, "m_Material");
    // The member holds a bare id, so the reference travels in a local PPtr and must be copied
    // back. Reading does so each time, a remapper just when it writes back, and other transfers
    // leave the member alone.
    if constexpr (std::is_same_v<TransferFunction, ReferenceRemapper>)
    {
        if (transfer.IsWriteBack())
            m_Material = material.GetInstanceID();
    }
    else if constexpr (kIsReadingTransfer<TransferFunction>)
        m_Material = material.GetInstanceID();
    transfer.Transfer(m_IgnoreLayers, "m_IgnoreLayers");
}

VANTO_IMPLEMENT_TRANSFERS(Projector);

VANTO_REGISTER_CLASS_WITH_CALLBACKS(Projector, Projector, &Projector::InitializeClass, nullptr);

/*
 * Records the positions a moving object passes through and hands them to the render queue as a
 * trail that fades out by age. A transform change only sets a flag; the next update drops expired
 * points, adds a new one if the object moved far enough, and widens the bounds. Those bounds
 * become the world and local boxes, and a render node is filled while points are left. Points and
 * line parameters are reference-counted blocks that may be shared, so they are unshared before a
 * write. Version 1 data is converted to a width curve and a colour gradient on reading.
 */
#include "Runtime/Graphics/TrailRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>

#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Gradient.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Memory/PageAllocator.h"
#include "Runtime/Graphics/LineParameters.h"
#include "Runtime/Graphics/LineParametersPropertyBinding.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/SerializeMathTypes.h"
#include "Runtime/Time/TimeManager.h"

namespace
{
constexpr float kInfinity = std::numeric_limits<float>::infinity();
// Up to this many live points are moved through the stack when the ring grows.
constexpr int32_t kStackScratchPoints = 124;
// Rounded up to the next multiple of 8: a size of 20 would give (20 + 7) & ~7 = 24.
constexpr uint32_t kTrailNodeDataBytes = (sizeof(TrailRenderNodeData) + 7) & ~uint32_t(7);
// Drawn by the custom-geometry callbacks, batched with nodes of the same kind.
constexpr int32_t kTrailNodeBatchFlags = 0x50001;
constexpr float kDestroyDelay = -100.0f;

// One colour of old data, marked when the data holds it.
struct DeprecatedColor
{
    ColorRGBA32 color;
    bool present = false;

    // Goes by the wrapped colour's type name, because the data holds a plain colour and the flag
    // is not part of it.
    static const char* GetTypeString() { return ColorRGBA32::GetTypeString(); }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        color.Transfer(transfer);
        // Reached only when the reader finds the entry, so the flag tells a stored colour from an
        // untouched default.
        present = true;
    }
};

// The five colours along the trail of old data.
struct DeprecatedColors
{
    DeprecatedColor colors[5];

    static const char* GetTypeString() { return "DeprecatedColors"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        static const char* const kNames[5] = {"m_Color[0]", "m_Color[1]", "m_Color[2]", "m_Color[3]", "m_Color[4]"};
        for (int i = 0; i < 5; ++i)
            transfer.Transfer(colors[i], kNames[i]);
    }
};

// The cast relies on the callback being registered for TrailRenderer alone, and the int32_t read
// here has to match the type given in InitializeClass.
void TrailOnTransformChanged(Object* receiver, int, const MessageData& data)
{
    static_cast<TrailRenderer*>(receiver)->OnTransformChanged(data.GetData<int32_t>());
}

// Compares the exact type and answers null for any other. The result is the address of the
// pointer, not the block, so the caller can put another block in its place.
LineParameters** TrailParametersSlot(Object& target)
{
    if (target.GetType() != &TypeOf::TrailRenderer)
        return nullptr;
    return static_cast<TrailRenderer&>(target).GetParametersSlot();
}
} // namespace

// Takes over the caller's reference, so the caller has to store the result in place of the old
// pointer. A sole owner gets the same block back. With a count of 2, the caller gets a copy and
// the old block stays with its other holder at a count of 1.
TrailRenderer::TrailPoints* TrailRenderer::TrailPoints::Unshare(TrailPoints* shared)
{
    if (shared->GetRefCount() == 1)
        return shared;
    auto* copy = VANTO_NEW(TrailPoints, shared->GetMemLabel())(shared->GetMemLabel());
    copy->points = shared->points;
    shared->Release();
    return copy;
}

// Three points with 2 corner vertices and 1 cap vertex need 2 * 4 + 4 * 2 + 12 = 28 vertices; a
// single point without corners or caps needs 4. Negative corner counts act as 0, and cap counts
// below 1 add nothing. The early return matters because 2 * m - 2 is unsigned and would wrap
// around for m = 0.
uint32_t TrailVertexCount(int32_t points, int32_t cornerVertices, int32_t capVertices)
{
    if (points <= 0)
        return 0;
    const auto m = static_cast<uint32_t>(points);
    const auto corners = static_cast<uint32_t>(std::max(cornerVertices, 0));
    const uint32_t caps = capVertices >= 1 ? 4 * static_cast<uint32_t>(capVertices) + 8 : 0;
    return 2 * (m + 1) + (2 * m - 2) * corners + caps;
}

// The parameter block exists from here on, while m_Points stays null until the first point is
// added. That is why the destructor tests only the points. The bounds start inverted, so the first
// point replaces both ends.
TrailRenderer::TrailRenderer(MemLabelIdentifier label)
    : Renderer(label, kRendererKindTrail), m_BoundsMin(kInfinity, kInfinity, kInfinity),
      m_BoundsMax(-kInfinity, -kInfinity, -kInfinity), m_Parameters(VANTO_NEW(LineParameters, label)(label))
{
    SetLightProbeUsage(0);
    SetReflectionProbeUsage(0);
}

TrailRenderer::~TrailRenderer()
{
    if (m_Points != nullptr)
        m_Points->Release();
    m_Parameters->Release();
}

const TypeRecord* TrailRenderer::GetType() const
{
    return &TypeOf::TrailRenderer;
}

// Writes have to go through here, or they would also change the parameters of whoever shares the
// block. Fetch the reference anew for each use, since a later unshare can replace the block.
LineParameters& TrailRenderer::GetParametersForWrite()
{
    m_Parameters = LineParameters::Unshare(m_Parameters);
    return *m_Parameters;
}

// k counts from the oldest point and must lie in 0 to m_Count - 1; with no ring there is nothing
// to index. In a ring of 5 with m_Oldest at 3, k = 3 gives (3 + 3) % 5 = slot 1.
const TrailRenderer::TrailPoint& TrailRenderer::GetPoint(int32_t k) const
{
    const auto ring = static_cast<int32_t>(m_Points->points.size());
    return m_Points->points[static_cast<size_t>((m_Oldest + k) % ring)];
}

uint32_t TrailRenderer::GetVertexCount() const
{
    return TrailVertexCount(m_Count, m_Parameters->numCornerVertices, m_Parameters->numCapVertices);
}

// Gives up only this renderer's reference, so another holder keeps its points. The bounds return
// to the inverted state that UpdateTransformInfo recognizes as empty.
void TrailRenderer::ClearPoints()
{
    if (m_Points != nullptr)
        m_Points->Release();
    m_Points = nullptr;
    m_Newest = m_Oldest = m_Count = 0;
    m_BoundsMin = Vector3f(kInfinity, kInfinity, kInfinity);
    m_BoundsMax = Vector3f(-kInfinity, -kInfinity, -kInfinity);
}

void TrailRenderer::Reset()
{
    Renderer::Reset();
    // Makes the next update take a point even if the transform does not change again.
    m_Moved = true;
    GetParametersForWrite().Reset();
    ClearPoints();
}

void TrailRenderer::CheckConsistency()
{
    Renderer::CheckConsistency();
    LineParameters& parameters = GetParametersForWrite();
    // Written as a negation so that NaN, which fails every comparison, also becomes 0.
    if (!(parameters.widthMultiplier > 0.0f))
        parameters.widthMultiplier = 0.0f;
    parameters.numCornerVertices = std::clamp(parameters.numCornerVertices, 0, 90);
    parameters.numCapVertices = std::clamp(parameters.numCapVertices, 0, 90);
}

// Takes no point itself. Several moves between two updates therefore give at most one point, at
// the position the transform has by then.
void TrailRenderer::OnTransformChanged(int32_t)
{
    SetTransformDirty();
    SetDirty();
    m_Moved = true;
}

void TrailRenderer::UpdateRenderer()
{
    Renderer::UpdateRenderer();
    const TimeManager* time = GetTimeManagerPtr();
    UpdateTrail(time != nullptr ? static_cast<float>(time->GetCurTime()) : 0.0f);
}

// Live points occupy m_Count slots from m_Oldest to m_Newest, wrapping at the end. A free slot is
// reused when expired points left one; otherwise the ring grows. An unshared copy has the same
// layout, so the indices stay valid across it.
void TrailRenderer::AddPoint(const Vector3f& position, float now)
{
    if (m_Points == nullptr)
        m_Points = VANTO_NEW(TrailPoints, GetMemoryLabel())(GetMemoryLabel());
    else
        m_Points = TrailPoints::Unshare(m_Points);
    dynamic_array<TrailPoint>& ring = m_Points->points;
    if (static_cast<size_t>(m_Count) < ring.size())
        m_Newest = (m_Newest + 1) % static_cast<int32_t>(ring.size());
    else
    {
        // Full: grow by one, the live points moved to the front in order from the oldest.
        TrailPoint stackScratch[kStackScratchPoints];
        // The points go through scratch memory because moving them within the rotated ring would
        // overwrite some not yet read. With 3 points and m_Oldest at 1, slots 1, 2, 0 become 0, 1,
        // 2 and the new point takes slot 3.
        TrailPoint* scratch = m_Count <= kStackScratchPoints
                                  ? stackScratch
                                  : static_cast<TrailPoint*>(
                                        VANTO_MALLOC(kMemTempAlloc, sizeof(TrailPoint) * static_cast<size_t>(m_Count)));
        // For the first point m_Count is 0, so the loop does not run and never divides by the
        // empty ring's size.
        for (int32_t k = 0; k < m_Count; ++k)
            scratch[k] = ring[static_cast<size_t>((m_Oldest + k) % static_cast<int32_t>(ring.size()))];
        // Only makes room; the real value is written after the branch. The data pointer is taken
        // after this call because growing can move the storage.
        ring.push_back(TrailPoint{0.0f, 0.0f, 0.0f, 0.0f});
        std::copy(scratch, scratch + m_Count, ring.data());
        if (scratch != stackScratch)
            VANTO_FREE(kMemTempAlloc, scratch);
        m_Oldest = 0;
        m_Newest = m_Count;
    }
    ++m_Count;
    ring[static_cast<size_t>(m_Newest)] = TrailPoint{position.x, position.y, position.z, now};
}

void TrailRenderer::UpdateTrail(float now)
{
    // Points are stored in order of time, so checking stops at the first one still young enough.
    // With m_Time at 5, a point from time 2 is kept at 7 and dropped just after. This runs even
    // for a disabled or resting renderer.
    while (m_Count > 0 && now > GetPoint(0).time + m_Time)
    {
        m_Oldest = (m_Oldest + 1) % static_cast<int32_t>(m_Points->points.size());
        --m_Count;
    }
    if (m_Moved && GetEnabled())
    {
        // Brings m_WorldMatrix up to date before the position is read from it.
        RefreshTransformInfoIfDirty();
        const Vector3f p = m_WorldMatrix.GetPosition();
        bool add = true;
        if (m_Count > 0)
        {
            const TrailPoint& newest = m_Points->points[static_cast<size_t>(m_Newest)];
            const Vector3f d(newest.x - p.x, newest.y - p.y, newest.z - p.z);
            // Compares squares to avoid a root, and needs strictly more than the minimum: with a
            // minimum of 0.5, a step of 0.3 gives 0.09 against 0.25 and adds nothing. With no live
            // point the first one is added regardless.
            add = d.x * d.x + d.y * d.y + d.z * d.z > m_MinVertexDistance * m_MinVertexDistance;
        }
        if (add)
            AddPoint(p, now);
        // Fetched again because AddPoint may have replaced the block or moved its storage. A
        // newest point exists either way: one was just added, or m_Count was above 0.
        const TrailPoint& newest = m_Points->points[static_cast<size_t>(m_Newest)];
        m_BoundsMin = Vector3f(std::min(m_BoundsMin.x, newest.x), std::min(m_BoundsMin.y, newest.y),
                               std::min(m_BoundsMin.z, newest.z));
        m_BoundsMax = Vector3f(std::max(m_BoundsMax.x, newest.x), std::max(m_BoundsMax.y, newest.y),
                               std::max(m_BoundsMax.z, newest.z));
        SetDirty();
    }
    // A trail has to have had two points before autodestruct can act. A new object with one point
    // or none is thus kept, and one whose trail has run out is destroyed, but only while the world
    // is playing.
    if (m_Count >= 2)
        m_HasEmitted = true;
    else if (m_Autodestruct && m_HasEmitted && IsWorldPlaying())
    {
        if (GameObject* gameObject = GetGameObjectPtr())
            DestroyObjectDelayed(gameObject, kDestroyDelay);
    }
    SetInGlobalRendererList(true);
    // Cleared even when the renderer is disabled, so a move made in that state leaves no point
    // behind.
    m_Moved = false;
}

// The world box comes from the recorded points, not from the transform, because the trail stays
// where the object has been. The local box is derived from it, the reverse of starting from a
// local box.
void TrailRenderer::UpdateTransformInfo()
{
    if (GameObject* gameObject = GetGameObjectPtr())
        if (const Transform* transform = gameObject->QueryTransform())
        {
            m_WorldMatrix = transform->GetLocalToWorldMatrix();
            m_TransformType = static_cast<int>(transform->GetTransformType());
        }
    // Inverted bounds mean no point was recorded; computing a centre from them would add opposite
    // infinities and give NaN. One axis is enough to test, as all three are set together.
    if (m_BoundsMin.x <= m_BoundsMax.x)
        m_WorldAABB = AABB((m_BoundsMin + m_BoundsMax) * 0.5f, (m_BoundsMax - m_BoundsMin) * 0.5f);
    else
        m_WorldAABB = AABB(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f));
    Matrix4x4f worldToLocal;
    // A matrix without an inverse, such as one with zero scale, leaves the local box equal to the
    // world box.
    if (!m_WorldMatrix.InvertAffine(worldToLocal))
        worldToLocal = Matrix4x4f::identity;
    TransformAABBSlow(m_WorldAABB, worldToLocal, m_LocalAABB);
}

// Returns -1 without touching the queue when there is nothing to draw.
int TrailRenderer::FillRenderNode(RenderNodeQueue& queue, RenderNodeCullEntry& entry)
{
    if (m_Count == 0)
        return -1;
    return FillRenderNodeWith(queue, entry,
                              [this](RenderNode& node, PageAllocatorBuffer& allocator)
                              {
                                  // The node data lives in the allocator's pages and is built in
                                  // place, so it is not deleted here. A failed reservation is
                                  // reported by returning false.
                                  void* memory = ReservePageBufferBytes(allocator, kTrailNodeDataBytes);
                                  if (memory == nullptr)
                                      return false;
                                  auto* data = new (memory) TrailRenderNodeData();
                                  // The node copies the location of the vertices from the cache
                                  // but counts them from the current points and parameters, so the
                                  // two have to describe the same state.
                                  data->chunk = m_Cache.chunk;
                                  data->vertexByteOffset = m_Cache.vertexByteOffset;
                                  data->vertexCount = GetVertexCount();
                                  node.customData = data;
                                  node.drawCallback = &DrawTrailRenderNode;
                                  node.batchedDrawCallback = &DrawTrailRenderNodes;
                                  node.batchFlags = kTrailNodeBatchFlags;
                                  return true;
                              });
}

// Old data had a width and five colours along the trail; what it lacks takes the defaults.
template <typename TransferFunction> void TrailRenderer::TransferVersion1(TransferFunction& transfer)
{
    float startWidth = 1.0f;
    float endWidth = 1.0f;
    DeprecatedColors colors;
    transfer.Transfer(startWidth, "m_StartWidth");
    transfer.Transfer(endWidth, "m_EndWidth");
    transfer.Transfer(colors, "m_Colors");

    // Written without unsharing, which is allowed because Transfer has done that before calling
    // this.
    LineParameters& parameters = *m_Parameters;
    const float larger = std::max(startWidth, endWidth);
    // The curve keys are fractions of this multiplier. Widths 4 and 2 give multiplier 4 with keys
    // 1 and 0.5, while 0.5 and 0.25 keep multiplier 1 and are stored as they are. It is never
    // below 1, so the divisions cannot hit zero.
    parameters.widthMultiplier = larger > 1.0f ? larger : 1.0f;
    // Drops the keys already in the curve, which would otherwise mix with the two converted ones.
    parameters.widthCurve.RemoveKeys(0, parameters.widthCurve.GetKeyCount());
    parameters.widthCurve.AddKey(Keyframe(0.0f, startWidth / parameters.widthMultiplier, 0.0f, 0.0f));
    parameters.widthCurve.AddKey(Keyframe(1.0f, endWidth / parameters.widthMultiplier, 0.0f, 0.0f));
    GradientColorKey colorKeys[5];
    GradientAlphaKey alphaKeys[5];
    for (int i = 0; i < 5; ++i)
    {
        // A colour the data lacks becomes opaque white. The five are spread evenly at 0, 0.25,
        // 0.5, 0.75 and 1.
        const ColorRGBAf c =
            colors.colors[i].present ? colors.colors[i].color.ToColorRGBAf() : ColorRGBAf{1.0f, 1.0f, 1.0f, 1.0f};
        const float t = static_cast<float>(i) * 0.25f;
        colorKeys[i] = {c.r, c.g, c.b, c.a, t};
        alphaKeys[i] = {c.a, t};
    }
    parameters.colorGradient.SetColorKeys(colorKeys, 5);
    parameters.colorGradient.SetAlphaKeys(alphaKeys, 5);
}

template <class TransferFunction> void TrailRenderer::Transfer(TransferFunction& transfer)
{
    Renderer::Transfer(transfer);
    transfer.SetVersion(kVersion);
    // Reading writes into the block in place, so it must not be shared at that point.
    if constexpr (kIsReadingTransfer<TransferFunction>)
        m_Parameters = LineParameters::Unshare(m_Parameters);
    transfer.Transfer(m_Time, "m_Time");
    transfer.Transfer(*m_Parameters, "m_Parameters");
    transfer.Transfer(m_MinVertexDistance, "m_MinVertexDistance");
    transfer.Transfer(m_Autodestruct, "m_Autodestruct");
    transfer.Align();
    // Only this reader goes through the conversion; for the others the branch is not even
    // compiled. It comes after the current fields, so the converted values win.
    if constexpr (std::is_same_v<TransferFunction, TypeTreeSafeReader>)
        if (transfer.IsVersionAtMost(1))
            TransferVersion1(transfer);
    if constexpr (kIsReadingTransfer<TransferFunction>)
        if (!m_Autodestruct)
            m_HasEmitted = false;
}

VANTO_IMPLEMENT_TRANSFERS(TrailRenderer);

void TrailRenderer::InitializeClass()
{
    // The Int type given here declares the payload that TrailOnTransformChanged reads as int32_t;
    // change both together.
    GetMessageHandler().RegisterMessageCallback(&TypeOf::TrailRenderer, kOnTransformChanged, &TrailOnTransformChanged,
                                                &TypeOf::Int);
    BaseRenderer::RegisterWillRenderCallback(kRendererKindTrail, &TrailRenderer::PrepareGeometryJobs);
    if (LineParametersPropertyBinding* binding = GetLineParametersPropertyBinding())
        binding->SetParametersSlot(&TrailParametersSlot);
}

void TrailRenderer::CleanupClass()
{
    BaseRenderer::UnregisterWillRenderCallback(kRendererKindTrail, &TrailRenderer::PrepareGeometryJobs);
    // Takes the slot function back, so the binding no longer calls into this class after cleanup.
    // The binding may be absent, as at initialization.
    if (LineParametersPropertyBinding* binding = GetLineParametersPropertyBinding())
        binding->SetParametersSlot(nullptr);
}

VANTO_REGISTER_CLASS_WITH_CALLBACKS(TrailRenderer, TrailRenderer, &TrailRenderer::InitializeClass,
                                    &TrailRenderer::CleanupClass);

/*
 * Keeps the registered reflection probes, turns update requests into queued tasks and publishes
 * each probe's data into cube or planar arrays. A request queues one complete update or a run of
 * time-sliced steps, which ProcessTasks executes later. The steps share a pooled render state: a
 * hidden camera draws into its texture A, the mips are convolved, the result is copied to the
 * probe's target or realtime texture, and the state returns to the pool. Update hands out the
 * array slots, so it has to run before a new probe's data can be published. Textures and the
 * camera are held by instance ID and looked up at each use.
 */
#include "Runtime/Graphics/ReflectionProbeManager.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

#include "Runtime/Core/Assert.h"
#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/Core/Init/RuntimeStatic.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Math/QuaternionMath.h"
#include "Runtime/Core/Strings/Format.h"
#include "Runtime/Core/Utilities/SpookyHash.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Blit.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/Camera.h"
#include "Runtime/Graphics/CubemapUtilities.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Time/TimeManager.h"

namespace
{
RuntimeStatic<ReflectionProbeManager> s_ReflectionProbeManager("Graphics", "ReflectionProbeManager",
                                                               kRuntimeStaticCreateAtInit, 0, kMemRenderer);

constexpr float kInfinity = std::numeric_limits<float>::infinity();

const char* const kReflectionProbeDisabledUpdate =
    "Attempting to update a disabled Reflection Probe. Action will be ignored.";

// Frame number used to stamp requests and finished updates; 0 while there is no time manager.
int32_t CurrentReflectionProbeFrame()
{
    const TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetFrameCount() : 0;
}

// A texture's device id and decode values with an intensity; the fallback and the plain decode values when the
// identifier does not resolve.
struct PublishedTexture
{
    TextureID id;
    Vector4f decode;
};

// An ID of 0 and an ID whose texture is gone end the same way, with the fallback and decode values
// that ignore the intensity. RenderFaces relies on this to black probes out by publishing 0.
PublishedTexture PublishTexture(int32_t instanceID, TextureID fallback, float intensity)
{
    const Texture* texture = instanceID != 0 ? PPtr<Texture>(instanceID).Resolve() : nullptr;
    if (texture == nullptr)
        return {fallback, GetTextureDecodeValues(0, false)};
    const int32_t colorSpace = GetActiveColorSpace();
    // Both conditions are needed: the active colour space must be 1 and the texture must itself be
    // stored with a nonzero colour space.
    const bool linear = colorSpace == 1 && texture->GetStoredColorSpace() != 0;
    return {texture->GetTextureID(),
            GetTextureDecodeValuesWithIntensity(texture->GetUsageMode(), linear, colorSpace, intensity)};
}

TextureID BlackCubeTextureID()
{
    return GetBuiltinTextures().GetBlackCubeTextureID();
}

TextureID BlackTextureID()
{
    return GetBuiltinTextures().GetBlackTextureID();
}

// Null for a probe without a game object or transform; callers then place it at the origin,
// unrotated and with scale one.
const Transform* ProbeTransform(const ReflectionProbeRecord& probe)
{
    return probe.gameObject != nullptr ? probe.gameObject->QueryTransform() : nullptr;
}

constexpr uint32_t kProbeHideFlags = 61;
constexpr int kMinimumProbeResolution = 16;
constexpr int kMaximumProbeResolution = 2048;

// Looks the ID up at each use, so a texture destroyed in the meantime gives null instead of a
// dangling pointer. The type is checked before the cast because the ID may name some other object.
RenderTexture* ResolveRenderTexture(int32_t instanceID)
{
    Object* object = instanceID != 0 ? FindObjectInRegistry(instanceID) : nullptr;
    return object != nullptr && object->IsDerivedFrom(&TypeOf::RenderTexture) ? static_cast<RenderTexture*>(object)
                                                                              : nullptr;
}

// Does nothing for 0, for a dead ID or for an object that is not a render texture, so callers pass
// their IDs on without testing them.
void DestroyProbeTexture(int32_t instanceID)
{
    if (RenderTexture* texture = ResolveRenderTexture(instanceID))
        DestroyAndFreeObject(texture);
}

// The texture a probe's update goes to: its target when that is a live render texture.
RenderTexture* ProbeTargetTexture(const ReflectionProbeRecord& probe)
{
    return ResolveRenderTexture(probe.targetTexture);
}

// The quality level's shadow distance replaced by the probe's for its render.
class ProbeShadowDistanceScope
{
public:
    explicit ProbeShadowDistanceScope(float distance) : m_Quality(GetQualitySettingsPtr())
    {
        if (m_Quality == nullptr)
            return;
        m_Saved = m_Quality->GetShadowDistance();
        m_Quality->SetShadowDistance(distance);
    }
    // Restores the saved distance on every way out of the enclosing block. Copying is deleted
    // because a copy would restore it a second time.
    ~ProbeShadowDistanceScope()
    {
        if (m_Quality != nullptr)
            m_Quality->SetShadowDistance(m_Saved);
    }
    ProbeShadowDistanceScope(const ProbeShadowDistanceScope&) = delete;
    ProbeShadowDistanceScope& operator=(const ProbeShadowDistanceScope&) = delete;

private:
    QualitySettings* m_Quality;
    float m_Saved = 0.0f;
};

// Probes render only the sky: every visible list is emptied.
void CullEverythingButTheSky(const RendererSceneEntry*, const AABB*, int*, int& count, void*)
{
    count = 0;
}

// No global-illumination runtime exists here, so it never reports itself ready.
bool IsGlobalIlluminationReady()
{
    return false;
}
} // namespace

ReflectionProbeManager::ReflectionProbeManager()
    : m_RenderStates(kMemRenderer), m_RealtimeTextures(kMemRenderer), m_Probes(kMemRenderer),
      m_ImmediateTasks(kMemRenderer), m_CubeBounds(kMemRenderer), m_CubeData(kMemRenderer),
      m_PlanarFrames(kMemRenderer), m_PlanarData(kMemRenderer)
{
}

ReflectionProbeManager::~ReflectionProbeManager()
{
    // Probes still registered keep no pointer into the pool that goes now: an update under way ends here.
    for (ReflectionProbeRecord* probe : m_Probes)
    {
        // The probe records outlive the manager, while the states they point to are deleted below.
        probe->renderState = nullptr;
        probe->rendering = probe->updating = false;
    }
    // The realtime results the manager made go with it (those still alive): nothing can show them any more.
    for (const int32_t texture : m_RealtimeTextures)
        DestroyProbeTexture(texture);
    // Takes the free states first; the loop after it deletes those that were still in use when the
    // manager went. Textures are destroyed only where the state owns them.
    ReleaseRenderStates(true);
    for (ProbeRenderState* state : m_RenderStates)
    {
        if (state->ownsTextures)
        {
            DestroyProbeTexture(state->textureA);
            DestroyProbeTexture(state->textureB);
        }
        VantoDelete(state, kMemRenderer);
    }
    m_RenderStates.clear();
}

void ReflectionProbeManager::SetDefaultReflection(int32_t cubemapInstanceID, float intensity)
{
    m_DefaultReflection = cubemapInstanceID;
    m_DefaultReflectionIntensity = intensity;
}

// Stores the record's address, so the record must stay where it is until RemoveProbe. Adding it
// twice leaves a single entry, which keeps Update from giving it two slots.
void ReflectionProbeManager::AddProbe(ReflectionProbeRecord& probe)
{
    if (!IsRegistered(probe))
        m_Probes.push_back(&probe);
}

void ReflectionProbeManager::RemoveProbe(ReflectionProbeRecord& probe)
{
    // std::remove moves the remaining pointers forward and returns their new end; the resize then
    // cuts off the tail.
    m_Probes.resize_uninitialized(
        static_cast<size_t>(std::remove(m_Probes.begin(), m_Probes.end(), &probe) - m_Probes.begin()));
    // Queued tasks hold a raw pointer to the record, so those of this probe must leave both queues
    // before the record can be destroyed.
    const auto ofProbe = [&probe](const ProbeTask& task) { return task.probe == &probe; };
    m_ImmediateTasks.resize_uninitialized(static_cast<size_t>(
        std::remove_if(m_ImmediateTasks.begin(), m_ImmediateTasks.end(), ofProbe) - m_ImmediateTasks.begin()));
    m_TimeSlicedTasks.erase(std::remove_if(m_TimeSlicedTasks.begin(), m_TimeSlicedTasks.end(), ofProbe),
                            m_TimeSlicedTasks.end());
    probe.rendering = probe.updating = false;
    // Only hands the state back: its textures stay in the pool for another probe with the same
    // key.
    FreeRenderState(probe);
    // The realtime result the manager made for the probe goes with it.
    DestroyRealtimeTexture(probe);
    probe.hasTexture = false;
}

void ReflectionProbeManager::DestroyRealtimeTexture(ReflectionProbeRecord& probe)
{
    // The field is cleared before the texture is destroyed, so the record never names a dead
    // texture. A probe without a realtime texture yields 0, which DestroyProbeTexture ignores.
    const int32_t texture = std::exchange(probe.realtimeTexture, 0);
    m_RealtimeTextures.resize_uninitialized(static_cast<size_t>(
        std::remove(m_RealtimeTextures.begin(), m_RealtimeTextures.end(), texture) - m_RealtimeTextures.begin()));
    DestroyProbeTexture(texture);
}

bool ReflectionProbeManager::IsRegistered(const ReflectionProbeRecord& probe) const
{
    return std::find(m_Probes.begin(), m_Probes.end(), &probe) != m_Probes.end();
}

// Rebuilds all published data from the records. Slots are dealt out anew on each call, so an index
// is good only until the next one: removing a probe shifts those behind it.
void ReflectionProbeManager::Update()
{
    m_CubeBounds.clear();
    m_CubeData.clear();
    m_PlanarFrames.clear();
    m_PlanarData.clear();
    m_CubeBounds.reserve(m_Probes.size());
    m_CubeData.reserve(m_Probes.size());
    m_PlanarFrames.reserve(m_Probes.size());
    m_PlanarData.reserve(m_Probes.size());
    const PublishedTexture reflection =
        PublishTexture(m_DefaultReflection, BlackCubeTextureID(), m_DefaultReflectionIntensity);
    ReflectionProbeSample& sample = m_DefaultBlend.samples[0];
    // Infinite extents make the default reflection cover every position, and with box projection
    // off its position at the origin has no box to act on.
    sample.bounds = AABB(Vector3f::zero, Vector3f(kInfinity, kInfinity, kInfinity));
    sample.texture = static_cast<int32_t>(reflection.id);
    sample.decode = reflection.decode;
    sample.position = Vector3f::zero;
    sample.boxProjection = 0.0f;
    // Both samples are the same and the blend factor is 0, so a reader of either one gets the
    // default reflection.
    m_DefaultBlend.samples[1] = sample;
    m_DefaultBlend.blendFactor = 0.0f;
    for (ReflectionProbeRecord* probe : m_Probes)
    {
        if (probe->type == ReflectionProbeRecord::kTypeCube)
        {
            // Cube and planar probes are counted separately, each within its own pair of arrays:
            // probes registered as cube, planar, cube get the indices 0, 0 and 1.
            probe->index = static_cast<int32_t>(m_CubeBounds.size());
            m_CubeBounds.push_back(AABB());
            m_CubeData.push_back(CubeProbeData());
        }
        else if (probe->type == ReflectionProbeRecord::kTypePlanar)
        {
            probe->index = static_cast<int32_t>(m_PlanarFrames.size());
            m_PlanarFrames.push_back(PlanarProbeFrame());
            m_PlanarData.push_back(PlanarProbeData());
        }
        else
            probe->index = 0;
        // Comes after the empty entries are pushed, because UpdateProbeData ignores an index that
        // lies past the end of the arrays.
        UpdateProbeData(*probe);
    }
}

// Refreshes one probe's slot without moving any other, which lets FinishProbeUpdate publish a
// result between two calls of Update. Before the first Update the arrays are empty and nothing is
// written.
void ReflectionProbeManager::UpdateProbeData(const ReflectionProbeRecord& probe)
{
    const Transform* transform = ProbeTransform(probe);
    const Vector3f position = transform != nullptr ? transform->GetPosition() : Vector3f::zero;
    if (probe.type == ReflectionProbeRecord::kTypeCube && probe.index < static_cast<int32_t>(m_CubeBounds.size()))
    {
        // The box is stored as centre and half size, with signs dropped so that extents never turn
        // negative: a size of (4, -2, 6) becomes (2, 1, 3). The offset moves the box only; the
        // published position stays at the transform.
        const Vector3f& size = probe.boxSize;
        m_CubeBounds[probe.index] =
            AABB(position + probe.boxOffset, Vector3f(std::fabs(size.x), std::fabs(size.y), std::fabs(size.z)) * 0.5f);
        CubeProbeData& data = m_CubeData[probe.index];
        data.position = position;
        data.boxProjection = probe.boxProjection ? 1.0f : 0.0f;
        data.importance = probe.importance;
    }
    else if (probe.type == ReflectionProbeRecord::kTypePlanar &&
             probe.index < static_cast<int32_t>(m_PlanarFrames.size()))
    {
        const Matrix4x4f frame =
            transform != nullptr ? transform->GetLocalToWorldMatrixNoScale() : Matrix4x4f::identity;
        m_PlanarFrames[probe.index] = {frame.GetPosition(), frame.GetAxisZ()};
        const Vector3f scale = transform != nullptr ? transform->GetLossyScale() : Vector3f::one;
        PlanarProbeData& data = m_PlanarData[probe.index];
        // The axes are divided by the scale, so a dot product with them measures in units of the
        // probe's size: at scale 4 the axis is a quarter as long. The floor of 0.01 keeps a zero
        // or negative scale from dividing by zero or flipping the axis.
        data.xAxis = frame.GetAxisX() / std::max(scale.x, 0.01f);
        data.yAxis = frame.GetAxisY() / std::max(scale.y, 0.01f);
    }
    else
        return;
    // Reached by cube and planar probes only; other types have returned above, so GetProbeTexture
    // is not asked about them.
    SetProbeTexture(probe, GetProbeTexture(probe));
}

// Replaces just the texture and decode values and leaves the geometry alone. The fallback has to
// match the type: a black cube for cube probes, a black 2D texture for planar ones.
void ReflectionProbeManager::SetProbeTexture(const ReflectionProbeRecord& probe, int32_t textureInstanceID)
{
    if (probe.type == ReflectionProbeRecord::kTypeCube && probe.index < static_cast<int32_t>(m_CubeData.size()))
    {
        const PublishedTexture texture = PublishTexture(textureInstanceID, BlackCubeTextureID(), probe.intensity);
        m_CubeData[probe.index].texture = static_cast<int32_t>(texture.id);
        m_CubeData[probe.index].decode = texture.decode;
    }
    else if (probe.type == ReflectionProbeRecord::kTypePlanar &&
             probe.index < static_cast<int32_t>(m_PlanarData.size()))
    {
        const PublishedTexture texture = PublishTexture(textureInstanceID, BlackTextureID(), probe.intensity);
        m_PlanarData[probe.index].texture = static_cast<int32_t>(texture.id);
        m_PlanarData[probe.index].decode = texture.decode;
    }
}

int32_t ReflectionProbeManager::GetProbeTexture(const ReflectionProbeRecord& probe) const
{
    switch (probe.mode)
    {
    case ReflectionProbeRecord::kModeCustom:
        return probe.customTexture;
    // The first available source wins: a live target, then the probe's own finished result, then
    // the baked texture, so a realtime probe shows its bake until an update has finished.
    case ReflectionProbeRecord::kModeRealtime:
        if (PPtr<Texture>(probe.targetTexture).Resolve() != nullptr)
            return probe.targetTexture;
        if (probe.hasTexture)
            return probe.realtimeTexture;
        return probe.bakedTexture;
    case ReflectionProbeRecord::kModeBaked:
        return probe.bakedTexture;
    default:
        // Returning 0 makes the probe show the black fallback.
        ErrorString(Format("Unknown probe mode: %d", probe.mode).c_str());
        return 0;
    }
}

// Only queues work and returns an ID; nothing is rendered before ProcessTasks runs. The ID is the
// frame number of the request, so probes requested in the same frame share it.
int32_t ReflectionProbeManager::RequestProbeUpdate(ReflectionProbeRecord& probe, int32_t timeSlicing,
                                                   int32_t targetTexture, bool force)
{
    if (!IsRegistered(probe))
    {
        WarningStringObject(kReflectionProbeDisabledUpdate, probe.instanceID);
        return probe.renderID;
    }
    // While an update is under way, a request without force changes nothing, not even the target,
    // and returns the earlier ID.
    if (probe.updating && !force)
        return probe.renderID;
    probe.updating = false;
    probe.targetTexture = targetTexture;
    probe.rendering = true;
    if (timeSlicing == ReflectionProbeRecord::kTimeSlicingNone)
        EnqueueTask({&probe, kAllFaces, ProbeTask::kCompleteUpdate});
    else
    {
        // Each face gets a task with one bit set: 1, 2, 4, 8, 16, 32. With the two convolution
        // steps that makes eight tasks, against three when all faces are rendered together.
        // ProcessTasks runs one of them per call.
        if (timeSlicing == ReflectionProbeRecord::kTimeSlicingIndividualFaces)
            for (int face = 0; face < 6; ++face)
                EnqueueTask({&probe, 1 << face, ProbeTask::kRenderFaces});
        else
            EnqueueTask({&probe, kAllFaces, ProbeTask::kRenderFaces});
        // The order matters: convolution reads the rendered faces, and the last step frees the
        // render state that the earlier ones share.
        EnqueueTask({&probe, kAllFaces, ProbeTask::kConvolveFirst});
        EnqueueTask({&probe, kAllFaces, ProbeTask::kConvolveAndFinish});
        probe.updating = true;
    }
    probe.renderID = CurrentReflectionProbeFrame();
    return probe.renderID;
}

void ReflectionProbeManager::EnqueueTask(const ProbeTask& task)
{
    if (!IsRegistered(*task.probe))
        return;
    if (task.type != ProbeTask::kCompleteUpdate)
    {
        m_TimeSlicedTasks.push_back(task);
        return;
    }
    // One complete update per probe is enough. The task carries the record's address, not a copy
    // of the settings, so a repeated request still takes effect through the target stored in the
    // record.
    const bool queued = std::any_of(m_ImmediateTasks.begin(), m_ImmediateTasks.end(),
                                    [&task](const ProbeTask& other)
                                    { return other.probe == task.probe && other.type == ProbeTask::kCompleteUpdate; });
    if (!queued)
        m_ImmediateTasks.push_back(task);
    task.probe->updating = true;
}

// Runs all waiting complete updates but at most one time-sliced task. True means that this call
// ran the last step of a time-sliced update; complete updates do not show in the result. While
// realtime probes are off in the quality settings, both queues are left as they are.
bool ReflectionProbeManager::ProcessTasks()
{
    const QualitySettings* quality = GetQualitySettingsPtr();
    const bool realtimeProbes = quality != nullptr && quality->GetCurrent().realtimeReflectionProbes;
    if (!realtimeProbes)
        return false;

    // A task may remove its probe and with it the queued tasks: run from copies.
    const dynamic_array<ProbeTask> immediate(std::move(m_ImmediateTasks));
    // The member gets a new queue before any task runs, so complete updates requested by a script
    // during a render collect there and wait for the next call.
    m_ImmediateTasks = dynamic_array<ProbeTask>(kMemRenderer);
    for (const ProbeTask& task : immediate)
    {
        // Checked again for each task because an earlier one may have removed this probe. The
        // check compares addresses only; the record is read after it has passed.
        if (!IsRegistered(*task.probe))
            continue;
        if (task.probe->refreshMode == ReflectionProbeRecord::kRefreshWhenReady && !IsGlobalIlluminationReady())
            m_ImmediateTasks.push_back(task);
        else
            ExecuteTask(task);
    }
    if (m_TimeSlicedTasks.empty())
        return false;
    const ProbeTask task = m_TimeSlicedTasks.front();
    // Popped before it runs, since the task may reach RemoveProbe, which erases from this queue.
    m_TimeSlicedTasks.pop_front();
    ExecuteTask(task);
    return task.type == ProbeTask::kConvolveAndFinish;
}

void ReflectionProbeManager::ExecuteTask(const ProbeTask& task)
{
    ReflectionProbeRecord& probe = *task.probe;
    switch (task.type)
    {
    case ProbeTask::kRenderFaces:
        RenderFaces(probe, task.faceMask);
        break;
    case ProbeTask::kConvolveFirst:
        // Mip 1 alone is a step of its own; the finishing step takes the rest. Mip 0 keeps the
        // render.
        ConvolveProbeTexture(probe, 1, 1, false);
        break;
    case ProbeTask::kConvolveAndFinish:
        // The -1 converts to the largest uint32_t and so sets no upper limit on the mips.
        ConvolveProbeTexture(probe, 2, static_cast<uint32_t>(-1), true);
        FinishProbeUpdate(probe);
        break;
    case ProbeTask::kCompleteUpdate:
        // Each bounce renders with the previous bounce's result published.
        for (int bounce = 0; bounce < std::clamp(m_ReflectionBounces, 1, 5); ++bounce)
        {
            RenderFaces(probe, kAllFaces);
            // A script run by the render may have destroyed the probe: the record is gone with it.
            if (!IsRegistered(probe))
                return;
            ConvolveProbeTexture(probe, 1, 1, false);
            ConvolveProbeTexture(probe, 2, static_cast<uint32_t>(-1), true);
            // Finishing gives the render state back and publishes the result. The next bounce
            // finds no state on the probe and acquires one again, normally a pooled one with the
            // same key.
            FinishProbeUpdate(probe);
        }
        break;
    default:
        break;
    }
}

void ReflectionProbeManager::RenderFaces(ReflectionProbeRecord& probe, int32_t faceMask)
{
    // With one bounce the probes' own renders show no probe reflections.
    const bool blackOut = m_ReflectionBounces == 1;
    // The 0 publishes black for every registered probe, including this one. The default reflection
    // is not touched.
    if (blackOut)
        for (const ReflectionProbeRecord* other : m_Probes)
            SetProbeTexture(*other, 0);
    // A state from an earlier face task is kept, so that faces drawn in separate tasks end up in
    // the same texture.
    if (probe.renderState == nullptr)
        probe.renderState = &AcquireRenderState(probe);
    RenderProbeFaces(*probe.renderState, probe, faceMask);
    // Puts the probes' own textures back by rebuilding from the records. It walks the registered
    // probes and does not use the probe passed in, which a script may have destroyed during the
    // render.
    if (blackOut)
        Update();
}

// Returns a free pooled state whose key matches, or makes a new one with two textures. The state
// belongs to the manager; the probe borrows it until FreeRenderState.
ProbeRenderState& ReflectionProbeManager::AcquireRenderState(const ReflectionProbeRecord& probe)
{
    const RenderTexture* target = ProbeTargetTexture(probe);
    struct
    {
        uint64_t feature;
        int32_t type;
        int32_t resolution;
        uint8_t hdr;
        int32_t colorSpace;
        uint8_t linearLowRange;
    } keyData{};
    std::memset(&keyData, 0, sizeof keyData);
    keyData.feature = GetGfxDevice().QueryFeature207();
    keyData.type = probe.type;
    // The width is taken before CreateProbeTexture limits it: 8 and 16 give different keys
    // although both end up with 16-texel textures.
    keyData.resolution = target != nullptr ? target->GetWidth() : probe.resolution;
    keyData.hdr = probe.hdr ? 1 : 0;
    keyData.colorSpace = GetActiveColorSpace();
    keyData.linearLowRange = keyData.colorSpace == 1 && !probe.hdr ? 1 : 0;
    // Hashed field by field, so that padding never reaches the key.
    uint8_t bytes[8 + 4 + 4 + 1 + 4 + 1];
    // The appended sizes must add up to the array above, 22 bytes; a field added to the key needs
    // room in both places.
    size_t at = 0;
    const auto append = [&bytes, &at](const void* data, size_t size)
    {
        std::memcpy(bytes + at, data, size);
        at += size;
    };
    append(&keyData.feature, 8);
    append(&keyData.type, 4);
    append(&keyData.resolution, 4);
    append(&keyData.hdr, 1);
    append(&keyData.colorSpace, 4);
    append(&keyData.linearLowRange, 1);
    // SpookyHash reads these two values as seeds before it writes the hash into them, so they must
    // start out the same on every call for keys to match.
    uint64_t key[2] = {0, 0};
    SpookyHash::Hash128(bytes, at, &key[0], &key[1]);
    for (ProbeRenderState* state : m_RenderStates)
        if (state->free && state->key[0] == key[0] && state->key[1] == key[1])
        {
            state->free = false;
            return *state;
        }
    auto* state = VANTO_NEW(ProbeRenderState, kMemRenderer)();
    state->key[0] = key[0];
    state->key[1] = key[1];
    const bool mipmaps = ProbeTexturesUseMipmaps();
    RenderTexture* a = CreateProbeTexture(probe, mipmaps);
    RenderTexture* b = CreateProbeTexture(probe, mipmaps);
    // A texture that could not be made is stored as 0; without texture A the render and
    // convolution steps do nothing.
    state->textureA = a != nullptr ? a->GetInstanceID() : 0;
    state->textureB = b != nullptr ? b->GetInstanceID() : 0;
    m_RenderStates.push_back(state);
    return *state;
}

// Draws into texture A of the state. Planar probes branch off to their own path and ignore the
// face mask.
void ReflectionProbeManager::RenderProbeFaces(ProbeRenderState& state, const ReflectionProbeRecord& probe,
                                              int32_t faceMask)
{
    if (probe.type != ReflectionProbeRecord::kTypeCube && probe.type != ReflectionProbeRecord::kTypePlanar)
        return;
    RenderTexture* texture = ResolveRenderTexture(state.textureA);
    if (texture == nullptr)
        return;
    Camera& camera = GetProbesCamera();
    const Transform* probeTransform = ProbeTransform(probe);
    if (probe.type == ReflectionProbeRecord::kTypePlanar)
    {
        RenderPlanarProbe(camera, *texture, probe, probeTransform);
        return;
    }
    // The first argument is true only when all faces are redrawn. For a partial mask the faces
    // drawn by earlier tasks are still needed.
    texture->DiscardContents(faceMask == kAllFaces, true);
    if (Transform* transform = camera.GetGameObject().QueryTransform())
    {
        transform->SetPosition(probeTransform != nullptr ? probeTransform->GetPosition() : Vector3f::zero);
        // Cube faces follow the world axes, so the probe's own rotation is left out.
        transform->SetRotation(Quaternionf::identity());
    }
    camera.SetOrthographic(false);
    ApplyProbeCameraSettings(camera, probe);
    camera.SetAspect(1.0f);
    // Must live until the render is done; the quality level's own distance returns when the
    // function ends.
    const ProbeShadowDistanceScope shadowDistance(probe.shadowDistance);
    Camera::BeginCubemapRender();
    camera.RenderToCubemap(texture, faceMask, &CullEverythingButTheSky, nullptr);
    Camera::EndCubemapRender();
}

// A planar probe looks back along its forward axis from its near plane, orthographic over its scale, into A.
void ReflectionProbeManager::RenderPlanarProbe(Camera& camera, RenderTexture& texture,
                                               const ReflectionProbeRecord& probe, const Transform* probeTransform)
{
    const Matrix4x4f frame =
        probeTransform != nullptr ? probeTransform->GetLocalToWorldMatrixNoScale() : Matrix4x4f::identity;
    const Vector3f scale = probeTransform != nullptr ? probeTransform->GetLossyScale() : Vector3f::one;
    const Vector3f forward = frame.GetAxisZ();
    const Vector3f up = frame.GetAxisY();
    if (Transform* transform = camera.GetGameObject().QueryTransform())
    {
        // Stepping forward by the near distance and looking back puts the near plane on the probe
        // itself: with a near clip of 0.3 the camera stands 0.3 in front, and what it draws starts
        // at the probe's position.
        transform->SetPosition(frame.GetPosition() + forward * probe.nearClip);
        Quaternionf rotation = Quaternionf::identity();
        // If no rotation can be built from the two directions, the camera keeps the one it had.
        if (LookRotationToQuaternion(-forward, -up, rotation))
            transform->SetRotation(rotation);
    }
    const float height = std::max(scale.y, 0.01f);
    camera.SetOrthographic(true);
    camera.SetOrthographicSize(height);
    ApplyProbeCameraSettings(camera, probe);
    // Width over height: a scale of (4, 2) gives size 2 and aspect 2. The floor of 0.01 keeps a
    // flat scale from making the division fail.
    camera.SetAspect(std::max(scale.x, 0.01f) / height);
    camera.SetNormalizedViewportRect(Rectf(0.0f, 0.0f, 1.0f, 1.0f));
    const ProbeShadowDistanceScope shadowDistance(probe.shadowDistance);
    camera.SetTargetTexture(&texture);
    // Read before the render, because afterwards the reference may be dead.
    const int32_t cameraID = camera.GetInstanceID();
    camera.StandaloneRender();
    // The hidden camera keeps no reference to a pooled texture that may go with its render state; the render ran
    // scripts, which may have destroyed the camera.
    Object* rendered = FindObjectInRegistry(cameraID);
    // Only addresses are compared here, so a destroyed camera is not touched.
    if (rendered == &camera)
        camera.SetTargetTexture(nullptr);
}

void ReflectionProbeManager::ApplyProbeCameraSettings(Camera& camera, const ReflectionProbeRecord& probe)
{
    camera.SetNear(probe.nearClip);
    camera.SetFar(probe.farClip);
    camera.SetClearFlags(probe.clearFlags);
    camera.SetCullingMask(probe.cullingMask);
    ColorRGBAf background = probe.backgroundColor;
    // The background is always opaque, whatever alpha the probe's colour has.
    background.a = 1.0f;
    camera.SetBackgroundColor(background);
    camera.SetOcclusionCulling(probe.occlusionCulling);
}

// Filters the given mip range of texture A with B as the second texture. Does nothing if the probe
// holds no render state or A has a single mip, since only mips from 1 up are filtered.
void ReflectionProbeManager::ConvolveProbeTexture(ReflectionProbeRecord& probe, int firstMip, uint32_t lastMip,
                                                  bool finish)
{
    if (probe.renderState == nullptr)
        return;
    RenderTexture* a = ResolveRenderTexture(probe.renderState->textureA);
    RenderTexture* b = ResolveRenderTexture(probe.renderState->textureB);
    // The cube convolution draws cube faces: a planar probe's 2D texture keeps its render as it is.
    if (a != nullptr && a->GetDimension() == kTexDimCube && a->GetMipmapCount() > 1)
        ConvolveCubemap(a, b, true, kAllFaces, firstMip, lastMip, finish);
}

void ReflectionProbeManager::FreeRenderState(ReflectionProbeRecord& probe)
{
    // Marks the state for reuse and lets go of it; nothing is destroyed. Calling it for a probe
    // without a state has no effect.
    if (probe.renderState != nullptr)
        probe.renderState->free = true;
    probe.renderState = nullptr;
}

// Creates the shared camera on first use and again if something has destroyed it, which the lookup
// by ID reveals.
Camera& ReflectionProbeManager::GetProbesCamera()
{
    Object* object = m_ProbesCamera != 0 ? FindObjectInRegistry(m_ProbesCamera) : nullptr;
    if (object != nullptr && object->IsDerivedFrom(&TypeOf::Camera))
        return *static_cast<Camera*>(object);
    GameObject& gameObject =
        CreateGameObjectWithHideFlags("Reflection Probes Camera", true, kProbeHideFlags, {"Camera"});
    auto* camera = static_cast<Camera*>(gameObject.QueryComponentByType(&TypeOf::Camera));
    // Disabled, because the probe code starts its renders itself.
    camera->SetEnabled(false);
    m_ProbesCamera = camera->GetInstanceID();
    return *camera;
}

// Deletes the free states and closes the gaps in place: for free, used, free, used the two used
// ones move to slots 0 and 1. The write position never passes the read position, so no unread
// entry is overwritten. The textures go as well only when destroy is set and the state owns them.
void ReflectionProbeManager::ReleaseRenderStates(bool destroy)
{
    size_t kept = 0;
    for (ProbeRenderState* state : m_RenderStates)
    {
        if (!state->free)
        {
            m_RenderStates[kept++] = state;
            continue;
        }
        if (destroy && state->ownsTextures)
        {
            DestroyProbeTexture(state->textureA);
            DestroyProbeTexture(state->textureB);
        }
        VantoDelete(state, kMemRenderer);
    }
    m_RenderStates.resize_uninitialized(kept);
}

bool ProbeTexturesUseMipmaps()
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (GetGfxDevice().GetRenderer() == kGfxRendererOpenGLES20)
        return caps.hasMipmappedRenderTextures && caps.hasMipMaxLevel;
    return caps.shaderCaps > 20;
}

// Makes the pooled A and B textures as well as a probe's realtime result, so their size and format
// come from the same rules. The caller keeps the instance ID and has to destroy the texture
// through it.
RenderTexture* CreateProbeTexture(const ReflectionProbeRecord& probe, bool mipmaps)
{
    GfxDevice& device = GetGfxDevice();
    const int format = probe.hdr ? device.GetDefaultHDRRTFormat() : device.GetDefaultRTFormat();
    int resolution = probe.resolution;
    if (const RenderTexture* target = ProbeTargetTexture(probe))
    {
        // A target's width replaces the probe's resolution, and mipmaps need both the caller's
        // wish and a target that has them.
        resolution = target->GetWidth();
        mipmaps = mipmaps && target->GetMipMap();
    }
    const char* const kResolutionWarning = "The %s cubemap resolution is %d. The reflection probe '%s' will use this "
                                           "resolution instead when baking the cubemap.";
    // Sizes outside 16 to 2048 are limited with a warning that names the probe: 8 becomes 16, 4096
    // becomes 2048.
    if (resolution < kMinimumProbeResolution)
    {
        WarningString(Format(kResolutionWarning, "minimum", kMinimumProbeResolution, probe.name.c_str()).c_str());
        resolution = kMinimumProbeResolution;
    }
    else if (resolution > kMaximumProbeResolution)
    {
        WarningString(Format(kResolutionWarning, "maximum", kMaximumProbeResolution, probe.name.c_str()).c_str());
        resolution = kMaximumProbeResolution;
    }
    auto* texture =
        static_cast<RenderTexture*>(Object::AssignNewInstanceID(VANTO_NEW(RenderTexture, kMemRenderer)(kMemRenderer)));
    texture->Reset();
    texture->SetName(probe.name.c_str());
    texture->SetHideFlags(kProbeHideFlags);
    texture->SetWidth(resolution);
    texture->SetHeight(resolution);
    texture->SetColorFormat(format);
    texture->SetDepthFormat(0);
    texture->SetDimension(probe.type == ReflectionProbeRecord::kTypeCube ? kTexDimCube : kTexDim2D);
    // sRGB conversion applies only in colour space 1 and to textures that are not HDR.
    texture->SetSRGBReadWrite(GetActiveColorSpace() == 1 && !probe.hdr);
    texture->SetMipMap(mipmaps);
    texture->SetGenerateMips(false);
    texture->AwakeFromLoad(0);
    if (texture->GetMipMap())
        texture->SetFilterMode(2);
    texture->SetAnisoLevel(0);
    texture->Create();
    return texture;
}

namespace
{
// A cube probe's render is copied face by face and mip by mip; a planar probe's 2D render with one blit into mip 0,
// from which the lower mips are then made (the convolution is for cubes only, and probe textures make no mips by
// themselves), so that a sampler reaching past mip 0 reads the render rather than storage nothing wrote.
void CopyProbeRender(RenderTexture& rendered, RenderTexture& destination)
{
    if (destination.GetDimension() == kTexDimCube)
    {
        // Both sources are the same cube, so the blend amounts to a plain copy.
        CubemapBlend(&rendered, &rendered, &destination, 1.0f);
        return;
    }
    if (gShaderPassContext == nullptr)
        return;
    Graphics::BlitTexture(*gShaderPassContext, &rendered, &destination);
    // A destination that generates its own mips is left to do so.
    if (destination.GetMipMap() && !destination.GetGenerateMips())
        GetGfxDevice().GenerateMips(destination.GetColorSurface());
}
} // namespace

void ReflectionProbeManager::FinishProbeUpdate(ReflectionProbeRecord& probe)
{
    // The rendered cube A is copied into the target, else into the probe's own realtime texture.
    RenderTexture* rendered =
        probe.renderState != nullptr ? ResolveRenderTexture(probe.renderState->textureA) : nullptr;
    if (rendered != nullptr)
    {
        if (RenderTexture* target = ProbeTargetTexture(probe))
        {
            CopyProbeRender(*rendered, *target);
            // With the result in the target, the probe's own realtime texture would only take up
            // memory.
            DestroyRealtimeTexture(probe);
        }
        else
        {
            // The texture from an earlier update is written again; a new one is made only if there
            // is none or it has been destroyed.
            RenderTexture* realtime = ResolveRenderTexture(probe.realtimeTexture);
            if (realtime == nullptr)
            {
                realtime = CreateProbeTexture(probe, ProbeTexturesUseMipmaps());
                // Listed in the manager as well as in the record, so that the destructor can
                // destroy it while the probe is still registered.
                probe.realtimeTexture = realtime != nullptr ? realtime->GetInstanceID() : 0;
                if (realtime != nullptr)
                    m_RealtimeTextures.push_back(probe.realtimeTexture);
            }
            if (realtime != nullptr)
                CopyProbeRender(*rendered, *realtime);
        }
        probe.hasTexture = true;
    }
    // Comes after the copy: once free, the state can go to another probe, whose render would
    // overwrite texture A. The flags below are cleared even if nothing was rendered, so the probe
    // can take new requests.
    FreeRenderState(probe);
    probe.updating = false;
    probe.rendering = false;
    probe.lastFinished = CurrentReflectionProbeFrame();
    // Published at once, now that GetProbeTexture can see the result; the next bounce renders with
    // it.
    UpdateProbeData(probe);
}

// May return null when no manager exists; the reference version below asserts that there is one.
ReflectionProbeManager* GetReflectionProbeManagerPtr()
{
    return s_ReflectionProbeManager.Get();
}

ReflectionProbeManager& GetReflectionProbeManager()
{
    VANTO_ASSERT(s_ReflectionProbeManager.Get() != nullptr);
    return *s_ReflectionProbeManager.Get();
}

#include "Runtime/Graphics/ReflectionProbeManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Core/Assert.h"
#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/Core/Init/RuntimeStatic.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/Format.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Time/TimeManager.h"

namespace
{
RuntimeStatic<ReflectionProbeManager> s_ReflectionProbeManager("Graphics", "ReflectionProbeManager",
                                                               kRuntimeStaticCreateAtInit, 0, kMemRenderer);

constexpr float kInfinity = std::numeric_limits<float>::infinity();

const char* const kReflectionProbeDisabledUpdate =
    "Attempting to update a disabled Reflection Probe. Action will be ignored.";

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

PublishedTexture PublishTexture(int32_t instanceID, TextureID fallback, float intensity)
{
    const Texture* texture = instanceID != 0 ? PPtr<Texture>(instanceID).Resolve() : nullptr;
    if (texture == nullptr)
        return {fallback, GetTextureDecodeValues(0, false)};
    const int32_t colorSpace = GetActiveColorSpace();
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

const Transform* ProbeTransform(const ReflectionProbeRecord& probe)
{
    return probe.gameObject != nullptr ? probe.gameObject->QueryTransform() : nullptr;
}

// No global-illumination runtime exists here, so it never reports itself ready.
bool IsGlobalIlluminationReady()
{
    return false;
}
} // namespace

ReflectionProbeManager::ReflectionProbeManager()
    : m_Probes(kMemRenderer), m_ImmediateTasks(kMemRenderer), m_CubeBounds(kMemRenderer), m_CubeData(kMemRenderer),
      m_PlanarFrames(kMemRenderer), m_PlanarData(kMemRenderer)
{
}

void ReflectionProbeManager::SetDefaultReflection(int32_t cubemapInstanceID, float intensity)
{
    m_DefaultReflection = cubemapInstanceID;
    m_DefaultReflectionIntensity = intensity;
}

void ReflectionProbeManager::AddProbe(ReflectionProbeRecord& probe)
{
    if (!IsRegistered(probe))
        m_Probes.push_back(&probe);
}

void ReflectionProbeManager::RemoveProbe(ReflectionProbeRecord& probe)
{
    m_Probes.resize_uninitialized(
        static_cast<size_t>(std::remove(m_Probes.begin(), m_Probes.end(), &probe) - m_Probes.begin()));
    const auto ofProbe = [&probe](const ProbeTask& task) { return task.probe == &probe; };
    m_ImmediateTasks.resize_uninitialized(static_cast<size_t>(
        std::remove_if(m_ImmediateTasks.begin(), m_ImmediateTasks.end(), ofProbe) - m_ImmediateTasks.begin()));
    m_TimeSlicedTasks.erase(std::remove_if(m_TimeSlicedTasks.begin(), m_TimeSlicedTasks.end(), ofProbe),
                            m_TimeSlicedTasks.end());
    probe.rendering = probe.updating = false;
}

bool ReflectionProbeManager::IsRegistered(const ReflectionProbeRecord& probe) const
{
    return std::find(m_Probes.begin(), m_Probes.end(), &probe) != m_Probes.end();
}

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
    sample.bounds = AABB(Vector3f::zero, Vector3f(kInfinity, kInfinity, kInfinity));
    sample.texture = static_cast<int32_t>(reflection.id);
    sample.decode = reflection.decode;
    sample.position = Vector3f::zero;
    sample.boxProjection = 0.0f;
    m_DefaultBlend.samples[1] = sample;
    m_DefaultBlend.blendFactor = 0.0f;
    for (ReflectionProbeRecord* probe : m_Probes)
    {
        if (probe->type == ReflectionProbeRecord::kTypeCube)
        {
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
        UpdateProbeData(*probe);
    }
}

void ReflectionProbeManager::UpdateProbeData(const ReflectionProbeRecord& probe)
{
    const Transform* transform = ProbeTransform(probe);
    const Vector3f position = transform != nullptr ? transform->GetPosition() : Vector3f::zero;
    if (probe.type == ReflectionProbeRecord::kTypeCube && probe.index < static_cast<int32_t>(m_CubeBounds.size()))
    {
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
        data.xAxis = frame.GetAxisX() / std::max(scale.x, 0.01f);
        data.yAxis = frame.GetAxisY() / std::max(scale.y, 0.01f);
    }
    else
        return;
    SetProbeTexture(probe, GetProbeTexture(probe));
}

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
    case ReflectionProbeRecord::kModeRealtime:
        if (PPtr<Texture>(probe.targetTexture).Resolve() != nullptr)
            return probe.targetTexture;
        if (probe.hasTexture)
            return probe.realtimeTexture;
        return probe.bakedTexture;
    case ReflectionProbeRecord::kModeBaked:
        return probe.bakedTexture;
    default:
        ErrorString(Format("Unknown probe mode: %d", probe.mode).c_str());
        return 0;
    }
}

int32_t ReflectionProbeManager::RequestProbeUpdate(ReflectionProbeRecord& probe, int32_t timeSlicing,
                                                   int32_t targetTexture, bool force)
{
    if (!IsRegistered(probe))
    {
        WarningStringObject(kReflectionProbeDisabledUpdate, probe.instanceID);
        return probe.renderID;
    }
    if (probe.updating && !force)
        return probe.renderID;
    probe.updating = false;
    probe.targetTexture = targetTexture;
    probe.rendering = true;
    if (timeSlicing == ReflectionProbeRecord::kTimeSlicingNone)
        EnqueueTask({&probe, kAllFaces, ProbeTask::kCompleteUpdate});
    else
    {
        if (timeSlicing == ReflectionProbeRecord::kTimeSlicingIndividualFaces)
            for (int face = 0; face < 6; ++face)
                EnqueueTask({&probe, 1 << face, ProbeTask::kRenderFaces});
        else
            EnqueueTask({&probe, kAllFaces, ProbeTask::kRenderFaces});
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
    const bool queued = std::any_of(m_ImmediateTasks.begin(), m_ImmediateTasks.end(),
                                    [&task](const ProbeTask& other)
                                    { return other.probe == task.probe && other.type == ProbeTask::kCompleteUpdate; });
    if (!queued)
        m_ImmediateTasks.push_back(task);
    task.probe->updating = true;
}

bool ReflectionProbeManager::ProcessTasks()
{
    const QualitySettings* quality = GetQualitySettingsPtr();
    const bool realtimeProbes = quality != nullptr && quality->GetCurrent().realtimeReflectionProbes;
    if (!realtimeProbes)
        return false;

    // A task may remove its probe and with it the queued tasks: run from copies.
    const dynamic_array<ProbeTask> immediate(std::move(m_ImmediateTasks));
    m_ImmediateTasks = dynamic_array<ProbeTask>(kMemRenderer);
    for (const ProbeTask& task : immediate)
    {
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
    m_TimeSlicedTasks.pop_front();
    ExecuteTask(task);
    return task.type == ProbeTask::kConvolveAndFinish;
}

void ReflectionProbeManager::ExecuteTask(const ProbeTask& task)
{
    // Rendering the faces and convolving them need the cube-map render and the convolution, which this engine
    // does not have yet: an update's steps pass in their order and its end publishes the probe's texture.
    if (task.type == ProbeTask::kConvolveAndFinish || task.type == ProbeTask::kCompleteUpdate)
        FinishProbeUpdate(*task.probe);
}

void ReflectionProbeManager::FinishProbeUpdate(ReflectionProbeRecord& probe)
{
    probe.updating = false;
    probe.rendering = false;
    probe.lastFinished = CurrentReflectionProbeFrame();
    UpdateProbeData(probe);
}

ReflectionProbeManager* GetReflectionProbeManagerPtr()
{
    return s_ReflectionProbeManager.Get();
}

ReflectionProbeManager& GetReflectionProbeManager()
{
    VANTO_ASSERT(s_ReflectionProbeManager.Get() != nullptr);
    return *s_ReflectionProbeManager.Get();
}

#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/ColorRGBAf.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Graphics/ReflectionProbeSelection.h"

class Camera;
class GameObject;
class RenderTexture;
class Transform;

// The two textures of one probe update (rendered into, and the convolution's partner), pooled across updates of
// probes with the same key.
struct ProbeRenderState
{
    uint64_t key[2] = {0, 0};
    bool free = false;
    int32_t textureA = 0;
    int32_t textureB = 0;
    bool ownsTextures = true;
};

// What the manager reads of one reflection probe's settings, and the state of its updates it writes.
struct ReflectionProbeRecord
{
    enum Type : int32_t
    {
        kTypeCube = 0,
        kTypePlanar = 1,
    };
    enum Mode : int32_t
    {
        kModeBaked = 0,
        kModeRealtime = 1,
        kModeCustom = 2,
    };
    enum RefreshMode : int32_t
    {
        kRefreshWhenReady = 0,
        kRefreshEveryFrame = 1,
    };
    enum TimeSlicing : int32_t
    {
        kTimeSlicingAllFacesAtOnce = 0,
        kTimeSlicingIndividualFaces = 1,
        kTimeSlicingNone = 2,
    };

    int32_t instanceID = 0;
    GameObject* gameObject = nullptr;
    std::string name;
    int32_t type = kTypeCube;
    int32_t mode = kModeBaked;
    int32_t refreshMode = kRefreshEveryFrame;
    int32_t timeSlicing = kTimeSlicingAllFacesAtOnce;
    int32_t resolution = 128;
    int32_t importance = 1;
    Vector3f boxSize{10.0f, 10.0f, 10.0f};
    Vector3f boxOffset = Vector3f::zero;
    bool boxProjection = false;
    float blendDistance = 1.0f; // how far outside its box the probe fades out
    bool hdr = true;
    bool occlusionCulling = true;
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    float shadowDistance = 100.0f;
    uint32_t clearFlags = 1;
    uint32_t cullingMask = ~0u;
    ColorRGBAf backgroundColor{0.192f, 0.302f, 0.475f, 0.0f};
    int32_t bakedTexture = 0;
    int32_t customTexture = 0;
    float intensity = 1.0f;

    // Written by the manager.
    int32_t index = 0;        // place in the published arrays of its type
    int32_t renderID = 0;     // frame of the last accepted update request
    int32_t lastFinished = 0; // frame its last update finished
    bool rendering = false;
    bool updating = false;
    int32_t targetTexture = 0;
    int32_t realtimeTexture = 0;
    bool hasTexture = false;
    ProbeRenderState* renderState = nullptr;
};

// The one registry of the scene's reflection probes: it publishes the default reflection and every registered
// probe's bounds and texture for the render loops, and runs realtime probe updates as tasks spread over frames
// or done at once. Main thread only.
class ReflectionProbeManager
{
public:
    // One step of a probe update: faces rendered (mask bit i for cube face i), the two convolution steps, or
    // all of it at once.
    struct ProbeTask
    {
        enum Type : int32_t
        {
            kRenderFaces = 0,
            kConvolveFirst = 1,
            kConvolveAndFinish = 2,
            kCompleteUpdate = 3,
        };
        ReflectionProbeRecord* probe = nullptr;
        int32_t faceMask = 0;
        int32_t type = kRenderFaces;
    };
    static constexpr int32_t kAllFaces = 63;

    ReflectionProbeManager();
    ~ReflectionProbeManager();
    ReflectionProbeManager(const ReflectionProbeManager&) = delete;
    ReflectionProbeManager& operator=(const ReflectionProbeManager&) = delete;

    // Render-settings bounces: how often a complete update renders and convolves (1 to 5); with 1 the probes'
    // own renders show no probe reflections.
    void SetReflectionBounces(int32_t bounces) { m_ReflectionBounces = bounces; }
    // The hidden, disabled camera probes render with; made on first use.
    Camera& GetProbesCamera();
    // Drops the free render states with their textures (`destroy`), or all of them when the manager goes.
    void ReleaseRenderStates(bool destroy);
    size_t GetRenderStateCount() const { return m_RenderStates.size(); }

    // The scene's reflection where no probe covers a renderer; published by the next Update.
    void SetDefaultReflection(int32_t cubemapInstanceID, float intensity);
    int32_t GetDefaultReflection() const { return m_DefaultReflection; }
    float GetDefaultReflectionIntensity() const { return m_DefaultReflectionIntensity; }

    // The probe component's side: a registered probe is published and may be updated. Removal drops its tasks.
    void AddProbe(ReflectionProbeRecord& probe);
    void RemoveProbe(ReflectionProbeRecord& probe);
    const dynamic_array<ReflectionProbeRecord*>& GetProbes() const { return m_Probes; }

    // Rebuilds what the render loops read: the default reflection's texture, and each registered probe's index,
    // bounds and texture.
    void Update();
    // Queues an update of the probe unless one is under way and `force` is false; the frame of the request.
    int32_t RequestProbeUpdate(ReflectionProbeRecord& probe, int32_t timeSlicing, int32_t targetTexture, bool force);
    // Runs every immediate task and the front time-sliced one; true when that one finished a probe. While the
    // quality level turns realtime probes off nothing runs and the queues keep their tasks.
    bool ProcessTasks();
    // The texture a probe shows: its custom one, its latest realtime result, else its baked one.
    int32_t GetProbeTexture(const ReflectionProbeRecord& probe) const;

    // Overwrites the texture a probe's published record shows (the black one for 0) until the next Update.
    void SetProbeTexture(const ReflectionProbeRecord& probe, int32_t textureInstanceID);

    TextureID GetDefaultReflectionTextureID() const { return m_DefaultBlend.samples[0].texture; }
    // The default reflection twice, with infinite bounds and factor 0: what objects no probe covers sample.
    const ReflectionProbeBlend& GetDefaultBlend() const { return m_DefaultBlend; }
    const dynamic_array<AABB>& GetCubeProbeBounds() const { return m_CubeBounds; }
    const dynamic_array<CubeProbeData>& GetCubeProbeData() const { return m_CubeData; }
    const dynamic_array<PlanarProbeFrame>& GetPlanarProbeFrames() const { return m_PlanarFrames; }
    const dynamic_array<PlanarProbeData>& GetPlanarProbeData() const { return m_PlanarData; }
    size_t GetPendingTaskCount() const { return m_ImmediateTasks.size() + m_TimeSlicedTasks.size(); }

private:
    bool IsRegistered(const ReflectionProbeRecord& probe) const;
    void EnqueueTask(const ProbeTask& task);
    void ExecuteTask(const ProbeTask& task);
    void FinishProbeUpdate(ReflectionProbeRecord& probe);
    void UpdateProbeData(const ReflectionProbeRecord& probe);
    void RenderFaces(ReflectionProbeRecord& probe, int32_t faceMask);
    ProbeRenderState& AcquireRenderState(const ReflectionProbeRecord& probe);
    void RenderProbeFaces(ProbeRenderState& state, const ReflectionProbeRecord& probe, int32_t faceMask);
    void RenderPlanarProbe(Camera& camera, RenderTexture& texture, const ReflectionProbeRecord& probe,
                           const Transform* probeTransform);
    static void ApplyProbeCameraSettings(Camera& camera, const ReflectionProbeRecord& probe);
    void ConvolveProbeTexture(ReflectionProbeRecord& probe, int firstMip, uint32_t lastMip, bool finish);
    void FreeRenderState(ReflectionProbeRecord& probe);
    // Destroys the realtime texture the manager made for the probe, and forgets it.
    void DestroyRealtimeTexture(ReflectionProbeRecord& probe);

    int32_t m_DefaultReflection = 0;
    int32_t m_ReflectionBounces = 1;
    int32_t m_ProbesCamera = 0;
    dynamic_array<ProbeRenderState*> m_RenderStates;
    dynamic_array<int32_t> m_RealtimeTextures; // the realtime textures made for registered probes
    float m_DefaultReflectionIntensity = 1.0f;
    dynamic_array<ReflectionProbeRecord*> m_Probes;
    dynamic_array<ProbeTask> m_ImmediateTasks;
    std::deque<ProbeTask> m_TimeSlicedTasks;
    ReflectionProbeBlend m_DefaultBlend;
    dynamic_array<AABB> m_CubeBounds;
    dynamic_array<CubeProbeData> m_CubeData;
    dynamic_array<PlanarProbeFrame> m_PlanarFrames;
    dynamic_array<PlanarProbeData> m_PlanarData;
};

// A hidden render texture for a probe: its resolution (or the target's width) clamped to 16..2048 with a warning,
// the device's default (HDR) format, a cube for cube probes, mip maps as asked.
RenderTexture* CreateProbeTexture(const ReflectionProbeRecord& probe, bool mipmaps);
// Whether probe textures carry mip maps on this device.
bool ProbeTexturesUseMipmaps();

// Exists from the engine's init phase to its cleanup; null outside it.
ReflectionProbeManager* GetReflectionProbeManagerPtr();
ReflectionProbeManager& GetReflectionProbeManager();

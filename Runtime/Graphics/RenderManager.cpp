#include "Runtime/Graphics/RenderManager.h"

#include "Runtime/Objects/RegisteredTypes.h"

#include <algorithm>
#include <utility>

#include "Runtime/Core/Assert.h"
#include "Runtime/Core/Init/RuntimeStatic.h"
#include "Runtime/Core/Interfaces/IParticleSystem.h"
#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/Graphics/Camera.h"
#include "Runtime/Graphics/HaloManager.h"
#include "Runtime/Graphics/IntermediateRenderer.h"
#include "Runtime/Graphics/LightProbeProxyVolumes.h"
#include "Runtime/Graphics/ReflectionProbeManager.h"
#include "Runtime/Graphics/Renderer.h"
#include "Runtime/Graphics/RendererScene.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Scripting/NovaBehaviour.h"

namespace
{
RuntimeStatic<RenderManager> s_RenderManager("Graphics", "RenderManager", kRuntimeStaticCreateAtInit, 0,
                                             kMemBaseObject);

// The only display this platform renders.
constexpr int kRenderManagerRenderedDisplay = 0;
// Render flags of a camera's turn in a render loop.
constexpr int kRenderManagerLoopRenderFlags = 4;

Camera* ResolveRenderManagerCamera(int32_t instanceID)
{
    Object* object = instanceID != 0 ? InstanceIDToObjectThreadSafe(instanceID, false) : nullptr;
    if (object == nullptr || !object->IsDerivedFrom(&TypeOf::Camera))
        return nullptr;
    return static_cast<Camera*>(object);
}

void RemoveAllFromCameraList(RenderManager::CameraList& list, int32_t instanceID)
{
    list.resize_uninitialized(static_cast<size_t>(std::remove(list.begin(), list.end(), instanceID) - list.begin()));
}

bool IsCameraActiveAndEnabled(const Camera& camera)
{
    const GameObject* gameObject = camera.GetGameObjectPtr();
    return camera.GetEnabled() && gameObject != nullptr && gameObject->IsActive();
}

// Off-screen first or on-screen first, as each fan-out asks.
template <class Function>
void ForEachResolvedCamera(const RenderManager::CameraList& first, const RenderManager::CameraList& second,
                           Function function)
{
    for (const RenderManager::CameraList* list : {&first, &second})
        for (int32_t instanceID : *list)
            if (Camera* camera = ResolveRenderManagerCamera(instanceID))
                function(*camera);
}
} // namespace

RenderManager::RenderManager()
    : m_OnscreenCameras(kMemRenderer), m_OffscreenCameras(kMemRenderer), m_CamerasToAdd(kMemRenderer),
      m_CamerasToRemove(kMemRenderer)
{
    CreateHaloManager();
}

RenderManager::~RenderManager()
{
    DestroyHaloManager();
}

void RenderManager::AddCamera(Camera& camera)
{
    const int32_t instanceID = camera.GetInstanceID();
    if (m_InsideRenderLoop)
    {
        RemoveAllFromCameraList(m_CamerasToRemove, instanceID);
        m_CamerasToAdd.push_back(instanceID);
        return;
    }
    RemoveAllFromCameraList(m_CamerasToAdd, instanceID);
    RemoveAllFromCameraList(m_CamerasToRemove, instanceID);
    RemoveAllFromCameraList(m_OnscreenCameras, instanceID);
    RemoveAllFromCameraList(m_OffscreenCameras, instanceID);

    CameraList& list = camera.GetTargetTexture() != nullptr ? m_OffscreenCameras : m_OnscreenCameras;
    CameraList::iterator position = list.end();
    for (CameraList::iterator it = list.begin(); it != list.end(); ++it)
    {
        const Camera* other = ResolveRenderManagerCamera(*it);
        if (other != nullptr && other->GetDepth() > camera.GetDepth())
        {
            position = it;
            break;
        }
    }
    list.insert(position, instanceID);
}

void RenderManager::RemoveCamera(Camera* camera)
{
    RemoveCameraID(camera != nullptr ? camera->GetInstanceID() : 0);
}

void RenderManager::RemoveCameraID(int32_t instanceID)
{
    RemoveAllFromCameraList(m_CamerasToAdd, instanceID);
    RemoveAllFromCameraList(m_CamerasToRemove, instanceID);
    if (m_InsideRenderLoop)
    {
        // The camera may be the one culling or rendering now (its cull changed its depth or target): it stays
        // current until the removal applies at the loop's end, which a re-registration cancels.
        m_CamerasToRemove.push_back(instanceID);
        return;
    }
    RemoveAllFromCameraList(m_OnscreenCameras, instanceID);
    RemoveAllFromCameraList(m_OffscreenCameras, instanceID);
    if (instanceID != 0 && m_CurrentCamera == instanceID)
        m_CurrentCamera = m_OnscreenCameras.empty() ? 0 : m_OnscreenCameras.front();
}

Camera* RenderManager::GetCurrentCamera() const
{
    return ResolveRenderManagerCamera(m_CurrentCamera);
}

void RenderManager::SetCurrentCamera(Camera* camera)
{
    m_CurrentCamera = camera != nullptr ? camera->GetInstanceID() : 0;
}

Camera* RenderManager::CullAndRender(Camera& camera)
{
    const int32_t instanceID = camera.GetInstanceID();
    SetCurrentCamera(&camera);
    RendererScene& scene = GetRendererScene();
    scene.BeforeCameraRender();
    // Renderers enabled since the last camera enter the scene before it is read.
    Renderer::ProcessPendingRenderers(false);
    CullResults results;
    // While the camera culls and renders, the scene refuses additions and defers removals: its jobs and
    // the render loops read it.
    scene.BeginRendering(true);
    if (IsCameraActiveAndEnabled(camera))
        camera.Cull(results);
    // The cull runs scripts, which may have destroyed the camera.
    Camera* culled = ResolveRenderManagerCamera(instanceID);
    if (culled != nullptr && IsCameraActiveAndEnabled(*culled))
    {
        culled->UpdateVelocity();
        culled->Render(results, kRenderManagerLoopRenderFlags);
    }
    scene.BeginRendering(false);
    return ResolveRenderManagerCamera(instanceID);
}

void RenderManager::RenderStereoCamera(Camera& camera)
{
    RendererScene& scene = GetRendererScene();
    scene.BeforeCameraRender();
    Renderer::ProcessPendingRenderers(false);
    scene.BeginRendering(true);
    GetCameraRenderEntry().renderStereo(camera);
    scene.BeginRendering(false);
}

void RenderManager::EndCameraTurn(int32_t instanceID)
{
    if (Camera* camera = ResolveRenderManagerCamera(instanceID))
        camera->GetIntermediateRenderers().Clear(0);
    GetRendererScene().ApplyPendingRemovals();
}

void RenderManager::RenderTextureTargetCameras()
{
    m_InsideRenderLoop = true;
    for (size_t i = 0; i < m_OffscreenCameras.size(); ++i)
    {
        const int32_t instanceID = m_OffscreenCameras[i];
        Camera* camera = ResolveRenderManagerCamera(instanceID);
        // A camera whose target went earlier in this loop draws to the screen now, and the screen loop renders it.
        if (camera != nullptr && camera->GetTargetTexture() != nullptr)
        {
            CullAndRender(*camera);
            EndCameraTurn(instanceID);
        }
    }
    UpdateReflectionProbes();
    m_InsideRenderLoop = false;
    ApplyQueuedChanges();
}

void RenderManager::UpdateReflectionProbes()
{
    ReflectionProbeManager* probes = GetReflectionProbeManagerPtr();
    if (probes == nullptr)
        return;
    // A request never changes the registry, so walking it directly is safe.
    for (ReflectionProbeRecord* probe : probes->GetProbes())
        if (probe->mode == ReflectionProbeRecord::kModeRealtime &&
            probe->refreshMode == ReflectionProbeRecord::kRefreshEveryFrame)
            probes->RequestProbeUpdate(*probe, probe->timeSlicing, 0, false);
    probes->Update();
    probes->ProcessTasks();
}

void RenderManager::RenderScreenCameras(int displayIndex, ScreenCameraCallback callback, void* userData)
{
    m_InsideRenderLoop = true;
    for (size_t i = 0; i < m_OnscreenCameras.size(); ++i)
    {
        const int32_t instanceID = m_OnscreenCameras[i];
        Camera* camera = ResolveRenderManagerCamera(instanceID);
        if (camera == nullptr || camera->GetTargetDisplay() != displayIndex ||
            displayIndex != kRenderManagerRenderedDisplay)
            continue;
        // The stereo road needs a VR device, which this platform never has.
        if (IsCameraActiveAndEnabled(*camera) && camera->IsStereoEnabled() && IsWorldPlaying())
        {
            SetCurrentCamera(camera);
            if (GetCameraRenderEntry().renderStereo != nullptr)
                RenderStereoCamera(*camera);
        }
        else
            CullAndRender(*camera);
        EndCameraTurn(instanceID);
        camera = ResolveRenderManagerCamera(instanceID);
        if (callback != nullptr && camera != nullptr)
            callback(*camera, userData);
    }
    m_InsideRenderLoop = false;
    ApplyQueuedChanges();
}

void RenderManager::ApplyQueuedChanges()
{
    VANTO_ASSERT(!m_InsideRenderLoop);
    const CameraList removals(std::move(m_CamerasToRemove));
    // By identifier: a camera destroyed during the loop no longer resolves, and its entry must still go.
    for (int32_t instanceID : removals)
        RemoveCameraID(instanceID);
    const CameraList additions(std::move(m_CamerasToAdd));
    for (int32_t instanceID : additions)
        if (Camera* camera = ResolveRenderManagerCamera(instanceID))
            AddCamera(*camera);
}

bool RenderManager::AnyCameraWantsMotionVectors() const
{
    bool wants = false;
    ForEachResolvedCamera(m_OnscreenCameras, m_OffscreenCameras,
                          [&wants](Camera& camera)
                          {
                              wants =
                                  wants || (IsCameraActiveAndEnabled(camera) &&
                                            (camera.GetDepthTextureMode() & Camera::kDepthTextureMotionVectors) != 0);
                          });
    return wants;
}

void RenderManager::StorePreviousViewProjections()
{
    ForEachResolvedCamera(m_OnscreenCameras, m_OffscreenCameras,
                          [](Camera& camera) { camera.StorePreviousViewProjection(); });
}

void RenderManager::ClearCameraFrameData()
{
    GetRendererScene().UpdateDirtyBounds();
    ForEachResolvedCamera(m_OffscreenCameras, m_OnscreenCameras,
                          [](Camera& camera) { camera.GetIntermediateRenderers().Clear(0); });
}

void RenderManager::UpdateCameraAspects()
{
    for (int32_t instanceID : m_OnscreenCameras)
        if (Camera* camera = ResolveRenderManagerCamera(instanceID); camera != nullptr && camera->GetAutoAspect())
            camera->UpdateAspect();
}

void RenderManager::OnTargetTextureDestroyed(Texture& texture)
{
    // A camera losing its texture re-registers, which changes the list: walk a copy.
    const CameraList cameras(m_OffscreenCameras);
    for (int32_t instanceID : cameras)
        if (Camera* camera = ResolveRenderManagerCamera(instanceID))
            camera->OnRenderTextureDestroyed(texture);
}

void RenderManager::OnRenderSurfaceReleased(const RenderSurfaceBase* surface, const Texture* owner)
{
    ForEachResolvedCamera(m_OffscreenCameras, m_OnscreenCameras,
                          [surface, owner](Camera& camera) { camera.OnRenderTextureSurfacesReleased(surface, owner); });
}

void RenderManager::AddProjector(Projector& projector, int renderQueue)
{
    RemoveProjector(projector);
    // An insert with an equal key goes after the entries already there.
    m_Projectors.emplace(renderQueue, &projector);
}

void RenderManager::RemoveProjector(Projector& projector)
{
    for (ProjectorMap::iterator it = m_Projectors.begin(); it != m_Projectors.end();)
        it = it->second == &projector ? m_Projectors.erase(it) : std::next(it);
}

void RenderManager::AddOnRenderObject(ListNode<NovaBehaviour>& node)
{
    m_OnRenderObjectCallbacks.push_back(node);
}

void RenderManager::InvokeOnRenderObjectCallbacks()
{
    // Each member goes back to the list before it is called, so whatever the call unlinks or
    // re-adds leaves the local list consistent.
    List<NovaBehaviour> toVisit;
    toVisit.append(m_OnRenderObjectCallbacks);
    while (!toVisit.empty())
    {
        ListNode<NovaBehaviour>& node = toVisit.front_node();
        m_OnRenderObjectCallbacks.push_back(node);
        node.GetOwner()->CallOnRenderObject();
    }
}

void PrepareSceneForRendering()
{
    if (IParticleSystem* particles = GetIParticleSystem())
        particles->SyncJobs();
    if (LightProbeProxyVolumeRegistry* volumes = GetLightProbeProxyVolumeRegistryPtr())
        volumes->Update();
    // A render started inside another camera's cull or render (a mirror's, from a script) leaves the queued
    // renderers queued: the scene refuses additions until the outer render ends, and would drop them.
    if (GetRendererScene().GetRenderingDepth() == 0)
        Renderer::ProcessPendingRenderers(true);
}

RenderManager* GetRenderManagerPtr()
{
    return s_RenderManager.Get();
}

RenderManager& GetRenderManager()
{
    VANTO_ASSERT(s_RenderManager.Get() != nullptr);
    return *s_RenderManager.Get();
}

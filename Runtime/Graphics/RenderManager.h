#pragma once

#include <cstdint>
#include <map>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Objects/ListNode.h"

class Camera;
class NovaBehaviour;
class Projector;
class Texture;
struct RenderSurfaceBase;

// The registry of the cameras that render each frame, of the enabled projectors, and of the scripted
// behaviours that draw in OnRenderObject. Enabled cameras stand in two lists, those drawing to the screen and those
// drawing into a render texture, each ordered by depth with earlier additions first among equals. While a render loop
// walks the lists, additions and removals are queued and applied when it ends. The lists hold instance identifiers: a
// camera destroyed meanwhile is skipped. Main thread only.
class RenderManager
{
public:
    using CameraList = dynamic_array<int32_t>;
    // Ascending render queue; equal queues keep the order of addition.
    using ProjectorMap = std::multimap<int, Projector*>;
    // Called after each screen camera's turn (the screenshot road tiles supersized captures with it).
    using ScreenCameraCallback = void (*)(Camera& camera, void* userData);

    // The halo list is made and freed with the manager.
    RenderManager();
    ~RenderManager();
    RenderManager(const RenderManager&) = delete;
    RenderManager& operator=(const RenderManager&) = delete;

    void AddCamera(Camera& camera);
    // Null is allowed: it only takes a stale identifier out of the queues.
    void RemoveCamera(Camera* camera);
    Camera* GetCurrentCamera() const;
    void SetCurrentCamera(Camera* camera);

    // Culls and renders every off-screen camera in order, then updates the realtime reflection probes that
    // refresh every frame.
    void RenderTextureTargetCameras();
    // Culls and renders every on-screen camera of the display; only display 0 renders here.
    void RenderScreenCameras(int displayIndex, ScreenCameraCallback callback = nullptr, void* userData = nullptr);

    bool AnyCameraWantsMotionVectors() const;
    // Keeps each camera's view-projection of this frame for next frame's motion vectors.
    void StorePreviousViewProjections();
    // A frame is not rendered: the scene's bounds are brought up to date and each camera's own draws dropped,
    // as rendering would have done.
    void ClearCameraFrameData();
    // The screen changed size: cameras whose aspect follows their rectangle recompute it.
    void UpdateCameraAspects();
    // A render texture object is being destroyed: off-screen cameras drawing into it lose it.
    void OnTargetTextureDestroyed(Texture& texture);
    // One of a render texture's surfaces is about to be destroyed: cameras drawing into it fall back to the
    // back buffer.
    void OnRenderSurfaceReleased(const RenderSurfaceBase* surface, const Texture* owner);

    // Files the projector under the render queue, once: an earlier entry of it goes.
    void AddProjector(Projector& projector, int renderQueue);
    void RemoveProjector(Projector& projector);
    const ProjectorMap& GetProjectors() const { return m_Projectors; }

    const CameraList& GetOnscreenCameras() const { return m_OnscreenCameras; }
    const CameraList& GetOffscreenCameras() const { return m_OffscreenCameras; }
    size_t GetCameraCount() const { return m_OnscreenCameras.size() + m_OffscreenCameras.size(); }
    bool IsInsideRenderLoop() const { return m_InsideRenderLoop; }

    // Appends at the tail, taking the node out of any list it is in; a behaviour leaves by unlinking
    // its node.
    void AddOnRenderObject(ListNode<NovaBehaviour>& node);
    // Calls NovaBehaviour::CallOnRenderObject of every member in list order. Members may leave, and
    // others join, during the walk: one that joins is first called in the next walk.
    void InvokeOnRenderObjectCallbacks();
    bool HasOnRenderObjectCallbacks() const { return !m_OnRenderObjectCallbacks.empty(); }

private:
    // Culls the camera when it is active and enabled and renders it when it still is afterwards
    // (culling runs scripts that may disable or destroy it). The camera, or null once destroyed.
    Camera* CullAndRender(Camera& camera);
    // The stereo road: the rendering stage culls and renders each eye.
    void RenderStereoCamera(Camera& camera);
    // The end of a camera's turn: its own draws go and removals deferred while it rendered apply.
    void EndCameraTurn(int32_t instanceID);
    void RemoveCameraID(int32_t instanceID);
    void UpdateReflectionProbes();
    void ApplyQueuedChanges();

    int32_t m_CurrentCamera = 0;
    CameraList m_OnscreenCameras;
    CameraList m_OffscreenCameras;
    CameraList m_CamerasToAdd;
    CameraList m_CamerasToRemove;
    bool m_InsideRenderLoop = false;
    ProjectorMap m_Projectors;
    List<NovaBehaviour> m_OnRenderObjectCallbacks;
};

// Exists from the engine's init phase to its cleanup; null outside it.
RenderManager* GetRenderManagerPtr();
RenderManager& GetRenderManager();

// Once a frame before any camera renders, after a scene finished loading and before a script renders a
// camera: particle jobs completed, the light-probe proxy volumes' pass, pending renderers into the scene.
void PrepareSceneForRendering();

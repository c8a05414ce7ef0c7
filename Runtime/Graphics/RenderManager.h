#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Objects/ListNode.h"

class Camera;
class NovaBehaviour;
class Texture;

// The registry of the cameras that render each frame, and of the scripted behaviours that draw in
// OnRenderObject. Enabled cameras stand in two lists, those drawing to the screen and those drawing
// into a render texture, each ordered by depth with earlier additions first among equals. While a
// render loop walks the lists, additions and removals are queued and applied when it ends. The
// lists hold instance identifiers: a camera destroyed meanwhile is skipped. Main thread only.
class RenderManager
{
public:
    using CameraList = dynamic_array<int32_t>;
    // Called after each screen camera's turn (the screenshot road tiles supersized captures with it).
    using ScreenCameraCallback = void (*)(Camera& camera, void* userData);

    RenderManager();
    RenderManager(const RenderManager&) = delete;
    RenderManager& operator=(const RenderManager&) = delete;

    void AddCamera(Camera& camera);
    // Null is allowed: it only takes a stale identifier out of the queues.
    void RemoveCamera(Camera* camera);
    Camera* GetCurrentCamera() const;
    void SetCurrentCamera(Camera* camera);

    // Culls and renders every off-screen camera in order.
    void RenderTextureTargetCameras();
    // Culls and renders every on-screen camera of the display; only display 0 renders here.
    void RenderScreenCameras(int displayIndex, ScreenCameraCallback callback = nullptr, void* userData = nullptr);

    bool AnyCameraWantsMotionVectors() const;
    void StorePreviousViewProjections();
    // The screen changed size: cameras whose aspect follows their rectangle recompute it.
    void UpdateCameraAspects();
    // A render texture object is being destroyed: off-screen cameras drawing into it lose it.
    void OnTargetTextureDestroyed(Texture& texture);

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
    void RemoveCameraID(int32_t instanceID);
    void ApplyQueuedChanges();

    int32_t m_CurrentCamera = 0;
    CameraList m_OnscreenCameras;
    CameraList m_OffscreenCameras;
    CameraList m_CamerasToAdd;
    CameraList m_CamerasToRemove;
    bool m_InsideRenderLoop = false;
    List<NovaBehaviour> m_OnRenderObjectCallbacks;
};

// Exists from the engine's init phase to its cleanup; null outside it.
RenderManager* GetRenderManagerPtr();
RenderManager& GetRenderManager();

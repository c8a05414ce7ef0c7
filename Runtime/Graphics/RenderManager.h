#pragma once

#include "Runtime/Objects/ListNode.h"

class NovaBehaviour;

// The renderer's hub of per-frame work. For now it holds only the scripted behaviours that draw in
// OnRenderObject, which it calls after the cameras have rendered. Main thread only.
class RenderManager
{
public:
    RenderManager() = default;
    RenderManager(const RenderManager&) = delete;
    RenderManager& operator=(const RenderManager&) = delete;

    // Appends at the tail, taking the node out of any list it is in; a behaviour leaves by unlinking
    // its node.
    void AddOnRenderObject(ListNode<NovaBehaviour>& node);
    // Calls NovaBehaviour::CallOnRenderObject of every member in list order. Members may leave, and
    // others join, during the walk: one that joins is first called in the next walk.
    void InvokeOnRenderObjectCallbacks();
    bool HasOnRenderObjectCallbacks() const { return !m_OnRenderObjectCallbacks.empty(); }

private:
    List<NovaBehaviour> m_OnRenderObjectCallbacks;
};

// Exists from the engine's init phase to its cleanup; null outside it.
RenderManager* GetRenderManagerPtr();
RenderManager& GetRenderManager();

#include "Runtime/Graphics/RenderManager.h"

#include "Runtime/Core/Assert.h"
#include "Runtime/Core/Init/RuntimeStatic.h"
#include "Runtime/Scripting/NovaBehaviour.h"

namespace
{
RuntimeStatic<RenderManager> s_RenderManager("Graphics", "RenderManager", kRuntimeStaticCreateAtInit, 0,
                                             kMemBaseObject);
} // namespace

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

RenderManager* GetRenderManagerPtr()
{
    return s_RenderManager.Get();
}

RenderManager& GetRenderManager()
{
    VANTO_ASSERT(s_RenderManager.Get() != nullptr);
    return *s_RenderManager.Get();
}

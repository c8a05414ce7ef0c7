/*
 * Keeps the listed canvases in order and runs the canvas steps of a frame over them. UpdateLayout
 * refreshes canvas rectangles; WillRenderCanvases aligns camera canvases, calls the managed hook
 * and then updates each canvas. Both walk a copy of the list and check each entry against the live
 * one, since the calls they make can change it. The one global instance exists between
 * CreateCanvasManager and DestroyCanvasManager.
 */
#include "Runtime/UI/CanvasManager.h"

#include <algorithm>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Graphics/RectTransform.h"
#include "Runtime/Objects/TransformChangeDispatch.h"
#include "Runtime/Scripting/ScriptingAssemblies.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/UIScriptingClasses.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace UI
{
namespace
{
CanvasManager* s_CanvasManager = nullptr;

bool DrawsBefore(const Canvas* a, const Canvas* b)
{
    const RenderMode modeA = a->GetRenderMode();
    const RenderMode modeB = b->GetRenderMode();
    if (modeA != modeB)
        return modeA < modeB;
    if (modeA == kScreenSpaceCamera && a->GetPlaneDistance() != b->GetPlaneDistance())
        return a->GetPlaneDistance() > b->GetPlaneDistance();
    if (modeA == kScreenSpaceOverlay)
    {
        const int16_t orderA = a->GetSortingCanvas().GetSortingOrder();
        const int16_t orderB = b->GetSortingCanvas().GetSortingOrder();
        if (orderA != orderB)
            return orderA < orderB;
    }
    // The instance ID settles the remaining ties, so the sorted order does not depend on the order
    // in which canvases were added.
    return a->GetInstanceID() < b->GetInstanceID();
}
} // namespace

bool CanvasManager::Contains(const Canvas& canvas) const
{
    return std::find(m_Canvases.begin(), m_Canvases.end(), &canvas) != m_Canvases.end();
}

void CanvasManager::OrderedInsert(Canvas& canvas)
{
    // A canvas is listed at most once, which Remove relies on when it erases a single entry.
    if (Contains(canvas))
        return;
    if (canvas.GetRenderMode() != kScreenSpaceOverlay)
    {
        m_Canvases.push_back(&canvas);
        return;
    }
    const int16_t order = canvas.GetSortingCanvas().GetSortingOrder();
    // The strict comparison puts a newcomer behind canvases of equal order: inserting 5 into 0, 5,
    // 9 gives 0, 5, 5, 9 with the new one third. Listed canvases of other modes are compared too;
    // grouping by mode is left to Sort.
    auto position =
        std::find_if(m_Canvases.begin(), m_Canvases.end(),
                     [order](const Canvas* listed) { return listed->GetSortingCanvas().GetSortingOrder() > order; });
    m_Canvases.insert(position, &canvas);
}

void CanvasManager::Remove(Canvas& canvas)
{
    auto position = std::find(m_Canvases.begin(), m_Canvases.end(), &canvas);
    if (position != m_Canvases.end())
        m_Canvases.erase(position);
    // Runs even when the canvas was not listed, so no entry stays behind under the pointer of a
    // canvas that is going away.
    m_DirtyRenderers.erase(&canvas);
}

void CanvasManager::Sort()
{
    std::stable_sort(m_Canvases.begin(), m_Canvases.end(), &DrawsBefore);
}

void CanvasManager::UpdateLayout()
{
    // A layout may re-home canvases; walk a copy.
    dynamic_array<Canvas*> canvases(kMemTempAlloc);
    canvases.assign(m_Canvases.begin(), m_Canvases.end());
    for (Canvas* canvas : canvases)
        if (Contains(*canvas))
            Canvas::UpdateCanvasRectTransform(*canvas, false);
}

void CanvasManager::WillRenderCanvases()
{
    dynamic_array<Canvas*> canvases(kMemTempAlloc);
    canvases.assign(m_Canvases.begin(), m_Canvases.end());
    for (Canvas* canvas : canvases)
    {
        if (!Contains(*canvas) || !canvas->IsRootCanvas() || canvas->GetRenderMode() != kScreenSpaceCamera)
            continue;
        const int32_t mask = Canvas::UpdateCameraAlignment(*canvas);
        // A zero mask means the alignment changed nothing, and the hierarchy is then not marked.
        if (mask != 0)
            if (RectTransform* rect = canvas->GetRectTransform())
                rect->MarkHierarchyChanged(mask);
    }
    // Scripts run after the alignment, so they see current camera rectangles, and before the
    // geometry update, so their changes are built in the same frame.
    InvokeSendWillRenderCanvases();
    // Copied afresh because scripts may have added or removed canvases, and new ones should be
    // updated in this frame too.
    canvases.assign(m_Canvases.begin(), m_Canvases.end());
    for (Canvas* canvas : canvases)
        if (Contains(*canvas))
            canvas->UpdateCanvas(false);
}

CanvasManager* GetCanvasManagerPtr()
{
    return s_CanvasManager;
}

void CreateCanvasManager()
{
    // A repeated call keeps the existing manager and its list.
    if (s_CanvasManager == nullptr)
        s_CanvasManager = VANTO_NEW(CanvasManager, kMemDefault)();
}

void DestroyCanvasManager()
{
    VantoDelete(s_CanvasManager, kMemDefault);
    s_CanvasManager = nullptr;
}

void InvokeSendWillRenderCanvases()
{
    // Before the engine assembly is loaded a lookup would only report the name as missing.
    if (!scriptrt::IsInitialized() || GetEngineScriptingImage() == nullptr)
        return;
    const CanvasScriptingClasses* classes = GetCanvasScriptingClasses();
    if (classes == nullptr || classes->sendWillRenderCanvases.IsNull())
        return;
    ScriptingInvocation invocation(classes->sendWillRenderCanvases);
    ScriptingObject* exception = nullptr;
    invocation.Invoke(&exception);
}
} // namespace UI

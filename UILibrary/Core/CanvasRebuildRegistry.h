#pragma once

// VantoEngine.UI.CanvasRebuildRegistry: the per-frame rebuild of the UI. Layout elements queue
// themselves for the layout phases, graphics for the graphic phases; once a frame, when the engine
// announces that canvases are about to render, the registry drops dead elements, lays out parents
// before children (phases 0 to 2), lets every clip region clip (ClipRegionRegistry), rebuilds graphics
// (phases 3 and 4) and empties both queues. An error raised by an element is logged with the element's
// transform as context and the frame goes on. One instance per process, made on first use; main
// thread only.
//
// Queued elements are IRebuildable implementers, held as object references; each is called only while
// it is alive (the engine's null test).

#include <cstdint>

#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "UILibrary/Core/IndexedSet.h"
#include "UILibrary/Core/Rebuildable.h"

namespace VantoEngine
{
class Transform;
}

namespace VantoEngine::UI
{
// The errors of a refused request; each text is formatted with the element.
inline constexpr const char* kRegistryGraphicDuringGraphicPass =
    "{0} asked for a graphic rebuild while the graphic phases run; it is not rebuilt again this frame.";
inline constexpr const char* kRegistryDequeueDuringPass =
    "{0} asked to leave a rebuild queue while that queue's phases run; it stays queued for this frame.";

class CanvasRebuildRegistry final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(CanvasRebuildRegistry)
public:
    // The singleton; the first call makes it and subscribes it to the engine's will-render-canvases
    // event, which it never leaves.
    static CanvasRebuildRegistry* get_instance();

    // False when the element was already queued. Queueing during the layout phases is allowed: the
    // element is rebuilt later in that phase and in the phases after it.
    static bool QueueLayoutRebuild(scriptrt::ManagedObject* element);
    static bool TryQueueLayoutRebuild(scriptrt::ManagedObject* element);
    // Also false, after an error log, while the graphic phases run.
    static bool QueueGraphicRebuild(scriptrt::ManagedObject* element);
    static bool TryQueueGraphicRebuild(scriptrt::ManagedObject* element);
    // Takes the element out of the layout queue, then the graphic queue, each with its completion call
    // (queued or not); refused with an error log for a queue whose phases are running.
    static void DequeueFromRebuild(scriptrt::ManagedObject* element);
    static bool IsRunningLayoutPass();
    static bool IsRunningGraphicPass();

    // The frame's work, bound to the will-render-canvases event.
    void RunUpdate();

    // Null is not valid; an element that is no engine object is; an engine object while it is alive.
    static bool IsValidForUpdate(scriptrt::ManagedObject* element);
    // Parents above the transform (0 for a root, and for a transform that is gone).
    static int32_t AncestorCount(Transform* transform);
    // Fewer ancestors first.
    static int32_t CompareByDepth(scriptrt::ManagedObject* a, scriptrt::ManagedObject* b);

    bool m_LayoutPassRunning = false;
    bool m_GraphicPassRunning = false;
    IndexedSet<IRebuildable>* m_LayoutQueue = nullptr;
    IndexedSet<IRebuildable>* m_GraphicQueue = nullptr;

    static CanvasRebuildRegistry* s_Instance; // a collector root

private:
    void RemoveInvalidElements();
};
} // namespace VantoEngine::UI

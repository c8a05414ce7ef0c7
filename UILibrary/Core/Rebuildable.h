#pragma once

// The rebuild contract of the library: what the canvas rebuild registry asks of anything it rebuilds
// before canvases are drawn (layout elements, graphics), and the five phases of a frame's rebuild.

#include <cstdint>

#include "Shims/ScriptRuntime/Metadata.h"

namespace VantoEngine
{
class Transform;
}

namespace VantoEngine::UI
{
// VantoEngine.UI.CanvasUpdatePhase: 0 to 2 run on the layout queue, 3 and 4 on the graphic queue.
enum class CanvasUpdatePhase : int32_t
{
    BeforeLayout = 0,
    Layout = 1,
    AfterLayout = 2,
    BeforeRender = 3,
    LateBeforeRender = 4,
};

// VantoEngine.UI.IRebuildable: an implementing class registers the interface and, under these names,
// `Rebuild(CanvasUpdatePhase)`, `get_transform()` (a behaviour inherits its component's),
// `LayoutRebuildComplete()`, `GraphicRebuildComplete()` and `IsDestroyed()` (a WidgetBehaviour
// inherits its own). The registry holds implementers as object references and calls them through the
// members below; each call is resolved once per class and reaches a C++ member directly.
struct IRebuildable
{
    SCRIPTRT_MANAGED_CLASS(IRebuildable)
public:
    // Each raises the runtime's invalid-cast error for an object that does not implement the interface.
    static void CallRebuild(scriptrt::ManagedObject* element, CanvasUpdatePhase phase);
    // Used for depth sorting and as the context of logged errors.
    static Transform* CallTransform(scriptrt::ManagedObject* element);
    // The element has left the layout queue (after a frame's layout phases, or when removed).
    static void CallLayoutRebuildComplete(scriptrt::ManagedObject* element);
    // The element has left the graphic queue.
    static void CallGraphicRebuildComplete(scriptrt::ManagedObject* element);
    // The element's engine object is gone.
    static bool CallIsDestroyed(scriptrt::ManagedObject* element);
};
} // namespace VantoEngine::UI

SCRIPTRT_ENUM_CLASS_OF(VantoEngine::UI::CanvasUpdatePhase)

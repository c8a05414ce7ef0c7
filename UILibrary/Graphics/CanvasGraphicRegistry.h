#pragma once

// VantoEngine.UI.CanvasGraphicRegistry: the graphics enabled under each canvas, which the graphic raycaster
// reads. A canvas has an entry while at least one graphic is registered for it. One instance per process,
// made on first use; main thread only.

#include "ScriptingAPI/UI/Canvas.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "UILibrary/Core/IndexedSet.h"

namespace VantoEngine::UI
{
class Graphic;

class CanvasGraphicRegistry final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(CanvasGraphicRegistry)
public:
    using GraphicSet = IndexedSet<Graphic>;

    static CanvasGraphicRegistry* get_instance();
    // Nothing for a canvas that is null or gone; a graphic already registered stays once.
    static void RegisterGraphic(Canvas* canvas, Graphic* graphic);
    // Nothing for a canvas that is null, gone or has no entry; the last graphic leaving removes the entry.
    static void UnregisterGraphic(Canvas* canvas, Graphic* graphic);
    // The canvas's graphics, or a shared empty set; callers only read it.
    static GraphicSet* GetGraphics(Canvas* canvas);

    scriptrt::Dictionary<Canvas*, GraphicSet*>* m_Graphics = nullptr;

    static CanvasGraphicRegistry* s_Instance; // a collector root
    static GraphicSet* s_EmptyList;           // a collector root

private:
    GraphicSet* Find(Canvas* canvas);
};
} // namespace VantoEngine::UI

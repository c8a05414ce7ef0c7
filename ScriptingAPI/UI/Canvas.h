#pragma once

// VantoEngine.Canvas: the root of a tree of UI elements (render mode, scale, camera, sorting). Before
// each canvas update the engine calls SendWillRenderCanvases by name, which runs the handlers of the
// static willRenderCanvases event so scripts can refresh their layout and meshes first.

#include <cstdint>

#include "ScriptingAPI/Core/Behaviour.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "Shims/ScriptRuntime/Delegates.h"

namespace VantoEngine
{
// VantoEngine.RenderMode, passed as its integer; the engine numbers it.
enum class RenderMode : int32_t
{
};

class Canvas final : public Behaviour
{
    SCRIPTRT_MANAGED_CLASS(Canvas)
public:
    // Canvas.WillRenderCanvases: no parameters, no result.
    class WillRenderCanvases final : public scriptrt::Delegate
    {
        SCRIPTRT_MANAGED_CLASS(WillRenderCanvases)
    };

    // Safe from any thread.
    static void add_willRenderCanvases(WillRenderCanvases* value);
    static void remove_willRenderCanvases(WillRenderCanvases* value);
    // The engine's entry: runs the handlers in the order they were added; a handler that raises stops
    // the rest and the exception reaches the engine.
    static void SendWillRenderCanvases();
    static void ForceUpdateCanvases();

    RenderMode get_renderMode();
    void set_renderMode(RenderMode value);
    bool get_isRootCanvas();
    Camera* get_worldCamera();
    void set_worldCamera(Camera* value);
    float get_scaleFactor();
    void set_scaleFactor(float value);
    float get_referencePixelsPerUnit();
    void set_referencePixelsPerUnit(float value);
    bool get_pixelPerfect();
    void set_planeDistance(float value);
    int32_t get_renderOrder();
    bool get_overrideSorting();
    void set_overrideSorting(bool value);
    int32_t get_sortingOrder();
    void set_sortingOrder(int32_t value);
    int32_t get_targetDisplay();
    int32_t get_sortingLayerID();
    void set_sortingLayerID(int32_t value);
    Canvas* get_rootCanvas();
    static Material* GetDefaultCanvasMaterial();
    static Material* GetETC1SupportedCanvasMaterial();
};
} // namespace VantoEngine

SCRIPTRT_ENUM_CLASS_OF(VantoEngine::RenderMode)

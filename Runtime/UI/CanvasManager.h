#pragma once

#include <map>
#include <set>

#include "Runtime/Core/Containers/dynamic_array.h"

namespace UI
{
class Canvas;
class CanvasRenderer;

// The top canvases (roots and nested canvases that override sorting) in draw order, and the
// renderers whose changes the geometry stage has yet to apply. One instance while the canvas
// module is registered; main thread only.
class CanvasManager
{
public:
    const dynamic_array<Canvas*>& GetCanvases() const { return m_Canvases; }
    bool Contains(const Canvas& canvas) const;
    // Before the first canvas whose sorting canvas has a greater sorting order (overlay), else last.
    void OrderedInsert(Canvas& canvas);
    // Also drops the canvas's dirty renderers.
    void Remove(Canvas& canvas);
    // Mode, then camera plane distance (farther first) or overlay sorting order, then instance ID.
    void Sort();

    std::map<Canvas*, std::set<CanvasRenderer*>>& GetDirtyRenderers() { return m_DirtyRenderers; }

    // Frame steps.
    void UpdateLayout();
    void WillRenderCanvases();

private:
    dynamic_array<Canvas*> m_Canvases{kMemDefault};
    std::map<Canvas*, std::set<CanvasRenderer*>> m_DirtyRenderers;
};

// Null while the canvas module is not registered.
CanvasManager* GetCanvasManagerPtr();
void CreateCanvasManager();
void DestroyCanvasManager();

// The managed "SendWillRenderCanvases" hook of the frame; the canvas update calls it between the
// camera alignment and the geometry stage.
void InvokeSendWillRenderCanvases();
} // namespace UI

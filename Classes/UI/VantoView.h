#pragma once

#include "Shims/OS/GLContext.h"
#include "Shims/OS/Views.h"

class VantoAppController;

// A view whose layer is an OpenGL ES layer: the display connection draws into it.
class VantoRenderingView : public osshim::View
{
public:
    using osshim::View::View;
    osshim::GLLayer layer;
};

// The engine's view on the main screen: keeps the surface size and the content orientation in step
// with its bounds and with interface rotations, and rebuilds the main display's surface when what the
// engine wants of it changed (the render delegate hears of it before and after). The controller that
// made it outlives it.
class VantoView : public VantoRenderingView
{
public:
    VantoView(const osshim::Rect& frame, VantoAppController& controller);

    // Stores the size (points) and reports its pixels and the orientation to the engine, whose answer
    // becomes the content orientation.
    void OnUpdateSurfaceSize(osshim::Size size);
    void LayoutSubviews() override;
    // Orientations above 4 count as 1; from the unset orientation the target is taken as it is.
    void WillRotateToOrientation(int orientation, int from);
    void DidRotate();
    // Rebuilds unless the main surface already has what the engine wants and the view kept its size.
    void RecreateGLESSurfaceIfNeeded();
    // Once the engine's graphics exist: the render delegate hears of the rebuild before and after it,
    // and a running engine fills the new buffers with a frame that is not presented.
    void RecreateGLESSurface();

    int GetContentOrientation() const { return m_CurOrientation; }
    int GetOrientation() const { return m_CurOrientation; }
    int GetPreviousOrientation() const { return m_PreviousOrientation; }
    bool NeedsRecreateView() const { return m_RecreateView; }
    int GetRotationCount() const { return m_Rotations; }
    int GetSurfaceRecreationCount() const { return m_SurfaceRecreations; }

private:
    VantoAppController& m_Controller;
    osshim::Size m_SurfaceSize;
    int m_CurOrientation = 0;
    int m_PreviousOrientation = 0;
    bool m_RecreateView = false;
    int m_Rotations = 0;
    int m_SurfaceRecreations = 0;
};

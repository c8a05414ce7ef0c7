#pragma once

#include "Shims/OS/Views.h"

class VantoAppController;

// The engine's view as the orientation code drives it: it learns of turns before and after they
// happen and has its rendering surface rebuilt when the game view comes up. The controller that
// made it outlives it.
class VantoView : public osshim::View
{
public:
    VantoView(const osshim::Rect& frame, VantoAppController& controller) : osshim::View(frame), m_Controller(controller)
    {
    }

    void WillRotateToOrientation(int orientation, int from)
    {
        m_Orientation = orientation;
        m_PreviousOrientation = from;
    }
    void DidRotate()
    {
        ++m_Rotations;
        LayoutSubviews();
    }
    // Once the engine's graphics exist: the render delegate hears of the rebuild before and after it,
    // and a running engine fills the new buffers with a frame that is not presented.
    void RecreateGLESSurface();

    int GetOrientation() const { return m_Orientation; }
    int GetPreviousOrientation() const { return m_PreviousOrientation; }
    int GetRotationCount() const { return m_Rotations; }
    int GetSurfaceRecreationCount() const { return m_SurfaceRecreations; }

private:
    VantoAppController& m_Controller;
    int m_Orientation = 0;
    int m_PreviousOrientation = 0;
    int m_Rotations = 0;
    int m_SurfaceRecreations = 0;
};

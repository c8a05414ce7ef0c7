#pragma once

#include "Shims/OS/Views.h"

// The engine's view as the orientation code drives it: it learns of turns before and after they
// happen and has its rendering surface rebuilt when the game view comes up.
class VantoView : public osshim::View
{
public:
    using osshim::View::View;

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
    void RecreateGLESSurface() { ++m_SurfaceRecreations; }

    int GetOrientation() const { return m_Orientation; }
    int GetPreviousOrientation() const { return m_PreviousOrientation; }
    int GetRotationCount() const { return m_Rotations; }
    int GetSurfaceRecreationCount() const { return m_SurfaceRecreations; }

private:
    int m_Orientation = 0;
    int m_PreviousOrientation = 0;
    int m_Rotations = 0;
    int m_SurfaceRecreations = 0;
};

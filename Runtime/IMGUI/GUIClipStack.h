#pragma once

// The nested clipping rectangles of one display's immediate-mode GUI and its GUI matrix. Every operation
// that changes the stack makes the new innermost clip current with the same event: the event's mouse
// position and delta are rewritten into that clip's local coordinates and, on repaint, the device gets the
// projection that draws the clip's local coordinates at their place on the target plus the matrix the GUI
// shaders clip by. Main thread only.

#include <cstddef>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Rectf.h"
#include "Runtime/Core/Math/Vector2f.h"

struct InputEvent;

struct GUIClip
{
    Rectf screenRect;      // absolute, already cut to the parent
    Rectf pushedRect;      // as given to Push, in the parent's local coordinates
    Vector2f scrollOffset; // offset of the content, corrected by Push when the rectangle starts left of
                           // or above its parent
    Vector2f globalScrollOffset;
    Vector2f renderOffset; // between GUI coordinates and target pixels, summed down the stack
};

class GUIClipStack
{
public:
    // The base clip every pass starts with: local coordinates equal absolute ones.
    static constexpr Rectf kBaseRect{-10000.0f, -10000.0f, 40000.0f, 40000.0f};

    GUIClipStack();

    // Start of one GUI pass over `event`: identity matrix and the base clip alone.
    void Begin(InputEvent& event);
    // End of the pass: checks the balance (not for ignored and used events), removes one clip and gives
    // the event its absolute mouse position and delta back.
    void End(InputEvent& event);
    // A GUI call ended in an exception: the stack empties without a check and the event gets its absolute
    // mouse position and delta back, as End gives them.
    void Abandon(InputEvent& event);
    // Pushes `rect` (the parent's local coordinates) cut to the parent. `scrollOffset` is corrected in place
    // when the rectangle starts outside the parent, and set to the GUI matrix's translation with
    // `resetOffset`, which also undoes the matrix's scale.
    void Push(InputEvent& event, const Rectf& rect, Vector2f& scrollOffset, const Vector2f& renderOffset,
              bool resetOffset);
    // The base clip is never removed.
    void Pop(InputEvent& event);
    // A matrix without inverse is refused with a message and changes nothing.
    void SetMatrix(InputEvent& event, const Matrix4x4f& matrix);

    // An absolute point in the innermost clip's local coordinates; (0, 0) on an empty stack.
    Vector2f ToLocal(const Vector2f& point) const;
    // The event's mouse position (and, except for scroll-wheel events, its delta) in the innermost clip's
    // coordinates, and whether the mouse lies inside it.
    void UpdateMouse(InputEvent& event);
    // Makes `clip` current: the mouse, the visible rectangle and, on repaint, the device's viewport,
    // projection, view and clip-texture matrices.
    void Apply(InputEvent& event, const GUIClip& clip);

    size_t GetClipCount() const { return m_Clips.size(); }
    // The innermost clip; the stack must not be empty.
    const GUIClip& GetTopClip() const { return m_Clips.back(); }
    const Matrix4x4f& GetMatrix() const { return m_Matrix; }
    const Matrix4x4f& GetInverseMatrix() const { return m_InverseMatrix; }
    // The innermost clip's visible area in its own local coordinates.
    const Rectf& GetVisibleRect() const { return m_VisibleRect; }
    // Left and top edges inside, right and bottom edges outside.
    bool IsMouseInsideTopClip() const { return m_MouseInsideTopClip; }
    const Vector2f& GetAbsoluteMousePosition() const { return m_AbsoluteMousePosition; }

private:
    void RestoreAbsoluteMouse(InputEvent& event) const;

    dynamic_array<GUIClip> m_Clips;
    Matrix4x4f m_Matrix;
    Matrix4x4f m_InverseMatrix;
    Vector2f m_AbsoluteMousePosition;
    Vector2f m_AbsoluteLastMousePosition;
    Rectf m_VisibleRect;
    bool m_MouseInsideTopClip = false;
};

// (x, y) through the matrix as a projective point: divided by w, (0, 0) when |w| is not above 1e-7.
Vector2f GUIProjectPoint(const Matrix4x4f& matrix, const Vector2f& point);

// The matrix that maps `rect` onto texture coordinates 0.0625 to 0.9375, the opaque interior of the 16 x 16
// clip texture (an infinite scale for a side that is not above 0).
Matrix4x4f ComputeGUIClipTextureMatrix(const Rectf& rect);
// Loads it as the device's built-in "vanto_GUIClipTextureMatrix".
void SetGUIClipTextureMatrix(const Rectf& rect);

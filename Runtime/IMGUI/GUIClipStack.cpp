/*
 * Keeps the stack of nested GUI clips and turns the top one into mouse coordinates, a visible
 * rectangle and device matrices. Begin records the absolute mouse and lays down a base clip. Push
 * intersects a rectangle with its parent, and Pop goes back to that parent. Push, Pop and
 * SetMatrix finish in Apply, which refreshes the event's mouse and, for a repaint only, the
 * projection and clip texture matrix. End or Abandon then gives the event its absolute mouse back,
 * so the calls have to be paired around the handling of one event.
 */
#include "Runtime/IMGUI/GUIClipStack.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/DeviceMatrices.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/Input/InputEvent.h"
#include "Runtime/Platform/ScreenManager.h"

namespace
{
constexpr int32_t kGUIClipScrollWheelEvent = 6;
constexpr int32_t kGUIClipRepaintEvent = 7;
constexpr int32_t kGUIClipIgnoreEvent = 11;
constexpr int32_t kGUIClipUsedEvent = 12;

// The clip texture's opaque interior: texels 1 to 14 of 16.
constexpr float kGUIClipTextureInset = 0.0625f;
// 14 of 16 texels, starting after an inset of 1/16, so the visible part ends at 0.9375 where the
// last transparent texel begins.
constexpr float kGUIClipTextureSpan = 0.875f;

// The width and height drawing goes to: the active render texture, else the screen.
Vector2f GUIClipTargetSize()
{
    if (const RenderTexture* target = RenderTexture::GetActive())
        return Vector2f(float(target->GetWidth()), float(target->GetHeight()));
    // Without a screen manager the size is zero, which Apply handles like an empty clip.
    const ScreenManager* screen = GetScreenManagerPtr();
    return screen != nullptr ? Vector2f(float(screen->GetWidth()), float(screen->GetHeight())) : Vector2f();
}

// Every vertex lands behind the far plane (z = 2w), so nothing is drawn.
Matrix4x4f GUIClipDrawNothingProjection()
{
    Matrix4x4f nothing;
    nothing.SetZero();
    nothing.Get(2, 3) = 2.0f;
    nothing.Get(3, 3) = 1.0f;
    return nothing;
}

// `side` = 0.875 / extent, positive infinity for an extent that is not above 0.
float GUIClipTextureScale(float extent)
{
    return extent > 0.0f ? kGUIClipTextureSpan / extent : std::numeric_limits<float>::infinity();
}

int GUIClipTextureMatrixIndex()
{
    // The name is looked up once and the answer kept, -1 included.
    static const int s_Index = []
    {
        int index = -1;
        return FindBuiltinMatrixParam("vanto_GUIClipTextureMatrix", &index) ? index : -1;
    }();
    return s_Index;
}
} // namespace

// Takes the point at z = 0, which is why the third column is not read, and divides by w for
// matrices with perspective. When w is nearly zero the division would blow up, so the result is
// (0, 0).
Vector2f GUIProjectPoint(const Matrix4x4f& m, const Vector2f& p)
{
    const float w = m.Get(3, 0) * p.x + m.Get(3, 1) * p.y + m.Get(3, 3);
    if (std::fabs(w) <= 1e-7f)
        return Vector2f(0.0f, 0.0f);
    return Vector2f((m.Get(0, 0) * p.x + m.Get(0, 1) * p.y + m.Get(0, 3)) / w,
                    (m.Get(1, 0) * p.x + m.Get(1, 1) * p.y + m.Get(1, 3)) / w);
}

// Maps the rectangle onto the opaque part of the clip texture. For x 0 and width 100 the scale is
// 0.00875: x 0 gives 0.0625, x 50 gives 0.5 and x 100 gives 0.9375. A point just outside, x -1,
// gives 0.05375, which is in the transparent texel 0.
Matrix4x4f ComputeGUIClipTextureMatrix(const Rectf& rect)
{
    Matrix4x4f matrix = Matrix4x4f::identity;
    matrix.Get(0, 0) = GUIClipTextureScale(rect.width);
    matrix.Get(1, 1) = GUIClipTextureScale(rect.height);
    matrix.Get(0, 3) = kGUIClipTextureInset - rect.x * matrix.Get(0, 0);
    matrix.Get(1, 3) = kGUIClipTextureInset - rect.y * matrix.Get(1, 1);
    matrix.Get(2, 2) = 0.0f;
    matrix.Get(2, 3) = 1.0f;
    matrix.Get(3, 3) = 1.0f;
    return matrix;
}

void SetGUIClipTextureMatrix(const Rectf& rect)
{
    const int index = GUIClipTextureMatrixIndex();
    if (index >= 0)
        GetGfxDevice().SetBuiltinMatrix(index, ComputeGUIClipTextureMatrix(rect));
}

GUIClipStack::GUIClipStack() : m_Clips(kMemGUI), m_Matrix(Matrix4x4f::identity), m_InverseMatrix(Matrix4x4f::identity)
{
}

void GUIClipStack::Begin(InputEvent& event)
{
    m_AbsoluteMousePosition = event.mousePosition;
    // The event carries a movement, so the previous position is derived from it. Both ends are
    // kept in absolute form because each clip has to convert them anew.
    m_AbsoluteLastMousePosition = event.mousePosition - event.delta;
    m_Matrix = Matrix4x4f::identity;
    m_InverseMatrix = Matrix4x4f::identity;
    m_Clips.clear();
    GUIClip base;
    base.screenRect = kBaseRect;
    base.pushedRect = kBaseRect;
    // Cancels the base rectangle's own corner, so that local and absolute coordinates agree until
    // a clip or a matrix is added.
    base.scrollOffset = Vector2f(-kBaseRect.x, -kBaseRect.y);
    m_Clips.push_back(base);
    Apply(event, m_Clips.back());
}

void GUIClipStack::End(InputEvent& event)
{
    // An ignored or used event is not checked for balance, so clips still open at that point are
    // not reported.
    if (event.type != kGUIClipIgnoreEvent && event.type != kGUIClipUsedEvent)
    {
        if (m_Clips.empty())
        {
            ErrorString("GUI Error: You are popping more GUIClips than you are pushing. Make sure they are "
                        "balanced)");
            return;
        }
        if (m_Clips.size() > 1)
            ErrorString("GUI Error: You are pushing more GUIClips than you are popping. Make sure they are "
                        "balanced)");
    }
    if (!m_Clips.empty())
        m_Clips.pop_back();
    RestoreAbsoluteMouse(event);
}

// Drops the clips without checking their balance.
void GUIClipStack::Abandon(InputEvent& event)
{
    m_Clips.clear();
    RestoreAbsoluteMouse(event);
}

void GUIClipStack::RestoreAbsoluteMouse(InputEvent& event) const
{
    // The stored positions give back the original delta, including that of a scroll wheel event,
    // which UpdateMouse leaves alone.
    event.mousePosition = m_AbsoluteMousePosition;
    event.delta = m_AbsoluteMousePosition - m_AbsoluteLastMousePosition;
}

// Adds a clip given in the parent's local coordinates. `scroll` is both input and output: the part
// cut off at the left or top is added to it, and the caller sees the result.
void GUIClipStack::Push(InputEvent& event, const Rectf& rect, Vector2f& scroll, const Vector2f& renderOffset,
                        bool resetOffset)
{
    if (m_Clips.empty())
    {
        ErrorString("GUIClip pushing empty stack not allowed.");
        return;
    }
    const GUIClip parent = m_Clips.back();
    const Rectf& p = parent.screenRect;
    float x = rect.x + p.x + parent.scrollOffset.x;
    float y = rect.y + p.y + parent.scrollOffset.y;
    float right = parent.scrollOffset.x + p.x + rect.x + rect.width;
    float bottom = parent.scrollOffset.y + p.y + rect.y + rect.height;
    // Moving the edge to the parent's must not move the content. With the parent at 0, a clip 50
    // wide at -20 gets x 0, scroll -20 and width 30. Its visible rectangle then starts at 20, and
    // local 0 still lies at -20.
    if (x < p.x)
    {
        scroll.x += x - p.x;
        x = p.x;
    }
    if (y < p.y)
    {
        scroll.y += y - p.y;
        y = p.y;
    }
    right = std::min(right, p.x + p.width);
    bottom = std::min(bottom, p.y + p.height);
    // A clip entirely beyond its parent ends up with size 0 instead of a negative one.
    float width = std::max(x, right) - x;
    float height = std::max(y, bottom) - y;

    GUIClip clip;
    clip.pushedRect = rect;
    if (!resetOffset)
    {
        clip.scrollOffset = scroll;
        clip.globalScrollOffset = parent.globalScrollOffset + scroll;
        clip.renderOffset = parent.renderOffset + renderOffset;
    }
    else
    {
        // Undoes the GUI matrix's scale by shrinking the clip about its centre: at scale 2, a
        // width of 100 becomes about 50 and x moves by about 25. The small term avoids dividing by
        // a scale of exactly zero.
        const float sx = 1.0f / (m_Matrix.Get(0, 0) + 1e-6f);
        const float sy = 1.0f / (m_Matrix.Get(1, 1) + 1e-6f);
        x += width * (1.0f - sx) * 0.5f;
        y += height * (1.0f - sy) * 0.5f;
        width *= sx;
        height *= sy;
        // Here the scroll comes from the matrix's translation and replaces what the caller passed
        // and the clamping added.
        scroll = Vector2f(m_Matrix.Get(0, 3) * sx, m_Matrix.Get(1, 3) * sy);
        clip.scrollOffset = scroll;
        clip.globalScrollOffset = scroll + parent.globalScrollOffset;
        clip.renderOffset = renderOffset + scroll + Vector2f(x, y);
    }
    clip.screenRect = Rectf(x, y, width, height);
    m_Clips.push_back(clip);
    Apply(event, m_Clips.back());
}

void GUIClipStack::Pop(InputEvent& event)
{
    // The base clip belongs to Begin and End, so Pop refuses to remove it.
    if (m_Clips.size() < 2)
    {
        ErrorString("Invalid GUIClip stack popping");
        return;
    }
    m_Clips.pop_back();
    Apply(event, m_Clips.back());
}

void GUIClipStack::SetMatrix(InputEvent& event, const Matrix4x4f& matrix)
{
    Matrix4x4f inverse;
    // Inverting into a local first leaves the current matrix and its inverse untouched, and still
    // matching, when the new matrix is refused.
    if (!matrix.Invert(inverse))
    {
        ErrorString("Ignoring invalid matrix assinged to GUI.matrix - the matrix needs to be invertible. Did "
                    "you scale by 0 on Z-axis?");
        return;
    }
    m_Matrix = matrix;
    m_InverseMatrix = inverse;
    if (!m_Clips.empty())
        Apply(event, m_Clips.back());
}

Vector2f GUIClipStack::ToLocal(const Vector2f& point) const
{
    if (m_Clips.empty())
        return Vector2f(0.0f, 0.0f);
    const GUIClip& top = m_Clips.back();
    // The inverse matrix leads from the target to the space in which clips are stored, and
    // subtracting corner and scroll makes the point local to the top clip.
    return GUIProjectPoint(m_InverseMatrix, point) -
           Vector2f(top.screenRect.x + top.scrollOffset.x, top.screenRect.y + top.scrollOffset.y);
}

void GUIClipStack::UpdateMouse(InputEvent& event)
{
    if (m_Clips.empty())
        return;
    event.mousePosition = ToLocal(m_AbsoluteMousePosition);
    const Vector2f q = GUIProjectPoint(m_InverseMatrix, m_AbsoluteMousePosition);
    const Rectf& top = m_Clips.back().screenRect;
    // Left and top edges count as inside, right and bottom edges do not, so a point on the border
    // of two adjoining clips belongs to one of them.
    m_MouseInsideTopClip = top.x <= q.x && q.x < top.x + top.width && top.y <= q.y && q.y < top.y + top.height;
    // A wheel event's delta is the amount scrolled, not a movement between two mouse positions, so
    // it is not converted.
    if (event.type != kGUIClipScrollWheelEvent)
        event.delta = event.mousePosition - ToLocal(m_AbsoluteLastMousePosition);
}

void GUIClipStack::Apply(InputEvent& event, const GUIClip& clip)
{
    UpdateMouse(event);
    m_VisibleRect = Rectf(-clip.scrollOffset.x, -clip.scrollOffset.y, clip.screenRect.width, clip.screenRect.height);
    // Other events need only the mouse and the visible rectangle, and the device is left alone.
    if (event.type != kGUIClipRepaintEvent)
        return;

    GfxDevice& device = GetGfxDevice();
    const Vector2f target = GUIClipTargetSize();
    // The viewport spans the whole target. It is the clip texture, not the viewport, that cuts
    // drawing off at the clip.
    SetViewportFromRect(device, Rectf(0.0f, 0.0f, target.x, target.y));
    const float w = std::max(clip.screenRect.width, 0.0f);
    const float h = std::max(clip.screenRect.height, 0.0f);
    if (w <= 0.0f || h <= 0.0f || target.x <= 0.0f || target.y <= 0.0f)
    {
        // The orthographic projection over an empty clip has no inverse: the clip draws nothing.
        device.SetProjectionMatrix(GUIClipDrawNothingProjection());
        device.SetViewMatrix(Matrix4x4f::identity);
        SetGUIClipTextureMatrix(m_VisibleRect);
        return;
    }
    // This scale and the clip-sized projection below cancel out, leaving positions relative to the
    // whole target. With a target of 128 and a clip 100 wide at 14, local 0 goes to 14 x 0.78125 =
    // 10.9375, which is 0.109375 of the width 100 and so pixel 14 of 128.
    const Vector3f scale(w / target.x, h / target.y, 1.0f);
    const Vector2f origin = GUIProjectPoint(
        m_Matrix, Vector2f(clip.screenRect.x - clip.renderOffset.x, clip.screenRect.y - clip.renderOffset.y));
    Matrix4x4f placement;
    placement.SetTranslate(Vector3f(scale.x * origin.x, scale.y * origin.y, 0.0f));
    placement.Scale(scale);

    const Vector2f scrolled = GUIProjectPoint(m_Matrix, Vector2f(-clip.scrollOffset.x, -clip.scrollOffset.y));
    const float left = scale.x * scrolled.x;
    const float top = scale.y * scrolled.y;
    const float pixelsPerPoint = GetCurrentGUIPixelsPerPoint();
    Matrix4x4f projection;
    // Bottom is given the larger value, so y runs downwards. Dividing the extent by the pixels per
    // point enlarges the drawing: at 2, one point covers two pixels.
    projection.SetOrtho(left, left + clip.screenRect.width / pixelsPerPoint,
                        top + clip.screenRect.height / pixelsPerPoint, top, -1.0f, 100.0f);
    // The factor multiplied last acts first on a vertex: the GUI matrix, then the placement, then
    // the projection.
    projection *= placement;
    projection *= m_Matrix;
    device.SetProjectionMatrix(projection);
    // The whole transform sits in the projection, which leaves the view free for DrawGUIText to
    // shift its text.
    device.SetViewMatrix(Matrix4x4f::identity);
    SetGUIClipTextureMatrix(m_VisibleRect);
}

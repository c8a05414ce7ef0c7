// The debug drawing of paths as gizmo lines: straight segments between the points (polyline), or the
// curve a path move runs through them (spline) in 20 chords per point. The draw mode "gizmos" draws;
// "editor" stands for drawing that only the editor has, and at run time logs an error per segment.

#include <string_view>

#include "Game/Data/Keys.h"
#include "Game/Model/Base/GameLog.h"
#include "Game/Tween/PathSpline.h"
#include "Game/Tween/TweenDefaults.h"
#include "Game/Tween/TweenEngine.h"
#include "ScriptingAPI/Core/ManagedCasts.h"
#include "ScriptingAPI/Graphics/Gizmos.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
using VantoEngine::Color;
using VantoEngine::Vector3;
using DrawPoints = scriptrt::TypedArray<Vector3>;
using DrawTransforms = scriptrt::TypedArray<VantoEngine::Transform*>;

// Turns an array of points or transforms, a colour and a mode into a run of line segments. The
// public overloads differ only in defaults and mode, and all pass through DrawPathEntry, which
// checks the array, converts transforms to positions and calls the polyline or spline routine.
// That routine decodes the mode once, sets the gizmo colour and hands each segment to
// DrawPathSegment, where the mode decides between a line, an error and nothing. The colour is set
// through the static Gizmos interface and is not put back afterwards.
enum class PathDrawMode
{
    None,
    Gizmos,
    Editor,
};

// The comparison is exact, including case. A null or unknown text gives None, so a misspelt mode
// draws nothing and reports nothing.
PathDrawMode DrawModeOf(const scriptrt::String* mode)
{
    if (mode == nullptr)
        return PathDrawMode::None;
    // The view copies no characters and takes its length from the string, so it must not outlive
    // the string it looks into.
    const std::u16string_view text(mode->Chars(), static_cast<size_t>(mode->Length()));
    if (text == u"gizmos")
        return PathDrawMode::Gizmos;
    if (text == u"editor")
        return PathDrawMode::Editor;
    return PathDrawMode::None;
}

// The drawing routines take their mode as a script string, so the literal is wrapped here and
// decoded again by DrawModeOf. The two spellings must agree.
scriptrt::String* DrawModeText(const char* mode)
{
    return scriptrt::StringNew(mode);
}

// One segment in the mode, the first point given to the line first.
void DrawPathSegment(PathDrawMode mode, const Vector3& from, const Vector3& to, const char* editorError)
{
    // None matches neither branch, so the segment is dropped silently.
    if (mode == PathDrawMode::Gizmos)
        VantoEngine::Gizmos::DrawLine(from, to);
    else if (mode == PathDrawMode::Editor)
        GameLog::Error(editorError);
}

// This overload and the next let the DrawPathEntry template treat both kinds of array alike:
// points pass through uncopied, transforms are converted first.
DrawPoints* PointsToDraw(DrawPoints* points)
{
    return points;
}
DrawPoints* PointsToDraw(DrawTransforms* path)
{
    return PathPositions(path);
}

// What every entry does: a null array is the null-reference error, an empty one draws nothing (and sets
// no colour); a path of transforms is drawn through their world positions.
template <class Path>
void DrawPathEntry(scriptrt::TypedArray<Path>* path, const Color& colour, const char* mode,
                   void (*draw)(DrawPoints*, Color, scriptrt::String*))
{
    if (path == nullptr)
        VantoEngine::RaiseNullReference();
    // The conversion runs only for an array with entries, and the spline routine is likewise never
    // given an empty one from here.
    if (path->Length() != 0)
        draw(PointsToDraw(path), colour, DrawModeText(mode));
}
} // namespace

void TweenEngine::DrawPolylineUsing(DrawPoints* points, Color colour, scriptrt::String* mode)
{
    // The check is repeated because this routine can also be called directly, without
    // DrawPathEntry in front of it.
    if (points == nullptr)
        VantoEngine::RaiseNullReference();
    const PathDrawMode drawMode = DrawModeOf(mode);
    VantoEngine::Gizmos::set_color(colour);
    // Four points give three segments, and a single point gives none. Writing i + 1 avoids taking
    // 1 from a length of 0, which would wrap round in an unsigned type.
    for (size_t i = 0; i + 1 < points->Length(); ++i)
        DrawPathSegment(drawMode, (*points)[i], (*points)[i + 1], Keys::kTweenPolylineEditorText);
}

void TweenEngine::DrawSplineUsing(DrawPoints* points, Color colour, scriptrt::String* mode)
{
    if (points == nullptr)
        VantoEngine::RaiseNullReference();
    const PathDrawMode drawMode = DrawModeOf(mode);
    // The curve needs a made-up point at each end, so it is evaluated on this extended array while
    // the caller's points stay as they are.
    DrawPoints* controlPoints = BuildSplinePoints(points);
    Vector3 previous = SplinePoint(controlPoints, 0.0f);
    VantoEngine::Gizmos::set_color(colour);
    // The count comes from the given points, not from the extended array: 3 points give 60 chords.
    // In editor mode that also means 60 logged errors, against 2 for a polyline of the same
    // points.
    const int32_t steps = static_cast<int32_t>(points->Length()) * kPathSamplesPerPoint;
    for (int32_t k = 1; k <= steps; ++k)
    {
        // Both operands are converted before the division, as whole numbers would give 0 for every
        // k below steps. The last k gives exactly 1, the end of the curve.
        const Vector3 point = SplinePoint(controlPoints, static_cast<float>(k) / static_cast<float>(steps));
        // The newer point is passed first, so each chord runs backwards along the curve, unlike
        // the segments of a polyline.
        DrawPathSegment(drawMode, point, previous, Keys::kTweenSplineEditorText);
        previous = point;
    }
}

// Without a colour argument the overloads fall back to the draw colour of the tween defaults.
void TweenEngine::DrawPolyline(DrawPoints* points)
{
    DrawPathEntry(points, kTweenDefaults.drawColor, "gizmos", &DrawPolylineUsing);
}
void TweenEngine::DrawPolyline(DrawPoints* points, Color colour)
{
    DrawPathEntry(points, colour, "gizmos", &DrawPolylineUsing);
}
void TweenEngine::DrawPolyline(DrawTransforms* path)
{
    DrawPathEntry(path, kTweenDefaults.drawColor, "gizmos", &DrawPolylineUsing);
}
void TweenEngine::DrawPolyline(DrawTransforms* path, Color colour)
{
    DrawPathEntry(path, colour, "gizmos", &DrawPolylineUsing);
}
// The Gizmo forms pass the same mode and routine as the plain forms, so a change to one set needs
// the same change in the other.
void TweenEngine::DrawPolylineGizmo(DrawPoints* points)
{
    DrawPathEntry(points, kTweenDefaults.drawColor, "gizmos", &DrawPolylineUsing);
}
void TweenEngine::DrawPolylineGizmo(DrawPoints* points, Color colour)
{
    DrawPathEntry(points, colour, "gizmos", &DrawPolylineUsing);
}
void TweenEngine::DrawPolylineGizmo(DrawTransforms* path)
{
    DrawPathEntry(path, kTweenDefaults.drawColor, "gizmos", &DrawPolylineUsing);
}
void TweenEngine::DrawPolylineGizmo(DrawTransforms* path, Color colour)
{
    DrawPathEntry(path, colour, "gizmos", &DrawPolylineUsing);
}
// The Editor forms still check for null and set the colour, but each segment becomes a logged
// error and no line is drawn.
void TweenEngine::DrawPolylineEditor(DrawPoints* points)
{
    DrawPathEntry(points, kTweenDefaults.drawColor, "editor", &DrawPolylineUsing);
}
void TweenEngine::DrawPolylineEditor(DrawPoints* points, Color colour)
{
    DrawPathEntry(points, colour, "editor", &DrawPolylineUsing);
}
void TweenEngine::DrawPolylineEditor(DrawTransforms* path)
{
    DrawPathEntry(path, kTweenDefaults.drawColor, "editor", &DrawPolylineUsing);
}
void TweenEngine::DrawPolylineEditor(DrawTransforms* path, Color colour)
{
    DrawPathEntry(path, colour, "editor", &DrawPolylineUsing);
}

// The spline forms mirror the polyline ones and differ only in the routine passed, so their null,
// empty and transform handling is the same.
void TweenEngine::DrawSpline(DrawPoints* points)
{
    DrawPathEntry(points, kTweenDefaults.drawColor, "gizmos", &DrawSplineUsing);
}
void TweenEngine::DrawSpline(DrawPoints* points, Color colour)
{
    DrawPathEntry(points, colour, "gizmos", &DrawSplineUsing);
}
void TweenEngine::DrawSpline(DrawTransforms* path)
{
    DrawPathEntry(path, kTweenDefaults.drawColor, "gizmos", &DrawSplineUsing);
}
void TweenEngine::DrawSpline(DrawTransforms* path, Color colour)
{
    DrawPathEntry(path, colour, "gizmos", &DrawSplineUsing);
}
void TweenEngine::DrawSplineGizmo(DrawPoints* points)
{
    DrawPathEntry(points, kTweenDefaults.drawColor, "gizmos", &DrawSplineUsing);
}
void TweenEngine::DrawSplineGizmo(DrawPoints* points, Color colour)
{
    DrawPathEntry(points, colour, "gizmos", &DrawSplineUsing);
}
void TweenEngine::DrawSplineGizmo(DrawTransforms* path)
{
    DrawPathEntry(path, kTweenDefaults.drawColor, "gizmos", &DrawSplineUsing);
}
void TweenEngine::DrawSplineGizmo(DrawTransforms* path, Color colour)
{
    DrawPathEntry(path, colour, "gizmos", &DrawSplineUsing);
}
void TweenEngine::DrawSplineEditor(DrawPoints* points)
{
    DrawPathEntry(points, kTweenDefaults.drawColor, "editor", &DrawSplineUsing);
}
void TweenEngine::DrawSplineEditor(DrawPoints* points, Color colour)
{
    DrawPathEntry(points, colour, "editor", &DrawSplineUsing);
}
void TweenEngine::DrawSplineEditor(DrawTransforms* path)
{
    DrawPathEntry(path, kTweenDefaults.drawColor, "editor", &DrawSplineUsing);
}
void TweenEngine::DrawSplineEditor(DrawTransforms* path, Color colour)
{
    DrawPathEntry(path, colour, "editor", &DrawSplineUsing);
}
} // namespace Game

#pragma once

// Keeps the windows' root clear of the screen's unsafe edges (rounded corners, a notch, system bars): it
// records its rect's size and position when it wakes, restores them before a set of windows is made, and
// fits them to the shell's safe area once the windows stand. It belongs on a stretched rect under a canvas,
// never on the canvas itself, whose rect follows the screen. The Linux shell's safe area is its whole
// window, where the fit gives the recorded rect back. Main thread only.

#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "ScriptingAPI/Math/Rect.h"
#include "ScriptingAPI/Math/Vector2.h"

namespace VantoEngine
{
class RectTransform;
} // namespace VantoEngine

namespace Game
{
class SafeAreaLayout : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(SafeAreaLayout)
public:
    // State: the rect as it woke.
    VantoEngine::Vector2 storedSize;
    VantoEngine::Vector2 storedPosition;
    bool recorded = false;

    void Awake();
    // The recorded size and position again.
    void Restore();
    // Inset by the shell's safe area, in the canvas's units.
    void Fit();

    // The part of the screen, in pixels, that nothing covers: the shell's window has no insets.
    static VantoEngine::Rect ShellSafeArea();
    struct Placement
    {
        VantoEngine::Vector2 size;
        VantoEngine::Vector2 position;
    };
    // The rect's size and position (anchored across its parent, pivot at the centre) inset by the edges
    // of the screen outside `safe`, `unitsPerPixel` canvas units a pixel. A safe area reaching past the
    // screen insets nothing on that side.
    static Placement Inset(Placement stored, VantoEngine::Rect safe, VantoEngine::Vector2 screen, float unitsPerPixel);

private:
    VantoEngine::RectTransform* Target();
};
} // namespace Game

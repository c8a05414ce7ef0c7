#pragma once

// Which of two UI objects the canvases draw first, so that the other covers it where they overlap.
// Main thread only.

namespace VantoEngine
{
class Transform;
}

namespace Game::DrawOrder
{
// By the sorting orders of their root canvases; on one root canvas by the hierarchy: a child over its
// parent, a later sibling's subtree over an earlier one's. Two root canvases of one order give false:
// neither is known to cover the other.
bool IsDrawnUnder(VantoEngine::Transform* lower, VantoEngine::Transform* upper);

// The child of the object's root canvas that holds the object (the object itself when it is that child) made
// the canvas's last: all of it is drawn over the canvas's other controls and takes the taps before them.
// When that child is a window holder, the holder's child that holds the object is made the holder's last
// too. Nothing for an object on no canvas, or the canvas itself.
void BringToFront(VantoEngine::Transform* object);
// The same made first, under the canvas's other controls (all but its under-windows child, kept first).
void SendToBack(VantoEngine::Transform* object);
// The canvas child holding the object, through a window holder (the holder itself); none on no canvas.
VantoEngine::Transform* CanvasChildOf(VantoEngine::Transform* object);
// A child of a canvas that holds a set of windows fitted to the safe area (it carries a SafeAreaLayout).
bool IsWindowHolder(VantoEngine::Transform* node);
// Lower placed just under upper when they are siblings: upper then covers it and takes the taps first.
// Under different parents nothing moves: their places there are not comparable.
void PlaceJustUnder(VantoEngine::Transform* lower, VantoEngine::Transform* upper);

// The child of a canvas that every window of that canvas covers (the HUD's controls among the windows,
// such as the tween speed slider), by this name.
inline constexpr const char* kUnderWindowsName = "UnderWindows";
// That child of the parent made its first again, after a window or backdrop made itself first to lie
// under the others; nothing when the parent has none.
void KeepUnderWindowsFirst(VantoEngine::Transform* parent);
} // namespace Game::DrawOrder

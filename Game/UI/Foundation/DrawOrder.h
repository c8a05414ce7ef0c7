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
} // namespace Game::DrawOrder

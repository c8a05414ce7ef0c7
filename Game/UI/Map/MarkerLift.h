#pragma once

// The lift of the parts that hang below a map card's name. The card tilts to face a camera of `pitch`
// (degrees below the horizon), which sinks a part whose lowest edge lies `drop` card units below the name
// into the map; the part is raised toward the camera by as much, so that edge stays `baseLift` (times the
// tilt's cosine) above the ground. Main thread only.

namespace VantoEngine
{
class Transform;
} // namespace VantoEngine

namespace Game
{
float LiftBelowName(float drop, float baseLift, float pitch);
// The part raised by that lift (toward the camera is the card's -z), its place on the card otherwise kept.
void RaiseBelowName(VantoEngine::Transform* part, float drop, float baseLift, float pitch);
} // namespace Game

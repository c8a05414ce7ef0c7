#pragma once

// A named list of world points along which a tween event can move an object. Each path registers
// itself by its lower-cased name in one class-wide registry, where a tween event's path parameter given
// as a name is turned into the path's points when the tween starts. The first path under a name keeps
// it, and entries stay for the program's life: the registry holds the managed path, so the points of a
// path whose engine object was destroyed are still found. Main thread only.

#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
class TweenPath : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(TweenPath)
public:
    // Designer fields.
    scriptrt::String* pathName = nullptr; // registered lower-cased
    VantoEngine::Color pathColor = VantoEngine::Color::get_cyan();
    scriptrt::List<VantoEngine::Vector3>* nodes = nullptr; // the points in order; a new path has two at the origin
    scriptrt::String* initialName = nullptr;               // kept with the scene; nothing reads it

    // Class-wide: lower-cased name to the first path registered under it. A static is a root of the
    // collector, and the dictionary and the paths it holds live on its heap.
    static scriptrt::Dictionary<scriptrt::String*, TweenPath*>* registry;

    // The managed constructor: empty names and the two origin points a new path starts with.
    void Construct();
    // Awake: enters the path under its lower-cased name unless a path holds that name already. A null
    // name is the null-reference error.
    void Register();
    // A copy of the points of the path registered under the name in any letter case; null, after an
    // informational log, when none is. A null name is the null-reference error.
    static scriptrt::TypedArray<VantoEngine::Vector3>* GetNodes(scriptrt::String* name);
    // Editor drawing: the curve a tween follows through the nodes, in the path's colour, while the
    // behaviour is enabled. A path of one point has no curve and draws nothing.
    void DrawGizmo();

private:
    scriptrt::TypedArray<VantoEngine::Vector3>* CopyNodes() const;
    static scriptrt::Dictionary<scriptrt::String*, TweenPath*>& Registry();
};
} // namespace Game

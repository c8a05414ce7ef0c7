#pragma once

#include "Runtime/Core/Containers/EngineString.h"

class Object;

// How objects describe themselves in script text and in engine messages. Main thread.

// "null" for null; else "<name> (<type>)": a scripted behaviour's type is its script's full class name
// ("Namespace.Class", just "Class" without a namespace, empty without a script), any other object's
// is "VantoEngine.<class name>".
EngineString GetObjectDescription(const Object* object);
// The names of a game object (or a component's game object) and its ancestors, root first, joined by
// "/"; empty for null, for a component attached to nothing and for objects of other classes.
EngineString GetHierarchyPath(const Object* object);
// Scene hierarchy path "<path>", or empty when the path is empty.
EngineString GetHierarchyPathDescription(const Object* object);

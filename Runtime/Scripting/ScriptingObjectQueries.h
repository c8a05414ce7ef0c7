#pragma once

#include <cstdint>

#include "Runtime/Scripting/ScriptingObject.h"

class GameObject;
namespace scriptrt
{
class GenericList;
}

// Component and object searches by managed type, behind the scripting API's GetComponent(s),
// GetComponent(s)InChildren/InParent and FindObjectsOfType. Main thread only.

enum ScriptingSearchDirection : int32_t
{
    kSearchTowardsChildren = 0,
    kSearchTowardsParents = 1,
};

// One component search, built on the caller's stack.
struct ScriptingComponentQuery
{
    GameObject* gameObject = nullptr;
    ScriptingObject* systemType = nullptr;       // the System.Type asked for
    scriptrt::GenericList* resultList = nullptr; // filled instead of returning an array when set
    bool recursive = false;
    bool firstOnly = false;
    bool includeInactive = false;
    int32_t direction = kSearchTowardsChildren;
    bool useSearchTypeAsArrayType = false; // else the array's elements are the engine's Component class
};

// The first match's managed object (first only), a new array of the matches, or null (with a result
// list, or nothing found first only). A null type raises System.ArgumentException "Type cannot be null.".
// Engine classes match by native class, interfaces by the managed class of each component, other
// classes by the script class of script components.
ScriptingObject* GetComponentsImplementation(const ScriptingComponentQuery& query);
// The first component of the type on the game object itself.
ScriptingObject* FindComponentForScriptingType(GameObject& gameObject, ScriptingObject* systemType);
// By class name: a native component class first; else the script class of that full name
// ("Namespace.Class") among the game object's behaviours, and then the first behaviour whose managed
// class derives from it. Null when nothing matches and for an empty name.
ScriptingObject* FindComponentByScriptName(GameObject& gameObject, const char* name);

enum FindObjectsMode : int32_t
{
    kFindLoadedObjectsAndAssets = 0,
    kFindSceneObjectsOnly = 1,
    kFindEverythingIncludingHidden = 2,
};
// The managed objects of every loaded object of the type, by instance identifier; null with an error
// for a type that is null or not an engine object type.
ScriptingArray* FindAllObjectsOfType(ScriptingObject* systemType, FindObjectsMode mode);

#pragma once

#include <cstdint>
#include <initializer_list>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Scripting/ScriptingObject.h"

class GameObject;
class Object;
namespace Vanto
{
class Component;
}

// Checks the addition of a component against the component rules (and, for a script, against its
// script asset and its class's attributes), then adds it after the components it requires. A script
// is class 114 (NovaBehaviour) with its managed class in `scriptClass`; native classes pass null.
// Returns the component asked for, or null; every refusal's text is appended to `error` when one is
// given. Nothing is created unless the whole plan is valid.
Vanto::Component* AddComponent(GameObject& gameObject, int32_t persistentTypeID, ScriptingClass* scriptClass,
                               EngineString* error);
// As AddComponent, by class name ("VantoEngine." in front is skipped): a native component class, else
// the class of the script asset of that class name.
Vanto::Component* AddComponentByClassName(GameObject& gameObject, const char* className, EngineString* error);
// Creates, attaches, resets and awakes one component without any rule check; null when the class
// cannot be produced ("Failure to create component ..." appended to `error` when given).
Vanto::Component* AddComponentInternal(GameObject& gameObject, int32_t persistentTypeID, EngineString* error = nullptr);

// A new active game object with the named components added in order; each refusal is reported.
GameObject& CreateGameObject(const char* name, std::initializer_list<const char*> componentClassNames);
// As CreateGameObject, with the hide flags set first; without `activate` the game object stays inactive.
GameObject& CreateGameObjectWithHideFlags(const char* name, bool activate, uint32_t hideFlags,
                                          std::initializer_list<const char*> componentClassNames);
// A game object named `name` ("New Game Object" for null) holding a Transform.
GameObject& CreateGameObjectFromScript(const char* name);

// The one checked entry for destroying an object, component or game object at once. Refusals are
// reported and leave the object untouched. A null object does nothing.
void DestroyObjectWithChecks(Object* object, bool skipDependencyCheck = false);
// False with the reason in `error` (possibly empty) when the component may not leave its game object.
[[nodiscard]] bool CanRemoveComponent(const Vanto::Component& component, EngineString& error);
// False, with an error report, for objects whose hide flags forbid destruction now.
[[nodiscard]] bool CheckDestroyAllowed(const Object& object);
// True, with an error report, when `instanceID` names an object the loader produced and still holds
// (a script constructor run while its object is read): destroying it would free what the read fills.
[[nodiscard]] bool RefuseDestroyWhileLoading(int32_t instanceID);
// Destroys the game object with its components and all its descendants: they leave the registry at
// once and are freed by the batch-deletion thread. Refused, with a report, while a game object of the
// hierarchy is being activated or deactivated (the request comes from that walk's callbacks).
void DestroyGameObjectHierarchy(GameObject& gameObject);
// Schedules DestroyObjectWithChecks for the first fixed-step or frame pass after `delay` seconds;
// the call also runs when all delayed calls are cleared while the object exists.
void DestroyObjectDelayed(Object* object, float delay);

// Called, when set, for each game object of a hierarchy being destroyed before it is marked.
using WillDestroyGameObjectHook = void (*)(GameObject& gameObject);
void SetWillDestroyGameObjectHook(WillDestroyGameObjectHook hook);

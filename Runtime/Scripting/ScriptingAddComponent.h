#pragma once

#include "Runtime/Scripting/ScriptingObject.h"

class GameObject;

// The engine side of the scripting AddComponent(Type): adds a component of the engine class the type
// names, under the adding rules, and returns its managed object. Refusals are logged with the game
// object's identifier and give null.
ScriptingObject* AddComponentFromScript(GameObject& gameObject, ScriptingObject* systemType);

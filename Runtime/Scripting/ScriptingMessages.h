#pragma once

#include "Runtime/Scripting/ScriptingObject.h"

class GameObject;

// Messages game code sends by method name. Each script behaviour of the game object whose script
// has the method is called with the argument (a returned enumerator starts a coroutine; an exception
// is logged with the behaviour). Nothing is sent to a game object that is not active in the
// hierarchy. True when at least one behaviour had the method. Main thread only.
bool ScriptingSendMessage(GameObject& gameObject, const char* name, ScriptingObject* argument);
// On the game object, then on each of its ancestors.
bool ScriptingSendMessageUpwards(GameObject& gameObject, const char* name, ScriptingObject* argument);
// On the game object, then on each of its descendants, depth first in child order.
bool ScriptingBroadcastMessage(GameObject& gameObject, const char* name, ScriptingObject* argument);

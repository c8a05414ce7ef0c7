#pragma once

#include "Runtime/Scripting/ScriptingObject.h"

struct CollisionRecord;

// The scripts' VantoEngine.Collision for the party of the record its side names: the other party's body
// and collider, the relative velocity as the receiver sees it, the stored impulse, and the contacts
// (VantoEngine.ContactPoint) with this receiver's collider first and the normal turned its way. Null
// without the engine assembly's classes. Main thread only.
ScriptingObject* CreateCollisionScriptingObject(const CollisionRecord& record);

#pragma once

// The managed classes and methods of "VantoEngine.dll" that the 3D physics creates or calls: collision and
// controller-hit reports, the query hits. Built on first use and freed after every load of the managed domain
// and before it unloads, so the next use after a reload looks every name up again. A missing required name is reported
// at that use and leaves its entry empty; callers test entries. Main thread only.

#include "Runtime/Scripting/ScriptingObject.h"

struct PhysicsScriptingClasses
{
    ScriptingClass* collision = nullptr;
    ScriptingClass* contactPoint = nullptr;
    ScriptingClass* controllerColliderHit = nullptr;
    ScriptingMethod physicsRaycast;
    ScriptingMethod physicsRaycastAll;
    ScriptingClass* raycastHit = nullptr;
};

const PhysicsScriptingClasses* GetPhysicsScriptingClasses();

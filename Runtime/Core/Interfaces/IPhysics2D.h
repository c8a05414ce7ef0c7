#pragma once

namespace scriptrt
{
class ManagedObject;
}

// What core code asks of the 2D physics module; the module implements it and publishes it through
// SetIPhysics2D.
class IPhysics2D
{
public:
    virtual ~IPhysics2D() = default;
    // The managed "Collision2D" handed to scripts for the module's native collision record that a 2D
    // collision message carries; null when it cannot be made.
    virtual scriptrt::ManagedObject* CreateCollision2DScriptingObject(const void* collision) = 0;
};

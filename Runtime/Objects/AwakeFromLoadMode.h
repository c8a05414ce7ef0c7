#pragma once

#include <cstdint>

// The integer handed to Object::AwakeFromLoad: why the object is being awoken.
enum AwakeFromLoadMode : int32_t
{
    kDefaultAwakeFromLoad = 0,                     // attached to an inactive game object, or set up by a loader
    kDidLoadFromDisk = 3,                          // read by the persistence manager
    kInstantiateOrCreateFromCodeAwakeFromLoad = 4, // created at run time
    kActivateAwakeFromLoad = 8,                    // its game object became active in the hierarchy
    kAnimationAwakeFromLoad = 16,                  // bit: the animation system wrote values into it
};

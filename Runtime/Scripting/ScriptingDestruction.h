#pragma once

#include <cstdint>

class Object;

// The engine side of the scripting calls that destroy or unload objects. Main thread only.

// Schedules the object's destruction after `delay` seconds. With a delay of 0 or less its behaviours
// stop at once: a behaviour is disabled; a game object has the behaviours of itself and of its
// direct children disabled. Refused with an error outside play mode; an identifier that resolves to
// nothing does nothing.
void DestroyObjectFromScripting(int32_t instanceID, float delay);
// Destroys at once, with every check; components that others require are not removed. The
// allow-assets flag is accepted and not used.
void DestroyImmediateFromScripting(Object* object, bool allowAssets);
// Unloads a persistent asset from memory, keeping its binding to its file so that it can load
// again. Game objects, components (scriptable objects aside) and asset bundles are refused.
void UnloadAssetFromScripting(Object* object);

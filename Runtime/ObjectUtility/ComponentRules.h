#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"

// The rules for adding and removing components, keyed by persistent class ID. A rule given for a
// class holds for every class derived from it. Filled on first use, after the classes are numbered;
// main thread only.

// The classes a component of this class needs on its game object, in the order they are added.
const dynamic_array<int32_t>& GetRequiredClasses(int32_t persistentTypeID);
// The classes (and their derived classes) a component of this class cannot share a game object with.
const dynamic_array<int32_t>& GetConflictingClasses(int32_t persistentTypeID);
// Whether a game object may hold more than one component of exactly this class.
bool IsMultipleComponentAllowed(int32_t persistentTypeID);

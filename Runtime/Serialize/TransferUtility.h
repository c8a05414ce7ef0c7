#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"

class Object;

// Replaces the array's contents with the object's native-order stream form.
void WriteObjectToVector(Object& object, dynamic_array<uint8_t>& data, uint32_t flags);
// Reads the object from its stream form; containers it fills take the object's memory label.
void ReadObjectFromVector(Object& object, const dynamic_array<uint8_t>& data, uint32_t flags);
// Copies the source's serialized fields into a destination of the same class, then lets the destination
// check itself and wake up. Refused, with an error, across classes or (for classes whose layout varies per
// object) across layouts.
void CopySerialized(Object& source, Object& destination);

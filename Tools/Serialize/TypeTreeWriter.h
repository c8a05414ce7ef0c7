#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"

class TypeTree;

// Appends the tree in the stored form of the serialized-file format version (blob for 10 and 12 and
// above, recursive otherwise), big-endian when asked; the exact inverse of TypeTree::ReadFromFile.
void WriteTypeTree(const TypeTree& tree, int formatVersion, bool bigEndian, dynamic_array<uint8_t>& out);

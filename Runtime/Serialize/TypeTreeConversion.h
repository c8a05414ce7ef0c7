#pragma once

class TypeTreeSafeReader;

// Reads the stored value of the reader's current field and stores it in data, which has the type the class
// asked for. Returns true.
using ConversionFunction = bool (*)(void* data, TypeTreeSafeReader& reader);

// The registry lives from start-up to shutdown. Type names are compared as strings and must outlive it.
// Inserts or replaces the function for the pair.
void RegisterConverter(const char* storedType, const char* requestedType, ConversionFunction function);
// Null when no function converts the stored type into the requested one.
ConversionFunction FindConverter(const char* storedType, const char* requestedType);
void ClearConverters();

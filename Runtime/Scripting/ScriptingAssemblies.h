#pragma once

// What the scripting layer's lookups consult once the managed assemblies are loaded: the images of
// the loaded assemblies in load order (the engine assembly first) and, per engine class, the managed
// class that stands for it. The scripting manager fills both after loading and clears them before an
// unload; main thread only.

#include <cstddef>
#include <cstdint>

#include "Runtime/Scripting/ScriptingObject.h"

struct TypeRecord;

// Replaces the list; null entries (assemblies that could not be opened) are kept and skipped by lookups.
void SetLoadedScriptingImages(ScriptingImage* const* images, size_t count);
size_t GetLoadedScriptingImageCount();
ScriptingImage* GetLoadedScriptingImage(size_t index); // null past the end
// The first loaded image: the engine assembly.
ScriptingImage* GetEngineScriptingImage();
// Changes whenever the list is replaced or cleared: caches of looked-up classes compare it.
uint32_t GetLoadedScriptingImagesGeneration();

// The managed class that stands for engine class `type` (its runtime type index), or null.
void SetScriptingClassForNativeType(const TypeRecord& type, ScriptingClass* klass);
ScriptingClass* GetScriptingClassForNativeType(const TypeRecord& type);
// The reverse: the engine class (lowest runtime type index) that `klass` stands for, or null.
const TypeRecord* FindNativeTypeOfScriptingClass(const ScriptingClass* klass);

// Empties both.
void ClearLoadedScriptingAssemblies();

#pragma once

// Managed objects to and from JSON text through their transfer command lists (kinds 8 and 9).

#include <cstdint>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Scripting/ScriptingObject.h"

class JSONRead;
class JSONWrite;
class TransferCommandCache;

// Run the class's JSON list against `object`: the cached one when the cache's table has it, otherwise
// one built for this call.
void RunTransferCommands(JSONRead& reader, ScriptingObject* object, ScriptingClass* klass, TransferCommandCache* cache);
void RunTransferCommands(JSONWrite& writer, ScriptingObject* object, ScriptingClass* klass,
                         TransferCommandCache* cache);

// The JSON module's start-up adds the builders of its two lists to every new command table; its
// shutdown removes them.
void RegisterManagedJSONTransferLists();
void UnregisterManagedJSONTransferLists();

// A new default-constructed instance of `klass` filled from `text`; null with `error` set when the text
// does not parse or its root is not an object.
ScriptingObject* DeserializeJSONToNewObject(const char* text, ScriptingClass* klass, EngineString& error,
                                            uint32_t options);
// The same into an existing object; false when the text could not be read.
bool DeserializeJSONIntoObject(const char* text, ScriptingObject* object, EngineString& error, uint32_t options);
// The object's serialized fields as a JSON document.
EngineString SerializeManagedObjectToJSON(ScriptingObject* object, bool pretty);

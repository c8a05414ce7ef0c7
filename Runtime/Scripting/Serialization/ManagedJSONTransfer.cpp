/*
 * Converts managed objects to and from JSON text by running per-class command lists, one list for
 * reading and one for writing, told apart by a transfer key. Engine callbacks add and remove the
 * two list builders, and each builder appends its list to a class's command table. The conversion
 * functions at the end create a reader or writer, hand it to the overload for its type, and pass
 * no cache.
 */
#include "Runtime/Scripting/Serialization/ManagedJSONTransfer.h"

#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Init/StaticModules.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptingClasses.h"
#include "Runtime/Scripting/Serialization/TransferCommands.h"
#include "Runtime/Serialize/Json/JSONRead.h"
#include "Runtime/Serialize/Json/JSONWrite.h"

namespace
{
// Shared by both builders, which differ only in the key. The flag is copied into the list before
// the build and merged back after it, so once true it stays true for whichever builder runs next
// on the same reference.
void AddJSONList(ScriptingClass* klass, TransferCommandTable& table, bool& depthReported, uint16_t key)
{
    TransferCommandList list;
    list.depthReported = depthReported;
    BuildTransferCommandList({klass, klass, GetCommonScriptingClasses(), 0, key}, list, false, nullptr);
    AppendTransferCommandList(table, key, list);
    depthReported = depthReported || list.depthReported;
}

void BuildJSONWriteList(ScriptingClass* klass, TransferCommandTable& table, bool& depthReported)
{
    AddJSONList(klass, table, depthReported, kTransferKeyJSONWrite);
}

void BuildJSONReadList(ScriptingClass* klass, TransferCommandTable& table, bool& depthReported)
{
    AddJSONList(klass, table, depthReported, kTransferKeyJSONRead);
}

// The lists are built from engine start-up to its clean-up.
void RegisterManagedJSONModule()
{
    GlobalCallbackRegistry& callbacks = GetGlobalCallbacks();
    callbacks.initialized.Register(&RegisterManagedJSONTransferLists);
    callbacks.cleanup.Register(&UnregisterManagedJSONTransferLists);
}

const StaticModuleRegistrar s_ManagedJSONModule(&RegisterManagedJSONModule, 0);
} // namespace

// The key has to match the kind of object behind the pointer: the read key goes with a JSONRead,
// the write key with a JSONWrite.
void RunTransferCommands(JSONRead& reader, ScriptingObject* object, ScriptingClass* klass, TransferCommandCache* cache)
{
    RunTransferCommands(kTransferKeyJSONRead, &reader, object, klass, cache);
}

void RunTransferCommands(JSONWrite& writer, ScriptingObject* object, ScriptingClass* klass, TransferCommandCache* cache)
{
    RunTransferCommands(kTransferKeyJSONWrite, &writer, object, klass, cache);
}

void RegisterManagedJSONTransferLists()
{
    RegisterTransferCommandTableExtension(&BuildJSONWriteList);
    RegisterTransferCommandTableExtension(&BuildJSONReadList);
}

// Removal passes the same two function addresses that registration did, so a builder added there
// needs its counterpart here.
void UnregisterManagedJSONTransferLists()
{
    UnregisterTransferCommandTableExtension(&BuildJSONWriteList);
    UnregisterTransferCommandTableExtension(&BuildJSONReadList);
}

bool DeserializeJSONIntoObject(const char* text, ScriptingObject* object, EngineString& error, uint32_t options)
{
    // Parsed in place, so the reader works on a copy of its own.
    EngineString copy(text != nullptr ? text : "");
    // The copy is declared before the reader and outlives it, since the reader works inside the
    // copy's buffer.
    JSONRead* reader = CreateJSONReaderForScripting(copy.data(), error, options);
    if (reader == nullptr)
        return false;
    // With a null object the text is still parsed, and the result is true if that succeeds.
    if (object != nullptr)
        RunTransferCommands(*reader, object, ScriptingObjectGetClass(object), nullptr);
    DestroyJSONReader(reader);
    return true;
}

ScriptingObject* DeserializeJSONToNewObject(const char* text, ScriptingClass* klass, EngineString& error,
                                            uint32_t options)
{
    EngineString copy(text != nullptr ? text : "");
    JSONRead* reader = CreateJSONReaderForScripting(copy.data(), error, options);
    if (reader == nullptr)
        return nullptr;
    // Instantiated only once a reader exists, so unreadable text creates no object. If
    // instantiation itself gives null, the reader is still destroyed and null is returned.
    ScriptingObject* object = InstantiateScriptingObject(klass);
    if (object != nullptr)
        RunTransferCommands(*reader, object, klass, nullptr);
    DestroyJSONReader(reader);
    return object;
}

EngineString SerializeManagedObjectToJSON(ScriptingObject* object, bool pretty)
{
    JSONWrite writer(0);
    // A null object skips the transfer, and the output then comes from a writer that was given
    // nothing.
    if (object != nullptr)
        RunTransferCommands(writer, object, ScriptingObjectGetClass(object), nullptr);
    EngineString out;
    writer.OutputToString(out, pretty);
    return out;
}

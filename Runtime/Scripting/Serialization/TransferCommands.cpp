/*
 * Turns the serialized fields of a managed class into commands and runs them against an instance.
 * RunTransferCommands asks the class's cache for the list of a key, which builds the class's table
 * on first use, or builds a list for that run alone, then walks it with a cursor. The builder
 * recurses through base classes, fields and nested classes and takes its operations from the
 * transfer kind, so the kinds share one walk. Kind operations and table extensions are
 * process-wide and must be set before a class's table is built, because an installed table is not
 * rebuilt.
 */
#include "Runtime/Scripting/Serialization/TransferCommands.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>
#include <unordered_map>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptingArrays.h"
#include "Runtime/Scripting/ScriptingAssemblies.h"
#include "Runtime/Scripting/ScriptingClasses.h"
#include "Runtime/Scripting/Serialization/ManagedFieldOperations.h"
#include "Runtime/Scripting/Serialization/ManagedFieldRules.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/TransferFlags.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace
{
// Slots are picked by the low four bits of a key, so two kinds must not share them. Key 0x107
// lands in slot 7, just as a plain 7 would.
constexpr int kTransferKindSlots = 16;
std::atomic<const TransferKindOperations*> s_KindOperations[kTransferKindSlots];

// Table extensions: changed at start-up and shutdown only, read without a lock.
constexpr int kMaxTableExtensions = kTransferCommandTableCapacity;
std::atomic<TransferCommandTableExtension> s_Extensions[kMaxTableExtensions];
// Held by writers only, which makes the duplicate check and the slot write one step. Readers stop
// at the first null slot, so the used slots must stay together at the front.
std::mutex s_ExtensionWriteMutex;

// Ends the walk up the class hierarchy: neither the fields of such a base nor those of its own
// bases produce commands. Without the common classes only a generic dictionary ends it.
bool IsStopBase(ScriptingClass* klass, const CommonScriptingClasses* common)
{
    if (IsGenericDictionary(klass))
        return true;
    if (common == nullptr)
        return false;
    return klass == common->novaBehaviour || klass == common->scriptableObject || klass == common->object;
}

bool IsReferenceOnly(uint16_t key)
{
    return (key & kTransferKeyReferenceOnly) != 0;
}

void Append(TransferCommandList& list, TransferOperation operation, const TransferCommandArgs& args)
{
    TransferCommand command;
    command.operation = operation;
    command.args = args;
    list.commands.push_back(command);
}

void AppendSubList(TransferCommandList& list, const TransferCommandList& sub)
{
    for (size_t i = 0; i < sub.commands.size(); ++i)
        list.commands.push_back(sub.commands[i]);
}

// Copies pointers to names, not their text, so the names must outlive each list that holds the
// arguments. The value class and code start out equal to the field's; AddArrayFieldCommand
// overwrites them with those of the element.
void FillArgs(const FieldBuildInfo& info, TransferCommandArgs& args)
{
    args.field = info.field;
    args.fieldName = info.fieldName;
    args.fieldClass = info.fieldClass;
    args.fieldClassName = info.fieldClass != nullptr ? ScriptingClassGetName(info.fieldClass) : "";
    args.typeCode = info.typeCode;
    args.fieldOffset = static_cast<int32_t>(ScriptingFieldGetOffset(info.field));
    args.metaFlags = info.metaFlags;
    args.valueClass = info.fieldClass;
    args.valueTypeCode = info.typeCode;
}

// Adds a command only if the class implements the callback itself or inherits an implementation.
// The method is looked up once here and stored in the command, so running the list needs no
// lookup. The caller must have checked that the kind has operations, since they are dereferenced
// here without a test.
void AddCallbackCommand(const TransferBuildContext& context, TransferCommandList& list, bool invokeAfter)
{
    const TransferKindOperations* operations = GetTransferKindOperations(context.key);
    CommonScriptingClasses* common = context.commonClasses;
    if (common == nullptr || common->iSerializationCallbackReceiver == nullptr || operations->callback == nullptr)
        return;
    ScriptingClass* receiver = common->iSerializationCallbackReceiver;
    if (!ScriptingClassIsSubclassOf(context.klass, receiver))
        return;
    const char* name = invokeAfter ? "OnAfterDeserialize" : "OnBeforeSerialize";
    ScriptingMethod interfaceMethod = invokeAfter ? common->iSerializationCallbackReceiverOnAfterDeserialize
                                                  : common->iSerializationCallbackReceiverOnBeforeSerialize;
    // The common classes may hold no method for this callback; it is then searched by name among
    // the interface's methods without parameters.
    if (interfaceMethod.IsNull())
        interfaceMethod = ScriptingClassGetMethodByName(receiver, name, 0);
    if (interfaceMethod.IsNull())
        return;
    // The runtime finds an implementation from an instance; no constructor needs to run for that.
    ScriptingObject* probe = CreateScriptingObject(context.klass);
    if (probe == nullptr)
        return;
    const ScriptingMethod implementation = ScriptingObjectGetVirtualMethod(probe, interfaceMethod);
    // Getting the interface's own method back means that no implementation was found for the
    // class, so there is nothing to call.
    if (implementation.IsNull() || implementation.method == interfaceMethod.method)
        return;
    TransferCommandArgs args;
    args.callbackMethod = implementation;
    // Exactly one of the two flags is set, which lets a single callback operation tell the command
    // at the head of an object's commands from the one at their end.
    args.invokeAfter = invokeAfter ? 1 : 0;
    args.invokeBefore = invokeAfter ? 0 : 1;
    Append(list, operations->callback, args);
}

// Null for a list class without generic arguments; AddArrayFieldCommand then adds no command for
// the field.
ScriptingClass* ElementClassOf(ScriptingClass* arrayOrList)
{
    if (IsGenericList(arrayOrList))
        return arrayOrList->genericArguments.empty() ? nullptr : arrayOrList->genericArguments[0];
    return arrayOrList->elementClass;
}
} // namespace

// ---- Kinds --------------------------------------------------------------------------------------------

void SetTransferKindOperations(uint16_t key, const TransferKindOperations* operations)
{
    // Only the pointer is stored, so the operations must stay alive while registered. Storing null
    // brings the built-in operations of the kind back. Lists that are already built keep the
    // operations they were built with.
    s_KindOperations[key & 0xF].store(operations, std::memory_order_release);
}

// A registered entry wins over the built-in one. The slot uses the low four bits and the built-in
// lookup the low byte, so the reference-only bit plays no part: 0x107 reads slot 7, then asks for
// built-in kind 7.
const TransferKindOperations* GetTransferKindOperations(uint16_t key)
{
    const TransferKindOperations* operations = s_KindOperations[key & 0xF].load(std::memory_order_acquire);
    return operations != nullptr ? operations : GetBuiltInTransferKindOperations(key & 0xFF);
}

// ---- Building -----------------------------------------------------------------------------------------

bool IsAcceptableNestedClass(const ScriptingClass* klass)
{
    if (klass == nullptr || (ScriptingClassGetFlags(klass) & scriptrt::kTypeSerializable) == 0)
        return false;
    // Neither can be instantiated, so no object of exactly this class could be made for a null
    // field.
    if (ScriptingClassIsAbstract(klass) || ScriptingClassIsInterface(klass))
        return false;
    ScriptingImage* image = ScriptingClassGetImage(klass);
    if (image == ScriptingGetCoreLibraryImage())
        return false;
    for (size_t i = 0, count = GetLoadedScriptingImageCount(); i < count; ++i)
    {
        if (GetLoadedScriptingImage(i) == image)
            return true;
    }
    return false;
}

const char* GetManagedReferenceTypeName(const ScriptingClass* klass)
{
    // The map is never destroyed, and its nodes do not move when it grows, so a returned pointer
    // stays valid after the lock is released and during static destruction. Entries are keyed by
    // class, so classes with equal names get separate strings.
    static std::mutex s_Mutex;
    static std::unordered_map<const ScriptingClass*, std::string>* s_Names =
        new std::unordered_map<const ScriptingClass*, std::string>();
    std::lock_guard<std::mutex> lock(s_Mutex);
    auto found = s_Names->find(klass);
    if (found == s_Names->end())
        found = s_Names->emplace(klass, std::string("PPtr<$") + ScriptingClassGetName(klass) + ">").first;
    return found->second.c_str();
}

void BuildTransferCommandList(const TransferBuildContext& context, TransferCommandList& list, bool baseWalk,
                              const FieldBuildInfo* enclosingField)
{
    // A kind without operations leaves the list empty. The functions called below rely on this
    // test and use the operations unchecked.
    if (GetTransferKindOperations(context.key) == nullptr)
        return;
    // Callbacks belong to the whole object, not to each level of its hierarchy, so a base walk
    // adds none. This also keeps the probe in AddCallbackCommand to the concrete class.
    if (!baseWalk)
        AddCallbackCommand(context, list, false);

    // Bases come first, so for C deriving from B deriving from A the list reads: before-callback,
    // fields of A, of B, of C, after-callback. Reading and writing share this order, and changing
    // it changes the layout of the data. Depth stays the same, as a base is part of the same
    // object.
    ScriptingClass* parent = ScriptingClassGetParent(context.klass);
    if (parent != nullptr && !IsStopBase(parent, context.commonClasses))
    {
        TransferBuildContext baseContext = context;
        baseContext.klass = parent;
        BuildTransferCommandList(baseContext, list, true, enclosingField);
    }

    dynamic_array<ScriptingField*> fields(kMemTempAlloc);
    ScriptingClassGetFields(context.klass, fields);
    for (size_t i = 0; i < fields.size(); ++i)
    {
        FieldBuildInfo info;
        FillFieldBuildInfo(info, fields[i]);
        info.depth = context.depth;
        info.transferKey = context.key;
        info.commonClasses = context.commonClasses;
        info.enclosingField = enclosingField;
        // No depth limit is applied in this walk itself. A class with a field of its own type
        // would recurse without end unless the field is turned down here or given an operation of
        // its own by the kind, which is why the depth travels in the field info.
        if (IsFieldSerialized(list, context.klass, context.depth, info, context.commonClasses))
            AddFieldCommand(context, info, list);
    }

    if (!baseWalk)
        AddCallbackCommand(context, list, true);
}

void AddFieldCommand(const TransferBuildContext& context, FieldBuildInfo& info, TransferCommandList& list)
{
    // Arrays and lists are split off first, because their operation is chosen by element class and
    // not by the class of the field.
    if (IsArrayOrListField(info.fieldClass))
    {
        AddArrayFieldCommand(context, info, list);
        return;
    }
    const TransferKindOperations* operations = GetTransferKindOperations(context.key);
    TransferCommandArgs args;
    FillArgs(info, args);
    bool holdsReferences = false;
    const TransferOperation operation = operations->selectField(info, args, holdsReferences);
    if (operation != nullptr)
    {
        // An operation settles the field even when no command is added: a reference-only list
        // leaves out a plain value but must not go on to treat it as a nested object.
        if (!IsReferenceOnly(context.key) || holdsReferences)
            Append(list, operation, args);
        return;
    }
    // Without an operation, only a struct or class whose own fields can be walked is left to
    // handle. Other types are dropped without a command.
    if ((info.typeCode != scriptrt::kTypeValueType && info.typeCode != scriptrt::kTypeClass) ||
        !IsAcceptableNestedClass(info.fieldClass))
        return;

    TransferBuildContext nested{info.fieldClass, info.fieldClass, context.commonClasses, context.depth + 1,
                                context.key};
    // Built apart from the main list because the nested command comes first and must already carry
    // the length of what follows it.
    TransferCommandList sub;
    sub.depthReported = list.depthReported;
    BuildTransferCommandList(nested, sub, false, &info);
    // In a reference-only list, a nested object that contributes no commands is left out
    // altogether. Other lists keep the nested command even with a count of zero, so the field
    // still appears in the data.
    if (!(IsReferenceOnly(context.key) && sub.commands.empty()))
    {
        // Counts all descendants, not just direct fields. If the nested class has one plain field
        // and one nested object with three commands, its list holds 1 + 1 + 3 = 5, and skipping
        // five commands lands on the next field of the outer class.
        args.nestedCommandCount = static_cast<uint32_t>(sub.commands.size());
        Append(list, operations->nestedObject, args);
        AppendSubList(list, sub);
    }
    list.depthReported = list.depthReported || sub.depthReported;
}

void AddArrayFieldCommand(const TransferBuildContext& context, FieldBuildInfo& info, TransferCommandList& list)
{
    ScriptingClass* elementClass = ElementClassOf(info.fieldClass);
    if (elementClass == nullptr)
        return;
    const TransferKindOperations* operations = GetTransferKindOperations(context.key);

    // The selector and the nested walk see a copy describing one element, while the command keeps
    // the name and offset of the array field from the original info. Elements count as one level
    // deeper, so for a field at depth 0 the element class is walked at depth 1, as with a single
    // nested object.
    FieldBuildInfo element = info;
    element.fieldClass = elementClass;
    element.fieldType = ScriptingClassGetType(elementClass);
    element.typeCode = ScriptingTypeGetTypeCode(element.fieldType);
    element.depth = info.depth + 1;

    TransferCommandArgs args;
    FillArgs(info, args);
    args.valueClass = elementClass;
    args.valueTypeCode = element.typeCode;

    bool holdsReferences = false;
    const TransferOperation elementOperation = operations->selectArrayField(element, args, holdsReferences);
    // The arguments were filled from the array field, so flags that the selector puts on the
    // element copy would otherwise be lost.
    args.metaFlags |= element.metaFlags;
    if (elementOperation != nullptr)
    {
        if (!IsReferenceOnly(context.key) || holdsReferences)
        {
            args.elementOperation = elementOperation;
            Append(list, operations->array, args);
        }
        return;
    }
    if ((element.typeCode != scriptrt::kTypeValueType && element.typeCode != scriptrt::kTypeClass) ||
        !IsAcceptableNestedClass(elementClass))
        return;

    TransferBuildContext nested{elementClass, elementClass, context.commonClasses, element.depth, context.key};
    TransferCommandList sub;
    sub.depthReported = list.depthReported;
    BuildTransferCommandList(nested, sub, false, &element);
    if (!(IsReferenceOnly(context.key) && sub.commands.empty()))
    {
        // One sub-list serves all elements. An element class that yields three commands adds four
        // to the list, the array command and its three, whatever length the array has at run time.
        args.elementOperation = operations->nestedObjectArray;
        args.nestedCommandCount = static_cast<uint32_t>(sub.commands.size());
        args.elementClassName = ScriptingClassGetName(elementClass);
        Append(list, operations->array, args);
        AppendSubList(list, sub);
    }
    list.depthReported = list.depthReported || sub.depthReported;
}

// ---- Tables -------------------------------------------------------------------------------------------

bool RegisterTransferCommandTableExtension(TransferCommandTableExtension builder)
{
    std::lock_guard<std::mutex> lock(s_ExtensionWriteMutex);
    for (auto& slot : s_Extensions)
    {
        if (slot.load(std::memory_order_acquire) == builder)
            return false;
    }
    // A second pass is needed because the whole array must be free of the builder before a slot is
    // taken.
    for (auto& slot : s_Extensions)
    {
        if (slot.load(std::memory_order_acquire) == nullptr)
        {
            slot.store(builder, std::memory_order_release);
            return true;
        }
    }
    // A table holds nine lists; further builders are refused.
    return false;
}

bool UnregisterTransferCommandTableExtension(TransferCommandTableExtension builder)
{
    std::lock_guard<std::mutex> lock(s_ExtensionWriteMutex);
    for (int i = 0; i < kMaxTableExtensions; ++i)
    {
        if (s_Extensions[i].load(std::memory_order_acquire) != builder)
            continue;
        // Keep registration order: close the gap.
        for (int j = i; j + 1 < kMaxTableExtensions; ++j)
            s_Extensions[j].store(s_Extensions[j + 1].load(std::memory_order_acquire), std::memory_order_release);
        // Needed when all slots were in use: the shift copies the last builder one place down and
        // would leave it listed twice.
        s_Extensions[kMaxTableExtensions - 1].store(nullptr, std::memory_order_release);
        return true;
    }
    return false;
}

// Keys are not compared with those already present; of two entries with one key,
// FindTransferCommandList returns the earlier. An empty list still takes an entry, with null
// commands, so a lookup can tell it from a missing one.
bool AppendTransferCommandList(TransferCommandTable& table, uint16_t key, const TransferCommandList& list)
{
    if (table.count >= kTransferCommandTableCapacity)
        return false;
    TransferCommandTable::Entry& entry = table.entries[table.count];
    entry.key = key;
    entry.count = list.commands.size();
    if (entry.count != 0)
    {
        entry.commands = static_cast<TransferCommand*>(
            VANTO_MALLOC_ALIGNED(kMemDynamicArray, entry.count * sizeof(TransferCommand), alignof(TransferCommand)));
        // Commands are copied as raw bytes and later freed without running destructors, so
        // TransferCommand may only have members for which that is valid.
        std::memcpy(static_cast<void*>(entry.commands), list.commands.data(), entry.count * sizeof(TransferCommand));
    }
    ++table.count;
    return true;
}

TransferCommandTable* CreateTransferCommandTable(ScriptingClass* klass, bool& depthReported)
{
    TransferCommandTable* table = VANTO_NEW(TransferCommandTable, kMemScriptManager)();
    CommonScriptingClasses* common = GetCommonScriptingClasses();
    static const uint16_t kBuiltInKeys[] = {kTransferKeyStreamReader, kTransferKeyStreamWriter,
                                            kTransferKeyTypeTreeGenerator, kTransferKeyReferenceRemapper,
                                            kTransferKeyTypeTreeSafeReader};
    // These five lists take five of the nine entries, which leaves four for extensions. The depth
    // flag is handed from list to list, so a report made for one kind is known while the next is
    // built.
    for (uint16_t key : kBuiltInKeys)
    {
        TransferBuildContext context{klass, klass, common, 0, key};
        TransferCommandList list;
        list.depthReported = depthReported;
        BuildTransferCommandList(context, list, false, nullptr);
        AppendTransferCommandList(*table, key, list);
        depthReported = depthReported || list.depthReported;
    }
    for (auto& slot : s_Extensions)
    {
        const TransferCommandTableExtension builder = slot.load(std::memory_order_acquire);
        if (builder == nullptr)
            break;
        builder(klass, *table, depthReported);
    }
    return table;
}

void DestroyTransferCommandTable(TransferCommandTable* table)
{
    if (table == nullptr)
        return;
    for (int i = 0; i < table->count; ++i)
    {
        if (table->entries[i].commands != nullptr)
            VANTO_FREE(kMemDynamicArray, table->entries[i].commands);
    }
    VantoDelete(table, kMemScriptManager);
}

TransferCommandSpan FindTransferCommandList(const TransferCommandTable* table, uint16_t key)
{
    if (table == nullptr)
        return {};
    for (int i = 0; i < table->count; ++i)
    {
        if (table->entries[i].key == key)
            return {table->entries[i].commands, table->entries[i].count, true};
    }
    return {};
}

TransferCommandCache::~TransferCommandCache()
{
    DestroyTransferCommandTable(m_Table.load(std::memory_order_acquire));
}

// Succeeds only while no table is set, so an installed table is never replaced and spans into it
// stay valid for the life of the cache. The release order makes the finished table visible to
// threads that load the pointer.
bool TransferCommandCache::Install(TransferCommandTable* table)
{
    TransferCommandTable* expected = nullptr;
    return m_Table.compare_exchange_strong(expected, table, std::memory_order_acq_rel, std::memory_order_acquire);
}

TransferCommandSpan GetTransferCommandList(TransferCommandCache* cache, uint16_t key, bool& depthReported)
{
    if (cache == nullptr)
        return {};
    // Several threads may build at once, but one table wins. After a failed Install the pointer is
    // no longer null, so the loop ends and the loser reads the winner's table.
    while (cache->GetTable() == nullptr)
    {
        TransferCommandTable* table = CreateTransferCommandTable(cache->GetClass(), depthReported);
        if (!cache->Install(table))
            DestroyTransferCommandTable(table);
    }
    return FindTransferCommandList(cache->GetTable(), key);
}

// ---- Running ------------------------------------------------------------------------------------------

void ExecuteTransferCommandList(TransferCommandSpan list, void* transfer, TransferTarget& target)
{
    TransferCursor cursor;
    cursor.first = list.commands;
    cursor.next = list.commands;
    cursor.end = list.commands + list.count;
    cursor.count = list.count;
    cursor.remaining = list.count;
    ExecuteSubList(cursor, transfer, target);
}

// Works on a copy of the target, so the caller's cursor and array state are untouched. The copy is
// shared by all commands of this run, so an operation that alters it affects the ones after it.
void ExecuteSubList(TransferCursor& cursor, void* transfer, TransferTarget& target)
{
    TransferTarget current = target;
    current.cursor = &cursor;
    current.transfer = transfer;
    current.array = nullptr;
    current.arrayCount = -1;
    while (cursor.next != cursor.end)
    {
        const TransferCommand* command = cursor.next;
        // Advanced before the call, so that a nested operation finds its sub-list at the cursor
        // and can move past it. In a list of five with a nested command at index 1 that owns two,
        // it starts with next at 2 and remaining 3, and must leave next at 4. The loop tests for
        // equality, so next must never pass the end.
        cursor.next = command + 1;
        cursor.remaining = static_cast<size_t>(cursor.end - cursor.next);
        command->operation(command->args, current);
    }
}

// The cached list is built from the cache's class and the temporary one from `klass`, so both must
// name the same class.
void RunTransferCommands(uint16_t key, void* transfer, ScriptingObject* instance, ScriptingClass* klass,
                         TransferCommandCache* cache)
{
    bool depthReported = false;
    TransferCommandSpan span = GetTransferCommandList(cache, key, depthReported);
    // Declared outside the branch because the span points into its storage until execution ends.
    TransferCommandList temporary;
    if (!span.found)
    {
        TransferBuildContext context{klass, klass, GetCommonScriptingClasses(), 0, key};
        BuildTransferCommandList(context, temporary, false, nullptr);
        span = {temporary.commands.data(), temporary.commands.size(), true};
    }
    TransferTarget target;
    target.isObject = true;
    target.base = instance;
    target.klass = klass;
    target.extraOffset = -1;
    ExecuteTransferCommandList(span, transfer, target);
}

// The type of the transfer is lost in the void pointer, so the pairing of type and key below is
// what matches it to the operations that run.
#define VANTO_RUN_TRANSFER_COMMANDS(TransferType, Key)                                                                 \
    void RunTransferCommands(TransferType& transfer, ScriptingObject* instance, ScriptingClass* klass,                 \
                             TransferCommandCache* cache)                                                              \
    {                                                                                                                  \
        RunTransferCommands(Key, &transfer, instance, klass, cache);                                                   \
    }
VANTO_RUN_TRANSFER_COMMANDS(StreamReader, kTransferKeyStreamReader)
VANTO_RUN_TRANSFER_COMMANDS(SwappedStreamReader, kTransferKeySwappedStreamReader)
VANTO_RUN_TRANSFER_COMMANDS(StreamWriter, kTransferKeyStreamWriter)
VANTO_RUN_TRANSFER_COMMANDS(TypeTreeSafeReader, kTransferKeyTypeTreeSafeReader)
VANTO_RUN_TRANSFER_COMMANDS(TypeTreeGenerator, kTransferKeyTypeTreeGenerator)
VANTO_RUN_TRANSFER_COMMANDS(ReferenceRemapper, kTransferKeyReferenceRemapper)
#undef VANTO_RUN_TRANSFER_COMMANDS

ScriptingObject* TransferInstanceIDToScriptingObject(int32_t instanceID, uint32_t transferFlags)
{
    if ((transferFlags & TransferFlags::ThreadedLoad) == 0)
        return InstanceIDToScriptingObject(instanceID);
    if (instanceID == 0)
        return nullptr;
    Object* object = InstanceIDToObjectThreadSafe(instanceID, true);
    // An object later in the same load is not read yet: its queued placeholder is what the field keeps.
    if (object == nullptr)
    {
        if (PersistentManager* manager = GetPersistentManagerPtr())
            object = manager->ReadObjectThreaded(instanceID);
    }
    return object != nullptr ? GetOrCreateScriptingWrapper(object) : nullptr;
}

// When `store` is false, a new object is handed out only through the result and the field stays
// null; the caller has to write it back if it is to be kept.
TransferTarget GetOrCreateFieldObject(ScriptingField* field, ScriptingClass* fieldClass, const TransferTarget& target,
                                      bool store)
{
    TransferTarget result;
    result.isObject = true;
    result.klass = fieldClass;
    result.extraOffset = -1;
    result.cursor = target.cursor;
    result.transfer = target.transfer;
    if (target.base == nullptr)
        return result;
    // The offset counts from the start of an object. For an inline struct at 40 and a field offset
    // of 24, the address is base + 40 + 24 - 16, which is base + 48.
    auto* slot =
        reinterpret_cast<ScriptingObject**>(target.FieldAddress(static_cast<int32_t>(ScriptingFieldGetOffset(field))));
    ScriptingObject* object = *slot;
    if (object == nullptr)
    {
        object = CreateScriptingObject(fieldClass);
        if (object != nullptr)
        {
            ScriptingObjectInitLogException(object);
            if (store)
                *slot = object;
        }
    }
    result.base = object;
    return result;
}

// ---- Arrays and lists ---------------------------------------------------------------------------------

ManagedArrayAccess::ManagedArrayAccess(ScriptingField* field, ScriptingClass* fieldClass, const TransferTarget& target)
{
    // Must be set before SetUp, which branches on it.
    m_IsList = IsGenericList(fieldClass);
    m_ElementClass = ElementClassOf(fieldClass);
    SetUp(field, fieldClass, target);
}

ManagedArrayAccess::ManagedArrayAccess(ScriptingField* field, ScriptingClass* fieldClass, int32_t fieldTypeCode,
                                       ScriptingClass* elementClass, const TransferTarget& target)
{
    // The builder takes only single-dimensional arrays and List`1 as array fields.
    m_IsList = fieldTypeCode != scriptrt::kTypeSZArray;
    m_ElementClass = elementClass;
    SetUp(field, fieldClass, target);
}

// For an array the holder is the target itself. For a list there are two levels: the list object
// holds the items array, and the target holds the list.
void ManagedArrayAccess::SetUp(ScriptingField* field, ScriptingClass* fieldClass, const TransferTarget& target)
{
    if (!m_IsList)
    {
        m_ArrayField = field;
        m_Holder = target;
        return;
    }
    m_ListField = field;
    m_ListHolder = target;
    // The list's items array is the second field the runtime lists for it.
    m_ArrayField = fieldClass->fields.size() >= 2 ? fieldClass->fields[1] : nullptr;
    // A null list gets a stand-by object that is not stored, so merely reading the field does not
    // change the instance. SetArrayAndCount stores it.
    m_Holder = GetOrCreateFieldObject(field, fieldClass, target, false);
}

// A count of -1 means there is no array, while an empty array gives 0.
void ManagedArrayAccess::GetArrayAndCount(ScriptingArray*& array, int32_t& count) const
{
    array = nullptr;
    count = -1;
    if (m_Holder.base == nullptr || m_ArrayField == nullptr)
        return;
    const uint8_t* slot = m_Holder.FieldAddress(static_cast<int32_t>(ScriptingFieldGetOffset(m_ArrayField)));
    array = *reinterpret_cast<ScriptingArray* const*>(slot);
    if (array == nullptr)
        return;
    const size_t length = ScriptingArrayGetLength(array);
    if (!m_IsList)
    {
        count = static_cast<int32_t>(std::min<size_t>(length, INT32_MAX));
        return;
    }
    // The list keeps its 32-bit count right after the items array; never trust it past the array.
    int32_t listCount = 0;
    std::memcpy(&listCount, slot + sizeof(void*), sizeof(listCount));
    // With an array of length 8, a stored count of 5 gives 5, 12 gives 8 and -3 gives 0. Capping
    // the length first keeps the cast from turning negative, which would put the upper bound below
    // the lower one.
    count = std::clamp<int32_t>(listCount, 0, static_cast<int32_t>(std::min<size_t>(length, INT32_MAX)));
}

// For a plain array `count` is ignored, as its length says it all. For a list it is written
// unchecked, so it must not exceed the array's length.
void ManagedArrayAccess::SetArrayAndCount(ScriptingArray* array, int32_t count)
{
    if (m_Holder.base == nullptr || m_ArrayField == nullptr)
        return;
    uint8_t* slot = m_Holder.FieldAddress(static_cast<int32_t>(ScriptingFieldGetOffset(m_ArrayField)));
    *reinterpret_cast<ScriptingArray**>(slot) = array;
    if (!m_IsList)
        return;
    std::memcpy(slot + sizeof(void*), &count, sizeof(count));
    // Done last, so a list created by SetUp has its items and count before the instance refers to
    // it. For a list that was already there, this writes the same pointer again.
    if (m_ListHolder.base != nullptr)
        *reinterpret_cast<ScriptingObject**>(m_ListHolder.FieldAddress(
            static_cast<int32_t>(ScriptingFieldGetOffset(m_ListField)))) = static_cast<ScriptingObject*>(m_Holder.base);
}

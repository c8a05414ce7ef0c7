#pragma once

// Managed objects are serialized by running a flat list of transfer commands, one list per transfer
// kind, built once per class from its serialized fields. Nested objects are spliced into the list:
// a nested command is followed by the commands of its class, and running it moves the cursor past
// them. Lists of one class are cached in a table that the class's script cache owns.

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Scripting/ScriptingObject.h"

struct CommonScriptingClasses;
struct FieldBuildInfo;
struct TransferTarget;
struct TransferCommandArgs;

// Keys of transfer kinds: the low byte names the kind, 0x100 marks a reference-only list.
enum TransferCommandKey : uint16_t
{
    kTransferKeyStreamReader = 1,
    kTransferKeySwappedStreamReader = 2,
    kTransferKeyStreamWriter = 3,
    kTransferKeyTypeTreeSafeReader = 5,
    kTransferKeyTypeTreeGenerator = 6,
    kTransferKeyReferenceRemapper = 7 + 0x100,
    kTransferKeyJSONWrite = 8,
    kTransferKeyJSONRead = 9,
};
constexpr uint16_t kTransferKeyReferenceOnly = 0x100;

using TransferOperation = void (*)(const TransferCommandArgs& args, TransferTarget& target);

// What a command's operation works on; each command kind fills what it needs, the rest is zero.
struct TransferCommandArgs
{
    ScriptingField* field = nullptr;
    const char* fieldName = nullptr;
    const char* fieldClassName = nullptr;
    ScriptingClass* fieldClass = nullptr;
    int32_t typeCode = 0;
    int32_t fieldOffset = 0; // from the start of a boxed object (header included)
    uint32_t metaFlags = 0;
    ScriptingClass* valueClass = nullptr; // the field class, or the element class for arrays
    int32_t valueTypeCode = 0;
    const char* elementClassName = nullptr;
    TransferOperation elementOperation = nullptr;
    uint32_t nestedCommandCount = 0;
    ScriptingMethod callbackMethod;
    uint8_t invokeBefore = 0;
    uint8_t invokeAfter = 0;
    // "PPtr<$Class>" for object references (also as array elements); owned by a process-wide pool.
    const char* referenceTypeName = nullptr;
};

struct TransferCommand
{
    TransferOperation operation = nullptr;
    TransferCommandArgs args;
};

struct TransferCommandList
{
    dynamic_array<TransferCommand> commands{kMemDynamicArray};
    bool depthReported = false;
};

// The walk's position: the command to run next and the end of the range.
struct TransferCursor
{
    const TransferCommand* first = nullptr;
    const TransferCommand* next = nullptr;
    const TransferCommand* end = nullptr;
    size_t remaining = 0;
    size_t count = 0;
};

// Where the fields of the running command lie.
struct TransferTarget
{
    bool isObject = true;
    // A managed object, or the container of an inline struct; null without an instance.
    void* base = nullptr;
    ScriptingClass* klass = nullptr;
    int32_t extraOffset = -1; // -1 for objects; for inline structs the struct's position in `base`
    TransferCursor* cursor = nullptr;
    void* transfer = nullptr; // the transfer in progress, of the list's kind
    // Element operations of array commands: the managed array and its count (-1 = none).
    ScriptingArray* array = nullptr;
    int32_t arrayCount = -1;

    // The address of a field at `fieldOffset`.
    uint8_t* FieldAddress(int32_t fieldOffset) const
    {
        if (isObject)
            return static_cast<uint8_t*>(base) + fieldOffset;
        return static_cast<uint8_t*>(base) + extraOffset + fieldOffset - 16;
    }
};

// Context of one list being built.
struct TransferBuildContext
{
    ScriptingClass* klass = nullptr;           // whose fields are walked (a base class during a base walk)
    ScriptingClass* serializedClass = nullptr; // the class being serialized
    CommonScriptingClasses* commonClasses = nullptr;
    int32_t depth = 0;
    uint16_t key = 0;
};

// The builders of one transfer kind: which operations its commands get.
struct TransferKindOperations
{
    // The operation of a single field, or null; may or meta flags into `args`.
    TransferOperation (*selectField)(FieldBuildInfo& info, TransferCommandArgs& args, bool& holdsReferences);
    // The element operation of an array or list field whose element class is args.valueClass.
    TransferOperation (*selectArrayField)(FieldBuildInfo& info, TransferCommandArgs& args, bool& holdsReferences);
    TransferOperation nestedObject;
    TransferOperation nestedObjectArray;
    TransferOperation array;
    TransferOperation callback;
};

// Registers the operations of a kind (the JSON module registers keys 8 and 9); the built-in kinds
// are present from the start.
void SetTransferKindOperations(uint16_t key, const TransferKindOperations* operations);
// Null for kinds without operations.
const TransferKindOperations* GetTransferKindOperations(uint16_t key);

void BuildTransferCommandList(const TransferBuildContext& context, TransferCommandList& list, bool baseWalk,
                              const FieldBuildInfo* enclosingField);
void AddFieldCommand(const TransferBuildContext& context, FieldBuildInfo& info, TransferCommandList& list);
void AddArrayFieldCommand(const TransferBuildContext& context, FieldBuildInfo& info, TransferCommandList& list);
// Serializable, neither abstract nor an interface, outside the core library, in a loaded image.
bool IsAcceptableNestedClass(const ScriptingClass* klass);
// "PPtr<$" + class name + ">", interned for the life of the process.
const char* GetManagedReferenceTypeName(const ScriptingClass* klass);

// ---- Tables ------------------------------------------------------------------------------------------
constexpr int kTransferCommandTableCapacity = 9;

struct TransferCommandTable
{
    struct Entry
    {
        uint16_t key = 0;
        TransferCommand* commands = nullptr; // owned, label kMemDynamicArray
        size_t count = 0;
    };
    int32_t count = 0;
    Entry entries[kTransferCommandTableCapacity];
};

// A list as stored in a table (or a view of a temporary list).
struct TransferCommandSpan
{
    const TransferCommand* commands = nullptr;
    size_t count = 0;
    bool found = false; // a list exists for the key (it may be empty)
};

// Appends lists of its own kinds to a new table; `depthReported` travels in and out.
using TransferCommandTableExtension = void (*)(ScriptingClass* klass, TransferCommandTable& table, bool& depthReported);
// False when the builder is present already (insert) or absent (remove).
bool RegisterTransferCommandTableExtension(TransferCommandTableExtension builder);
bool UnregisterTransferCommandTableExtension(TransferCommandTableExtension builder);
// Copies `list` into the table's next entry; false when the table is full.
bool AppendTransferCommandList(TransferCommandTable& table, uint16_t key, const TransferCommandList& list);

TransferCommandTable* CreateTransferCommandTable(ScriptingClass* klass, bool& depthReported);
void DestroyTransferCommandTable(TransferCommandTable* table);
// The first entry of the key; an empty span when there is none.
TransferCommandSpan FindTransferCommandList(const TransferCommandTable* table, uint16_t key);

// What a class's script cache holds for transfers: the class and its table, built on first use and
// installed lock-free (a losing builder destroys its own table). The scripted behaviour's script
// cache embeds one.
class TransferCommandCache
{
public:
    explicit TransferCommandCache(ScriptingClass* klass) : m_Class(klass) {}
    ~TransferCommandCache();
    TransferCommandCache(const TransferCommandCache&) = delete;
    TransferCommandCache& operator=(const TransferCommandCache&) = delete;

    ScriptingClass* GetClass() const { return m_Class; }
    const TransferCommandTable* GetTable() const { return m_Table.load(std::memory_order_acquire); }
    // Installs `table` when none is; false (and the caller keeps it) otherwise.
    bool Install(TransferCommandTable* table);

private:
    ScriptingClass* m_Class;
    std::atomic<TransferCommandTable*> m_Table{nullptr};
};

// Builds and installs the cache's table on first use. Empty span without a cache or for keys that
// are not cached (the byte-swapped read).
TransferCommandSpan GetTransferCommandList(TransferCommandCache* cache, uint16_t key, bool& depthReported);

// ---- Running -----------------------------------------------------------------------------------------
void ExecuteTransferCommandList(TransferCommandSpan list, void* transfer, TransferTarget& target);
void ExecuteSubList(TransferCursor& cursor, void* transfer, TransferTarget& target);

// Runs the class's list of the key against `instance`: the cached list when the cache holds one,
// otherwise a list built for this run.
void RunTransferCommands(uint16_t key, void* transfer, ScriptingObject* instance, ScriptingClass* klass,
                         TransferCommandCache* cache);

class StreamReader;
class SwappedStreamReader;
class StreamWriter;
class TypeTreeSafeReader;
class TypeTreeGenerator;
class ReferenceRemapper;
// The entry points the scripted behaviour's transfer functions call after their native fields, when
// the behaviour has a managed instance.
void RunTransferCommands(StreamReader& transfer, ScriptingObject* instance, ScriptingClass* klass,
                         TransferCommandCache* cache);
void RunTransferCommands(SwappedStreamReader& transfer, ScriptingObject* instance, ScriptingClass* klass,
                         TransferCommandCache* cache);
void RunTransferCommands(StreamWriter& transfer, ScriptingObject* instance, ScriptingClass* klass,
                         TransferCommandCache* cache);
void RunTransferCommands(TypeTreeSafeReader& transfer, ScriptingObject* instance, ScriptingClass* klass,
                         TransferCommandCache* cache);
void RunTransferCommands(TypeTreeGenerator& transfer, ScriptingObject* instance, ScriptingClass* klass,
                         TransferCommandCache* cache);
void RunTransferCommands(ReferenceRemapper& transfer, ScriptingObject* instance, ScriptingClass* klass,
                         TransferCommandCache* cache);

// The managed object of an instance identifier read from data: under the threaded-load flag only
// objects registered or being loaded are found and nothing is loaded.
ScriptingObject* TransferInstanceIDToScriptingObject(int32_t instanceID, uint32_t transferFlags);

// The object held by a class-typed field; a null field gets a new default-constructed object,
// stored in the field when `store` is set. Without an instance: an object target without object.
TransferTarget GetOrCreateFieldObject(ScriptingField* field, ScriptingClass* fieldClass, const TransferTarget& target,
                                      bool store);

// How an array or List`1 field is reached: the array field, its holder, and for lists the list.
class ManagedArrayAccess
{
public:
    // `field` is the array or list field; `target` may have no instance (only the element class is
    // learnt then).
    ManagedArrayAccess(ScriptingField* field, ScriptingClass* fieldClass, const TransferTarget& target);
    // The same with what the command list recorded: no class queries while transfers run.
    ManagedArrayAccess(ScriptingField* field, ScriptingClass* fieldClass, int32_t fieldTypeCode,
                       ScriptingClass* elementClass, const TransferTarget& target);

    bool IsList() const { return m_IsList; }
    ScriptingClass* GetElementClass() const { return m_ElementClass; }
    // (null, -1) without an instance or when the field holds none.
    void GetArrayAndCount(ScriptingArray*& array, int32_t& count) const;
    void SetArrayAndCount(ScriptingArray* array, int32_t count);

private:
    void SetUp(ScriptingField* field, ScriptingClass* fieldClass, const TransferTarget& target);

    bool m_IsList = false;
    ScriptingField* m_ArrayField = nullptr;
    TransferTarget m_Holder;
    ScriptingField* m_ListField = nullptr;
    TransferTarget m_ListHolder;
    ScriptingClass* m_ElementClass = nullptr;
};

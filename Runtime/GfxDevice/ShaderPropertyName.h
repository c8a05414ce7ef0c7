#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Memory/MemLabel.h"
#include "Runtime/Core/Threads/ReadWriteSpinLock.h"

// Kinds of a property id in its two top bits; -1 is no name and is tested before the kind.
enum ShaderPropertyIdKind : uint32_t
{
    kShaderPropertyRegistered = 0x00000000u,
    kShaderPropertyBuiltinVector = 0x40000000u,
    kShaderPropertyBuiltinMatrix = 0x80000000u,
    kShaderPropertyBuiltinTexture = 0xC0000000u,
    kShaderPropertyKindMask = 0xC0000000u,
};

constexpr int32_t kShaderPropertyNoName = -1;

inline uint32_t GetShaderPropertyIdKind(int32_t id)
{
    return static_cast<uint32_t>(id) & kShaderPropertyKindMask;
}
// True for the built-in vector, matrix and texture ids (not for -1).
inline bool IsBuiltinShaderPropertyId(int32_t id)
{
    return id != kShaderPropertyNoName && GetShaderPropertyIdKind(id) != kShaderPropertyRegistered;
}

// Turns property names into process-wide ids and back. Ids are handed out once and never released.
// Names given before Initialize are queued and their ids written when it runs, in queue order (the
// engine's static ids are made during static construction, single-threaded). Once initialised every
// operation may be called from any thread. The engine has one table (GetShaderPropertyNameTable);
// tests make their own to see a fresh numbering.
class ShaderPropertyNameTable
{
public:
    constexpr ShaderPropertyNameTable() = default;
    ShaderPropertyNameTable(const ShaderPropertyNameTable&) = delete;
    ShaderPropertyNameTable& operator=(const ShaderPropertyNameTable&) = delete;

    // Sets *id from a NUL-terminated name. Before Initialize the name is queued (copied) and *id is
    // written when it runs, so id must stay valid until then (static ids).
    void Init(int32_t* id, const char* name);
    // The name of an id (owned by the table until Cleanup), or "<noninit>".
    const char* GetName(int32_t id) const;
    // The id whose name has this 28-bit hash (the last in byte-wise name order when several do), or -1.
    int32_t FindIdByNameHash(uint32_t hash) const;
    // Whether Init would hand the name an id without a new index: "<noninit>", a name registered already or a
    // built-in parameter's name. False before Initialize.
    bool HasName(const char* name) const;

    // Creates the table (and the built-in name tables) and writes the queued ids.
    void Initialize();
    // Frees everything (queued names included); the table may be initialised again afterwards. The
    // destructor frees nothing, so the engine's table outlives static destruction untouched.
    void Cleanup();
    bool Exists() const { return m_NameToId.load(std::memory_order_acquire) != nullptr; }

private:
    struct NameLess
    {
        bool operator()(const char* a, const char* b) const;
    };
    using NameMap = std::map<const char*, int32_t, NameLess>;
    struct DeferredInit
    {
        int32_t* id;
        char* name; // the queue's own copy
    };

    void Defer(int32_t* id, const char* name);
    static void FreeDeferred(DeferredInit* deferred, size_t count);

    std::atomic<NameMap*> m_NameToId{nullptr};
    dynamic_array<const char*>* m_IdToName = nullptr;
    int32_t m_NextIndex = 0;
    mutable ReadWriteSpinLock m_Lock;
    // Grows as static ids are queued; raw heap because it fills during static construction.
    DeferredInit* m_Deferred = nullptr;
    size_t m_DeferredCount = 0;
    size_t m_DeferredCapacity = 0;
};

ShaderPropertyNameTable& GetShaderPropertyNameTable();

// A property id made from a name through the engine's table; -1 until set.
struct FastPropertyName
{
    int32_t index = kShaderPropertyNoName;

    FastPropertyName() = default;
    explicit FastPropertyName(const char* name) { Init(name); }
    static FastPropertyName FromIndex(int32_t id)
    {
        FastPropertyName name;
        name.index = id;
        return name;
    }

    void Init(const char* name) { GetShaderPropertyNameTable().Init(&index, name); }
    const char* GetName() const { return GetShaderPropertyNameTable().GetName(index); }
    bool IsValid() const { return index != kShaderPropertyNoName; }
    bool IsBuiltin() const { return IsBuiltinShaderPropertyId(index); }

    friend bool operator==(FastPropertyName a, FastPropertyName b) { return a.index == b.index; }

    // Stored as its name, never its id, so stored data outlives the numbering of one run
    // (ShaderPropertyNameTransfer.h).
    static const char* GetTypeString() { return "FastPropertyName"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer);
};

int32_t GetPropertyID(const char* name);
// CRC-32 of the name's bytes, low 28 bits.
uint32_t GetPropertyNameHash(const char* name);
int32_t FindPropertyIDByNameHash(uint32_t hash);

// The engine's init and cleanup callbacks of the table (order 0).
void InitializeShaderPropertyNames();
void CleanupShaderPropertyNames();

/*
 * Hands out integer ids for shader property names and turns ids back into names. Until the table
 * is initialised, names go to a queue; Initialize then replays the queue through the same Init
 * that later callers use. Init searches a sorted map under a shared lock, then asks the built-in
 * parameter tables, and takes the exclusive lock to add a new name. The map and the index list
 * share one heap copy of a registered name, which lives until Cleanup.
 */
#include "Runtime/GfxDevice/ShaderPropertyName.h"

#include <cstdlib>
#include <cstring>
#include <utility>

#include "Runtime/Core/Assert.h"
#include "Runtime/Core/Init/InitCleanup.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Utilities/CRC32.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"

namespace
{
const char* const kShaderPropertyNoNameText = "<noninit>";

// Constant initialisation makes the table usable before this file's dynamic initialisers run, so
// static constructors elsewhere may already queue names in it.
constinit ShaderPropertyNameTable s_ShaderPropertyNameTable;

const InitCleanupRegistrar s_ShaderPropertyNamesRegistrar([](void*) { InitializeShaderPropertyNames(); },
                                                          [](void*) { CleanupShaderPropertyNames(); }, 0);

// Puts the kind in the two top bits and the table index below them: texture 7 becomes 0xC0000007.
// The first table that knows the name wins.
int32_t FindBuiltinShaderPropertyId(const char* name)
{
    int index = -1;
    if (FindBuiltinVectorParam(name, &index))
        return static_cast<int32_t>(static_cast<uint32_t>(index) | kShaderPropertyBuiltinVector);
    if (FindBuiltinMatrixParam(name, &index))
        return static_cast<int32_t>(static_cast<uint32_t>(index) | kShaderPropertyBuiltinMatrix);
    if (FindBuiltinTextureParam(name, &index))
        return static_cast<int32_t>(static_cast<uint32_t>(index) | kShaderPropertyBuiltinTexture);
    return kShaderPropertyNoName;
}
} // namespace

bool ShaderPropertyNameTable::NameLess::operator()(const char* a, const char* b) const
{
    return std::strcmp(a, b) < 0;
}

void ShaderPropertyNameTable::Defer(int32_t* id, const char* name)
{
    if (m_DeferredCount == m_DeferredCapacity)
    {
        const size_t capacity = m_DeferredCapacity == 0 ? 512 : m_DeferredCapacity * 2;
        void* grown = std::realloc(m_Deferred, capacity * sizeof(DeferredInit));
        VANTO_ASSERT(grown != nullptr);
        m_Deferred = static_cast<DeferredInit*>(grown);
        m_DeferredCapacity = capacity;
    }
    // A copy, so a name built in a temporary string may be queued too.
    const size_t length = std::strlen(name);
    char* copy = static_cast<char*>(std::malloc(length + 1));
    VANTO_ASSERT(copy != nullptr);
    std::memcpy(copy, name, length + 1);
    m_Deferred[m_DeferredCount++] = {id, copy};
}

void ShaderPropertyNameTable::FreeDeferred(DeferredInit* deferred, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        std::free(deferred[i].name);
    std::free(deferred);
}

void ShaderPropertyNameTable::Init(int32_t* id, const char* name)
{
    // Pairs with the release store in Initialize: a thread that sees the map also sees the index
    // list and the built-in tables made before it.
    NameMap* nameToId = m_NameToId.load(std::memory_order_acquire);
    if (nameToId == nullptr)
    {
        Defer(id, name);
        return;
    }
    if (std::strcmp(name, kShaderPropertyNoNameText) == 0)
    {
        *id = kShaderPropertyNoName;
        return;
    }
    {
        ReadWriteSpinLock::AutoShared lock(m_Lock);
        const auto found = nameToId->find(name);
        if (found != nameToId->end())
        {
            *id = found->second;
            return;
        }
    }

    const int32_t builtin = FindBuiltinShaderPropertyId(name);
    const size_t length = std::strlen(name);
    char* copy = static_cast<char*>(VANTO_MALLOC_ALIGNED(kMemShader, length + 1, 16));
    std::memcpy(copy, name, length + 1);

    ReadWriteSpinLock::AutoExclusive lock(m_Lock);
    // Another thread may have added the name after the shared lock was released. Without this
    // second look, a new index would be spent on a name the map already holds.
    const auto found = nameToId->find(copy);
    if (found != nameToId->end())
    {
        *id = found->second;
        VANTO_FREE(kMemShader, copy);
        return;
    }
    // The counter and the list grow together, and not for built-in names, so a registered id
    // equals its position in the list.
    const int32_t newId = builtin != kShaderPropertyNoName ? builtin : m_NextIndex++;
    nameToId->emplace(copy, newId);
    if (builtin == kShaderPropertyNoName)
        m_IdToName->push_back(copy);
    *id = newId;
}

const char* ShaderPropertyNameTable::GetName(int32_t id) const
{
    // Must come before the kind is looked at: the top bits of -1 would select the texture table.
    if (id == kShaderPropertyNoName)
        return kShaderPropertyNoNameText;
    const int index = static_cast<int>(static_cast<uint32_t>(id) & ~kShaderPropertyKindMask);
    switch (GetShaderPropertyIdKind(id))
    {
    case kShaderPropertyBuiltinVector:
        return GetBuiltinVectorParamName(index);
    case kShaderPropertyBuiltinMatrix:
        return GetBuiltinMatrixParamName(index);
    case kShaderPropertyBuiltinTexture:
        return GetBuiltinTexEnvParamName(index);
    default:
        break;
    }
    // Init's push_back may move the list's storage, hence the lock. The returned text is a heap
    // block of its own and stays put.
    ReadWriteSpinLock::AutoShared lock(m_Lock);
    if (m_IdToName == nullptr || static_cast<size_t>(index) >= m_IdToName->size())
        return kShaderPropertyNoNameText;
    return (*m_IdToName)[static_cast<size_t>(index)];
}

int32_t ShaderPropertyNameTable::FindIdByNameHash(uint32_t hash) const
{
    int32_t result = kShaderPropertyNoName;
    ReadWriteSpinLock::AutoShared lock(m_Lock);
    if (const NameMap* nameToId = m_NameToId.load(std::memory_order_acquire))
    {
        // Hashes the whole map without stopping early, so a later match replaces an earlier one. A
        // built-in name is found only once Init has entered it.
        for (const auto& [name, id] : *nameToId)
        {
            if (GetPropertyNameHash(name) == hash)
                result = id;
        }
    }
    return result;
}

bool ShaderPropertyNameTable::HasName(const char* name) const
{
    const NameMap* nameToId = m_NameToId.load(std::memory_order_acquire);
    if (nameToId == nullptr)
        return false;
    if (std::strcmp(name, kShaderPropertyNoNameText) == 0)
        return true;
    {
        ReadWriteSpinLock::AutoShared lock(m_Lock);
        if (nameToId->find(name) != nameToId->end())
            return true;
    }
    return FindBuiltinShaderPropertyId(name) != kShaderPropertyNoName;
}

void ShaderPropertyNameTable::Initialize()
{
    if (Exists())
        return;
    // The built-in tables and the list must be ready before the map is published, because Init
    // uses them as soon as it sees the map.
    BuiltinParamNames::Init();
    m_IdToName = VANTO_NEW(dynamic_array<const char*>, kMemShader)(kMemDynamicArray);
    m_NameToId.store(VANTO_NEW(NameMap, kMemShader)(), std::memory_order_release);

    // With the map published, the replayed Init calls register instead of queueing again. Init
    // makes its own copies, so the queue's can be freed afterwards.
    DeferredInit* deferred = std::exchange(m_Deferred, nullptr);
    const size_t count = std::exchange(m_DeferredCount, 0);
    m_DeferredCapacity = 0;
    for (size_t i = 0; i < count; ++i)
        Init(deferred[i].id, deferred[i].name);
    FreeDeferred(deferred, count);
}

// Deletes the map without taking the lock, so no other thread may be using the table. Later Init
// calls queue again, and numbering restarts at 0 after the next Initialize.
void ShaderPropertyNameTable::Cleanup()
{
    FreeDeferred(std::exchange(m_Deferred, nullptr), std::exchange(m_DeferredCount, 0));
    m_DeferredCapacity = 0;
    NameMap* nameToId = m_NameToId.exchange(nullptr, std::memory_order_acq_rel);
    if (nameToId == nullptr)
        return;
    // The map also holds the built-in names, which the index list lacks. The list's pointers are
    // the same copies and must not be freed again.
    for (const auto& [name, id] : *nameToId)
        VANTO_FREE(kMemShader, const_cast<char*>(name));
    VantoDelete(nameToId, kMemShader);
    VantoDelete(std::exchange(m_IdToName, nullptr), kMemShader);
    m_NextIndex = 0;
    BuiltinParamNames::Cleanup();
}

ShaderPropertyNameTable& GetShaderPropertyNameTable()
{
    return s_ShaderPropertyNameTable;
}

int32_t GetPropertyID(const char* name)
{
    return FastPropertyName(name).index;
}

uint32_t GetPropertyNameHash(const char* name)
{
    return CRC32OfText(name) & 0x0FFFFFFFu;
}

int32_t FindPropertyIDByNameHash(uint32_t hash)
{
    return s_ShaderPropertyNameTable.FindIdByNameHash(hash);
}

void InitializeShaderPropertyNames()
{
    s_ShaderPropertyNameTable.Initialize();
}

void CleanupShaderPropertyNames()
{
    s_ShaderPropertyNameTable.Cleanup();
}

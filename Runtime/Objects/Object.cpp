/*
 * Gives engine objects their identity and takes it away again. Produce makes an object through its
 * type's factory, gives it an instance ID, caches its type index in m_Bits and, depending on the
 * mode, enters it into the object registry; PrepareForDestruction undoes this in a fixed order but
 * does not free the object. The registry's table and ID counter are shared state under one mutex,
 * which callers of the methods ending in NoLock must already hold. The Find functions walk the
 * same table.
 */
#include "Runtime/Objects/Object.h"

#include <algorithm>
#include <limits>

#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/ObjectEventList.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/RegisteredTypes.h"

// The type index starts as uncached: a virtual call to GetType from here would reach Object's own
// version, so the index can be cached only once the whole object exists.
Object::Object(MemLabelIdentifier label)
    : m_Bits((static_cast<uint32_t>(label) & ((1u << kMemLabelBits) - 1)) | (kTypeIndexUncached << kTypeIndexShift))
{
}

Object::~Object() = default;

const TypeRecord* Object::GetType() const
{
    return &TypeOf::Object;
}

const TypeRecord* EditorExtension::GetType() const
{
    return &TypeOf::EditorExtension;
}

void Object::SetHideFlags(uint32_t flags)
{
    m_Bits = (m_Bits & ~(kHideFlagsMask << kHideFlagsShift)) | ((flags & kHideFlagsMask) << kHideFlagsShift);
}

void Object::SetIsPersistent(bool persistent)
{
    if (persistent)
        m_Bits |= 1u << kIsPersistentBit;
    else
        m_Bits &= ~(1u << kIsPersistentBit);
}

void Object::SetCachedScriptingObject(ScriptingObject* wrapper)
{
    if (wrapper != nullptr)
    {
        // A wrapper replacing another must not leave the old one pinned.
        ScriptingGCHandleFree(m_ScriptingGCHandle);
        m_ScriptingGCHandle = ScriptingGCHandleNew(wrapper);
        m_CachedScriptingObject.store(wrapper, std::memory_order_release);
        return;
    }
    ScriptingObject* cached = m_CachedScriptingObject.load(std::memory_order_relaxed);
    if (cached == nullptr)
        return;
    // The wrapper must lose its native pointer while the handle still keeps it alive; after the
    // free it may be collected.
    SetScriptingObjectNativePtr(cached, nullptr);
    ScriptingGCHandleFree(m_ScriptingGCHandle);
    m_ScriptingGCHandle = kScriptingGCHandleNone;
    m_CachedScriptingObject.store(nullptr, std::memory_order_release);
}

const char* Object::GetClassName() const
{
    const TypeRecord* type = GetTypeRegistry().GetTypeByRuntimeTypeIndex(GetCachedTypeIndex());
    return type != nullptr ? type->className : "";
}

void Object::CacheTypeIndex()
{
    CacheTypeIndex(*GetType());
}

void Object::CacheTypeIndex(const TypeRecord& type)
{
    const uint32_t index = type.runtimeTypeIndex;
    // An index too large for the field is stored as uncached. Shifted in as it is, it would lose
    // its top bits and name another type.
    const uint32_t cached = index < kTypeIndexUncached ? index : kTypeIndexUncached;
    m_Bits = (m_Bits & ((1u << kTypeIndexShift) - 1)) | (cached << kTypeIndexShift);
}

bool Object::RegisterInstanceIDNoLock()
{
    // False when the table's entry for this ID holds another object, so a lookup would not lead to
    // this one.
    return GetObjectRegistry().GetTable().Insert(m_InstanceID, this).first->second == this;
}

void Object::RegisterInstanceID()
{
    Mutex::AutoLock lock(GetObjectRegistry().GetMutex());
    RegisterInstanceIDNoLock();
}

bool Object::CacheTypeIndexAndRegisterNoLock()
{
    // The type goes first, so an object found in the table already has its index.
    CacheTypeIndex();
    return RegisterInstanceIDNoLock();
}

void Object::AssignNewInstanceIDNoLock()
{
    AssignNewInstanceIDNoLock(*GetType());
}

void Object::AssignNewInstanceIDNoLock(const TypeRecord& type)
{
    m_InstanceID = AllocateNextLowestInstanceID();
    CacheTypeIndex(type);
    // The counter only descends, so no bucket holds the identifier yet.
    ObjectRegistry::Table& table = GetObjectRegistry().GetTable();
    table.InsertAbsent(m_InstanceID, this);
    // The next new objects take the next identifiers: their buckets are random in a table far larger
    // than the caches. The one four objects on is fetched now, so its fetch has the making of three
    // objects to finish in (the next one's alone is too short). Wrapping arithmetic: near the counter's
    // end the hint may name any bucket.
    table.PrefetchHome(static_cast<int32_t>(static_cast<uint32_t>(m_InstanceID) - 8u));
}

int32_t Object::AllocateNextLowestInstanceID()
{
    int32_t& lowest = GetObjectRegistry().GetLowestInstanceID();
    // After about a billion objects the counter would wrap onto identifiers that may be in use, which a
    // new object's registration takes as absent.
    VANTO_ASSERT(lowest >= std::numeric_limits<int32_t>::min() + 4);
    // From -10 the next object gets -12. The prefetch in AssignNewInstanceIDNoLock looks 8 below
    // that, at -20, which is four steps of 2; a change of step has to change that distance too.
    lowest -= 2;
    return lowest;
}

Object* Object::AssignNewInstanceID(Object* object)
{
    // Held over both taking the ID and inserting it, as the counter and the table are shared.
    Mutex::AutoLock lock(GetObjectRegistry().GetMutex());
    object->AssignNewInstanceIDNoLock();
    return object;
}

Object* Object::Produce(const TypeRecord* type, int32_t instanceID, MemLabelIdentifier label, ObjectCreationMode mode)
{
    if (type == nullptr || type->factory == nullptr)
        return nullptr;
    Object* object = type->factory(label, mode);
    if (object == nullptr)
        return nullptr;

    if (instanceID != 0)
    {
        object->m_InstanceID = instanceID;
        object->CacheTypeIndex();
        // An object made with a given ID in any other mode comes back unregistered, and the caller
        // has to enter it.
        if (mode == kCreateObjectDefaultNoLock)
            object->RegisterInstanceIDNoLock();
        else if (mode == kCreateObjectDefault)
            object->RegisterInstanceID();
        return object;
    }

    if (mode == kCreateObjectDefaultNoLock)
    {
        // A factory makes exactly its class, so the new object need not be asked for it.
        object->AssignNewInstanceIDNoLock(*type);
        return object;
    }
    return AssignNewInstanceID(object);
}

void Object::PrepareForDestruction(Object* object)
{
    if (object->m_EventList != nullptr)
    {
        // Listeners run first, while the object is still registered under its ID.
        ObjectEventList::InvokeEvents(object->m_EventList, object, kObjectEventDestroy);
        ObjectEventNode* node = object->m_EventList;
        object->m_EventList = nullptr;
        while (node != nullptr)
        {
            // Saved now, since the node must not be read after ReleaseNode.
            ObjectEventNode* next = node->next;
            ObjectEventList::ReleaseNode(node);
            node = next;
        }
    }

    GetObjectRegistry().Erase(object->m_InstanceID);
    if (ObjectDestroyedHook hook = GetObjectDestroyedHook())
        hook(object->m_InstanceID);
    object->CleanupBeforeDestroy();
    // Cleared only now: the erase, the hook and the cleanup above run with the ID in place.
    object->m_InstanceID = 0;
    if (object->GetCachedScriptingObject() != nullptr)
        object->SetCachedScriptingObject(nullptr);
}

void Object::FindObjectsOfType(const TypeRecord* type, dynamic_array<Object*>& result, bool sort)
{
    if (type == nullptr)
        return;
    // Entries the caller already had stay in front and unsorted: with 3 present, sorting starts at
    // index 3.
    const size_t first = result.size();
    for (auto& entry : GetObjectRegistry().GetTable())
    {
        if (entry.second != nullptr && entry.second->IsDerivedFrom(type))
            result.push_back(entry.second);
    }
    if (sort)
    {
        std::sort(result.begin() + first, result.end(),
                  [](const Object* a, const Object* b) { return a->m_InstanceID < b->m_InstanceID; });
    }
}

void Object::FindAllObjectInstanceIDsOfType(const TypeRecord* type, dynamic_array<int32_t>& result, bool sort)
{
    if (type == nullptr)
        return;
    const size_t first = result.size();
    for (auto& entry : GetObjectRegistry().GetTable())
    {
        if (entry.second != nullptr && entry.second->IsDerivedFrom(type))
            result.push_back(entry.first);
    }
    // Ascending order puts the newest objects first among those numbered by the counter, since it
    // descends.
    if (sort)
        std::sort(result.begin() + first, result.end());
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
// offsetof on a class with virtual functions is only conditionally supported, hence the silenced
// warning around it.
size_t Object::GetInstanceIDOffset()
{
    return offsetof(Object, m_InstanceID);
}
#pragma GCC diagnostic pop

VANTO_REGISTER_ABSTRACT_CLASS(EditorExtension, EditorExtension);

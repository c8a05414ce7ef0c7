#pragma once

#include <atomic>
#include <cstdint>
#include <type_traits>

#include "Runtime/Serialize/DirectReferenceLog.h"
#include "Runtime/Serialize/TransferFlags.h"
#include "Runtime/Serialize/TransferKindTraits.h"

class Object;
class EditorExtension;
class GameObject;
class Transform;
class StreamWriter;
class ReferenceRemapper;
struct TypeRecord;
namespace Vanto
{
class Component;
}

// Null for 0; otherwise the registry without its lock (main thread), then loading through the
// persistence manager. Never checks the object's class.
Object* ResolvePPtr(int32_t instanceID);
// ResolvePPtr's object when it is of `type` or a class derived from it (a null `type` takes any object);
// else null, so that a damaged or crafted file's reference to an object of another class is never used
// as one of this class.
Object* ResolvePPtrOfType(int32_t instanceID, const TypeRecord* type);
// The registered class of that name; null when none is (then any object passes).
const TypeRecord* FindPPtrReferencedType(const char* className);
// With `threaded` the loading thread's path of the persistence manager, else ResolvePPtr.
Object* ResolveReadReference(int32_t instanceID, bool threaded);
// As ResolveReadReference for a field that keeps a pointer of one class: an object of another class
// (a damaged or crafted file) reads as null, with an error naming the field. A null `type` takes any
// object.
Object* ResolveTypedReadReference(int32_t instanceID, bool threaded, const TypeRecord* type, const char* fieldName);
// The class check of ResolveTypedReadReference on an object already found for `instanceID`.
Object* CheckReadReferenceType(Object* object, int32_t instanceID, const TypeRecord* type, const char* fieldName);

// The stored pair of a reference written with TransferFlags::FileIdentifiers: (0, 0) for 0 and
// for identifiers no file holds; an object of another file adds that file to the written file's
// external references.
void InstanceIDToSerializedLocation(int32_t instanceID, int32_t& fileID, int64_t& pathID);
// 0 for a path identifier of 0 and for a file identifier that is no reference of the file being read.
int32_t SerializedLocationToInstanceID(int32_t fileID, int64_t pathID);

// Type-tree names of reference fields, "PPtr<" + class name + ">", built once per class into
// `buffer` (which must hold kPPtrTypeStringCapacity bytes).
inline constexpr int kPPtrTypeStringCapacity = 128;
const char* MakePPtrTypeString(char* buffer, const char* className);

namespace PPtrDetail
{
// A referenced class names itself with `static const char* GetClassStringStatic()`.
template <typename T> const char* ClassName()
{
    if constexpr (std::is_same_v<T, Object>)
        return "Object";
    else if constexpr (std::is_same_v<T, EditorExtension>)
        return "EditorExtension";
    else
        return T::GetClassStringStatic();
}

// The reference's 4 + 8 stored bytes in every kind but the remapper.
template <typename TransferFunction> void TransferFields(int32_t& instanceID, TransferFunction& transfer)
{
    const bool fileIdentifiers = (transfer.GetFlags() & TransferFlags::FileIdentifiers) != 0;
    int32_t fileID = instanceID;
    int64_t pathID = 0;
    constexpr bool kWrites =
        std::is_same_v<TransferFunction, StreamWriter> || std::is_same_v<TransferFunction, JSONWrite>;
    if (kWrites && fileIdentifiers)
        InstanceIDToSerializedLocation(instanceID, fileID, pathID);
    transfer.Transfer(fileID, "m_FileID", 1);
    transfer.Transfer(pathID, "m_PathID", 1);
    if constexpr (kIsReadingTransfer<TransferFunction>)
        instanceID = fileIdentifiers ? SerializedLocationToInstanceID(fileID, pathID) : fileID;
}

// The class a pointer field of type T* may hold, checked when the field is read; null takes any
// object. Declared for each class that pointer fields refer to.
template <typename T> const TypeRecord* ReferencedType();
template <> const TypeRecord* ReferencedType<Object>();
template <> const TypeRecord* ReferencedType<GameObject>();
template <> const TypeRecord* ReferencedType<Vanto::Component>();
template <> const TypeRecord* ReferencedType<Transform>();

// The class PPtr<T>::Resolve checks, looked up by name at the first resolve after the classes are
// registered (every thread reads and writes the same value).
template <typename T> const TypeRecord* ResolvedType()
{
    if constexpr (std::is_same_v<T, Object> || std::is_same_v<T, EditorExtension>)
        return nullptr;
    else
    {
        static std::atomic<const TypeRecord*> s_Type{nullptr};
        const TypeRecord* type = s_Type.load(std::memory_order_relaxed);
        if (type == nullptr)
        {
            type = FindPPtrReferencedType(T::GetClassStringStatic());
            s_Type.store(type, std::memory_order_relaxed);
        }
        return type;
    }
}

template <typename TransferFunction> void TransferInstanceID(int32_t& instanceID, TransferFunction& transfer)
{
    if constexpr (std::is_same_v<TransferFunction, ReferenceRemapper>)
        transfer.TransferPPtr(instanceID);
    else
        TransferFields(instanceID, transfer);
}
} // namespace PPtrDetail

// A reference to an engine object by instance identifier; 0 is null. Never owns its object.
template <typename T> class PPtr
{
public:
    PPtr() = default;
    explicit PPtr(int32_t instanceID) : m_InstanceID(instanceID) {}
    PPtr(const T* object) : m_InstanceID(object != nullptr ? object->GetInstanceID() : 0) {}

    int32_t GetInstanceID() const { return m_InstanceID; }
    void SetInstanceID(int32_t instanceID) { m_InstanceID = instanceID; }
    bool IsNull() const { return m_InstanceID == 0; }

    // Loads the object when it is stored in a file and not in memory yet; null for an object of another class.
    T* Resolve() const { return static_cast<T*>(ResolvePPtrOfType(m_InstanceID, PPtrDetail::ResolvedType<T>())); }
    operator T*() const { return Resolve(); }
    T* operator->() const { return Resolve(); }

    bool operator==(const PPtr& other) const { return m_InstanceID == other.m_InstanceID; }

    static const char* GetTypeString()
    {
        static char s_Buffer[kPPtrTypeStringCapacity];
        static const char* const s_Name = MakePPtrTypeString(s_Buffer, PPtrDetail::ClassName<T>());
        return s_Name;
    }

    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        PPtrDetail::TransferInstanceID(m_InstanceID, transfer);
    }

private:
    int32_t m_InstanceID = 0;
};

// A field that keeps the referenced object's address: stored exactly as a PPtr. Reading resolves
// the identifier at once (loading-thread path under TransferFlags::ThreadedLoad with file
// identifiers); a remapper that writes back stores the object of the new identifier. An object of
// another class than T reads as null, so the pointer never holds the wrong type. While a
// DirectReferenceLog is open, reading records the identifier and the remap takes it from there.
template <typename T, typename TransferFunction>
void TransferDirectReference(TransferFunction& transfer, T*& pointer, const char* name, uint32_t metaFlags = 0)
{
    if constexpr (std::is_same_v<TransferFunction, ReferenceRemapper>)
    {
        // The object read may have been destroyed since: its identifier is asked of the log first.
        DirectReferenceLog* log = DirectReferenceLog::Open();
        const int32_t recorded = log != nullptr && pointer != nullptr ? log->Find(&pointer, pointer) : 0;
        PPtr<T> reference = recorded != 0 ? PPtr<T>(recorded) : PPtr<T>(pointer);
        transfer.Transfer(reference, name, metaFlags);
        if (transfer.IsWriteBack())
            pointer = static_cast<T*>(
                transfer.ResolveWrittenBack(reference.GetInstanceID(), PPtrDetail::ReferencedType<T>(), name));
        return;
    }
    PPtr<T> reference(pointer);
    transfer.Transfer(reference, name, metaFlags);
    if (!kIsReadingTransfer<TransferFunction>)
        return;
    constexpr uint32_t kFileIdentifiersAndThreadedLoad = TransferFlags::FileIdentifiers | TransferFlags::ThreadedLoad;
    const bool threaded = (transfer.GetFlags() & kFileIdentifiersAndThreadedLoad) == kFileIdentifiersAndThreadedLoad &&
                          kIsReadingTransfer<TransferFunction>;
    pointer = static_cast<T*>(
        ResolveTypedReadReference(reference.GetInstanceID(), threaded, PPtrDetail::ReferencedType<T>(), name));
    if (pointer != nullptr)
    {
        if (DirectReferenceLog* log = DirectReferenceLog::Open())
            log->Record(&pointer, pointer, reference.GetInstanceID());
    }
}

#pragma once

#include <cstdint>
#include <new>

#include "Runtime/Core/Init/InitCleanup.h"
#include "Runtime/Core/Memory/MemoryManager.h"

// When a RuntimeStatic's object is created.
enum RuntimeStaticCreationMode : int32_t
{
    kRuntimeStaticCreateAtRegistration = 0,
    kRuntimeStaticCreateAtInit = 1,
    kRuntimeStaticCreateOnFirstUse = 2, // by GetOrCreate; only the cleanup is registered
};

// The name fields and the registration of RuntimeStatic, independent of the object type.
class RuntimeStaticBase
{
public:
    static constexpr int kNameCapacity = 32;

    RuntimeStaticBase(const RuntimeStaticBase&) = delete;
    RuntimeStaticBase& operator=(const RuntimeStaticBase&) = delete;

    const char* GetAreaName() const { return m_AreaName; }
    const char* GetObjectName() const { return m_ObjectName; }

protected:
    RuntimeStaticBase(MemLabelIdentifier label, uint32_t alignment) : m_Label(label), m_Alignment(alignment) {}

    // Copies the names (cut to 31 characters; null counts as empty), creates the object at
    // once in mode 0, and registers `create` as init in mode 1 only and `destroy` as cleanup
    // in every mode, both with this holder (as a RuntimeStaticBase) as user data.
    void Register(const char* areaName, const char* objectName, int32_t mode, int32_t order, InitCleanupFunction create,
                  InitCleanupFunction destroy);

    void* m_Object = nullptr;
    MemLabelIdentifier m_Label;
    uint32_t m_Alignment;
    char m_AreaName[kNameCapacity] = {};
    char m_ObjectName[kNameCapacity] = {};
};

// Holds one global object of a unit, created by the init and cleanup table (or at once) and
// destroyed by its cleanup phase, instead of by a static constructor. Declared at namespace
// scope; the holder itself is never destroyed, so the cleanup may run after other statics.
template <typename T> class RuntimeStatic : public RuntimeStaticBase
{
public:
    RuntimeStatic(const char* areaName, const char* objectName, RuntimeStaticCreationMode mode, int32_t order,
                  MemLabelIdentifier label, uint32_t alignment = 16)
        : RuntimeStaticBase(label, alignment > alignof(T) ? alignment : static_cast<uint32_t>(alignof(T)))
    {
        Register(areaName, objectName, mode, order, &CreateCallback, &DestroyCallback);
    }

    // Null until created and after destruction.
    T* Get() const { return static_cast<T*>(m_Object); }

    // Allocates the object with the holder's label and alignment and default-constructs it;
    // does nothing when the object exists.
    void Create()
    {
        if (m_Object != nullptr)
            return;
        void* memory = AllocateWithLabel(sizeof(T), m_Alignment, m_Label, kAllocateOptionNone, "", __LINE__);
        if (memory != nullptr)
            m_Object = new (memory) T();
    }

    // The object, created first when it does not exist yet.
    T& GetOrCreate()
    {
        Create();
        return *Get();
    }

    // Destroys and frees the object; nothing happens when it was never created.
    void Destroy()
    {
        VantoDelete(static_cast<T*>(m_Object), m_Label);
        m_Object = nullptr;
    }

private:
    // The table's user data is the holder as a RuntimeStaticBase.
    static RuntimeStatic& FromUserData(void* holder)
    {
        return static_cast<RuntimeStatic&>(*static_cast<RuntimeStaticBase*>(holder));
    }
    static void CreateCallback(void* holder) { FromUserData(holder).Create(); }
    static void DestroyCallback(void* holder) { FromUserData(holder).Destroy(); }
};

#pragma once

#include <cstdint>
#include <functional>
#include <new>
#include <set>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Rectf.h"
#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Core/Memory/FixedBlockPool.h"
#include "Runtime/Objects/Behaviour.h"

struct ShaderPassContext;

// A screen-space UI component whose transform position is read as a normalised screen position. While
// enabled on an active game object it is listed in the process-wide element set, which every camera with an
// enabled GUI layer draws over its image.
class GUIElement : public Behaviour
{
public:
    static const char* GetClassStringStatic() { return "GUIElement"; }

    explicit GUIElement(MemLabelIdentifier label);
    ~GUIElement() override;
    const TypeRecord* GetType() const override;

    // Draws the element for a camera whose pixel rectangle is `cameraRect`.
    virtual void RenderGUIElement(const Rectf& cameraRect, ShaderPassContext& context) = 0;
    // The element's pixel rectangle, relative to the camera rectangle's origin.
    virtual Rectf GetScreenRect(const Rectf& cameraRect) = 0;

    // The point lies in the screen rectangle: left and bottom edges inside, right and top edges outside.
    bool HitTest(const Vector2f& point, const Rectf& cameraRect);

protected:
    void AddToManager() override;
    void RemoveFromManager() override;
};

// Hands single tree nodes out of a fixed-block pool; anything else comes from the general heap.
template <class T> class GUIElementNodeAllocator
{
public:
    using value_type = T;

    explicit GUIElementNodeAllocator(FixedBlockPool* pool) : m_Pool(pool) {}
    template <class U> GUIElementNodeAllocator(const GUIElementNodeAllocator<U>& other) : m_Pool(other.GetPool()) {}

    T* allocate(size_t count)
    {
        if (!FromPool(count))
            return static_cast<T*>(::operator new(count * sizeof(T)));
        void* block = m_Pool->Allocate(sizeof(T));
        if (block == nullptr)
            throw std::bad_alloc();
        return static_cast<T*>(block);
    }
    void deallocate(T* pointer, size_t count)
    {
        if (FromPool(count))
            m_Pool->Deallocate(pointer);
        else
            ::operator delete(pointer);
    }
    FixedBlockPool* GetPool() const { return m_Pool; }
    template <class U> bool operator==(const GUIElementNodeAllocator<U>& other) const
    {
        return m_Pool == other.GetPool();
    }

private:
    bool FromPool(size_t count) const { return count == 1 && sizeof(T) <= m_Pool->GetBlockSize(); }

    FixedBlockPool* m_Pool;
};

// The enabled and active elements by instance identifier (resolved on every use), and the changes queued
// since the set was last brought up to date. Main thread only.
class GUIElementSet
{
public:
    using Elements = std::set<int32_t, std::less<int32_t>, GUIElementNodeAllocator<int32_t>>;

    GUIElementSet();
    ~GUIElementSet();
    GUIElementSet(const GUIElementSet&) = delete;
    GUIElementSet& operator=(const GUIElementSet&) = delete;

    void QueueAdd(int32_t instanceID) { m_Pending.push_back({kAdd, instanceID}); }
    void QueueRemove(int32_t instanceID) { m_Pending.push_back({kRemove, instanceID}); }
    // Applies the queued changes in order; the pending list keeps its storage.
    void ApplyPending();

    const Elements& GetElements() const { return m_Elements; }
    size_t GetPendingCount() const { return m_Pending.size(); }

private:
    enum PendingKind : int32_t
    {
        kRemove = 0,
        kAdd = 1,
    };
    struct Pending
    {
        int32_t kind;
        int32_t instanceID;
    };

    FixedBlockPool m_Pool;
    Elements m_Elements;
    dynamic_array<Pending> m_Pending;
};

// Made and destroyed by the GUI layer's class hooks; null outside them.
GUIElementSet* GetGUIElementSet();
void CreateGUIElementSet();
void DestroyGUIElementSet();

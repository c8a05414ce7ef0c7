/*
 * Queues each element's arrival and departure by instance identifier in one process-wide set, and
 * tests points against an element's screen rectangle. The manager hooks only append to the pending
 * list; the tree that readers iterate changes when ApplyPending runs, so enabling or disabling an
 * element during an iteration does not disturb it. The set has to exist before elements register,
 * since the hooks drop their change while it is null.
 */
#include "Runtime/Camera/GUIElement.h"

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/RegisteredTypes.h"

namespace
{
// Holds one red-black tree node of a 32-bit key with room to spare.
constexpr uint32_t kGUIElementNodeBlockSize = 48;
constexpr uint32_t kGUIElementPoolChunkBytes = 4096;

GUIElementSet* s_GUIElementSet = nullptr;
} // namespace

GUIElement::GUIElement(MemLabelIdentifier label) : Behaviour(label) {}

GUIElement::~GUIElement() = default;

const TypeRecord* GUIElement::GetType() const
{
    return &TypeOf::GUIElement;
}

void GUIElement::AddToManager()
{
    if (s_GUIElementSet != nullptr)
        s_GUIElementSet->QueueAdd(GetInstanceID());
}

void GUIElement::RemoveFromManager()
{
    if (s_GUIElementSet != nullptr)
        s_GUIElementSet->QueueRemove(GetInstanceID());
}

bool GUIElement::HitTest(const Vector2f& point, const Rectf& cameraRect)
{
    const Rectf rect = GetScreenRect(cameraRect);
    // Half-open comparisons: a rectangle of zero or negative extent contains no point, and a NaN
    // coordinate fails too.
    return rect.x <= point.x && point.x < rect.x + rect.width && rect.y <= point.y && point.y < rect.y + rect.height;
}

GUIElementSet::GUIElementSet()
    : m_Pool("mempoolalloc", kGUIElementNodeBlockSize, kGUIElementPoolChunkBytes, kMemPoolAlloc),
      m_Elements(GUIElementNodeAllocator<int32_t>(&m_Pool)), m_Pending(kMemRenderer)
{
}

GUIElementSet::~GUIElementSet()
{
    // Every node goes back to the pool before the pool lets its chunks go.
    m_Elements.clear();
}

void GUIElementSet::ApplyPending()
{
    for (const Pending& pending : m_Pending)
    {
        // Inserting a listed identifier or erasing an absent one changes nothing, so the last
        // queued change for an identifier decides.
        if (pending.kind == kAdd)
            m_Elements.insert(pending.instanceID);
        else
            m_Elements.erase(pending.instanceID);
    }
    m_Pending.clear();
}

GUIElementSet* GetGUIElementSet()
{
    return s_GUIElementSet;
}

void CreateGUIElementSet()
{
    if (s_GUIElementSet == nullptr)
        s_GUIElementSet = VANTO_NEW(GUIElementSet, kMemRenderer)();
}

void DestroyGUIElementSet()
{
    if (s_GUIElementSet != nullptr)
        VantoDelete(s_GUIElementSet, kMemRenderer);
    s_GUIElementSet = nullptr;
}

VANTO_REGISTER_ABSTRACT_CLASS(GUIElement, GUIElement);

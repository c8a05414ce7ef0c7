#include "UILibrary/Core/CanvasRebuildRegistry.h"

#include <algorithm>

#include "ScriptingAPI/Core/InternalUtilities.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Logging/Debug.h"
#include "ScriptingAPI/UI/Canvas.h"
#include "Shims/ScriptRuntime/Delegates.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Core/ClipRegionRegistry.h"
#include "UILibrary/Core/ManagedReference.h"
#include "UILibrary/UIAssembly.h"

namespace VantoEngine::UI
{
namespace
{
using scriptrt::ManagedObject;
using RebuildQueue = IndexedSet<IRebuildable>;

// A pass flag set for the pass's lifetime: a frame that an error ends early leaves none set.
class RegistryPass
{
public:
    explicit RegistryPass(bool& flag) : m_Flag(flag) { m_Flag = true; }
    ~RegistryPass() { m_Flag = false; }
    RegistryPass(const RegistryPass&) = delete;
    RegistryPass& operator=(const RegistryPass&) = delete;

private:
    bool& m_Flag;
};

// Inside a catch block: the exception in the exception log, with the element's transform as context
// (none when that cannot be had either).
void RegistryLogCaught(ManagedObject* element)
{
    auto* exception = static_cast<scriptrt::Exception*>(scriptrt::CaughtException());
    Transform* context = nullptr;
    try
    {
        context = IRebuildable::CallTransform(element);
    }
    catch (...)
    {
    }
    Debug::LogException(exception, context);
}

// The element's work; what it raises is logged and the frame goes on.
template <class Work> void RegistryGuarded(RebuildQueue& queue, int32_t index, Work work)
{
    try
    {
        work(queue[index]);
    }
    catch (...)
    {
        RegistryLogCaught(queue[index]);
    }
}

// Every phase from `first` to `last` over the queue as it grows: elements queued meanwhile are
// appended and still rebuilt in the phase that is running.
void RegistryRunPhases(RebuildQueue& queue, CanvasUpdatePhase first, CanvasUpdatePhase last)
{
    for (int32_t phase = static_cast<int32_t>(first); phase <= static_cast<int32_t>(last); ++phase)
        for (int32_t i = 0; i < queue.get_Count(); ++i)
            if (CanvasRebuildRegistry::IsValidForUpdate(queue[i]))
                RegistryGuarded(queue, i,
                                [phase](ManagedObject* element)
                                { IRebuildable::CallRebuild(element, static_cast<CanvasUpdatePhase>(phase)); });
}

template <class Complete> void RegistryCompleteAll(RebuildQueue& queue, Complete complete)
{
    for (int32_t i = 0; i < queue.get_Count(); ++i)
        RegistryGuarded(queue, i, complete);
}

// From the last member down: a removal moves the last member into the hole, and it was examined. A
// completion may take other members out, so the walk goes on from within what is left.
template <class Complete> void RegistryRemoveInvalid(RebuildQueue& queue, Complete complete)
{
    for (int32_t i = queue.get_Count() - 1; i >= 0; i = std::min(i, queue.get_Count()) - 1)
    {
        ManagedObject* element = queue[i];
        if (element == nullptr)
        {
            queue.RemoveAt(i);
        }
        else if (IRebuildable::CallIsDestroyed(element))
        {
            queue.RemoveAt(i);
            try
            {
                complete(element);
            }
            catch (...)
            {
                RegistryLogCaught(element);
            }
        }
    }
}

void RegistryLogRefused(const char* format, ManagedObject* element)
{
    ObjectArray* args = scriptrt::NewArray<ManagedObject*>(1);
    (*args)[0] = element;
    Debug::LogError(TextFormatting::Format(scriptrt::StringNew(format), args));
}

void RegistryLayoutComplete(ManagedObject* element)
{
    IRebuildable::CallLayoutRebuildComplete(element);
}
void RegistryGraphicComplete(ManagedObject* element)
{
    IRebuildable::CallGraphicRebuildComplete(element);
}
} // namespace

CanvasRebuildRegistry* CanvasRebuildRegistry::s_Instance = nullptr;

CanvasRebuildRegistry* CanvasRebuildRegistry::get_instance()
{
    if (s_Instance == nullptr)
    {
        auto* registry = static_cast<CanvasRebuildRegistry*>(scriptrt::ObjectNew(StaticClass()));
        if (registry == nullptr)
            scriptrt::RaiseCoreException("OutOfMemoryException", "Out of memory making the canvas rebuild registry.");
        registry->m_LayoutQueue = RebuildQueue::New();
        registry->m_GraphicQueue = RebuildQueue::New();
        const scriptrt::Method* runUpdate = scriptrt::ClassGetMethodFromName(StaticClass(), "RunUpdate", 0);
        Canvas::add_willRenderCanvases(static_cast<Canvas::WillRenderCanvases*>(
            scriptrt::DelegateCreate(Canvas::WillRenderCanvases::StaticClass(), registry, runUpdate)));
        s_Instance = registry;
    }
    return s_Instance;
}

bool CanvasRebuildRegistry::QueueLayoutRebuild(ManagedObject* element)
{
    return TryQueueLayoutRebuild(element);
}

bool CanvasRebuildRegistry::TryQueueLayoutRebuild(ManagedObject* element)
{
    return get_instance()->m_LayoutQueue->AddUnique(element);
}

bool CanvasRebuildRegistry::QueueGraphicRebuild(ManagedObject* element)
{
    return TryQueueGraphicRebuild(element);
}

bool CanvasRebuildRegistry::TryQueueGraphicRebuild(ManagedObject* element)
{
    CanvasRebuildRegistry* registry = get_instance();
    if (registry->m_GraphicPassRunning)
    {
        RegistryLogRefused(kRegistryGraphicDuringGraphicPass, element);
        return false;
    }
    return registry->m_GraphicQueue->AddUnique(element);
}

void CanvasRebuildRegistry::DequeueFromRebuild(ManagedObject* element)
{
    CanvasRebuildRegistry* registry = get_instance();
    if (registry->m_LayoutPassRunning)
    {
        RegistryLogRefused(kRegistryDequeueDuringPass, element);
    }
    else
    {
        IRebuildable::CallLayoutRebuildComplete(element);
        registry->m_LayoutQueue->Remove(element);
    }
    if (registry->m_GraphicPassRunning)
    {
        RegistryLogRefused(kRegistryDequeueDuringPass, element);
    }
    else
    {
        IRebuildable::CallGraphicRebuildComplete(element);
        registry->m_GraphicQueue->Remove(element);
    }
}

bool CanvasRebuildRegistry::IsRunningLayoutPass()
{
    return get_instance()->m_LayoutPassRunning;
}

bool CanvasRebuildRegistry::IsRunningGraphicPass()
{
    return get_instance()->m_GraphicPassRunning;
}

void CanvasRebuildRegistry::RunUpdate()
{
    RemoveInvalidElements();
    {
        const RegistryPass layoutPass(m_LayoutPassRunning);
        m_LayoutQueue->Sort(&CompareByDepth);
        RegistryRunPhases(*m_LayoutQueue, CanvasUpdatePhase::BeforeLayout, CanvasUpdatePhase::AfterLayout);
        RegistryCompleteAll(*m_LayoutQueue, &RegistryLayoutComplete);
        m_LayoutQueue->Clear();
    }
    // Clipping sees final layout; graphics see final clipping.
    ClipRegionRegistry::get_instance()->ApplyAll();
    {
        const RegistryPass graphicPass(m_GraphicPassRunning);
        RegistryRunPhases(*m_GraphicQueue, CanvasUpdatePhase::BeforeRender, CanvasUpdatePhase::LateBeforeRender);
        RegistryCompleteAll(*m_GraphicQueue, &RegistryGraphicComplete);
        m_GraphicQueue->Clear();
    }
}

void CanvasRebuildRegistry::RemoveInvalidElements()
{
    RegistryRemoveInvalid(*m_LayoutQueue, &RegistryLayoutComplete);
    RegistryRemoveInvalid(*m_GraphicQueue, &RegistryGraphicComplete);
}

bool CanvasRebuildRegistry::IsValidForUpdate(ManagedObject* element)
{
    if (element == nullptr)
        return false;
    static const scriptrt::Class* const s_EngineObject = Object::StaticClass();
    if (!scriptrt::ClassIsSubclassOf(element->GetClass(), s_EngineObject, false))
        return true;
    return Object::op_Inequality(static_cast<Object*>(element), nullptr);
}

int32_t CanvasRebuildRegistry::AncestorCount(Transform* transform)
{
    if (!IsAlive(transform))
        return 0;
    int32_t count = 0;
    for (Transform* parent = transform->get_parent(); IsAlive(parent); parent = parent->get_parent())
        ++count;
    return count;
}

int32_t CanvasRebuildRegistry::CompareByDepth(ManagedObject* a, ManagedObject* b)
{
    return AncestorCount(IRebuildable::CallTransform(a)) - AncestorCount(IRebuildable::CallTransform(b));
}

SCRIPTRT_CLASS(CanvasRebuildRegistry, kUIAssembly, kUINamespace, "CanvasRebuildRegistry", scriptrt::ManagedObject)
{
    using Self = CanvasRebuildRegistry;
    c.Sealed();
    c.AddField("m_LayoutPassRunning", &Self::m_LayoutPassRunning, scriptrt::kFieldPrivate);
    c.AddField("m_GraphicPassRunning", &Self::m_GraphicPassRunning, scriptrt::kFieldPrivate);
    c.AddField("m_LayoutQueue", &Self::m_LayoutQueue, scriptrt::kFieldPrivate);
    c.AddField("m_GraphicQueue", &Self::m_GraphicQueue, scriptrt::kFieldPrivate);
    c.AddStaticField("s_Instance", &Self::s_Instance, scriptrt::kFieldPrivate);
    c.AddMethod<&Self::get_instance>("get_instance");
    c.AddMethod<&Self::QueueLayoutRebuild>("QueueLayoutRebuild");
    c.AddMethod<&Self::TryQueueLayoutRebuild>("TryQueueLayoutRebuild");
    c.AddMethod<&Self::QueueGraphicRebuild>("QueueGraphicRebuild");
    c.AddMethod<&Self::TryQueueGraphicRebuild>("TryQueueGraphicRebuild");
    c.AddMethod<&Self::DequeueFromRebuild>("DequeueFromRebuild");
    c.AddMethod<&Self::IsRunningLayoutPass>("IsRunningLayoutPass");
    c.AddMethod<&Self::IsRunningGraphicPass>("IsRunningGraphicPass");
    c.AddMethod<&Self::RunUpdate>("RunUpdate"); // the event's listener
    ReferenceParametersAs(c, IRebuildable::StaticClass());
}
} // namespace VantoEngine::UI

/*
 * Finds which rectangle a layout change affects, queues a pooled job for it and walks the
 * hierarchy below it when the job runs. Marking climbs to a root and offers a job to the registry,
 * which calls Rebuild in the layout phase and hands the job back through LayoutRebuildComplete;
 * RebuildNow runs the same walks without the queue. Sources and drivers may destroy objects while
 * they run, so the walks test again that an object is alive before using it.
 */
#include "UILibrary/Layout/LayoutRebuildJob.h"

#include "ScriptingAPI/Core/ManagedCasts.h"
#include "ScriptingAPI/Core/Object.h"
#include "Shims/ScriptRuntime/Delegates.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Core/CanvasRebuildRegistry.h"
#include "UILibrary/Core/ListRecycler.h"
#include "UILibrary/Layout/LayoutComponents.h"
#include "UILibrary/Layout/LayoutInterfaces.h"
#include "UILibrary/UIAssembly.h"

namespace VantoEngine::UI
{
namespace
{
using LayoutPassAction = void (*)(scriptrt::ManagedObject* component);
using LayoutChildren = scriptrt::List<Transform*>;

// The pool's reset callback: a returned job lets go of its rectangle, so an idle job does not keep
// referring to it.
void LayoutRebuildJobClear(LayoutRebuildJob* job)
{
    job->Clear();
}

// The rectangle's children as they are when its turn comes, in child order, in a scratch list that
// goes back on every path: a child destroyed while an earlier one is laid out drops out, and the rest
// keep their turns.
class LayoutChildList
{
public:
    // Copies the children before any is visited, because destroying one shifts the indices of the
    // live child list and a sibling would be skipped.
    explicit LayoutChildList(RectTransform* rect) : m_List(ListRecycler<Transform*>::Acquire())
    {
        for (int32_t i = 0, count = rect->get_childCount(); i < count; ++i)
            m_List->Add(rect->GetChild(i));
    }
    ~LayoutChildList() { ListRecycler<Transform*>::Recycle(m_List); }
    // A copy would hand the same scratch list back twice.
    LayoutChildList(const LayoutChildList&) = delete;
    LayoutChildList& operator=(const LayoutChildList&) = delete;

    int32_t Count() const { return m_List->Count(); }
    // A child that is not a rectangle transform, or that is gone, as none.
    RectTransform* operator[](int32_t index) const { return TryCast<RectTransform>(LiveChild(index)); }

private:
    Transform* LiveChild(int32_t index) const
    {
        // Tested at each read, not when the list is filled, since a child may die between the two.
        Transform* child = (*m_List)[index];
        return IsAlive(child) ? child : nullptr;
    }
    LayoutChildren* m_List;
};

// Sizes, children first. Below a rectangle without enabled sources and without any group driver
// (enabled or not) nothing is visited.
void LayoutComputePass(RectTransform* rect, LayoutPassAction action)
{
    // Also takes the null that the child list gives for a dead child or one that is not a
    // RectTransform.
    if (!IsAlive(rect))
        return;
    LayoutComponents sources = LayoutComponents::Of<ILayoutSource>(rect);
    sources.RemoveDisabledBehaviours();
    // GetComponent finds a disabled group too, so sizes below it are still computed although the
    // group itself was removed from the sources.
    if (sources.Count() == 0 && !IsAlive(rect->GetComponent(SystemTypeOf<ILayoutGroupDriver>())))
        return;
    {
        // The inner scope returns the scratch list before this rectangle's own sources run.
        const LayoutChildList children(rect);
        for (int32_t i = 0; i < children.Count(); ++i)
            LayoutComputePass(children[i], action);
    }
    // The sources were collected before the children ran, and a child's computation may have
    // destroyed one since.
    for (int32_t i = 0; i < sources.Count(); ++i)
        if (IsAlive(sources[i]))
            action(sources[i]);
}

// Goes by the driver's class, so a driver that is both a self driver and a group driver counts as
// a self driver and is applied once, in the first round.
bool LayoutIsSelfDriver(Component* driver)
{
    return scriptrt::ClassIsSubclassOf(driver->GetClass(), ILayoutSelfDriver::StaticClass(), true);
}

// Rectangles, parents first: the rectangle's self drivers, then its other drivers, then its children.
// Below a rectangle without enabled drivers nothing is visited.
void LayoutApplyPass(RectTransform* rect, LayoutPassAction action)
{
    if (!IsAlive(rect))
        return;
    LayoutComponents drivers = LayoutComponents::Of<ILayoutDriver>(rect);
    drivers.RemoveDisabledBehaviours();
    if (drivers.Count() == 0)
        return;
    // Two rounds over the same drivers: a rectangle's own size is set before the drivers that
    // place children inside it run, whatever the component order.
    for (const bool self : {true, false})
        for (int32_t i = 0; i < drivers.Count(); ++i)
            if (LayoutIsSelfDriver(drivers[i]) == self && IsAlive(drivers[i]))
                action(drivers[i]);
    // A driver may have destroyed its own rectangle, and its children with it.
    if (!IsAlive(rect))
        return;
    // Listed only after the drivers have run, so children they added or removed are taken as they
    // now stand.
    const LayoutChildList children(rect);
    for (int32_t i = 0; i < children.Count(); ++i)
        LayoutApplyPass(children[i], action);
}
} // namespace

InstancePool<LayoutRebuildJob>* LayoutRebuildJob::s_Jobs = nullptr;

// The null pool guards both steps, so the engine's handler is added along with the pool and not
// again on later calls.
InstancePool<LayoutRebuildJob>* LayoutRebuildJob::Jobs()
{
    if (s_Jobs == nullptr)
    {
        s_Jobs = InstancePool<LayoutRebuildJob>::New(
            nullptr, EventAction<LayoutRebuildJob*>::FromFunction<&LayoutRebuildJobClear>());
        RectTransform::add_reapplyDrivenProperties(static_cast<RectTransform::ReapplyDrivenProperties*>(
            scriptrt::DelegateFromFunction<&OnReapplyDrivenProperties>(
                RectTransform::ReapplyDrivenProperties::StaticClass())));
    }
    return s_Jobs;
}

void LayoutRebuildJob::MarkForRebuild(RectTransform* rect)
{
    Jobs(); // any first use makes the static state, the engine's handler included
    if (!IsAlive(rect))
        return;
    RectTransform* root = rect;
    for (;;)
    {
        // Null at the top of the hierarchy or under a parent that is not a RectTransform; the test
        // below then fails and ends the climb.
        auto* parent = TryCast<RectTransform>(root->get_parent());
        // A disabled group breaks the chain: from Leaf under Inner (enabled), Middle (disabled)
        // and Outer (enabled), the climb stops at Inner.
        if (!HasEnabledLayoutComponent<ILayoutGroupDriver>(parent))
            break;
        root = parent;
    }
    // After any climb the root is known to carry an enabled group; only a rectangle that is still
    // its own root needs this test.
    if (root == rect && !HasEnabledLayoutComponent<ILayoutDriver>(rect))
        return;
    MarkRootForRebuild(root);
}

void LayoutRebuildJob::MarkRootForRebuild(RectTransform* controller)
{
    if (!IsAlive(controller))
        return;
    InstancePool<LayoutRebuildJob>* jobs = Jobs();
    // The registry compares whole jobs, so one has to be filled in before a duplicate can be
    // noticed. A refused job goes back here; an accepted one stays out until
    // LayoutRebuildComplete.
    LayoutRebuildJob* job = jobs->Acquire();
    job->Initialize(controller);
    if (!CanvasRebuildRegistry::TryQueueLayoutRebuild(job))
        jobs->Recycle(job);
}

void LayoutRebuildJob::RebuildNow(RectTransform* layoutRoot)
{
    InstancePool<LayoutRebuildJob>* jobs = Jobs();
    LayoutRebuildJob* job = jobs->Acquire();
    job->Initialize(layoutRoot);
    // Component code runs inside and may throw. The job goes back to the pool on that path as
    // well, and the caller still gets the exception.
    try
    {
        job->Rebuild(CanvasUpdatePhase::Layout);
    }
    catch (...)
    {
        jobs->Recycle(job);
        throw;
    }
    jobs->Recycle(job);
}

void LayoutRebuildJob::OnReapplyDrivenProperties(RectTransform* driven)
{
    MarkForRebuild(driven);
}

void LayoutRebuildJob::Initialize(RectTransform* controller)
{
    m_ToRebuild = controller;
    // Taken once while the rectangle is at hand, so hashing and comparing a queued job need not
    // touch the rectangle, even after it is destroyed.
    m_CachedHashFromTransform = controller != nullptr ? controller->GetHashCode() : 0;
}

void LayoutRebuildJob::Clear()
{
    m_ToRebuild = nullptr;
    m_CachedHashFromTransform = 0;
}

Transform* LayoutRebuildJob::get_transform()
{
    return m_ToRebuild;
}

void LayoutRebuildJob::Rebuild(CanvasUpdatePhase executing)
{
    if (executing != CanvasUpdatePhase::Layout)
        return;
    // The order matters: widths are applied before vertical sizes are computed, so a height that
    // depends on the width reads the new one. Every pass collects components and children afresh,
    // so what one pass destroyed is absent from the next.
    LayoutComputePass(m_ToRebuild, &ILayoutSource::CallComputeHorizontalInput);
    LayoutApplyPass(m_ToRebuild, &ILayoutDriver::CallApplyHorizontal);
    LayoutComputePass(m_ToRebuild, &ILayoutSource::CallComputeVerticalInput);
    LayoutApplyPass(m_ToRebuild, &ILayoutDriver::CallApplyVertical);
}

void LayoutRebuildJob::LayoutRebuildComplete()
{
    // Going back clears the job, so its rectangle must not be read through it after this call.
    Jobs()->Recycle(this);
}

bool LayoutRebuildJob::IsDestroyed()
{
    // A job without a rectangle, such as a cleared one, counts as destroyed too.
    return !IsAlive(m_ToRebuild);
}

bool LayoutRebuildJob::Equals(scriptrt::ManagedObject* other)
{
    auto* job = TryCast<LayoutRebuildJob>(other);
    // TryCast gives null for null and for objects of another type, so neither equals a job.
    return job != nullptr && job->m_CachedHashFromTransform == m_CachedHashFromTransform;
}

scriptrt::String* LayoutRebuildJob::ToString()
{
    // Tests for null only, so a job whose rectangle was destroyed still asks that rectangle for
    // its text.
    scriptrt::String* target = m_ToRebuild != nullptr ? m_ToRebuild->ToString() : scriptrt::StringNew("null");
    return scriptrt::StringConcat(scriptrt::StringNew(kLayoutRebuildJobText), target);
}

SCRIPTRT_CLASS(LayoutRebuildJob, kUIAssembly, kUINamespace, "LayoutRebuildJob", scriptrt::ManagedObject)
{
    using Self = LayoutRebuildJob;
    c.Sealed().Interface(IRebuildable::StaticClass());
    c.AddField("m_ToRebuild", &Self::m_ToRebuild, scriptrt::kFieldPrivate);
    c.AddField("m_CachedHashFromTransform", &Self::m_CachedHashFromTransform, scriptrt::kFieldPrivate);
    c.AddStaticField("s_Jobs", &Self::s_Jobs, scriptrt::kFieldPrivate);
    c.AddMethod<&Self::MarkForRebuild>("MarkForRebuild");
    c.AddMethod<&Self::MarkRootForRebuild>("MarkRootForRebuild");
    c.AddMethod<&Self::RebuildNow>("RebuildNow");
    c.AddMethod<&Self::OnReapplyDrivenProperties>("OnReapplyDrivenProperties");
    c.AddMethod<&Self::Initialize>("Initialize");
    c.AddMethod<&Self::Clear>("Clear");
    c.AddMethod<&Self::get_transform>("get_transform");
    c.AddMethod<&Self::Rebuild>("Rebuild");
    c.AddMethod<&Self::LayoutRebuildComplete>("LayoutRebuildComplete");
    c.AddMethod<&Self::GraphicRebuildComplete>("GraphicRebuildComplete");
    c.AddMethod<&Self::IsDestroyed>("IsDestroyed");
    // Registered as virtual, like the two below, so that callers holding a job as a plain managed
    // object reach these versions and compare by the cached hash.
    c.AddMethod<&Self::GetHashCode>("GetHashCode", scriptrt::kMethodPublic | scriptrt::kMethodVirtual);
    c.AddMethod<&Self::Equals>("Equals", scriptrt::kMethodPublic | scriptrt::kMethodVirtual);
    c.AddMethod<&Self::ToString>("ToString", scriptrt::kMethodPublic | scriptrt::kMethodVirtual);
}
} // namespace VantoEngine::UI

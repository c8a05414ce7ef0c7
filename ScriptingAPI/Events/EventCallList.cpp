#include "ScriptingAPI/Events/EventCallList.h"

#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace VantoEngine
{
namespace
{
EventCallListItems* EventCallListNewItems()
{
    EventCallListItems* items = EventCallListItems::New();
    if (items == nullptr)
        scriptrt::RaiseCoreException("OutOfMemoryException", "Out of memory making an event's call list.");
    return items;
}

// Empties the list in place and lets go of the calls it held.
void EventCallListEmpty(EventCallListItems* items)
{
    for (int32_t i = 0; i < items->Count(); ++i)
        (*items)[i] = nullptr;
    items->size = 0;
    ++items->version;
}
} // namespace

EventCallList* EventCallList::New()
{
    auto* list = static_cast<EventCallList*>(scriptrt::ObjectNew(StaticClass()));
    if (list == nullptr)
        scriptrt::RaiseCoreException("OutOfMemoryException", "Out of memory making an event's call list.");
    list->Construct();
    return list;
}

void EventCallList::Construct()
{
    serializedCalls = EventCallListNewItems();
    runtimeCalls = EventCallListNewItems();
    executingCalls = EventCallListNewItems();
    needsUpdate = true;
}

void EventCallList::AddSerializedCall(EventCallBase* call)
{
    serializedCalls->Add(call);
    needsUpdate = true;
}

void EventCallList::AddListener(EventCallBase* call)
{
    runtimeCalls->Add(call);
    needsUpdate = true;
}

void EventCallList::RemoveListener(scriptrt::ManagedObject* target, const scriptrt::Method* method)
{
    // Every call is asked first, so that a call that refuses (one without a listener raises) leaves the
    // list as it was; Find changes nothing, so the second pass keeps exactly the calls the first did not
    // match.
    int32_t matches = 0;
    for (int32_t i = 0; i < runtimeCalls->Count(); ++i)
        matches += (*runtimeCalls)[i]->Find(target, method) ? 1 : 0;
    needsUpdate = true;
    if (matches == 0)
        return;
    int32_t kept = 0;
    for (int32_t i = 0; i < runtimeCalls->Count(); ++i)
    {
        EventCallBase* call = (*runtimeCalls)[i];
        if (!call->Find(target, method))
            (*runtimeCalls)[kept++] = call;
    }
    for (int32_t i = kept; i < runtimeCalls->Count(); ++i)
        (*runtimeCalls)[i] = nullptr;
    runtimeCalls->size = kept;
    ++runtimeCalls->version;
}

void EventCallList::Clear()
{
    EventCallListEmpty(runtimeCalls);
    needsUpdate = true;
}

void EventCallList::ClearSerialized()
{
    EventCallListEmpty(serializedCalls);
    needsUpdate = true;
}

void EventCallList::Invoke(EventArguments* arguments)
{
    if (needsUpdate)
    {
        EventCallListEmpty(executingCalls);
        for (int32_t i = 0; i < serializedCalls->Count(); ++i)
            executingCalls->Add((*serializedCalls)[i]);
        for (int32_t i = 0; i < runtimeCalls->Count(); ++i)
            executingCalls->Add((*runtimeCalls)[i]);
        needsUpdate = false;
    }
    for (int32_t i = 0; i < executingCalls->Count(); ++i)
        (*executingCalls)[i]->Invoke(arguments);
}

SCRIPTRT_CLASS(EventCallList, "VantoEngine.dll", "VantoEngine", "EventCallList", scriptrt::ManagedObject)
{
    c.Sealed();
    c.AddField("serializedCalls", &EventCallList::serializedCalls, scriptrt::kFieldPrivate);
    c.AddField("runtimeCalls", &EventCallList::runtimeCalls, scriptrt::kFieldPrivate);
    c.AddField("executingCalls", &EventCallList::executingCalls, scriptrt::kFieldPrivate);
    c.AddField("needsUpdate", &EventCallList::needsUpdate, scriptrt::kFieldPrivate);
    c.AddMethod<&EventCallList::Construct>(".ctor");
    c.AddMethod<&EventCallList::Invoke>("Invoke");
}
} // namespace VantoEngine

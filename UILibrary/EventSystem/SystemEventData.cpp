/*
 * Gives event receivers access to one event system without holding any state of its own. The
 * active module and the selection are read from m_EventSystem at the time of each call, so two
 * reads of the same data can differ. The getters and the setter use that pointer directly, so the
 * creator must pass an event system that is not null.
 */
#include "UILibrary/EventSystem/SystemEventData.h"

#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/EventSystem/EventSystem.h"
#include "UILibrary/EventSystem/InputModuleBase.h"
#include "UILibrary/UIAssembly.h"

namespace VantoEngine::UI
{
scriptrt::ManagedObject* SystemEventData::NewOfClass(scriptrt::Class* klass, EventSystem* eventSystem)
{
    auto* data = static_cast<SystemEventData*>(scriptrt::ObjectNew(klass));
    if (data == nullptr)
        scriptrt::RaiseCoreException("OutOfMemoryException", "Out of memory making UI event data.");
    // Set here and not in New, so that derived data classes allocated through klass get it too.
    data->m_EventSystem = eventSystem;
    return data;
}

SystemEventData* SystemEventData::New(EventSystem* eventSystem)
{
    return static_cast<SystemEventData*>(NewOfClass(StaticClass(), eventSystem));
}

InputModuleBase* SystemEventData::get_activeModule()
{
    return m_EventSystem->get_activeModule();
}

GameObject* SystemEventData::get_selectedObject()
{
    return m_EventSystem->get_selectedObject();
}

void SystemEventData::set_selectedObject(GameObject* value)
{
    m_EventSystem->SetSelectedGameObject(value, this);
}

SCRIPTRT_CLASS(SystemEventData, kUIAssembly, kUINamespace, "SystemEventData", EventDataBase)
{
    using Self = SystemEventData;
    c.AddField("m_EventSystem", &Self::m_EventSystem, scriptrt::kFieldPrivate);
    c.AddMethod<&Self::get_activeModule>("get_activeModule");
    c.AddMethod<&Self::get_selectedObject>("get_selectedObject");
    c.AddMethod<&Self::set_selectedObject>("set_selectedObject");
}
} // namespace VantoEngine::UI

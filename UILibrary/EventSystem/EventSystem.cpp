/*
 * Runs a scene's UI input: it picks the input module that works each frame, keeps the selected
 * object and sorts what lies under a pointer. The per-frame update acts only on the current system
 * while it is not paused; it updates the modules, settles which one is active, and then either
 * activates a module or lets the active one process input, not both in one frame. Selection
 * changes go out through EventDispatch, whose receivers may call back in, so a flag guards against
 * a nested change. Raycasts work on a copy of the registry for a similar reason. The last part
 * registers the class, its fields and its methods with the script runtime.
 */
#include "UILibrary/EventSystem/EventSystem.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "ScriptingAPI/Core/ClassAttributes.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/InternalUtilities.h"
#include "ScriptingAPI/Core/SortingLayer.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Logging/Debug.h"
#include "ScriptingAPI/Settings/SystemInfo.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Core/ListRecycler.h"
#include "UILibrary/Core/ObsoleteMember.h"
#include "UILibrary/Core/SerializedFields.h"
#include "UILibrary/EventSystem/EventDispatch.h"
#include "UILibrary/EventSystem/EventText.h"
#include "UILibrary/EventSystem/InputModuleBase.h"
#include "UILibrary/EventSystem/PointerEventData.h"
#include "UILibrary/EventSystem/RaycasterRegistry.h"
#include "UILibrary/UIAssembly.h"

namespace VantoEngine::UI
{
namespace
{
// These two texts are named arrays because they are passed as template arguments further down,
// where a string literal is not allowed.
constexpr char kEventSystemLastSelectedObsolete[] = "lastSelectedGameObject is no longer supported";
constexpr char kEventSystemFormerFirstSelected[] = "m_Selected";

// The greater first.
int32_t EventSystemGreaterFirst(int32_t a, int32_t b)
{
    // Equal values would also give 1, so callers must rule out equality first, as each call in
    // this file does.
    return a > b ? -1 : 1;
}

// Ordinary float order, in which a distance that is not a number comes before every number.
int32_t EventSystemCompareFloats(float a, float b)
{
    if (a < b)
        return -1;
    if (a > b)
        return 1;
    if (a == b)
        return 0;
    // Reached only when at least one value is not a number, as all three comparisons above are
    // then false. For example, (NaN, 3) gives -1, (3, NaN) gives 1 and (NaN, NaN) gives 0, so
    // swapping the arguments always flips the sign.
    if (std::isnan(a))
        return std::isnan(b) ? 0 : -1;
    return 1;
}

// The heap functions need a strict ordering, so a tie, which compares as 0, must answer false both
// ways round.
bool EventSystemSortsFirst(const RaycastResult& a, const RaycastResult& b)
{
    return EventSystem::CompareRaycastResults(a, b) < 0;
}

// The raycasters registered when a raycast pass begins, so that one leaving the registry during the pass
// (disabled or destroyed by what its hit test ran) does not shift the next one past the walk. The list
// is a recycled one and goes back on every path.
class EventSystemRaycasterSnapshot
{
public:
    EventSystemRaycasterSnapshot() : m_List(ListRecycler<RaycasterBase*>::Acquire())
    {
        scriptrt::List<RaycasterBase*>* registered = RaycasterRegistry::get_raycasters();
        for (int32_t i = 0; i < registered->Count(); ++i)
            m_List->Add((*registered)[i]);
    }
    ~EventSystemRaycasterSnapshot() { ListRecycler<RaycasterBase*>::Recycle(m_List); }
    // A copy would hold the same list and recycle it a second time.
    EventSystemRaycasterSnapshot(const EventSystemRaycasterSnapshot&) = delete;
    EventSystemRaycasterSnapshot& operator=(const EventSystemRaycasterSnapshot&) = delete;
    scriptrt::List<RaycasterBase*>* List() const { return m_List; }

private:
    scriptrt::List<RaycasterBase*>* m_List;
};

// The object is passed twice: in the array to fill {0} in the message, and as the object the log
// entry refers to.
void EventSystemLogSelectionChanging(GameObject* selected)
{
    ObjectArray* args = scriptrt::NewArray<scriptrt::ManagedObject*>(1);
    (*args)[0] = selected;
    Debug::LogError(TextFormatting::Format(scriptrt::StringNew(kEventSystemSelectionChanging), args), selected);
}
} // namespace

EventSystem* EventSystem::s_Current = nullptr;

// Creates the list on first use, so callers never have to check for null.
scriptrt::List<InputModuleBase*>* EventSystem::Modules()
{
    if (m_Modules == nullptr)
        m_Modules = scriptrt::List<InputModuleBase*>::New();
    return m_Modules;
}

void EventSystem::SetSelectedGameObject(GameObject* selected, EventDataBase* data)
{
    // This is tested before the equality check, so while a change runs even a request for the
    // object already selected is refused and logged. A receiver of the deselect or select event
    // that asks for another object gets the error, and the running change carries on.
    if (m_SelectionChanging)
    {
        EventSystemLogSelectionChanging(selected);
        return;
    }
    m_SelectionChanging = true;
    if (Object::op_Equality(selected, m_SelectedObject))
    {
        // This early way out has to lower the flag as well, or every later change would be
        // refused.
        m_SelectionChanging = false;
        return;
    }
    try
    {
        // While the deselect receivers run, the old object is still the selected one; the select
        // receivers already see the new one. With nothing selected before, the target is null and
        // no deselect is sent.
        EventDispatch::Execute(m_SelectedObject, data, EventDispatch::get_deselectCall());
        m_SelectedObject = selected;
        EventDispatch::Execute(m_SelectedObject, data, EventDispatch::get_selectCall());
    }
    catch (...)
    {
        // The flag must not stay raised after an exception. The selection itself is not rolled
        // back: a throw during deselect leaves the old object selected, a throw during select
        // leaves the new one.
        m_SelectionChanging = false;
        throw;
    }
    m_SelectionChanging = false;
}

void EventSystem::SetSelectedGameObject(GameObject* selected)
{
    if (m_SelectionEventData == nullptr)
        m_SelectionEventData = SystemEventData::New(this);
    SetSelectedGameObject(selected, m_SelectionEventData);
}

void EventSystem::RefreshModuleList()
{
    scriptrt::List<InputModuleBase*>* modules = Modules();
    GetComponents<InputModuleBase>(modules);
    // Going from the end, a removal shifts only entries that were already checked. Removing index
    // 1 of 3 moves the last entry to index 1, and the loop goes on with index 0.
    for (int32_t i = modules->Count() - 1; i >= 0; --i)
    {
        InputModuleBase* module = (*modules)[i];
        if (!IsAlive(module) || !module->IsActive())
            modules->RemoveAt(i);
    }
}

void EventSystem::CollectRaycastResults(PointerEventData* eventData, RaycastResultList* raycastResults)
{
    raycastResults->Clear();
    const EventSystemRaycasterSnapshot snapshot;
    scriptrt::List<RaycasterBase*>* raycasters = snapshot.List();
    for (int32_t i = 0; i < raycasters->Count(); ++i)
    {
        RaycasterBase* raycaster = (*raycasters)[i];
        // The copied list still holds raycasters that were disabled or destroyed earlier in this
        // pass, so each is checked again right before its turn.
        if (!IsAlive(raycaster) || !raycaster->IsActive())
            continue;
        raycaster->Raycast(eventData, raycastResults);
    }
    // A heap sort stays within the list whatever the ordering answers; equal results may end in any
    // order.
    if (raycastResults->Count() > 1)
    {
        // These point straight into the list's storage, so the list must not be changed until the
        // sort is done. The count check above also ensures that element 0 exists.
        RaycastResult* first = &(*raycastResults)[0];
        RaycastResult* last = first + raycastResults->Count();
        // Both steps need the same ordering. The sort leaves the result that comes first at index
        // 0, which is where a caller finds the topmost hit.
        std::make_heap(first, last, &EventSystemSortsFirst);
        std::sort_heap(first, last, &EventSystemSortsFirst);
    }
}

int32_t EventSystem::CompareRaycastResults(const RaycastResult& a, const RaycastResult& b)
{
    // Two hits of the same raycaster would tie on all three of these keys, so the comparison goes
    // straight to the sorting layer.
    if (Object::op_Inequality(a.raycaster, b.raycaster))
    {
        Camera* cameraA = a.raycaster->get_raycastCamera();
        Camera* cameraB = b.raycaster->get_raycastCamera();
        // Depth decides only if both cameras are alive and their depths differ. With depths 1 and
        // 0 the hit seen by the camera of depth 1 comes first; if either raycaster has no camera,
        // the sort order priority is asked next.
        if (IsAlive(cameraA) && IsAlive(cameraB) && cameraA->get_depth() != cameraB->get_depth())
            return cameraA->get_depth() > cameraB->get_depth() ? -1 : 1;
        const int32_t sortA = a.raycaster->get_sortOrderPriority();
        const int32_t sortB = b.raycaster->get_sortOrderPriority();
        if (sortA != sortB)
            return EventSystemGreaterFirst(sortA, sortB);
        const int32_t renderA = a.raycaster->get_renderOrderPriority();
        const int32_t renderB = b.raycaster->get_renderOrderPriority();
        if (renderA != renderB)
            return EventSystemGreaterFirst(renderA, renderB);
    }
    if (a.sortingLayer != b.sortingLayer)
    {
        // The ids are compared only for equality; the order comes from the layer values they stand
        // for. Two ids with the same value fall through to the sorting order.
        const int32_t layerA = SortingLayer::GetLayerValueFromID(a.sortingLayer);
        const int32_t layerB = SortingLayer::GetLayerValueFromID(b.sortingLayer);
        if (layerA != layerB)
            return EventSystemGreaterFirst(layerA, layerB);
    }
    if (a.sortingOrder != b.sortingOrder)
        return EventSystemGreaterFirst(a.sortingOrder, b.sortingOrder);
    if (a.depth != b.depth)
        return EventSystemGreaterFirst(a.depth, b.depth);
    // From here on the smaller value wins, unlike the keys above: distances 2 and 5 put the hit at
    // 2 first. A result of 0 at the end means that the sort may leave the two hits either way
    // round.
    if (const int32_t byDistance = EventSystemCompareFloats(a.distance, b.distance); byDistance != 0)
        return byDistance;
    return EventSystemCompareFloats(a.index, b.index);
}

bool EventSystem::IsPointerOverObject(int32_t pointerId)
{
    return IsAlive(m_ActiveModule) && m_ActiveModule->IsPointerOverObject(pointerId);
}

void EventSystem::UpdateAllModules()
{
    scriptrt::List<InputModuleBase*>* modules = Modules();
    // The count is read again on each pass, so a module that shrinks the list from its update does
    // not make the loop run past the end.
    for (int32_t i = 0; i < modules->Count(); ++i)
        if (IsAlive((*modules)[i]))
            (*modules)[i]->UpdateState();
}

// The old module is deactivated before the new one is activated, and the field changes last, so
// during both calls get_activeModule still answers the old module. A null module just deactivates
// the old one and leaves none active.
void EventSystem::SwitchActiveModule(InputModuleBase* module)
{
    if (Object::op_Equality(module, m_ActiveModule))
        return;
    if (IsAlive(m_ActiveModule))
        m_ActiveModule->Deactivate();
    if (IsAlive(module))
        module->Activate();
    m_ActiveModule = module;
}

void EventSystem::OnEnable()
{
    WidgetBehaviour::OnEnable();
    // A system enabled while another live one is current does not replace it; a destroyed one no
    // longer counts as current.
    if (!IsAlive(s_Current))
        s_Current = this;
}

void EventSystem::OnDisable()
{
    if (IsAlive(m_ActiveModule))
    {
        m_ActiveModule->Deactivate();
        // Without this reset, SwitchActiveModule would take the module for already active after
        // the system is enabled again, and would not activate it.
        m_ActiveModule = nullptr;
    }
    // Disabling a system that is not the current one leaves the current one in place.
    if (Object::op_Equality(s_Current, this))
        s_Current = nullptr;
    WidgetBehaviour::OnDisable();
}

void EventSystem::Update()
{
    if (Object::op_Inequality(s_Current, this) || m_Paused)
        return;
    UpdateAllModules();
    scriptrt::List<InputModuleBase*>* modules = Modules();
    bool changed = false;
    // The first module in list order that is supported and wants to be active wins. The loop ends
    // there even if that module is already active, so a later one that also wants it has no turn.
    for (int32_t i = 0; i < modules->Count(); ++i)
    {
        InputModuleBase* module = (*modules)[i];
        if (module->IsSupported() && module->WantsActivation())
        {
            if (Object::op_Inequality(m_ActiveModule, module))
            {
                SwitchActiveModule(module);
                changed = true;
            }
            break;
        }
    }
    // Nothing is active and no module asked to be, so the first supported one is taken without
    // being asked. The return keeps it from processing input in the frame that activates it.
    if (!IsAlive(m_ActiveModule))
    {
        for (int32_t i = 0; i < modules->Count(); ++i)
            if ((*modules)[i]->IsSupported())
            {
                SwitchActiveModule((*modules)[i]);
                return;
            }
    }
    // If module B takes over from A in this frame, only the switch happens; B processes input from
    // the next frame on. If no module wants activation, the one already active keeps running.
    if (!changed && IsAlive(m_ActiveModule))
        m_ActiveModule->Process();
}

void EventSystem::OnApplicationFocus(bool hasFocus)
{
    const int32_t family = SystemInfo::get_operatingSystemFamily();
    // For any other family the focus is ignored and m_Paused keeps its value, so Update goes on
    // running without focus.
    if (family == 1 || family == 2 || family == 3)
        m_Paused = !hasFocus;
}

scriptrt::String* EventSystem::ToString()
{
    std::string text;
    EventTextAppend(text, "selectedObject: ", EventTextOf(m_SelectedObject));
    text += "\n\n\n";
    text += IsAlive(m_ActiveModule) ? scriptrt::StringToUTF8(m_ActiveModule->ToString()) : "No module";
    return scriptrt::StringNew(text.c_str());
}

SCRIPTRT_CLASS(EventSystem, kUIAssembly, kUINamespace, "EventSystem", WidgetBehaviour)
{
    using Self = EventSystem;
    c.Sealed();
    c.Attribute(ComponentMenuEntry::StaticClass(),
                [] { return ComponentMenuEntry::New(scriptrt::StringNew("Event/Event System")); });
    // The fields marked as not serialized are working state. Only the first selected object, the
    // navigation switch and the drag threshold are marked serialized.
    c.AddField("m_Modules", &Self::m_Modules, scriptrt::kFieldPrivateNotSerialized);
    c.AddField("m_ActiveModule", &Self::m_ActiveModule, scriptrt::kFieldPrivateNotSerialized);
    MarkSerialized<kEventSystemFormerFirstSelected>(
        c.AddField("m_FirstSelectedObject", &Self::m_FirstSelectedObject, scriptrt::kFieldPrivate));
    // The registered name differs from that of the C++ member. The runtime knows the field by the
    // string, so renaming the member must leave the string as it is.
    MarkSerialized(c.AddField("m_NavigationEvents", &Self::m_NavigationEventsEnabled, scriptrt::kFieldPrivate));
    MarkSerialized(c.AddField("m_DragThresholdPixels", &Self::m_DragThresholdPixels, scriptrt::kFieldPrivate));
    c.AddField("m_SelectedObject", &Self::m_SelectedObject, scriptrt::kFieldPrivateNotSerialized);
    c.AddField("m_Paused", &Self::m_Paused, scriptrt::kFieldPrivateNotSerialized);
    c.AddField("m_SelectionChanging", &Self::m_SelectionChanging, scriptrt::kFieldPrivateNotSerialized);
    c.AddField("m_SelectionEventData", &Self::m_SelectionEventData, scriptrt::kFieldPrivateNotSerialized);
    c.AddStaticField("s_Current", &Self::s_Current, scriptrt::kFieldPrivate);
    c.AddMethod<&Self::get_current>("get_current");
    c.AddMethod<&Self::set_current>("set_current");
    c.AddMethod<&Self::get_navigationEventsEnabled>("get_navigationEventsEnabled");
    c.AddMethod<&Self::set_navigationEventsEnabled>("set_navigationEventsEnabled");
    c.AddMethod<&Self::get_dragThresholdPixels>("get_dragThresholdPixels");
    c.AddMethod<&Self::set_dragThresholdPixels>("set_dragThresholdPixels");
    c.AddMethod<&Self::get_firstSelectedObject>("get_firstSelectedObject");
    c.AddMethod<&Self::set_firstSelectedObject>("set_firstSelectedObject");
    c.AddMethod<&Self::get_activeModule>("get_activeModule");
    c.AddMethod<&Self::get_selectedObject>("get_selectedObject");
    c.AddMethod<&Self::get_selectionChanging>("get_selectionChanging");
    MarkObsolete<kEventSystemLastSelectedObsolete>(
        c.AddMethod<&Self::get_lastSelectedGameObject>("get_lastSelectedGameObject"));
    // The casts choose between overloads. Both are registered under one name, and their parameters
    // tell them apart.
    c.AddMethod<static_cast<void (Self::*)(GameObject*, EventDataBase*)>(&Self::SetSelectedGameObject)>(
        "SetSelectedGameObject");
    c.AddMethod<static_cast<void (Self::*)(GameObject*)>(&Self::SetSelectedGameObject)>("SetSelectedGameObject");
    c.AddMethod<&Self::RefreshModuleList>("RefreshModuleList");
    c.AddMethod<&Self::CollectRaycastResults>("CollectRaycastResults");
    c.AddMethod<static_cast<bool (Self::*)(int32_t)>(&Self::IsPointerOverObject)>("IsPointerOverObject");
    c.AddMethod<static_cast<bool (Self::*)()>(&Self::IsPointerOverObject)>("IsPointerOverObject");
    c.AddMethod<&Self::UpdateAllModules>("UpdateAllModules");
    c.AddMethod<&Self::SwitchActiveModule>("SwitchActiveModule");
    c.AddMethod<&Self::Update>("Update");
    c.AddMethod<&Self::OnApplicationFocus>("OnApplicationFocus");
    c.AddMethod<&Self::ToString>("ToString", scriptrt::kMethodPublic | scriptrt::kMethodVirtual);
}
} // namespace VantoEngine::UI

#pragma once

// VantoEngine.UI.EventSystem (component menu "Event/Event System"): owns the UI input of a scene. One is
// current at a time: the first enabled while none is, until it is disabled (no other takes over by
// itself). Each frame the current one updates the input modules on its object, picks the one to run
// and lets it turn input into events; the frame a module becomes active only activates it. It keeps
// the selection and changes it with the deselect/select protocol, refusing (with an error log) a
// change asked for while one runs; and it finds what lies under a pointer by asking every registered
// raycaster and sorting all hits with one fixed ordering. Main thread only.

#include <cstdint>

#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "UILibrary/Core/WidgetBehaviour.h"
#include "UILibrary/EventSystem/RaycasterBase.h"

namespace VantoEngine
{
class GameObject;
}

namespace VantoEngine::UI
{
class EventDataBase;
class InputModuleBase;
class PointerEventData;
class SystemEventData;

// The error of a selection change asked for while one runs; formatted with the object.
inline constexpr const char* kEventSystemSelectionChanging =
    "Cannot select {0}: a selection change is already running; it keeps the object being selected.";

class EventSystem final : public WidgetBehaviour
{
    SCRIPTRT_MANAGED_CLASS(EventSystem)
public:
    static EventSystem* get_current() { return s_Current; }
    static void set_current(EventSystem* value) { s_Current = value; }

    bool get_navigationEventsEnabled() { return m_NavigationEventsEnabled; }
    void set_navigationEventsEnabled(bool value) { m_NavigationEventsEnabled = value; }
    int32_t get_dragThresholdPixels() { return m_DragThresholdPixels; }
    void set_dragThresholdPixels(int32_t value) { m_DragThresholdPixels = value; }
    GameObject* get_firstSelectedObject() { return m_FirstSelectedObject; }
    void set_firstSelectedObject(GameObject* value) { m_FirstSelectedObject = value; }
    InputModuleBase* get_activeModule() { return m_ActiveModule; }
    GameObject* get_selectedObject() { return m_SelectedObject; }
    bool get_selectionChanging() { return m_SelectionChanging; }
    // Obsolete: always none.
    GameObject* get_lastSelectedGameObject() { return nullptr; }

    // Deselect to the old selection, then select to the new one, with the data; nothing for the
    // object already selected.
    void SetSelectedGameObject(GameObject* selected, EventDataBase* data);
    // The same with this system's own selection data (made on first use, never reset).
    void SetSelectedGameObject(GameObject* selected);
    // The live, active input modules of this object, in component order.
    void RefreshModuleList();
    // Every active raycaster's hits for the pointer, sorted; the list is cleared first.
    void CollectRaycastResults(PointerEventData* eventData, RaycastResultList* raycastResults);
    // Negative when a comes first: camera depth, sort order priority and render order priority (the
    // greater first, between different raycasters only), then sorting layer, sorting order and depth
    // (the greater first), distance (the nearer first) and index (the smaller first).
    static int32_t CompareRaycastResults(const RaycastResult& a, const RaycastResult& b);
    bool IsPointerOverObject(int32_t pointerId);
    bool IsPointerOverObject() { return IsPointerOverObject(-1); }
    void UpdateAllModules();
    void SwitchActiveModule(InputModuleBase* module);

    void OnEnable() override;
    void OnDisable() override;
    void Update();
    void OnApplicationFocus(bool hasFocus);
    scriptrt::String* ToString();

    scriptrt::List<InputModuleBase*>* m_Modules = nullptr;
    InputModuleBase* m_ActiveModule = nullptr;
    GameObject* m_FirstSelectedObject = nullptr;
    bool m_NavigationEventsEnabled = true;
    int32_t m_DragThresholdPixels = 5;
    GameObject* m_SelectedObject = nullptr;
    bool m_Paused = false;
    bool m_SelectionChanging = false;
    SystemEventData* m_SelectionEventData = nullptr;

    static EventSystem* s_Current; // a collector root

private:
    scriptrt::List<InputModuleBase*>* Modules();
};
} // namespace VantoEngine::UI

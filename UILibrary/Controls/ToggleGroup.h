#pragma once

// VantoEngine.UI.ToggleGroup: keeps at most one member toggle on and, unless switching off is allowed,
// at least one. Toggles join while enabled with the group set and leave when disabled; the list keeps
// the order they joined, which turning others off walks. Main thread only.

#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/Coroutine.h"
#include "UILibrary/Core/WidgetBehaviour.h"

namespace VantoEngine::UI
{
class Toggle;

class ToggleGroup final : public WidgetBehaviour
{
    SCRIPTRT_MANAGED_CLASS(ToggleGroup)
public:
    void Construct();

    bool get_allowSwitchOff() { return m_AllowSwitchOff; }
    void set_allowSwitchOff(bool value) { m_AllowSwitchOff = value; }
    void AddMember(Toggle* toggle);
    void RemoveMember(Toggle* toggle);
    // Raises an argument error naming the toggle and the group when the toggle is not a member.
    void CheckMember(Toggle* toggle);
    // Every member but the toggle off, each firing its own value event, in joining order.
    void TurnOthersOff(Toggle* toggle);
    bool HasAnyOn();
    // The members that are on, in joining order, filtered as the sequence is walked.
    scriptrt::ManagedObject* OnMembers() { return MembersOn(this); }
    // Every member off, even where switching off is not allowed.
    void TurnAllOff();

    bool m_AllowSwitchOff = false;
    scriptrt::List<Toggle*>* m_Toggles = nullptr;

private:
    int32_t IndexOf(Toggle* toggle);
    static scriptrt::Enumerator MembersOn(ToggleGroup* group);
};
} // namespace VantoEngine::UI
